# Launcher scenarios on sample exam folders: needs a display (Xvfb), the
# sample exam generator and the stand-in scoring tool it installs.
kt_add_test(flow_extend_scenario_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/extend_and_score_scenario_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(flow_extend_scenario_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(flow_extend_scenario_tests kt-make-sample-exam)
# The tool stand-in's target is defined with the other tools, after the tests.
function(kt_scoring_scenario_needs_stub)
  if(TARGET kt-scoring-tool-stub)
    add_dependencies(flow_extend_scenario_tests kt-scoring-tool-stub)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kt_scoring_scenario_needs_stub)
