kt_add_test(registration_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/candidate_info_test.cpp
  LIBS ktcore)
