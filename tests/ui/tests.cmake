kt_add_test(ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/base_screen_test.cpp
  LIBS ktui Qt6::Test)
# Modal screens against their owners under a real window manager (openbox).
kt_add_test(ui_stacking_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/modal_stacking_test.cpp
  LIBS ktui Qt6::Test X11::X11)
