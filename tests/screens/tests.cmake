# The screen layer's plain rules: the exam clock.
kt_add_test(screens_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/exam_clock_test.cpp
  LIBS ktcore)
