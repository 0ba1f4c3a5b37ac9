target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/step_header_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_flow.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/program_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/header_band.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step_header_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time_over_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/launcher_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/precaution_background.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_driver.cpp
)

# Further pieces of this subsystem, each kept in its own list.
file(GLOB KT_MORE_SOURCES_flow ${CMAKE_CURRENT_LIST_DIR}/*.sources.cmake)
foreach(f IN LISTS KT_MORE_SOURCES_flow)
  include(${f})
endforeach()
