target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/candidate_info.cpp
)
