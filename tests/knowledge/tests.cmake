kt_add_test(knowledge_core_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_structure_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_navigation_test.cpp
  LIBS ktcore)
kt_add_test(knowledge_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_browser_test.cpp
  LIBS ktui Qt6::Test)

# Further test groups of this subsystem, each in its own list.
file(GLOB KT_MORE_TESTS_knowledge ${CMAKE_CURRENT_LIST_DIR}/*.tests.cmake)
foreach(f IN LISTS KT_MORE_TESTS_knowledge)
  include(${f})
endforeach()
