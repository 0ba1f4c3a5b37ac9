// The precaution page screens with the real HTML view (run under an X display).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "screens/step_host.h"
#include "ui/kt_application.h"
#include "foundation/text_codec.h"
#include "screens/question_browser.h"
#include "registration/precaution_screen.h"
#include "screens/precaution_viewer_screen.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Counts each hand-over call a screen makes to its host, so a test can tell whether a button paged
// inside the screen or passed control on.
struct FakeHost : StepHost {
  int next = 0, back = 0, start = 0;
  void NextBtnClick() override { ++next; }
  void BackBtnClick() override { ++back; }
  void StartBtnClick() override { ++start; }
};

// Reads part's log.txt, decodes it from CP932 and splits it on CRLF. From each line it keeps only
// the text after the second tab, so "a\tb\tText" yields "Text" and a line with fewer than two tabs
// is dropped. On the last line without CRLF, end becomes text.size(), so pos passes the end and
// the loop stops.
std::vector<std::string> logTexts(const fs::path& root, const std::string& part) {
  const fs::path file = root / "system" / part / "log.txt";
  std::vector<std::string> out;
  // No log file yet means nothing was logged, so an empty list is returned instead of failing.
  if (!fs::exists(file)) return out;
  const std::string text = cp932ToUtf8(test::readBytes(file));
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    const std::size_t t1 = line.find('\t');
    const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 != std::string::npos) out.push_back(line.substr(t2 + 1));
    pos = end + 2;
  }
  return out;
}

class PrecautionPages : public ::testing::Test {
 protected:
  // The window title is built from this system.ini's 冊子名称 and part 1's 部種名称, giving "表計算
  // ２級[知識試験]".
  void SetUp() override {
    test::testApp();
    test::writeBytes(dir_ / "system/system.ini", test::sjis("[基本情報]\r\n冊子名称=表計算 ２級\r\n"));
    test::writeBytes(dir_ / "system/1/setup.ini", test::sjis("[基本情報]\r\n部種名称=知識試験\r\n"));
  }

  // Writes index<k>.html for each k under part 1's html/c folder. Leaving a number out is how a
  // test sets where the page sequence stops.
  void pages(std::initializer_list<int> numbers) {
    for (int k : numbers)
      test::writeBytes(dir_ / ("system/1/html/c/index" + std::to_string(k) + ".html"),
                       "<html><body><h1>page " + std::to_string(k) + "</h1></body></html>");
  }

  // Runs act, then waits for the page view to finish the load it started.
  static bool loads(PrecautionPagesScreen& s, const std::function<void()>& act) {
    // The spy is attached before act runs, so the load that act starts is observed. If no
    // documentComplete arrives within 20 seconds, wait returns false and the caller's ASSERT_TRUE
    // fails.
    QSignalSpy done(s.pageView(), &QuestionBrowser::documentComplete);
    act();
    return done.wait(20000);
  }
  // Only the file name is compared, e.g. "index2.html", because the scratch folder's path differs
  // between runs.
  static QString shown(PrecautionPagesScreen& s) { return s.pageView()->url().fileName(); }
  static TplButton* button(QWidget& s, const char* name) { return s.findChild<TplButton*>(name); }

  std::vector<std::string> log() const { return logTexts(dir_.path(), "1"); }

  test::ScratchFolder dir_;
};

// Pages 1, 2 and 4 give MaxIndexNo 2, because counting stops at the first missing index. Next on
// page 2 and Back on page 1 hand over to the host instead of loading a page.
TEST_F(PrecautionPages, StepPagesUntilAGapThenHandsOverAtBothEnds) {
  pages({1, 2, 4});  // index3 missing: two pages, index4 never shown
  FakeHost host;
  TfrmKTTP0030 s(&host, "1");
  ASSERT_TRUE(loads(s, [&] { s.show(); }));
  EXPECT_EQ(s.MaxIndexNo, 2);
  EXPECT_EQ(shown(s), QStringLiteral("index1.html"));
  EXPECT_EQ(s.windowTitle(), QStringLiteral("表計算 ２級[知識試験]"));
  EXPECT_EQ(s.focusWidget(), button(s, "NextBtn"));
  // A screenshot is taken only when KT_SCREENSHOT_DIR is set, so ordinary runs write no files.
  if (const QByteArray shots = qgetenv("KT_SCREENSHOT_DIR"); !shots.isEmpty()) {
    QTest::qWait(300);  // the page paints after its load
    // The HTML view paints through the window system: grab the window, not the widgets.
    s.screen()->grabWindow(s.winId()).save(QString::fromUtf8(shots) + "/KTTP0030.png");
  }

  ASSERT_TRUE(loads(s, [&] { QTest::mouseClick(button(s, "NextBtn"), Qt::LeftButton); }));
  EXPECT_EQ(shown(s), QStringLiteral("index2.html"));
  // IndexNo already equals MaxIndexNo here, so Next loads nothing and calls the host instead. That
  // is why this click is not wrapped in loads.
  QTest::mouseClick(button(s, "NextBtn"), Qt::LeftButton);
  EXPECT_EQ(host.next, 1);
  EXPECT_EQ(s.IndexNo, 2);

  // Back from the part start screen: the page last shown, read afresh, and 次へ focused.
  s.hide();
  // Showing the screen again reloads the current page (index2), not the first one.
  ASSERT_TRUE(loads(s, [&] { s.show(); }));
  EXPECT_EQ(shown(s), QStringLiteral("index2.html"));
  EXPECT_EQ(s.focusWidget(), button(s, "NextBtn"));

  // Return on the focused BackBtn works like a click and steps back one page.
  ASSERT_TRUE(loads(s, [&] { QTest::keyClick(button(s, "BackBtn"), Qt::Key_Return); }));
  EXPECT_EQ(shown(s), QStringLiteral("index1.html"));
  QTest::mouseClick(button(s, "BackBtn"), Qt::LeftButton);
  EXPECT_EQ(host.back, 1);
  EXPECT_EQ(host.next, 1);
  EXPECT_EQ(s.IndexNo, 1);
  // Each show logs 表示. Paging logs 次頁 or 前頁, and a hand-over logs 次へ or 前へ.
  EXPECT_EQ(log(), (std::vector<std::string>{
                       "KTTP0030：注意事項の確認：表示",
                       "KTTP0030：注意事項の確認：次頁ボタン押下",
                       "KTTP0030：注意事項の確認：次へボタン押下",
                       "KTTP0030：注意事項の確認：表示",
                       "KTTP0030：注意事項の確認：前頁ボタン押下",
                       "KTTP0030：注意事項の確認：前へボタン押下",
                   }));
}

