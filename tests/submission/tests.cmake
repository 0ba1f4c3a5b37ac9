
kt_add_test(submission_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/submission_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/answer_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/archive_test.cpp
  LIBS ktcore)
kt_add_test(submission_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/submission_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/submission_ui_test.cpp
  LIBS ktui Qt6::Test)

# The practical answer-file status screen (added here).
kt_add_test(submission_status_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/submission_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/answer_status_screen_test.cpp
  LIBS ktui Qt6::Test)
