kt_add_test(knowledge_scoring_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scoring_test.cpp
  LIBS ktcore)
# The result screen on Qt's offscreen platform.
kt_add_test(knowledge_result_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/result_screen_test.cpp
  LIBS ktui Qt6::Test)
