# What the screens of several subsystems share: screen parts, header band, step host,
# the page view host and the precaution pages, the exam clock and its driver.
target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exam_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_zoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/precaution_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_title.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_end.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/header_band.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_clock_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/question_browser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/precaution_page_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/precaution_viewer_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/precaution_background.cpp
)
