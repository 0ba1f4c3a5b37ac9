# The office platform: pure parts without a display, and the seams against a
# real office under Xvfb with openbox (one office per program, started inside).
kt_add_test(platform_office_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/office_profile_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/office_window_watch_test.cpp
  LIBS ktcore)

if(TARGET kt_uno_sdk)
  add_executable(platform_office_tests
    ${CMAKE_CURRENT_LIST_DIR}/real_office_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uno_test_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/real_office.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uno_test_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_user.cpp)
  target_link_libraries(platform_office_tests PRIVATE ktscenario kt_uno_sdk Qt6::Test GTest::gtest)
  add_test(NAME platform_office_tests
    COMMAND xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" $<TARGET_FILE:platform_office_tests>)
  set_tests_properties(platform_office_tests PROPERTIES RESOURCE_LOCK office TIMEOUT 300)
endif()

# The office control of the side panel with the real seams.
if(TARGET kt_uno_sdk)
  add_executable(platform_office_control_tests
    ${CMAKE_CURRENT_LIST_DIR}/office_control_real_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/real_office.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uno_test_actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_user.cpp)
  set_target_properties(platform_office_control_tests PROPERTIES AUTOMOC ON)
  target_link_libraries(platform_office_control_tests PRIVATE ktscenario kt_uno_sdk kt_test_support Qt6::Test GTest::gtest)
  add_test(NAME platform_office_control_tests
    COMMAND xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" $<TARGET_FILE:platform_office_control_tests>)
  set_tests_properties(platform_office_control_tests PROPERTIES RESOURCE_LOCK office TIMEOUT 300
    ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1")
endif()

# Our own X connections (property reads, error traps) on the test's X server.
kt_add_test(platform_x11_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/x11_connection_test.cpp
  LIBS ktx11)
# The office windows' seam against stand-in windows; it starts openbox, so it
# takes its turn on the shared display.
add_executable(platform_x11_office_display_tests ${CMAKE_CURRENT_LIST_DIR}/x11_office_display_test.cpp)
target_link_libraries(platform_x11_office_display_tests PRIVATE ktx11 GTest::gtest)
gtest_discover_tests(platform_x11_office_display_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES RESOURCE_LOCK x_display)
