target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/time_extension_rules.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/time_extension.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scoring_data_step.cpp
)
