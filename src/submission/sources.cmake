# Sources of this subsystem, one list per piece.
file(GLOB KT_MORE_SOURCES_submission ${CMAKE_CURRENT_LIST_DIR}/*.sources.cmake)
foreach(f IN LISTS KT_MORE_SOURCES_submission)
  include(${f})
endforeach()
