target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/candidate_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_start_info.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/candidate_info_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_start_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exit_confirm_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/precaution_screen.cpp
)
