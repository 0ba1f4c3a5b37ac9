# Question structure, lists and navigation shared by the knowledge screen and the side panel.
target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/question_structure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_navigation.cpp
)
