kt_add_test(practical_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_engine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/viewer_and_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/office_placement_test.cpp
  LIBS ktcore)
