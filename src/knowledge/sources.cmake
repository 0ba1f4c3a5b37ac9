target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/question_structure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_navigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_zoom.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/question_browser.cpp
)

# Further pieces of this subsystem, each kept in its own list.
file(GLOB KT_MORE_SOURCES_knowledge ${CMAKE_CURRENT_LIST_DIR}/*.sources.cmake)
foreach(f IN LISTS KT_MORE_SOURCES_knowledge)
  include(${f})
endforeach()
