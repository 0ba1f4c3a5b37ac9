# The source folders, lowest layer first, as src/layers.txt lists them: a folder
# added there is built here too, and one without its sources.cmake stops the build.
function(kt_source_folders root out)
  set(file ${root}/src/layers.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines REGEX "^[^#]")
  set(folders "")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "[A-Za-z0-9_]+" words "${line}")
    list(APPEND folders ${words})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
