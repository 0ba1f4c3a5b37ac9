find_package(X11 REQUIRED)
# ktx11: our own X connections, plain C++ and Xlib (no Qt: the X11 headers
# define macros Qt uses); the session tool links it too.
add_library(ktx11 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/x11_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_office_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_property.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_error_trap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_window_facts.cpp
)
target_include_directories(ktx11 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(ktx11 PUBLIC ktcore X11::X11)

target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/linux_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu_sampler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office.cpp
)

# The office application on X11 and through its automation interface (sources added here).
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/x11_office_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uno_office_automation.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/uno.cmake)
# Plain C++: the exam folder check reads the installed office too.
target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/office_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office_window_watch.cpp
)

target_link_libraries(ktui PUBLIC ktx11)
