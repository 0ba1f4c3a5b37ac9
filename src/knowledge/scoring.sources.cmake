target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scoring.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/result_screen.cpp
)
