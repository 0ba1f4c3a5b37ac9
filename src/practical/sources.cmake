# The practical part, one folder per concern: layout (the panel's geometry and
# the candidate's layout commands), panel (KTMainZ and its controls), viewer
# (the figure and sample viewer) and office (the office window beside the panel).
target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/layout/dpi_sizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/dock_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/layout_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/layout_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/layout_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/window_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/cpu_usage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/panel_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/step_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewer/viewer_math.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office/office_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office/office_rules.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/panel/cpu_check_timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/frameless_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/geometry_agreement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/icon_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/panel_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/scroll_keeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel/side_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewer/sample_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewer/detached_sample_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewer/picture_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office/office_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office/office_screens.cpp
)
# Pictures beyond Qt's allocation limit are read row by row.
find_package(PNG REQUIRED)
target_link_libraries(ktui PRIVATE PNG::PNG)
