target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/question_structure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_navigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_zoom.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/question_browser.cpp
)
