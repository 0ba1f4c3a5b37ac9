kt_add_test(foundation_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ini_store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ini_crash_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_and_numbers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/operation_log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_code_test.cpp
  LIBS ktcore)
