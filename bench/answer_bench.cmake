add_executable(answer_bench ${CMAKE_CURRENT_LIST_DIR}/answer_bench.cpp)
target_link_libraries(answer_bench PRIVATE ktcore benchmark::benchmark)
