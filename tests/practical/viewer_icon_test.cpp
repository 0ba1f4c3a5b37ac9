/*
 * These tests write one-colour pictures into the scratch folder's system/Image and call PaintIcon
 * on a QLabel with an icon id and a DPI scale. Each check reads back the label's size, the colour
 * at the centre of its pixmap and its tooltip. The colour comes from a hash of the file name, so
 * the pixel shows which file was drawn. A missing or unreadable file must leave the pixmap null
 * and the size unchanged, an unknown id must leave the control alone, and a null control must be
 * accepted.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <map>
#include <string>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "practical/panel/icon_paint.h"

namespace kt::practical {
namespace {

// One solid colour per picture file, so a drawn icon tells which file it came from.
QRgb colourOf(const std::string& file) {
  // Each channel takes 7 bits of its own hash byte plus 64, so it lies in 64..191 and is never
  // black or white.
  const auto h = std::hash<std::string>{}(file);
  return qRgb(int(h & 0x7F) + 64, int((h >> 8) & 0x7F) + 64, int((h >> 16) & 0x7F) + 64);
}

class Icons : public ::testing::Test {
 protected:
  // PaintIcon builds pixmaps, and the shared test application has to exist before that.
  void SetUp() override { test::testApp(); }
  // The default 7 x 5 is not square, so a control that comes out 27 x 27 shows the picture was
  // scaled to the id's size, not kept at the file's size.
  void picture(const std::string& file, QSize size = QSize(7, 5)) {
    std::filesystem::create_directories(dir_.path() / "system/Image");
    QImage img(size, QImage::Format_RGB32);
    img.fill(colourOf(file));
    ASSERT_TRUE(img.save(QString::fromStdString((dir_.path() / "system/Image" / file).string())));
  }
  test::ScratchFolder dir_;
};

// Ids that have no tooltip of their own must keep the "designed" one set beforehand; the others
// replace it with their own text.
TEST_F(Icons, EachIdDrawsItsPictureAtItsSizeWithHalvesToEven) {
  struct Case {
    const char* id;
    const char* file;
    // 108 dpi is 1.125 times 96, and exact halves round to the even integer.
    int w, h;  // at 108 dpi: 24 -> 27, 20 -> 22.5 -> 22, 28 -> 31.5 -> 32
    const char* hint;
  };
  const Case cases[] = {
      {"01", "LeftBtn.png", 27, 27, "designed"},
      {"02", "BottomBtn.png", 27, 27, "designed"},
      {"03", "MimBtn.png", 22, 22, "折りたたむ"},
      {"06", "MaxBtn.png", 22, 22, "展開"},
      {"07", "TateBtn.png", 22, 22, "designed"},
      {"09", "ShitaBtn.png", 22, 22, "ウィンドウを格納"},
      {"10", "UpImg.png", 22, 22, "画面の下側に固定する"},
      {"13", "LeftImg.png", 22, 22, "画面の左側に折りたたむ"},
      {"16", "percent100.png", 32, 22, "designed"},
      {"17", "pagewindow_on.png", 22, 22, "designed"},
      {"20", "page1_off.png", 22, 22, "designed"},
      {"23", "PosAuto.png", 27, 27, "各ウインドウを並べて配置"},
      {"25", "ZFolder.png", 27, 27, "designed"},
      {"26", "UeBtn.png", 22, 22, "ウィンドウを分離"},
  };
  const DpiSizes d = DpiSizes::at(108);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    picture(c.file);
    // A fresh label for each case, so no size or pixmap carries over from the case before.
    QLabel control;
    control.setToolTip("designed");
    PaintIcon(&control, c.id, d);
    EXPECT_EQ(control.size(), QSize(c.w, c.h));
    const QImage shown = control.pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(c.w, c.h)) << "the picture fills the control";
    // Only the RGB bits are compared, leaving the alpha byte of the read-back pixel out.
    EXPECT_EQ(shown.pixel(c.w / 2, c.h / 2) & 0xFFFFFF, colourOf(c.file) & 0xFFFFFF);
    EXPECT_EQ(control.toolTip().toStdString(), c.hint);
  }
}

TEST_F(Icons, MissingPictureLeavesTheControlEmptyAtItsSizeAndUnknownIdsAlone) {
  QLabel control;
  // The fixed 11 x 13 must survive: with no file to draw, PaintIcon neither resizes the control
  // nor sets a pixmap.
  control.setFixedSize(11, 13);
  PaintIcon(&control, "24", DpiSizes::at(96));  // PosManu.png is not in the folder
  EXPECT_EQ(control.size(), QSize(11, 13));
  EXPECT_TRUE(control.pixmap().isNull());
  EXPECT_EQ(control.toolTip(), QString("各ウインドウを重ねて配置"));

  // A picture that was drawn before disappears with the file.
  picture("PosManu.png");
  PaintIcon(&control, "24", DpiSizes::at(96));
  // Once a file is there, the control takes the id's size at 96 dpi, 24 x 24, even though its size
  // had been fixed before.
  EXPECT_EQ(control.size(), QSize(24, 24));
  std::filesystem::remove(dir_.path() / "system/Image/PosManu.png");
  PaintIcon(&control, "24", DpiSizes::at(96));
  // Repainting after the file is gone clears the earlier pixmap instead of leaving it on screen.
  EXPECT_TRUE(control.pixmap().isNull());

  // A file that is there but is no picture.
  test::writeBytes(dir_.path() / "system/Image/plus.png", "not a png");
  PaintIcon(&control, "15", DpiSizes::at(96));
  EXPECT_TRUE(control.pixmap().isNull());
  // The undecodable file clears the pixmap, but the size from the last draw is kept.
  EXPECT_EQ(control.size(), QSize(24, 24));

  // Empty, out-of-range, too short and too long ids all leave the control's size untouched.
  for (const char* id : {"", "00", "27", "1", "011"}) {
    PaintIcon(&control, id, DpiSizes::at(96));
    EXPECT_EQ(control.size(), QSize(24, 24)) << id;
  }
  // A null control must return without a crash.
  PaintIcon(nullptr, "01", DpiSizes::at(96));
}

}  // namespace
}  // namespace kt::practical
