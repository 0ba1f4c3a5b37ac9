// The figure and sample viewer, docked and in its own window, driven as a
// candidate drives it: clicks on what is under a control's centre, the lists
// chosen, the wheel turned over the picture.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "app/scenario_driver.h"
#include "app/x11_pointer.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "practical/viewer/detached_sample_window.h"
#include "practical/viewer/picture_decode.h"
#include "practical/viewer/sample_viewer.h"
#include "practical/viewer/viewer_math.h"
#include "widgets/caption_label.h"

namespace kt::practical {
namespace {

namespace fs = std::filesystem;
constexpr const char* kSetup = "system/2/setup.ini";

std::string stored(const char* key) { return ReadIni(kSetup, "図・仕上り見本", key); }
std::string layout(const char* key) { return ReadIni(kSetup, "画面情報", key); }

QStringList items(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

void play(const QString& script) {
  const ScenarioResult r = playScenario(script);
  ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.message.toStdString();
}

// A wheel notch over the centre of w, delivered to its window as the pointer would.
void wheelOver(QWidget* w, int delta, QPoint at = {}, bool sideways = false) {
  QWindow* handle = w->window()->windowHandle();
  const QPoint global = w->mapToGlobal(at.isNull() ? w->rect().center() : at);
  const QPointF local = handle->mapFromGlobal(global);
  const QPoint angle = sideways ? QPoint(delta, 0) : QPoint(0, delta);
  QWheelEvent e(local, QPointF(global), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QGuiApplication::sendEvent(handle, &e);
}

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    test::testApp();
    fs::create_directories(dir_.path() / "system/2/html/z");
    fs::create_directories(dir_.path() / "system/2/html/s");
    basic("図名称", "図");
    basic("図項目名称", "図#数#");
    basic("見本名称", "仕上り見本");
    basic("見本項目名称", "");
    basic("見本ボタン名", "");
    WriteIni(kSetup, "図ファイル名称", "図1", false, "zu1.png");
    WriteIni(kSetup, "図ファイル名称", "図2", false, "zu2.png");
    picture("z/zu1.png", 800, 600, Qt::red);
    picture("z/zu2.png", 400, 2000, Qt::blue);
    picture("s/b.png", 200, 100, Qt::green);
    picture("s/a.png", 100, 100, Qt::yellow);
    fs::create_directories(dir_.path() / "system/2/html/s/folder.png");  // a folder is no sample
  }
  void basic(const char* key, const char* value) { WriteIni(kSetup, "基本情報", key, false, value); }
  void picture(const std::string& rel, int w, int h, Qt::GlobalColor c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(QString::fromStdString((dir_.path() / "system/2/html" / rel).string())));
  }
  void icon(const char* file, QRgb colour) {
    fs::create_directories(dir_.path() / "system/Image");
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(colour);
    img.save(QString::fromStdString((dir_.path() / "system/Image" / file).string()));
  }
  std::string logText() { return test::readBytes(dir_.path() / "system/2/log.txt"); }
  bool logged(const std::string& line) { return logText().find(test::sjis(line)) != std::string::npos; }

