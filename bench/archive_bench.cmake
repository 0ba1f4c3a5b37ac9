# The backup archive writer against Info-ZIP and 7-Zip (run by scripts/bench, never by the tests).
add_executable(archive_bench ${CMAKE_CURRENT_LIST_DIR}/archive_bench.cpp)
target_link_libraries(archive_bench PRIVATE ktcore benchmark::benchmark)
