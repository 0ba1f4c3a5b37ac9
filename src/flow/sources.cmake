target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/program_entry.cpp
)
