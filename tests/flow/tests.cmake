kt_add_test(flow_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/step_header_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exam_flow_test.cpp
  LIBS ktcore)
kt_add_test(flow_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/launcher_test.cpp
  LIBS ktui Qt6::Test)

# Launcher scenarios on sample exam folders: needs a display (Xvfb), the
# sample exam generator and the stand-in scoring tool it installs.
kt_add_test(flow_extend_scenario_tests
  SOURCES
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

kt_add_test(flow_extend_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/time_extension_rules_test.cpp
  LIBS ktcore)
# Dialogs and the scoring-data step on Qt's offscreen platform.
kt_add_test(flow_extend_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/time_extension_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scoring_data_step_test.cpp
  LIBS ktui Qt6::Test)

kt_add_test(flow_process_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
  LIBS ktcore Qt6::Core)
target_compile_definitions(flow_process_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam>"
  KT_SCRIPTED_PROGRAM="$<TARGET_FILE:ktexam-scripted>")
add_dependencies(flow_process_tests kt-make-sample-exam ktexam ktexam-scripted)

kt_add_test(flow_real_exam_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/real_exam_test.cpp
  LIBS ktcore Qt6::Core)
target_compile_definitions(flow_real_exam_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam-scripted>")
add_dependencies(flow_real_exam_tests kt-make-sample-exam ktexam-scripted)
# The scripted candidate's hands in a real office, where the office SDK is.
if(TARGET kt_uno_sdk)
  target_compile_definitions(flow_real_exam_tests PRIVATE KT_OFFICE_CANDIDATE="$<TARGET_FILE:kt-office-candidate>")
  add_dependencies(flow_real_exam_tests kt-office-candidate)
else()
  target_compile_definitions(flow_real_exam_tests PRIVATE KT_OFFICE_CANDIDATE="")
endif()
