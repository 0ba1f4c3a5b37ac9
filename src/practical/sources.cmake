target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dpi_sizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dock_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewer_math.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu_usage.cpp
)
target_sources(ktui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/cpu_check_timer.cpp)
target_sources(ktui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frameless_window.cpp)

# The side panel and its wiring (sources added here).
target_sources(ktcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/panel_rules.cpp)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/panel_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/side_panel.cpp
)

# The figure and sample viewer and its detached window (sources added here).
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/icon_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detached_sample_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_decode.cpp
)
# Pictures beyond Qt's allocation limit are read row by row.
find_package(PNG REQUIRED)
target_link_libraries(ktui PRIVATE PNG::PNG)

# The office control and its screens (sources added here).
target_sources(ktcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/office_rules.cpp)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/office_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office_screens.cpp
)
