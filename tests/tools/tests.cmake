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
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/exam_reset_test.cpp
  LIBS ktcheck ktui)
target_compile_definitions(tools_exam_reset_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam-scripted>"
  KT_RESET_TOOL="$<TARGET_FILE:ktexam-reset>")
add_dependencies(tools_exam_reset_tests kt-make-sample-exam kt-scoring-tool-stub ktexam-scripted ktexam-reset)

kt_add_test(tools_kt_play_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kt_play_test.cpp
  LIBS Qt6::Core)
target_compile_definitions(tools_kt_play_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PLAY_TOOL="$<TARGET_FILE:kt-play>"
  KT_PREVIEW_TOOL="$<TARGET_FILE:ktexam-preview>")
add_dependencies(tools_kt_play_tests kt-make-sample-exam kt-play ktexam ktexam-preview)

kt_add_test(tools_exam_session_rules_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/exam_session_rules_test.cpp
  LIBS ktsessionrules)

# The session on a display of its own: it starts its own window manager.
add_executable(kt-session-copy-stand-in ${CMAKE_CURRENT_LIST_DIR}/session_copy_stand_in.cpp)
target_link_libraries(kt-session-copy-stand-in PRIVATE ktcore)
add_executable(tools_exam_session_tests ${CMAKE_CURRENT_LIST_DIR}/exam_session_test.cpp)
target_link_libraries(tools_exam_session_tests PRIVATE ktx11 X11::X11 X11::Xext GTest::gtest GTest::gtest_main)
target_compile_definitions(tools_exam_session_tests PRIVATE KT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>" KT_PROGRAM="$<TARGET_FILE:ktexam-scripted>"
  KT_STAND_IN="$<TARGET_FILE:kt-session-copy-stand-in>" KT_SESSION="$<TARGET_FILE:ktexam-session>")
add_dependencies(tools_exam_session_tests kt-make-sample-exam ktexam-scripted ktexam-session kt-session-copy-stand-in)
# The scripted candidate's hands in a real office, where the office SDK is.
if(TARGET kt-office-candidate)
  target_compile_definitions(tools_exam_session_tests PRIVATE KT_OFFICE_CANDIDATE="$<TARGET_FILE:kt-office-candidate>")
  add_dependencies(tools_exam_session_tests kt-office-candidate)
else()
  target_compile_definitions(tools_exam_session_tests PRIVATE KT_OFFICE_CANDIDATE="")
endif()
add_test(NAME tools_exam_session_tests
  COMMAND xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96 -noreset" $<TARGET_FILE:tools_exam_session_tests>)
set_tests_properties(tools_exam_session_tests PROPERTIES TIMEOUT 600 ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1")
