kt_add_test(questions_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/question_structure_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_navigation_test.cpp
  LIBS ktcore)
