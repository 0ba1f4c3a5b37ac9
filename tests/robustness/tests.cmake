# Damaged exam folders and bad input, on generated sample exams.
kt_add_test(robustness_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/damaged_folder_test.cpp
  LIBS ktcore)
target_compile_definitions(robustness_core_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(robustness_core_tests kt-make-sample-exam)
kt_add_test(robustness_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/damaged_screens_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(robustness_ui_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(robustness_ui_tests kt-make-sample-exam)