  test::ScratchFolder dir_;
};

// The side panel's lower pane, as far as the viewer sees it: a title label, a
// panel icon, the button row on top of a 400 x 400 scroll box.
struct DockedPane {
  QWidget window;
  TplLabel* title = new TplLabel(&window);
  QLabel* leftIcon = new QLabel(&window);
  SampleViewer viewer{SampleViewer::Kind::Docked, "2", 96, &window};
  explicit DockedPane(QSize box = {400, 400}) {
    window.setObjectName("frmKTMainZ");
    title->setObjectName("ShiagariTitleLbl");
    leftIcon->setObjectName("LeftIconImg");
    leftIcon->move(0, 500);
    window.resize(box.width(), 30 + box.height() + 40);
    viewer.buttonRow()->setGeometry(0, 40, box.width(), viewer.buttonRow()->height());
    viewer.scrollBox()->setGeometry(0, 40 + viewer.buttonRow()->height(), box.width(), box.height());
    window.show();
    QCoreApplication::processEvents();
  }
  QComboBox* kinds() { return window.findChild<QComboBox*>("ShiagariKbnCmb"); }
  QComboBox* numbers() { return window.findChild<QComboBox*>("ShiagariFileCmb"); }
  QScrollArea* box() { return window.findChild<QScrollArea*>("MihonScBox"); }
  QLabel* img() { return window.findChild<QLabel*>("MihonImg"); }
};

TEST_F(Viewer, DockedSetUpFillsTheListsResetsTheStateAndShowsTheFirstSample) {
  icon("LeftBtn.png", qRgb(1, 2, 3));
  icon("pagewindow_off.png", qRgb(10, 20, 30));
  icon("page1_on.png", qRgb(40, 50, 60));
  WriteIni(kSetup, "図・仕上り見本", "倍率", false, "370");
  WriteIni(kSetup, "図・仕上り見本", "表示方法", false, "NONE");
  WriteIni(kSetup, "図・仕上り見本", "図・仕上り名称", false, "図");
  DockedPane pane;
  pane.viewer.setUpDocked();

  EXPECT_EQ(pane.title->text(), QString("図・仕上り見本"));
  EXPECT_EQ(pane.leftIcon->size(), QSize(24, 24)) << "the panel's icons are painted at set-up";
  EXPECT_EQ(items(pane.kinds()), (QStringList{"仕上り見本", "図"}));
  EXPECT_EQ(pane.kinds()->currentIndex(), 0);
  EXPECT_EQ(stored("図・仕上り名称"), "仕上り見本");
  EXPECT_EQ(stored("倍率"), "100");
  EXPECT_EQ(stored("表示方法"), "PAGE");
  EXPECT_EQ(stored("表示番号"), "0");
  // Samples are every file of html/s by name; the empty pattern gives kind name, colon, number.
  EXPECT_EQ(pane.viewer.fileNames(), (QStringList{"a.png", "b.png"}));
  EXPECT_EQ(items(pane.numbers()), (QStringList{"仕上り見本:1", "仕上り見本:2"}));
  EXPECT_TRUE(pane.viewer.loadedPath().endsWith("html/s/a.png"));
  EXPECT_EQ(pane.img()->size(), QSize(400, 400)) << "a 100 x 100 sample fitted to the whole 400 x 400 box";
  const QImage fit = pane.window.findChild<QLabel*>("PageWindowImg")->pixmap().toImage();
  const QImage whole = pane.window.findChild<QLabel*>("Page1Img")->pixmap().toImage();
  ASSERT_FALSE(fit.isNull());
  ASSERT_FALSE(whole.isNull());
  EXPECT_EQ(fit.pixel(5, 5), qRgb(10, 20, 30)) << "fit to width is off in PAGE mode";
  EXPECT_EQ(whole.pixel(5, 5), qRgb(40, 50, 60)) << "fit whole is on";

  // The candidate turns to the figures, then to the second one.
  play("choose ShiagariKbnCmb 1\nchoose ShiagariFileCmb 1");
  EXPECT_EQ(stored("図・仕上り名称"), "図");
  EXPECT_EQ(items(pane.numbers()), (QStringList{"図1", "図2"}));
  EXPECT_EQ(stored("表示番号"), "1");
  EXPECT_TRUE(pane.viewer.loadedPath().endsWith("html/z/zu2.png"));
  EXPECT_EQ(pane.viewer.loadedSize(), QSize(400, 2000));
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞表示内容の切り替え"));
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞番号の切り替え"));

  // A title of the exam's own; no samples folder gives an empty list and keeps the picture.
  basic("見本ボタン名", "資料");
  EXPECT_EQ(pane.viewer.paneTitle(), QString("資料"));
  fs::remove_all(dir_.path() / "system/2/html/s");
  play("choose ShiagariKbnCmb 0");
  EXPECT_EQ(pane.numbers()->count(), 0);
  EXPECT_TRUE(pane.viewer.loadedPath().endsWith("html/z/zu2.png"));
}

TEST_F(Viewer, DockedSetUpPaintsOnlyThePanelsOwnControls) {
  icon("MimBtn.png", qRgb(1, 2, 3));
  icon("ShitaBtn.png", qRgb(4, 5, 6));
  icon("minus.png", qRgb(7, 8, 9));
  // The detached window is a child of the panel, with controls of the same names, made first.
  QWidget panel;
  TfrmKTSM0010 detached("2", 96, &panel, {}, {});
  detached.InitialDisplay();
  auto* mondaiMinus = new QLabel(&panel);
  mondaiMinus->setObjectName("MondaiMinusImg");
  auto* mimMax = new QLabel(&panel);
  mimMax->setObjectName("ShiagariMimMaxImg");
  auto* title = new TplLabel(&panel);
  title->setObjectName("ShiagariTitleLbl");
  basic("見本ボタン名", "資料");
  SampleViewer viewer(SampleViewer::Kind::Docked, "2", 96, &panel);
  viewer.setUpDocked();
  EXPECT_EQ(mimMax->pixmap().toImage().pixel(1, 1), qRgb(1, 2, 3));
  EXPECT_EQ(mimMax->toolTip(), QString("折りたたむ"));
  EXPECT_EQ(mondaiMinus->pixmap().toImage().pixel(1, 1), qRgb(7, 8, 9));
  EXPECT_EQ(title->text(), QString("資料"));
  auto* detachedMimMax = detached.findChild<QLabel*>("ShiagariMimMaxImg");
  EXPECT_EQ(detachedMimMax->pixmap().toImage().pixel(1, 1), qRgb(4, 5, 6));
  EXPECT_EQ(detachedMimMax->toolTip(), QString("ウィンドウを格納"));
}

TEST_F(Viewer, ZoomButtonsStepFromWhatIsShownAndKeepTheMiddle) {
  DockedPane pane;
  WriteIni(kSetup, "基本情報", "見本名称", false, "");  // figures only: zu1 is 800 x 600
  pane.viewer.setUpDocked();
  ASSERT_EQ(pane.viewer.loadedSize(), QSize(800, 600));
  EXPECT_EQ(pane.img()->geometry(), QRect(0, 50, 400, 300)) << "50 % fits it whole, centred vertically";

  // Shrinking continues from the 50 % on screen, and never goes below 1 %.
  struct Step {
    const char* button;
    const char* zoom;
  };
  const Step shrink[] = {{"ShiagariMinusImg", "40"}, {"ShiagariMinusImg", "30"}, {"ShiagariMinusImg", "20"},
                         {"ShiagariMinusImg", "10"}, {"ShiagariMinusImg", "1"},  {"ShiagariMinusImg", "1"},
                         {"ShiagariPlusImg", "11"},  {"ShiagariPlusImg", "21"},  {"Shiagari100Img", "100"}};
  for (const Step& s : shrink) {
    play(QString("click ") + s.button);
    EXPECT_EQ(stored("倍率"), s.zoom) << s.button;
    EXPECT_EQ(stored("表示方法"), "NONE");
  }
  EXPECT_EQ(pane.img()->size(), QSize(800, 600));
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞縮小アイコンをクリック"));
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞拡大アイコンをクリック"));
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞100%表示アイコンをクリック"));

  // Enlarging keeps the middle of the view where it was.
  QScrollBar* h = pane.box()->horizontalScrollBar();
  QScrollBar* v = pane.box()->verticalScrollBar();
  h->setValue(100);
  v->setValue(60);
  play("click ShiagariPlusImg");
  EXPECT_EQ(pane.img()->size(), QSize(880, 660));
  EXPECT_EQ(h->value(), 140);
  EXPECT_EQ(v->value(), 90);
  // 100 % puts the view back at the top-left corner.
  play("click Shiagari100Img");
  EXPECT_EQ(pane.img()->geometry(), QRect(0, 0, 800, 600));
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->value(), 0);

