kt_add_test(knowledge_test_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exam_clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/answer_sheet_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_screen_rules_test.cpp
  LIBS ktcore)
kt_add_test(knowledge_test_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/knowledge_screen_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(knowledge_test_ui_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(knowledge_test_ui_tests kt-make-sample-exam)
