// The version notice and the end confirmation that closes the office, driven
// by a scripted candidate.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QtTest/QTest>

#include "office_support.h"
#include "practical/office/office_screens.h"
#include "widgets/rounded_button.h"

namespace kt::practical {
namespace {

using namespace test;
using kt::test::ScratchFolder;

// The application object is created before each test, and folder_ gives each test its own scratch
// exam folder.
class OfficeScreens : public ::testing::Test {
 protected:
  void SetUp() override { kt::test::testApp(); }
  ScratchFolder folder_;
};

// The candidate works in LibreOffice: the notices name it and the version the
// office must report, never the other vendor's program of the exam's texts.
TEST_F(OfficeScreens, TheVersionNoticeNamesTheOfficeAndTheVersion) {
  // The exam names the other vendor's program as its app, yet the notice texts must say
  // LibreOffice Calc.
  writeOfficeExam("Excel.Application", "libreoffice-calc");
  TfrmKTTP0230 notice(QString::fromLatin1(kPart), nullptr);
  int result = -1;
  // The script waits for the notice, checks its title and presses Escape, which must end exec()
  // with mrCancel.
  const ScenarioResult r = playBeside(QStringLiteral(R"(
    wait frmKTTP0230
    expect MidashiTitle LibreOffice Calcのバージョン確認
    key - Escape
  )"),
                                      [&] { result = notice.exec(); });
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_EQ(result, static_cast<int>(mrCancel));
  EXPECT_EQ(notice.findChild<QLabel*>(QStringLiteral("Message1Mem"))->text(),
            QStringLiteral("起動したLibreOffice Calcのバージョンが異なります。\n"
                           "ファイルをLibreOffice Calc 7.4で開き直してください。"));
  EXPECT_EQ(notice.findChild<QLabel*>(QStringLiteral("Message2Mem"))->text(),
            QStringLiteral("※［OK］ボタンをクリックすると現在起動中の\n\u3000LibreOffice Calcが終了します。"));
}

// Every case must end the test (ended true), whether or not anything was closed.
TEST_F(OfficeScreens, ConfirmingTheEndClosesTheOfficeInElevenRoundsAtMost) {
  struct Case {
    const char* what;
    std::string app, windowClass;  // the class of the one office window, empty for none
    bool running;
    int roundsUntilEmpty;
    std::size_t reaches, rounds;
  };
  // With roundsUntilEmpty 100 the close stops after 11 rounds; without a matching window the
  // office is never reached, except for a presentation, which is reached even without a window.
  const Case cases[] = {
      {"closes in three rounds", "Word.Application", "libreoffice-writer", true, 3, 3, 3},
      {"never empties: eleven rounds, then the test ends anyway", "Word.Application", "libreoffice-writer", true,
       100, 11, 11},
      {"no office window: nothing to close", "Word.Application", "", true, 1, 0, 0},
      {"window of another class only", "Word.Application", "libreoffice-calc", true, 1, 0, 0},
      {"last document closed: the start centre is still the office", "Word.Application",
       "libreoffice-startcenter", true, 1, 1, 1},
      {"office not reachable: nothing to close", "Word.Application", "libreoffice-writer", false, 1, 1, 0},
      {"presentation without a window is still closed", "PowerPoint.Application", "", true, 2, 2, 2},
      {"presentation without a window, not running", "PowerPoint.Application", "", false, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The class written into the exam follows the app, while c.windowClass is the window actually
    // present, so the two can differ on purpose.
    const std::string cls = c.app == "PowerPoint.Application" ? "libreoffice-impress" : "libreoffice-writer";
    writeOfficeExam(c.app, cls);
    FakeOfficeWindows windows;
    // An empty windowClass leaves the fake with no windows at all.
    if (!c.windowClass.empty()) windows.windows.push_back({3, c.windowClass, "", {0, 0, 800, 600}});
    FakeOfficeAutomation automation;
    automation.running = c.running;
    automation.roundsUntilEmpty = c.roundsUntilEmpty;
    bool ended = false;
    // A nervous candidate double-clicks.
    const ScenarioResult r = playBeside(QStringLiteral("wait frmKTZE0010\ndclick OkBtn"), [&] {
      ended = runOfficeEndConfirmation(nullptr, QString::fromLatin1(kPart), windows, automation);
    });
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
    EXPECT_TRUE(ended);
    EXPECT_EQ(countOf(automation.calls, "reach"), c.reaches);
    // When the office is not reachable, the single reach is followed by no close rounds.
    EXPECT_EQ(countOf(automation.calls, "close-round"), c.rounds);
  }
}

TEST_F(OfficeScreens, GoingBackLeavesTheOfficeAlone) {
  writeOfficeExam();
  FakeOfficeWindows windows;
  windows.windows.push_back({3, "libreoffice-writer", "文書1", {0, 0, 800, 600}});
  FakeOfficeAutomation automation;
  automation.running = true;
  for (const char* how : {"click CancelBtn", "key - Escape"}) {
    // A new confirmation is built on each pass so the two ways of going back are tried on fresh
    // screens.
    TfrmKTZE0010 confirmation(QString::fromLatin1(kPart), windows, automation, nullptr);
    int result = -1;
    const ScenarioResult r = playBeside(QStringLiteral("wait frmKTZE0010\n") + QString::fromLatin1(how),
                                        [&] { result = confirmation.exec(); });
    EXPECT_TRUE(r.ok) << how << " " << r.line << ": " << r.message.toStdString();
    EXPECT_EQ(result, static_cast<int>(mrCancel)) << how;
    EXPECT_EQ(confirmation.ShikenName, QStringLiteral("LibreOffice Writer"));
    EXPECT_EQ(confirmation.findChild<QLabel*>(QStringLiteral("NaiyoMem"))->text(),
              QStringLiteral("[はい]ボタンをクリックすると、LibreOffice Writerが自動終了し、実技試験\nが終了します。"));
    // Going back, by button or Escape, must make no office call at all.
    EXPECT_TRUE(automation.calls.empty()) << how;
  }
}

TEST_F(OfficeScreens, BothScreensGrowToTheirTextsWithoutOverlaps) {
  writeOfficeExam("PowerPoint.Application", "libreoffice-impress");
  // A long version text is written so both screens must grow to fit their labels.
  WriteIni("system/system.ini", "基本情報", "バージョン", false, "2019（64ビット版）Professional Plus ボリュームライセンス");
  FakeOfficeWindows windows;
  FakeOfficeAutomation automation;
  TfrmKTTP0230 notice(QString::fromLatin1(kPart), nullptr);
  TfrmKTZE0010 confirmation(QString::fromLatin1(kPart), windows, automation, nullptr);
  for (QDialog* screen : std::initializer_list<QDialog*>{&notice, &confirmation}) {
    SCOPED_TRACE(screen->objectName().toStdString());
    screen->show();
    // Lets pending layout and resize events run before geometries are read.
    QApplication::processEvents();
    std::vector<QWidget*> controls;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
      if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label narrower than its size hint would clip its text.
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
      }
      // Only direct children are compared pairwise, and nested widgets are checked only against
      // their parent's rectangle.
      if (w->parentWidget() == screen) controls.push_back(w);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
            << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
    screen->hide();
  }
}

}  // namespace
}  // namespace kt::practical
