kt_add_test(registration_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/candidate_info_test.cpp
  LIBS ktcore)
kt_add_test(registration_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/registration_screens_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(registration_ui_tests PRIVATE KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(registration_ui_tests kt-make-sample-exam)
# Needs an X display (the HTML view): scripts/test runs it under Xvfb.
kt_add_test(registration_page_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/precaution_screens_test.cpp
  LIBS ktui Qt6::Test)
