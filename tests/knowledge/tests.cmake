kt_add_test(knowledge_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/question_browser_test.cpp
  LIBS ktui Qt6::Test)

kt_add_test(knowledge_test_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/answer_sheet_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_screen_rules_test.cpp
  LIBS ktcore)
kt_add_test(knowledge_test_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/knowledge_screen_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(knowledge_test_ui_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(knowledge_test_ui_tests kt-make-sample-exam)

# Until "robustness" is a subsystem of its own, its tests are listed from here.
include(${CMAKE_SOURCE_DIR}/tests/robustness/tests.cmake)

kt_add_test(knowledge_scoring_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/scoring_test.cpp
  LIBS ktcore)
# The result screen on Qt's offscreen platform.
kt_add_test(knowledge_result_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/result_screen_test.cpp
  LIBS ktui Qt6::Test)