  // Another picture at the same zoom keeps the middle of the view too.
  v->setValue(60);
  play("choose ShiagariFileCmb 1");  // 400 x 2000
  EXPECT_EQ(pane.img()->size(), QSize(400, 2000));
  EXPECT_EQ(v->value(), 60 + (2000 - 600) / 2);
  play("choose ShiagariFileCmb 0");

  // The fit buttons, then a zoom that starts from the fitted 50 %.
  play("click Page1Img\nclick ShiagariPlusImg");
  EXPECT_EQ(stored("倍率"), "60");
  play("click PageWindowImg");
  EXPECT_EQ(stored("表示方法"), "WINDOW");
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞ウィンドウ幅に合わせるアイコンをクリック"));
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞ウィンドウサイズに合わせるアイコンをクリック"));
}

TEST_F(Viewer, FitToWidthLeavesRoomForTheScrollBar) {
  DockedPane pane({300, 300});
  pane.viewer.setUpDocked();
  play("choose ShiagariKbnCmb 1\nchoose ShiagariFileCmb 1\nclick PageWindowImg");
  ASSERT_EQ(pane.viewer.loadedSize(), QSize(400, 2000));
  const int bar = pane.box()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pane.box());
  const int z = (300 - bar) * 100 / 400;  // 75 % would be 1500 high: a vertical bar appears
  EXPECT_EQ(pane.viewer.zoom(), z);
  EXPECT_EQ(pane.img()->size(), QSize(400 * z / 100, 2000 * z / 100));
  QCoreApplication::processEvents();
  EXPECT_TRUE(pane.box()->verticalScrollBar()->isVisible());
  EXPECT_FALSE(pane.box()->horizontalScrollBar()->isVisible()) << "the width fits beside the vertical bar";
}

TEST_F(Viewer, ButtonsWithoutAPictureOnlyLog) {
  fs::remove_all(dir_.path() / "system/2/html/s");
  DockedPane pane;
  pane.viewer.setUpDocked();
  ASSERT_TRUE(pane.viewer.loadedPath().isEmpty());
  play("click ShiagariPlusImg\nclick PageWindowImg\nclick ShiagariMinusImg");
  EXPECT_EQ(stored("表示方法"), "PAGE") << "nothing but the log line";
  EXPECT_EQ(stored("倍率"), "100");
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞拡大アイコンをクリック"));
  EXPECT_TRUE(logged("KTMainZ：図・仕上り見本＞ウィンドウ幅に合わせるアイコンをクリック"));
}

TEST_F(Viewer, TakeOverWithANumberBeyondTheListShowsTheFirstPicture) {
  DockedPane pane;
  pane.viewer.setUpDocked();
  WriteIni(kSetup, "図・仕上り見本", "図・仕上り名称", false, "図");
  WriteIni(kSetup, "図・仕上り見本", "表示番号", false, "7");
  pane.viewer.takeOverStoredState();
  EXPECT_EQ(pane.kinds()->currentText(), QString("図"));
  EXPECT_EQ(items(pane.numbers()), (QStringList{"図1", "図2"}));
  EXPECT_EQ(pane.numbers()->currentIndex(), -1);
  EXPECT_EQ(stored("表示番号"), "-1");
  EXPECT_TRUE(pane.viewer.loadedPath().endsWith("html/z/zu1.png"));

  WriteIni(kSetup, "図・仕上り見本", "表示番号", false, "1");
  pane.viewer.takeOverStoredState();
  EXPECT_EQ(pane.numbers()->currentIndex(), 1);
  EXPECT_TRUE(pane.viewer.loadedPath().endsWith("html/z/zu2.png"));
}

