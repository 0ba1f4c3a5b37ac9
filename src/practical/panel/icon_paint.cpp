/*
 * Maps the two-digit icon ids to a picture file, tool-tip, size class and the controls that show
 * it, and paints a QLabel from that row. iconEntry searches the table, iconWidth and iconHeight
 * turn a size class into pixels for the display's density, and PaintIcon combines these with the
 * image loader.
 */
#include "practical/panel/icon_paint.h"

#include <QLabel>
#include <QPixmap>
#include <QString>

#include <array>

#include "ui/image_util.h"

namespace kt::practical {

namespace {

struct Row {
  std::string_view id;
  IconEntry entry;
};

// Several ids share a picture and differ only in their controls (03 and 04 both draw MimBtn.png),
// and some rows name two controls, space separated.
constexpr std::array<Row, 26> kIcons{{
    {"01", {"LeftBtn.png", "", IconSize::S24, "LeftIconImg"}},
    {"02", {"BottomBtn.png", "", IconSize::S24, "BottomIconImg"}},
    {"03", {"MimBtn.png", "折りたたむ", IconSize::S20, "ToiMimMaxImg"}},
    {"04", {"MimBtn.png", "折りたたむ", IconSize::S20, "ShiagariMimMaxImg"}},
    {"05", {"MaxBtn.png", "展開", IconSize::S20, "ToiMimMaxImg"}},
    {"06", {"MaxBtn.png", "展開", IconSize::S20, "ShiagariMimMaxImg"}},
    {"07", {"TateBtn.png", "", IconSize::S20, "TateImg"}},
    {"08", {"YokoBtn.png", "", IconSize::S20, "YokoImg"}},
    {"09", {"ShitaBtn.png", "ウィンドウを格納", IconSize::S20, "ShiagariMimMaxImg"}},
    {"10", {"UpImg.png", "画面の下側に固定する", IconSize::S20, "PrintImg"}},
    {"11", {"DownImg.png", "画面の下側に折りたたむ", IconSize::S20, "PrintImg"}},
    {"12", {"RightImg.png", "画面の左側に固定する", IconSize::S20, "PrintImg"}},
    {"13", {"LeftImg.png", "画面の左側に折りたたむ", IconSize::S20, "PrintImg"}},
    {"14", {"minus.png", "", IconSize::S20, "MondaiMinusImg ShiagariMinusImg"}},
    {"15", {"plus.png", "", IconSize::S20, "MondaiPlusImg ShiagariPlusImg"}},
    {"16", {"percent100.png", "", IconSize::S28x20, "Mondai100Img Shiagari100Img"}},
    {"17", {"pagewindow_on.png", "", IconSize::S20, "PageWindowImg"}},
    {"18", {"pagewindow_off.png", "", IconSize::S20, "PageWindowImg"}},
    {"19", {"page1_on.png", "", IconSize::S20, "Page1Img"}},
    {"20", {"page1_off.png", "", IconSize::S20, "Page1Img"}},
    {"21", {"save.png", "", IconSize::S24, "SaveImg"}},
    {"22", {"load.png", "", IconSize::S24, "LoadImg"}},
    {"23", {"PosAuto.png", "各ウインドウを並べて配置", IconSize::S24, "WindowImg"}},
    {"24", {"PosManu.png", "各ウインドウを重ねて配置", IconSize::S24, "WindowImg"}},
    {"25", {"ZFolder.png", "", IconSize::S24, "FolderImg"}},
    {"26", {"UeBtn.png", "ウィンドウを分離", IconSize::S20, "ShiagariOutBtn"}},
}};

}  // namespace

// A linear search with exact string matching: "1" does not find "01".
std::optional<IconEntry> iconEntry(std::string_view id) {
  for (const Row& r : kIcons)
    if (r.id == id) return r.entry;
  return std::nullopt;
}

// S28x20 is wide but short: its width is icon28 while iconHeight gives it icon20.
int iconWidth(IconSize s, const DpiSizes& d) {
  switch (s) {
    case IconSize::S24: return d.icon24;
    case IconSize::S28x20: return d.icon28;
    case IconSize::S20: break;
  }
  return d.icon20;
}

// Every class other than S24 is icon20 high, S28x20 included.
int iconHeight(IconSize s, const DpiSizes& d) { return s == IconSize::S24 ? d.icon24 : d.icon20; }

void PaintIcon(QLabel* control, std::string_view id, const DpiSizes& d) {
  if (!control) return;
  const std::optional<IconEntry> e = iconEntry(id);
  if (!e) return;
  // The hint is set before the picture loads, so a missing picture still changes the tool-tip; an
  // empty hint leaves the designed one.
  if (!e->hint.empty()) control->setToolTip(QString::fromUtf8(e->hint.data(), qsizetype(e->hint.size())));
  const QImage picture =
      loadExamImage(QStringLiteral("system/Image/") + QString::fromUtf8(e->file.data(), qsizetype(e->file.size())));
  if (picture.isNull()) {
    // A folder without the picture: an empty control of the size it had, so
    // the icons beside it stay where they were.
    control->setPixmap(QPixmap());
    return;
  }
  // Example: id "16" at a density where icon28 is 28 and icon20 is 20 gives a 28 by 20 control.
  const QSize size(iconWidth(e->size, d), iconHeight(e->size, d));
  control->setPixmap(drawnPicture(picture, size, false));
  control->setFixedSize(size);
}

}  // namespace kt::practical
