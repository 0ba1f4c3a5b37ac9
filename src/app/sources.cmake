# Program entry: the platform objects and services wired to the launcher; the scripted candidate.
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/program_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_window_check.cpp
)
# The scripted candidate's pointer goes through the X test extension.
target_link_libraries(ktui PUBLIC X11::Xtst)
