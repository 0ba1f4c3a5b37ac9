kt_add_test(flow_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/step_header_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exam_flow_test.cpp
  LIBS ktcore)
kt_add_test(flow_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/launcher_test.cpp
  LIBS ktui Qt6::Test)

# Further test groups of this subsystem, each in its own list.
file(GLOB KT_MORE_TESTS_flow ${CMAKE_CURRENT_LIST_DIR}/*.tests.cmake)
foreach(f IN LISTS KT_MORE_TESTS_flow)
  include(${f})
endforeach()

kt_add_test(flow_process_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
  LIBS ktcore Qt6::Core)
target_compile_definitions(flow_process_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam>")
add_dependencies(flow_process_tests kt-make-sample-exam ktexam)

kt_add_test(flow_real_exam_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/real_exam_test.cpp
  LIBS ktcore Qt6::Core)
target_compile_definitions(flow_real_exam_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam>")
add_dependencies(flow_real_exam_tests kt-make-sample-exam ktexam)
