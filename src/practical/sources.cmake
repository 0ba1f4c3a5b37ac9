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
