
target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/answer_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_screen_rules.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/answer_sheet_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/end_confirmation_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/knowledge_test_screen.cpp
)

target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scoring.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/result_screen.cpp
)
