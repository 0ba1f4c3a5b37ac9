add_executable(ini_bench ${CMAKE_CURRENT_LIST_DIR}/ini_bench.cpp)
target_link_libraries(ini_bench PRIVATE ktcore benchmark::benchmark)
include(${CMAKE_CURRENT_LIST_DIR}/archive_bench.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/answer_bench.cmake)
