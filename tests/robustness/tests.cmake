# Damaged exam folders and bad input, on generated sample exams.
kt_add_test(robustness_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/damaged_folder_test.cpp
  LIBS ktcore)
target_compile_definitions(robustness_core_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(robustness_core_tests kt-make-sample-exam)
kt_add_test(robustness_ui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/damaged_screens_test.cpp
  LIBS ktui Qt6::Test)
target_compile_definitions(robustness_ui_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(robustness_ui_tests kt-make-sample-exam)

# The fit check runs at several screen sizes and resolutions, each on an X
# server of that size of its own.
add_executable(screen_fit_tests
  ${CMAKE_CURRENT_LIST_DIR}/screen_fit_test.cpp)
set_target_properties(screen_fit_tests PROPERTIES AUTOMOC ON)
target_link_libraries(screen_fit_tests PRIVATE ktui kt_test_support Qt6::Test GTest::gtest GTest::gtest_main)
target_compile_definitions(screen_fit_tests PRIVATE
  KT_SAMPLE_EXAM_TOOL="$<TARGET_FILE:kt-make-sample-exam>")
add_dependencies(screen_fit_tests kt-make-sample-exam ktexam)
foreach(config IN ITEMS "1920x1080:96" "1366x768:96" "1366x768:144" "1024x768:96")
  string(REPLACE ":" ";" parts "${config}")
  list(GET parts 0 size)
  list(GET parts 1 dpi)
  add_test(NAME screen_fit_${size}_${dpi}
           COMMAND xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" $<TARGET_FILE:screen_fit_tests>)
  set_tests_properties(screen_fit_${size}_${dpi} PROPERTIES
    ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;QT_QPA_PLATFORM=xcb;QT_FONT_DPI=${dpi}"
    RESOURCE_LOCK fit_display TIMEOUT 600)
endforeach()