// With a single page, MaxIndexNo is 1, so the first Next goes straight to the host.
TEST_F(PrecautionPages, SinglePageStepGoesStraightOn) {
  pages({1});
  FakeHost host;
  TfrmKTTP0030 s(&host, "1");
  ASSERT_TRUE(loads(s, [&] { s.show(); }));
  EXPECT_EQ(s.MaxIndexNo, 1);
  QTest::keyClick(button(s, "NextBtn"), Qt::Key_Return);  // the focus is on it: Enter goes on
  EXPECT_EQ(host.next, 1);
  EXPECT_EQ(log().back(), "KTTP0030：注意事項の確認：次へボタン押下");
}

// The viewer is its own top-level, stay-on-top window parented to the background dialog. It logs
// nothing on show, but its paging lines carry the KTTP0030 prefix. Back on the first page and Next
// on the last do nothing.
TEST_F(PrecautionPages, ViewerPagesWithinItsPagesAndClosesItsBackground) {
  pages({1, 2});
  QDialog background;
  TfrmKTTP0040 v("1", &background);
  EXPECT_EQ(v.parentWidget(), &background);
  EXPECT_TRUE(v.isWindow());
  EXPECT_TRUE(v.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_TRUE(loads(v, [&] { v.show(); }));
  EXPECT_TRUE(button(v, "NextBtn")->isVisible());
  EXPECT_TRUE(button(v, "BackBtn")->isVisible());
  EXPECT_TRUE(log().empty());  // showing writes nothing

  QTest::mouseClick(button(v, "BackBtn"), Qt::LeftButton);  // first page: nothing
  ASSERT_TRUE(loads(v, [&] { QTest::mouseClick(button(v, "NextBtn"), Qt::LeftButton); }));
  EXPECT_EQ(shown(v), QStringLiteral("index2.html"));
  QTest::mouseClick(button(v, "NextBtn"), Qt::LeftButton);  // last page: nothing
  EXPECT_EQ(v.IndexNo, 2);
  ASSERT_TRUE(loads(v, [&] { QTest::mouseClick(button(v, "BackBtn"), Qt::LeftButton); }));
  EXPECT_EQ(shown(v), QStringLiteral("index1.html"));
  EXPECT_EQ(log(), (std::vector<std::string>{
                       "KTTP0030：注意事項の確認：次頁ボタン押下",
                       "KTTP0030：注意事項の確認：前頁ボタン押下",
                   }));

  // 閉じる ends the background screen's modal display.
  QTimer::singleShot(0, &v, [&] { QTest::mouseClick(button(v, "CloseBtn"), Qt::LeftButton); });
  // The queued click runs inside this modal loop, and CloseBtn ends it. Without the single-shot
  // timer, exec would never return.
  background.exec();
  EXPECT_FALSE(background.isVisible());
}

// Pages 1 and 3 give MaxIndexNo 1 because index2 is missing, so only CloseBtn stays visible.
TEST_F(PrecautionPages, SinglePageViewerHidesItsPagingButtons) {
  pages({1, 3});
  QDialog background;
  TfrmKTTP0040 v("1", &background);
  ASSERT_TRUE(loads(v, [&] { v.show(); }));
  EXPECT_EQ(v.MaxIndexNo, 1);
  EXPECT_FALSE(button(v, "NextBtn")->isVisible());
  EXPECT_FALSE(button(v, "BackBtn")->isVisible());
  EXPECT_TRUE(button(v, "CloseBtn")->isVisible());
  EXPECT_EQ(shown(v), QStringLiteral("index1.html"));
}

}  // namespace
}  // namespace kt
