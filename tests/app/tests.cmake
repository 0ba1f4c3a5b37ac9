kt_add_test(layering_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layers_test.cpp
  LIBS)
kt_add_test(scenario_driver_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scenario_driver_test.cpp
  LIBS ktui)
