kt_add_test(layering_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layers_test.cpp
  LIBS)
# Where the headers of Qt's widget and picture modules are, which foundation never includes.
set(kt_qt_screen_headers "")
foreach(module Widgets Gui)
  get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER dirs INCLUDE REGEX "/Qt${module}$")
  list(APPEND kt_qt_screen_headers ${dirs})
endforeach()
list(JOIN kt_qt_screen_headers ":" kt_qt_screen_headers)
target_compile_definitions(layering_tests PRIVATE KT_QT_SCREEN_HEADERS="${kt_qt_screen_headers}")
kt_add_test(scenario_driver_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/scenario_driver_test.cpp
  LIBS ktui)
