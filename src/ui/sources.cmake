# What every screen stands on: the application class, the screen base, the
# message dialog and the exam folder's pictures.
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/kt_application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/base_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_util.cpp
)
