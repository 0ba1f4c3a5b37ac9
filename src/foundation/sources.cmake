# Plain C++: files, INI, text and numbers of the exam folder.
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
