kt_add_test(layering_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layers_test.cpp
  LIBS)
