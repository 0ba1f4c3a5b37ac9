kt_add_test(flow_extend_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/time_extension_rules_test.cpp
  LIBS ktcore)
# Dialogs and the scoring-data step on Qt's offscreen platform.
kt_add_test(flow_extend_ui_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/foundation/test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/time_extension_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scoring_data_step_test.cpp
  LIBS ktui Qt6::Test)
