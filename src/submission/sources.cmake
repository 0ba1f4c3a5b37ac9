# Answer-file rule, archive names and contents, archive writing and clean-up.
target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/answer_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archive_naming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_status_rules.cpp
)
target_link_libraries(ktcore PUBLIC PkgConfig::LIBZIP)

# Submission screens and the end-of-exam flow.
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/answer_notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/submission_confirm_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/final_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/submission_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_status_screen.cpp
)