TEST_F(Viewer, EnlargingStopsWhereThePictureCanStillBeDrawn) {
  DockedPane pane;
  WriteIni(kSetup, "基本情報", "見本名称", false, "");
  pane.viewer.setUpDocked();
  const int cap = maxDrawableZoom({800, 600});
  QString clicks;
  for (int i = 0; i < 70; ++i) clicks += "click ShiagariPlusImg\n";  // 50 % + 700 %, far beyond the cap
  play(clicks);
  EXPECT_EQ(stored("倍率"), std::to_string(cap));
  const QSize shown(800 * cap / 100, 600 * cap / 100);
  EXPECT_EQ(pane.img()->size(), shown);
  EXPECT_EQ(pane.img()->pixmap().size(), shown);
  EXPECT_LE(qint64(shown.width()) * shown.height(), kMaxPicturePixels);
  // Shrinking from there steps down from what is shown.
  play("click ShiagariMinusImg");
  EXPECT_EQ(stored("倍率"), std::to_string(cap - 10));

  // A large picture file: 100 % is already too much, and a stored zoom from
  // another picture is brought down to what is shown.
  picture("z/zu1.png", 5000, 4000, Qt::darkCyan);
  WriteIni(kSetup, "図・仕上り見本", "倍率", false, "900");
  pane.viewer.showZSImage();
  const int bigCap = maxDrawableZoom({5000, 4000});
  ASSERT_LT(bigCap, 100);
  EXPECT_EQ(stored("倍率"), std::to_string(bigCap));
  EXPECT_EQ(pane.img()->pixmap().size(), QSize(5000 * bigCap / 100, 4000 * bigCap / 100));
  play("click Shiagari100Img");
  EXPECT_EQ(stored("倍率"), std::to_string(bigCap));
  EXPECT_EQ(pane.img()->pixmap().toImage().pixel(10, 10), QColor(Qt::darkCyan).rgb());
}

// A picture beyond Qt's allocation limit for one image (an A4 page scanned at
// 600 dpi) is shown like any other, at the zoom asked, never a grey pane.
TEST_F(Viewer, AScanBeyondTheDecodeLimitIsShownAtTheZoomAsked) {
  {
    QImage page(4960, 7016, QImage::Format_RGB32);  // red above, blue below
    page.fill(Qt::red);
    for (int y = 3508; y < 7016; ++y) std::fill_n(reinterpret_cast<QRgb*>(page.scanLine(y)), 4960, qRgb(0, 0, 255));
    ASSERT_TRUE(page.save(QString::fromStdString((dir_.path() / "system/2/html/s/a.png").string())));
  }
  ASSERT_FALSE(decodesWhole({4960, 7016}));
  DockedPane pane;
  pane.viewer.setUpDocked();
  ASSERT_EQ(pane.viewer.loadedSize(), QSize(4960, 7016));
  auto expectShown = [&](QSize size, const char* what) {
    const QImage shown = pane.img()->pixmap().toImage();
    ASSERT_EQ(shown.size(), size) << what;
    EXPECT_EQ(pane.img()->size(), size) << what;
    EXPECT_EQ(shown.pixel(size.width() / 2, size.height() / 4), qRgb(255, 0, 0)) << what;
    EXPECT_EQ(shown.pixel(size.width() / 2, size.height() * 3 / 4), qRgb(0, 0, 255)) << what;
    EXPECT_FALSE(pane.viewer.note()->isVisibleTo(&pane.window)) << what;
  };
  // Fitted whole into 400 x 400: 5 %.
  expectShown({4960 * 5 / 100, 7016 * 5 / 100}, "PAGE");
  play("click ShiagariPlusImg\nclick ShiagariPlusImg");
  EXPECT_EQ(stored("倍率"), "25");
  expectShown({4960 * 25 / 100, 7016 * 25 / 100}, "25 %");
  play("click PageWindowImg");
  expectShown(pane.img()->size(), "fitted to the width");
  EXPECT_FALSE(fs::exists(dir_.path() / "system/Error.log"));
}

