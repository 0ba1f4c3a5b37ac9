target_sources(ktcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/button_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numeric_text.cpp
)
target_sources(ktui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rounded_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/caption_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numeric_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splitter_bar.cpp
)
