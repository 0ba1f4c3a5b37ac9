# Answer-file rule, archive names and contents, archive writing and clean-up.
target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/answer_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archive_naming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/part_rows.cpp
)
target_link_libraries(ktcore PUBLIC PkgConfig::LIBZIP)
