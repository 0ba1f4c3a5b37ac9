# Submission screens and the end-of-exam flow.
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/answer_notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/submission_confirm_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/final_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/submission_flow.cpp
)
