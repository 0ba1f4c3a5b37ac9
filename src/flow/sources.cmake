target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/step_header_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_flow.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exam_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step_header_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time_over_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/launcher_screen.cpp
)

target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/time_extension_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folder_reset.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/time_extension.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scoring_data_step.cpp
)
