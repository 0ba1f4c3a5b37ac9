kt_add_test(widgets_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/button_geometry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/numeric_text_test.cpp
  LIBS ktcore)
kt_add_test(widgets_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/widgets_ui_test.cpp
  LIBS ktui Qt6::Test)
