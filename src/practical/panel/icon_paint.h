#pragma once
// The panel's icons: one id names a picture of system/Image, the size it is
// drawn at and, for the icons whose meaning changes, the tool-tip it carries.
#include <optional>
#include <string_view>

#include "practical/layout/dpi_sizes.h"

class QLabel;

namespace kt::practical {

enum class IconSize { S24, S20, S28x20 };

struct IconEntry {
  std::string_view file;  // under system/Image/
  std::string_view hint;  // empty: the control keeps its designed tool-tip
  IconSize size;
  std::string_view controls;  // objectName()s of the controls that show it, space separated
};

// "01".."26"; nothing for any other id.
std::optional<IconEntry> iconEntry(std::string_view id);
// Width and height of an icon of that kind at the display's density.
int iconWidth(IconSize s, const DpiSizes& d);
int iconHeight(IconSize s, const DpiSizes& d);

// Draws the picture of id scaled to fill control at its size, sizes the
// control to it and sets the hint. A missing or unreadable picture leaves the
// control's size alone and shows nothing; an unknown id does nothing.
void PaintIcon(QLabel* control, std::string_view id, const DpiSizes& d);

}  // namespace kt::practical