// A PNG whose header claims a picture of w x h and holds no pixels.
std::string pngHeaderOnly(quint32 w, quint32 h) {
  auto crc = [](const std::string& bytes) {
    quint32 c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be = [](quint32 v) {
    return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be(quint32(data.size())) + type + data + be(crc(type + data));
  };
  const std::string ihdr = be(w) + be(h) + std::string{8, 2, 0, 0, 0};  // 8-bit RGB
  const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);  // one zero byte, deflated
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

// What truly cannot be shown says so in the pane and in Error.log, once per
// picture, and the viewer stays usable.
TEST_F(Viewer, APictureThatCannotBeShownSaysSoAndStaysUsable) {
  struct Case {
    const char* what;
    std::string bytes;
    QSize size;  // as the header claims; empty: no picture at all
  };
  const Case cases[] = {{"large, its pixels missing", pngHeaderOnly(60000, 40000), {60000, 40000}},
                        {"small, its pixels missing", pngHeaderOnly(300, 200), {300, 200}},
                        {"no picture", "plain text, not a picture", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_.path() / "system/Error.log");
    test::writeBytes(dir_.path() / "system/2/html/s/a.png", c.bytes);
    WriteIni(kSetup, "図・仕上り見本", "表示番号", false, "0");
    DockedPane pane;
    pane.viewer.setUpDocked();
    EXPECT_EQ(pane.viewer.loadedSize(), c.size.isEmpty() ? QSize(0, 0) : c.size);
    EXPECT_TRUE(pane.img()->pixmap().isNull());
    QLabel* note = pane.viewer.note();
    EXPECT_TRUE(note->isVisibleTo(&pane.window));
    EXPECT_EQ(note->text(), QString("画像を表示できません（a.png）"));
    EXPECT_TRUE(pane.box()->viewport()->rect().contains(note->geometry())) << "inside the view";
    play("click Shiagari100Img\nclick ShiagariPlusImg\nclick PageWindowImg");
    const std::string err = cp932ToUtf8(test::readBytes(dir_.path() / "system/Error.log"));
    const std::string line = "KTMainZ：図・仕上り見本＞画像を表示できません：a.png：";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line)) << "one line, however often it is drawn";
    play("choose ShiagariFileCmb 1");
    EXPECT_TRUE(pane.viewer.loadedPath().endsWith("html/s/b.png"));
    EXPECT_FALSE(pane.img()->pixmap().isNull()) << "the next picture shows as ever";
    EXPECT_FALSE(note->isVisibleTo(&pane.window));
  }
}

TEST_F(Viewer, WheelOverThePictureScrollsOneLine) {
  DockedPane pane;
  WriteIni(kSetup, "基本情報", "見本名称", false, "");
  pane.viewer.setUpDocked();
  play("click Shiagari100Img");  // 800 x 600 in 400 x 400: both bars
  QScrollBar* v = pane.box()->verticalScrollBar();
  ASSERT_EQ(v->value(), 0);
  wheelOver(pane.img(), -120);
  EXPECT_EQ(v->value(), 24);
  wheelOver(pane.img(), -120);
  wheelOver(pane.img(), 120);
  EXPECT_EQ(v->value(), 24);
  wheelOver(pane.img(), -120, {}, true);
  EXPECT_EQ(v->value(), 24) << "a sideways tilt scrolls nothing";

  // The lists never change under a turning wheel.
  const int before = pane.kinds()->currentIndex();
  wheelOver(pane.kinds(), -120);
  EXPECT_EQ(pane.kinds()->currentIndex(), before);
  EXPECT_EQ(v->value(), 24);

  // Docked, the silver around a small picture counts too.
  play("click ShiagariMinusImg\nclick ShiagariMinusImg\nclick ShiagariMinusImg\nclick ShiagariMinusImg\nclick "
       "ShiagariMinusImg\nclick ShiagariMinusImg");
  ASSERT_LT(pane.img()->width(), 400);
  v->setRange(0, 100);  // a range of its own, to see a line go by without a picture under the pointer
  v->setValue(0);
  wheelOver(pane.box()->viewport(), -120, {5, 5});
  EXPECT_EQ(v->value(), 24);
}

// ---------------------------------------------------------------- KTSM0010

struct Detached {
  int dockBacks = 0;
  TfrmKTSM0010 w;
  explicit Detached(QWidget* panel, int dpi = 96)
      : w("2", dpi, panel, [this] { ++dockBacks; }, [] { return Size{365, 1046}; }) {}
};

TEST_F(Viewer, DetachedWindowPlacesItselfBesideThePanel) {
  QWidget panel;
  Detached d(&panel);
  EXPECT_TRUE(d.w.windowFlags() & Qt::Tool);
  EXPECT_TRUE(d.w.windowFlags() & Qt::FramelessWindowHint);
  const Rect wa{0, 0, 1920, 1040};
  const Rect left{-3, -3, 365, 1046}, bottom{-3, 700, 1926, 343};
  struct Case {
    const char* pos;
    const char* arr;
    Rect panel;
    Rect want;
  };
  const Case cases[] = {
      {"1", "1", left, {362, -3, 365, 1046}},
      {"1", "2", left, {362, 681, 1555, 365}},
      {"2", "1", bottom, {-3, 0, 365, 700}},
      {"2", "2", bottom, {-3, 335, 1926, 365}},
      {"1", "0", left, {-3, 335, 1926, 365}},  // any other pair leaves it where it was
      {"", "3", bottom, {-3, 335, 1926, 365}},
  };
  for (const Case& c : cases) {
    WriteIni(kSetup, "画面情報", "位置", false, c.pos);
    WriteIni(kSetup, "画面情報", "仕上り見本縦横", false, c.arr);
    d.w.SetSelfPosition(c.panel, wa);
    const TfrmKTSM0010::SelfSize got = d.w.GetSelfSize();
    EXPECT_EQ(got.window, c.want) << c.pos << "/" << c.arr;
    EXPECT_EQ(got.pane, (Size{c.want.width - 10, c.want.height - 10 - 26})) << c.pos << "/" << c.arr;
  }
  // The title icons from the right edge.
  auto* mim = d.w.findChild<QLabel*>("ShiagariMimMaxImg");
  EXPECT_EQ(mim->pos(), QPoint(1926 - 20 - 15, 2));
  EXPECT_EQ(d.w.findChild<QLabel*>("YokoImg")->x(), 1926 - 20 - 15 - 25);
  // Never smaller than the sample column's minimum, at the display's density.
  d.w.SetSelfSize({10, 10, 5, 5});
  EXPECT_EQ(d.w.size(), QSize(34, 80));
  Detached hi(&panel, 120);
  hi.w.SetSelfSize({10, 10, 5, 5});
  EXPECT_EQ(hi.w.size(), QSize(42, 100));
}

