target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exam_clock.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exam_clock_driver.cpp
)
