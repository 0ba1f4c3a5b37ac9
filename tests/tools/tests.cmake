kt_add_test(tools_sample_exam_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sample_exam_test.cpp
  LIBS ktcore Qt6::Gui)
target_compile_definitions(tools_sample_exam_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(tools_sample_exam_tests kt-make-sample-exam)

kt_add_test(tools_exam_check_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/exam_check_test.cpp
  LIBS ktcheck)
target_compile_definitions(tools_exam_check_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam>"
  KT_CHECK_TOOL="$<TARGET_FILE:ktexam-check>")
add_dependencies(tools_exam_check_tests kt-make-sample-exam ktexam ktexam-check)

kt_add_test(tools_exam_reset_tests
  SOURCES ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp ${CMAKE_CURRENT_LIST_DIR}/exam_reset_test.cpp
  LIBS ktcheck ktreset ktui)
target_compile_definitions(tools_exam_reset_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam>"
  KT_RESET_TOOL="$<TARGET_FILE:ktexam-reset>")
add_dependencies(tools_exam_reset_tests kt-make-sample-exam kt-scoring-tool-stub ktexam ktexam-reset)

kt_add_test(tools_kt_play_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kt_play_test.cpp
  LIBS Qt6::Core)
target_compile_definitions(tools_kt_play_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PLAY_TOOL="$<TARGET_FILE:kt-play>")
add_dependencies(tools_kt_play_tests kt-make-sample-exam kt-play ktexam)

kt_add_test(tools_exam_session_rules_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/exam_session_rules_test.cpp
  LIBS ktsessionrules)
