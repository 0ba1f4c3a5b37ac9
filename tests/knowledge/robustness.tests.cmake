# Until "robustness" is a subsystem of its own, its tests are listed from here.
include(${CMAKE_SOURCE_DIR}/tests/robustness/tests.cmake)
