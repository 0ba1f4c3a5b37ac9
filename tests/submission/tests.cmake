
# Further test groups of this subsystem, each in its own list.
file(GLOB KT_MORE_TESTS_submission ${CMAKE_CURRENT_LIST_DIR}/*.tests.cmake)
foreach(f IN LISTS KT_MORE_TESTS_submission)
  include(${f})
endforeach()
