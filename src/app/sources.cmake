# Program entry: the platform objects and services wired to the launcher.
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/program_entry.cpp
)
# The scripted candidate lives in a library of its own, linked only into
# kt-play, the test programs and the test build of the program
# (ktexam-scripted): the shipped ktexam can be driven by no script.
add_library(ktscenario STATIC
  ${CMAKE_CURRENT_LIST_DIR}/scenario_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_window_check.cpp
)
set_target_properties(ktscenario PROPERTIES AUTOMOC ON)
# Its pointer goes through the X test extension.
target_link_libraries(ktscenario PUBLIC ktui X11::Xtst)
