kt_add_test(foundation_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ini_store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ini_crash_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_and_numbers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/operation_log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_code_test.cpp
  LIBS ktcore)
kt_add_test(foundation_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/base_screen_test.cpp
  LIBS ktui Qt6::Test)
# Modal screens against their owners under a real window manager (openbox).
kt_add_test(foundation_stacking_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/modal_stacking_test.cpp
  LIBS ktui Qt6::Test X11::X11)
