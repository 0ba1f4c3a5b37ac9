find_package(X11 REQUIRED)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/linux_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpu_sampler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/office.cpp
)

# The office application on X11 and through its automation interface (sources added here).
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/x11_office_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_office_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uno_office_automation.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/uno.cmake)
# Plain C++: the exam folder check reads the installed office too.
target_sources(ktcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/office_profile.cpp)

target_link_libraries(ktui PUBLIC X11::X11)
