kt_add_test(registration_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/candidate_info_test.cpp
  LIBS ktcore)
kt_add_test(registration_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_screens_test.cpp
  LIBS ktui Qt6::Test)
# Needs an X display (the HTML view): scripts/test runs it under Xvfb.
kt_add_test(registration_page_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/precaution_screens_test.cpp
  LIBS ktui Qt6::Test)