TEST_F(Viewer, DetachedWindowFitsStrictlyLogsAndDocksBack) {
  QWidget panel;
  panel.resize(365, 600);
  panel.show();
  WriteIni(kSetup, "基本情報", "見本名称", false, "");
  DockedPane docked;  // the panel's set-up resets the state first
  docked.viewer.setUpDocked();
  docked.window.hide();
  Detached d(&panel);
  d.w.PutSetZuShiagariFileCmb();
  d.w.InitialDisplay();
  // A 400 x 400 scroll box: the window adds its border, title and button row.
  const int row = d.w.viewer().buttonRow()->height();
  d.w.SetSelfSize({100, 100, 400 + 10, 400 + 10 + 26 + row});
  d.w.show();
  d.w.SetDrawZSImage();
  QCoreApplication::processEvents();
  auto* img = d.w.findChild<QLabel*>("MihonImg");
  ASSERT_EQ(d.w.viewer().scrollBox()->size(), QSize(400, 400));
  EXPECT_EQ(img->geometry(), QRect(0, 0, 400, 300)) << "the width fills the box exactly: no centring";
  EXPECT_EQ(d.w.findChild<TplLabel*>("ShiagariTitleLbl")->text(), QString("図・仕上り見本"));
  EXPECT_FALSE(d.w.findChild<QLabel*>("TateImg")->isVisible());
  // A utility window of the panel: kept above it, with no task-bar entry of its own.
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(d.w.winId()), "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR"});
  ASSERT_TRUE(xprop.waitForFinished(5000));
  const QString props = QString::fromUtf8(xprop.readAll());
  EXPECT_TRUE(props.contains("_NET_WM_WINDOW_TYPE_UTILITY")) << props.toStdString();
  EXPECT_TRUE(props.contains(QString("window id # 0x%1").arg(panel.winId(), 0, 16))) << props.toStdString();
  EXPECT_FALSE(d.w.findChild<QLabel*>("YokoImg")->isVisible());

  // Resizing refits in PAGE mode.
  d.w.resize(d.w.width() + 400, d.w.height());
  QCoreApplication::processEvents();
  EXPECT_EQ(img->size(), QSize(528, 396)) << "800 x 400: 66 % of 800 x 600";

  play("click frmKTSM0010/ShiagariPlusImg\nclick frmKTSM0010/PageWindowImg\nchoose frmKTSM0010/ShiagariKbnCmb 0\n"
       "choose frmKTSM0010/ShiagariFileCmb 1\nclick frmKTSM0010/Page1Img");
  EXPECT_TRUE(logged("KTSM0010：表示内容の切り替え"));
  EXPECT_TRUE(logged("KTSM0010：ウィンドウサイズに合わせるアイコンをクリック"));
  EXPECT_TRUE(logged("KTSM0010：拡大アイコンをクリック"));
  EXPECT_TRUE(logged("KTSM0010：ウィンドウ幅に合わせるアイコンをクリック"));
  EXPECT_TRUE(logged("KTSM0010：番号の切り替え"));
  EXPECT_FALSE(logged("KTMainZ：図・仕上り見本＞拡大アイコンをクリック"));
  EXPECT_EQ(stored("表示番号"), "1");

  // A nervous candidate's keys do not close it; only the dock-back button gives it back.
  for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&d.w, &press);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(d.w.isVisible());
  EXPECT_EQ(d.dockBacks, 0);

  WriteIni(kSetup, "画面情報", "仕上り見本縦横", false, "3");
  WriteIni(kSetup, "画面情報", "仕上り見本状況", false, "2");
  play("click frmKTSM0010/ShiagariMimMaxImg");
  EXPECT_EQ(d.dockBacks, 1);
  EXPECT_EQ(layout("仕上り見本縦横"), "0");
  EXPECT_EQ(layout("仕上り見本状況"), "1");
  EXPECT_EQ(layout("移動後メイン横幅"), "365");
  EXPECT_EQ(layout("移動後メイン縦幅"), "1046");
  EXPECT_TRUE(logged("KTSM0010：ウィンドウを格納アイコンをクリック"));
}

