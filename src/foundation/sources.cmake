target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/text_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/posix_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operation_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_code.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/kt_application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/base_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_util.cpp
)
