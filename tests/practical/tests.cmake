kt_add_test(practical_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dock_model_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_engine_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/viewer_and_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/office_placement_test.cpp
  LIBS ktcore)
# kt-layout's output is read by other tools: its start-up lines and the L-shape's region.
add_test(NAME kt_layout_startup COMMAND kt-layout --work-area 0,0,1920,1040 --dpi 96)
set_tests_properties(kt_layout_startup PROPERTIES PASS_REGULAR_EXPRESSION
  "panel -3 -3 365 1046 border 3\nlimits 90 1046 1836 1046\nclamp -3 -3 -3 -3\npane MainPnl 0 0 359 568 shown\n.*office 362 0 1558 1040\nregion none\n")
add_test(NAME kt_layout_lshape COMMAND kt-layout --work-area 0,0,1920,1040 --dpi 96 --set 位置=2 --set 仕上り見本縦横=1)
set_tests_properties(kt_layout_lshape PROPERTIES PASS_REGULAR_EXPRESSION
  "office 364 0 1556 785\nregion 3,3 3,1043 1929,1043 1929,788 367,788 367,3\n")
add_test(NAME kt_layout_unknown_key COMMAND kt-layout --work-area 0,0,1920,1040 --dpi 96 --set 色=1)
set_tests_properties(kt_layout_unknown_key PROPERTIES WILL_FAIL TRUE)
kt_add_test(practical_layout_bounds_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_bounds_test.cpp)
target_compile_definitions(practical_layout_bounds_tests PRIVATE KT_LAYOUT_TOOL="$<TARGET_FILE:kt-layout>")
add_dependencies(practical_layout_bounds_tests kt-layout)
kt_add_test(practical_cpu_usage_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/cpu_usage_test.cpp LIBS ktcore)
kt_add_test(practical_cpu_ui_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/cpu_check_timer_test.cpp LIBS ktui Qt6::Test)

# The side panel's screen tests (added here).
kt_add_test(practical_panel_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/side_panel_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/step_runner_test.cpp
  LIBS ktcore)
# Under Xvfb: the test program starts openbox on its display itself.
kt_add_test(practical_panel_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/side_panel_screen_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(practical_panel_ui_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(practical_panel_ui_tests kt-make-sample-exam)

# The figure and sample viewer's screen tests (added here).
kt_add_test(practical_viewer_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/viewer_icon_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/viewer_ui_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(practical_viewer_ui_tests PRIVATE KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(practical_viewer_ui_tests kt-make-sample-exam)
kt_add_test(practical_viewer_core_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewer_zoom_cap_test.cpp LIBS ktcore)

# The office control's tests (added here).
kt_add_test(practical_office_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/office_control_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/office_screens_test.cpp
  LIBS ktui Qt6::Test)