// Waits for the program to have seen what the pointer did: events are handled
// in order, and a window manager moves the window in its own time.
bool waitUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

// The real pointer: press at a point of the window, move in steps, release.
void pointerDrag(QWidget* window, QPoint from, QPoint by) {
  const QPoint start = window->mapToGlobal(from);
  x11MovePointer(start.x(), start.y());
  waitUntil([&] { return QCursor::pos() == start; });
  x11LeftButton(true);
  // The press is handled before the pointer goes on: the move starts where it was pressed.
  waitUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, 1000);
  for (int i = 1; i <= 8; ++i) {
    const QPoint p = start + QPoint(by.x() * i / 8, by.y() * i / 8);
    x11MovePointer(p.x(), p.y());
    waitUntil([&] { return QCursor::pos() == p; });
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  x11LeftButton(false);
  waitUntil([] { return false; }, 200);  // the release, and the last configure of the window
}

TEST_F(Viewer, DetachedWindowMovesByItsTitleAndSizesByItsBorder) {
  if (QGuiApplication::platformName() != "xcb" || !x11PointerAvailable()) GTEST_SKIP() << "needs the X pointer";
  QWidget panel;
  Detached d(&panel);
  d.w.SetSelfSize({200, 150, 400, 400});
  d.w.show();
  d.w.InitialDisplay();
  waitUntil([&] { return d.w.isVisible() && d.w.windowHandle()->isExposed(); });
  const QRect before = d.w.geometry();
  auto* label = d.w.findChild<QWidget*>("ShiagariTitleLbl");
  auto* band = d.w.findChild<QWidget*>("ShiagariTitlePnl");

  pointerDrag(&d.w, label->mapTo(&d.w, label->rect().center()), {40, 30});
  EXPECT_TRUE(waitUntil([&] { return d.w.geometry() == before.translated(40, 30); }))
      << "the title label drags the window";
  pointerDrag(&d.w, band->geometry().center() + QPoint(band->width() / 4, 0), {-20, 10});
  EXPECT_TRUE(waitUntil([&] { return d.w.geometry() == before.translated(20, 40); })) << "the title band too";
  pointerDrag(&d.w, d.w.findChild<QWidget*>("MihonScBox")->geometry().center() + QPoint(5, 60), {30, 30});
  EXPECT_EQ(d.w.geometry(), before.translated(20, 40)) << "the picture area is no handle";

  // The bottom-right corner of the 5-pixel frame sizes it.
  const QRect moved = d.w.geometry();
  pointerDrag(&d.w, {moved.width() - 3, moved.height() - 3}, {50, 40});
  EXPECT_TRUE(waitUntil([&] { return d.w.geometry() == QRect(moved.topLeft(), moved.size() + QSize(50, 40)); }))
      << d.w.geometry().x() << "," << d.w.geometry().y() << " " << d.w.width() << "x" << d.w.height();
  // The left edge moves, the right stays; never narrower than the minimum.
  const QRect sized = d.w.geometry();
  pointerDrag(&d.w, {2, sized.height() / 2}, {30, 0});
  EXPECT_TRUE(waitUntil([&] { return d.w.geometry() == sized.adjusted(30, 0, 0, 0); }));
  pointerDrag(&d.w, {2, sized.height() / 2}, {sized.width(), 0});
  EXPECT_GE(d.w.width(), 34);
  EXPECT_EQ(d.w.geometry().right(), sized.right());
}

