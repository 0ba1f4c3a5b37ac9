kt_add_test(knowledge_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_structure_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_navigation_test.cpp
  LIBS ktcore)
kt_add_test(knowledge_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_browser_test.cpp
  LIBS ktui Qt6::Test)
