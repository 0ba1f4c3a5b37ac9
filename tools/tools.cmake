# Developer tools. Included from tools/CMakeLists.txt.

# kt-make-sample-exam: writes a complete sample exam folder (tools/make-sample-exam runs it).
add_executable(kt-make-sample-exam
  ${CMAKE_CURRENT_LIST_DIR}/sample_exam/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_exam/sample_exam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_exam/content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_exam/html_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_exam/images.cpp
)
target_link_libraries(kt-make-sample-exam PRIVATE ktcore Qt6::Gui)
target_compile_definitions(kt-make-sample-exam PRIVATE KT_DEFAULT_PROGRAM="$<TARGET_FILE:ktexam>")

add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tool_language tool_language)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/office_candidate office_candidate)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/widget_gallery widget_gallery)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/scenario_player scenario_player)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/question_viewer question_viewer)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/exam_check exam_check)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/scoring_tool_stub scoring_tool_stub)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/page_view_stress page_view_stress)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/kt_layout kt_layout)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/exam_reset exam_reset)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/exam_session exam_session)