QString x11Output(const QStringList& args) {
  QProcess p;
  p.start(args.first(), args.mid(1));
  return p.waitForFinished(5000) ? QString::fromUtf8(p.readAll()) : QString();
}
// The root names a check window that names itself: a window manager is there
// (one that went away can leave the root's property behind).
bool windowManagerRunning() {
  const QString root = x11Output({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
  const int at = root.indexOf("window id # ");
  if (at < 0) return false;
  const QString id = root.mid(at + 12).section(QRegularExpression("\\s"), 0, 0);
  return x11Output({"xprop", "-id", id, "_NET_SUPPORTING_WM_CHECK"}).contains(id);
}

// openbox on the test's display for one test, unless one runs there already.
class WindowManagerForTest {
 public:
  WindowManagerForTest() {
    if (windowManagerRunning()) return;
    wm_.setStandardOutputFile(QProcess::nullDevice());
    wm_.setStandardErrorFile(QProcess::nullDevice());
    wm_.start("openbox", {"--sm-disable"});
    waitUntil([] { return windowManagerRunning(); }, 20000);
    // openbox names itself on the root before it manages anything, and a window
    // mapped in that moment stays unmapped: ready once a new window is shown.
    waitUntil(
        [] {
          QWidget probe;
          probe.setGeometry(1800, 1000, 10, 10);
          probe.show();
          return waitUntil([&] { return probe.windowHandle()->isExposed(); }, 500);
        },
        20000);
  }
  ~WindowManagerForTest() {
    if (wm_.state() == QProcess::NotRunning) return;
    wm_.terminate();
    wm_.waitForFinished(5000);
  }

 private:
  QProcess wm_;
};

TEST_F(Viewer, UnderAWindowManagerItStaysAboveThePanelAndAltF4LeavesItOpen) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs X";
  WindowManagerForTest wm;
  ASSERT_TRUE(windowManagerRunning());
  QWidget panel;
  panel.setGeometry(0, 0, 365, 600);
  panel.show();
  ASSERT_TRUE(waitUntil([&] { return panel.windowHandle()->isExposed(); }, 10000));
  Detached d(&panel);
  d.w.SetSelfSize({365, 0, 400, 400});
  d.w.show();
  ASSERT_TRUE(waitUntil([&] { return d.w.windowHandle()->isExposed(); }, 10000))
      << x11Output({"xprop", "-id", QString::number(d.w.winId()), "WM_STATE", "_NET_WM_STATE"}).toStdString();

  // The candidate clicks into the panel: the sample window stays above it.
  panel.activateWindow();
  ASSERT_TRUE(waitUntil([&] { return panel.isActiveWindow(); }));
  waitUntil([] { return false; }, 200);
  const QString stacking = x11Output({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
  const QString panelId = QString("0x%1").arg(panel.winId(), 0, 16);
  const QString windowId = QString("0x%1").arg(d.w.winId(), 0, 16);
  ASSERT_TRUE(stacking.contains(panelId)) << stacking.toStdString();
  EXPECT_GT(stacking.indexOf(windowId), stacking.indexOf(panelId)) << stacking.toStdString();
  EXPECT_FALSE(x11Output({"xprop", "-id", windowId, "_NET_WM_STATE"}).contains("_NET_WM_STATE_HIDDEN"));

  // Alt+F4 on it: the window manager asks it to close, and it stays.
  d.w.activateWindow();
  ASSERT_TRUE(waitUntil([&] { return d.w.isActiveWindow(); }));
  x11Output({"xdotool", "key", "alt+F4"});
  waitUntil([] { return false; }, 500);
  EXPECT_TRUE(d.w.isVisible());
  EXPECT_EQ(d.dockBacks, 0);
}

TEST_F(Viewer, DetachedWheelScrollsOnlyOverThePicture) {
  QWidget panel;
  WriteIni(kSetup, "基本情報", "見本名称", false, "");
  DockedPane docked;
  docked.viewer.setUpDocked();
  docked.window.hide();
  Detached d(&panel);
  d.w.PutSetZuShiagariFileCmb();
  d.w.SetSelfSize({50, 50, 500, 400});
  d.w.show();
  d.w.SetDrawZSImage();
  play("click frmKTSM0010/Shiagari100Img");
  auto* img = d.w.findChild<QLabel*>("MihonImg");
  QScrollBar* v = static_cast<QScrollArea*>(d.w.viewer().scrollBox())->verticalScrollBar();
  wheelOver(img, -120);
  EXPECT_EQ(v->value(), 24);
  play("click frmKTSM0010/ShiagariMinusImg\nclick frmKTSM0010/ShiagariMinusImg\nclick frmKTSM0010/ShiagariMinusImg"
       "\nclick frmKTSM0010/ShiagariMinusImg\nclick frmKTSM0010/ShiagariMinusImg\nclick frmKTSM0010/ShiagariMinusImg");
  v->setRange(0, 100);
  v->setValue(0);
  wheelOver(static_cast<QScrollArea*>(d.w.viewer().scrollBox())->viewport(), -120, {3, 3});
  EXPECT_EQ(v->value(), 0) << "the silver around the picture is not the picture";
  // The horizontal step of the detached window is 8.
  EXPECT_EQ(static_cast<QScrollArea*>(d.w.viewer().scrollBox())->horizontalScrollBar()->singleStep(), 8);
  EXPECT_EQ(docked.box()->horizontalScrollBar()->singleStep(), 24);
}

TEST_F(Viewer, SampleExamPart2) {
  test::ScratchFolder scratch;
  const std::string sample = (scratch.path() / "exam").string();
  ASSERT_EQ(std::system(("'" KT_SAMPLE_EXAM_TOOL "' '" + sample + "' >/dev/null 2>&1").c_str()), 0);
  ExamFolder::setRoot(sample);
  DockedPane pane({365, 300});
  pane.viewer.setUpDocked();
  EXPECT_EQ(items(pane.kinds()), (QStringList{"仕上り見本", "図"}));
  EXPECT_EQ(items(pane.numbers()), (QStringList{"見本1", "見本2", "見本3"}));
  ASSERT_TRUE(pane.viewer.loadedPath().endsWith("mihon1.png"));
  EXPECT_FALSE(pane.img()->pixmap().isNull());
  EXPECT_LE(pane.img()->width(), 365);
  EXPECT_LE(pane.img()->height(), 300);
  play("choose ShiagariKbnCmb 1\nchoose ShiagariFileCmb 1");
  EXPECT_EQ(items(pane.numbers()), (QStringList{"図1", "図2"}));
  EXPECT_TRUE(pane.viewer.loadedPath().endsWith("zu2.png"));
  EXPECT_EQ(pane.viewer.loadedSize(), QSize(820, 520));
}

}  // namespace
}  // namespace kt::practical
