// KTKT0020 on a real exam folder, driven by a scripted candidate: what the
// list shows, the end button's checks in order, the end mark, the refresh
// blink, the folder icon, the time-over variant and its extension link.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

#include "../support/fake_platform.h"
#include "../support/test_app.h"
#include "app/scenario_driver.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "submission/answer_status_screen.h"
#include "submission_fixture.h"
#include "widgets/rounded_button.h"
#include "../support/held_open.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::ExamFixture;
using test::writeBytes;

// kAfter is later than the start, so files stamped with it count as answers. kBefore is earlier,
// so files stamped with it are left out of the list.
constexpr const char* kAfter = "2024/05/12 10:20:30";   // the exam started at 10:00:00
constexpr const char* kBefore = "2024/05/12 09:00:00";

// The whole list's text is collected in row order, so a comparison catches missing, extra or
// misordered lines.
std::vector<QString> linesOf(QListWidget* list) {
  std::vector<QString> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text());
  return out;
}

// findChild searches all descendants by object name and returns null when none matches. The tests
// use the result directly, so a wrong name crashes the test rather than failing one check.
template <class T>
T* child(QWidget* w, const char* name) {
  return w->findChild<T*>(QString::fromLatin1(name));
}

// Each test starts with 文書1.docx saved after the start, 設問1/表.ods saved before it, and no end mark
// for part 2.
class AnswerStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    test::testApp();
    ExamFixture::setTime(exam_ / "実技用/文書1.docx", kAfter);
    ExamFixture::setTime(exam_ / "実技用/設問1/表.ods", kBefore);
    WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "");
  }

  // The office-close callback records each part it is asked to close and answers with
  // officeClosed_, so a case decides whether the close is confirmed. DebugFlg is cleared because a
  // debugging screen writes no end mark.
  std::unique_ptr<TfrmKTKT0020> makeScreen(bool timeOut, ExtendExamTimeFn extend = {}) {
    auto s = std::make_unique<TfrmKTKT0020>(
        QStringLiteral("2"), timeOut, platform_,
        [this](QWidget*, const QString& part) {
          closeRequests_.push_back(part);
          return officeClosed_;
        },
        std::move(extend), nullptr);
    s->DebugFlg = false;
    return s;
  }

  // Plays the scenario while the screen runs modally; the screen's result.
  int play(TfrmKTKT0020& screen, const QString& scenario) {
    // The driver starts before exec(), so its steps run inside the screen's modal loop.
    ScenarioDriver driver;
    bool finished = false;
    QObject::connect(&driver, &ScenarioDriver::finished, [&](const ScenarioResult& r) {
      finished = true;
      // When a step fails, the topmost modal dialog is closed with -1, so exec() returns instead
      // of blocking the test.
      if (!r.ok)
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(-1);
    });
    // Each step gets 5 seconds to find its control or window.
    driver.setStepTimeoutMs(5000);
    driver.start(scenario);
    const int result = screen.exec();
    // exec() can return before the driver reports its last step, so events are pumped in 20 ms
    // slices for up to 10 seconds until it finishes.
    const qint64 until = QDateTime::currentMSecsSinceEpoch() + 10000;
    while (!finished && QDateTime::currentMSecsSinceEpoch() < until)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(driver.result().ok) << driver.result().line << ": " << driver.result().message.toStdString();
    return result;
  }

  // The end mark is "E" after a normal end, "T" after time-over, and empty when none was written.
  std::string endMark() const { return ReadIni("system/2/setup.ini", "基本情報", "正常終了"); }

  ExamFixture exam_;
  test::FakePlatform platform_;
  std::vector<QString> closeRequests_;
  bool officeClosed_ = true;
};

// The list leaves out the excluded material file, the hidden file and 表.ods (saved before the
// start). The open 集計.xlsx is shown with the save-and-close note even though it has no stamp of
// its own.
TEST_F(AnswerStatus, ListsWhatCountsAsAnswersAndOpenFilesInRed) {
  writeBytes(exam_ / "system/2/update_check.ini", test::sjis("[更新チェック]\r\n1=設問1\\資料.docx\r\n"));
  writeBytes(exam_ / "実技用/設問1/資料.docx", "material");
  writeBytes(exam_ / "実技用/設問2/集計.xlsx", "open");
  ExamFixture::setTime(exam_ / "実技用/設問1/資料.docx", kAfter);
  ExamFixture::setTime(exam_ / "実技用/.hidden.txt", kAfter);
  test::HeldOpen held(exam_ / "実技用/設問2/集計.xlsx");
  ASSERT_TRUE(held.ok());

  auto screen = makeScreen(false);
  screen->show();
  auto* list = child<QListWidget>(screen.get(), "KaitoFileLBox");
  EXPECT_EQ(linesOf(list), (std::vector<QString>{QStringLiteral("文書1.docx（更新日時：2024/05/12 10:20:30）"),
                                                 QStringLiteral("設問2/集計.xlsx（ファイルを保存して閉じてください）")}));
  // ListBoxColor runs parallel to the rows: black for a saved answer, red for a file still open.
  EXPECT_EQ(screen->ListBoxColor, (std::vector<QColor>{Qt::black, Qt::red}));

  // The open file's line is drawn red, the other one is not.
  list->clearSelection();
  list->setCurrentRow(-1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  QApplication::processEvents();
  const QImage shot = list->viewport()->grab().toImage();
  // A row counts as red if any pixel in its rectangle is strongly red. The x range is clamped to
  // the grab's width, and each row is also checked to be 22 pixels high.
  auto hasRed = [&](int row) {
    const QRect r = list->visualItemRect(list->item(row));
    EXPECT_EQ(r.height(), 22);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= std::min(r.right(), shot.width() - 1); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 80 && c.blue() < 80) return true;
      }
    return false;
  };
  EXPECT_FALSE(hasRed(0));
  EXPECT_TRUE(hasRed(1));
}

// The end button checks the two statement boxes first (frmKTZK0030), then open files
// (frmKTZK0010), then that an answer exists (frmKTZK0020). Only after these does it ask once to
// close the office for part "2". A double click does not skip the first check.
TEST_F(AnswerStatus, TheEndButtonChecksTheStatementsThenOpenFilesThenThatThereIsAnAnswer) {
  struct Case {
    const char* what;
    std::function<void(ExamFixture&)> prepare;
    const char* scenario;
    bool officeClosed;
    int result;
    std::size_t closeRequests;
    const char* mark;
  };
  const char* tickBoth = "click CloseFileChk\nclick FilePrintChk\n";
  const Case cases[] = {
      {"nothing ticked", {}, "click EndBtn\nwait frmKTZK0030\nclick CloseBtn\ngone frmKTZK0030\nclick CancelBtn", true,
       mrCancel, 0, ""},
      {"one box ticked, double click", {},
       "click FilePrintChk\ndclick EndBtn\nwait frmKTZK0030\nclick CloseBtn\ngone frmKTZK0030\nclick CancelBtn", true,
       mrCancel, 0, ""},
      {"a file still open", {},
       "+click EndBtn\nwait frmKTZK0010\nclick CloseBtn\ngone frmKTZK0010\nclick CancelBtn", true, mrCancel, 0, ""},
      {"no answer file, the candidate goes back",
       [](ExamFixture& e) { ExamFixture::setTime(e / "実技用/文書1.docx", kBefore); },
       "+click EndBtn\nwait frmKTZK0020\nclick NoBtn\ngone frmKTZK0020\nclick CancelBtn", true, mrCancel, 0, ""},
      {"no answer file, the candidate goes on",
       [](ExamFixture& e) { ExamFixture::setTime(e / "実技用/文書1.docx", kBefore); },
       "+click EndBtn\nwait frmKTZK0020\nclick YesBtn", true, mrOk, 1, "E"},
      {"answers saved", {}, "+click EndBtn", true, mrOk, 1, "E"},
      {"the office close is not confirmed", {}, "+click EndBtn\npause 100\nclick CancelBtn", false, mrCancel, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases move 文書1.docx before the start, so each iteration stamps it again.
    ExamFixture::setTime(exam_ / "実技用/文書1.docx", kAfter);
    if (c.prepare) c.prepare(exam_);
    std::unique_ptr<test::HeldOpen> held;
    // The file is held open only for this case, and the holder is released at the end of the
    // iteration.
    if (std::string(c.what) == "a file still open") {
      held = std::make_unique<test::HeldOpen>(exam_ / "実技用/設問1/表.ods");
      ASSERT_TRUE(held->ok());
    }
    closeRequests_.clear();
    officeClosed_ = c.officeClosed;
    // The mark is cleared each time, so a case that must write none cannot pass on an earlier "E".
    WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "");
    QString scenario = QString::fromUtf8(c.scenario);
    // A leading "+" stands for ticking both statement boxes before the rest of the scenario.
    if (scenario.startsWith('+')) scenario = QString::fromUtf8(tickBoth) + scenario.mid(1);
    auto screen = makeScreen(false);
    EXPECT_EQ(play(*screen, QStringLiteral("wait frmKTKT0020\n") + scenario), c.result);
    EXPECT_EQ(closeRequests_.size(), c.closeRequests);
    if (!closeRequests_.empty()) {
      EXPECT_EQ(closeRequests_[0], QStringLiteral("2"));
    }
    EXPECT_EQ(endMark(), c.mark);
  }
}

// A normal end writes "E" and a time-over end writes "T". Debugging, or サンプル問題 set to 1 in
// system.ini, writes nothing. Every case still closes with mrOk.
TEST_F(AnswerStatus, TheEndMarkIsWrittenUnlessDebuggingOrASampleExam) {
  struct Case {
    bool timeOut, debug;
    const char* sample;
    const char* mark;
  };
  for (const Case& c : {Case{false, false, "0", "E"}, Case{true, false, "0", "T"}, Case{false, true, "0", ""},
                        Case{true, false, "1", ""}}) {
    SCOPED_TRACE(std::string(c.mark) + (c.timeOut ? " time-over" : "") + (c.debug ? " -debug" : "") + " sample " +
                 c.sample);
    WriteIni("system/system.ini", "基本情報", "サンプル問題", false, c.sample);
    WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "");
    auto screen = makeScreen(c.timeOut);
    screen->DebugFlg = c.debug;
    EXPECT_EQ(play(*screen, QStringLiteral("wait frmKTKT0020\nclick CloseFileChk\nclick FilePrintChk\nclick EndBtn")),
              mrOk);
    EXPECT_EQ(endMark(), c.mark);
  }
}

// Clicking the refresh image replaces the list with a notice and starts a 300 ms timer. Across the
// ticks the list goes empty, notice, empty, notice, empty, and on the sixth tick the folder is
// read again and the timer stops.
TEST_F(AnswerStatus, RefreshBlinksThreeTimesThenReadsTheFolderAgain) {
  auto screen = makeScreen(false);
  screen->show();
  auto* list = child<QListWidget>(screen.get(), "KaitoFileLBox");
  ASSERT_EQ(list->count(), 1);
  // The file is saved after the first listing, so it can only appear through the re-read.
  writeBytes(exam_ / "実技用/設問1/新規.docx", "saved later");
  ExamFixture::setTime(exam_ / "実技用/設問1/新規.docx", kAfter);

  std::vector<std::vector<QString>> afterTicks;
  auto* timer = screen->findChild<QTimer*>(QStringLiteral("DrawKaitoFileTimer"));
  ASSERT_TRUE(timer);
  // The list is recorded on every timeout. The exact comparison plus the extra 400 ms wait make
  // any further tick fail the test.
  QObject::connect(timer, &QTimer::timeout, [&] { afterTicks.push_back(linesOf(list)); });
  // The screen is shown without exec(), so the scenario runs on its own here and not through
  // play().
  const ScenarioResult r = playScenario(QStringLiteral("click UpdateSImg"));
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  const QString notice = QStringLiteral("表示を更新中です．．．");
  EXPECT_EQ(linesOf(list), std::vector<QString>{notice});
  EXPECT_EQ(timer->interval(), 300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return afterTicks.size() >= 6; }, 5000));
  QTest::qWait(400);
  const std::vector<QString> none, shown{notice};
  const std::vector<std::vector<QString>> expected{
      none, shown, none, shown, none,
      {QStringLiteral("文書1.docx（更新日時：2024/05/12 10:20:30）"),
       QStringLiteral("設問1/新規.docx（更新日時：2024/05/12 10:20:30）")}};
  EXPECT_EQ(afterTicks, expected);
  EXPECT_FALSE(timer->isActive());
}

// The fake platform records each folder it is asked to open. After the practical folder is
// removed, a click opens nothing.
TEST_F(AnswerStatus, TheFolderIconOpensThePracticalFolderOnlyWhenItExists) {
  auto screen = makeScreen(false);
  screen->show();
  ASSERT_TRUE(playScenario(QStringLiteral("click ZitugiSImg")).ok);
  EXPECT_EQ(platform_.openedFolders, std::vector<std::string>{(exam_ / "実技用").string()});
  fs::remove_all(exam_ / "実技用");
  ASSERT_TRUE(playScenario(QStringLiteral("click ZitugiSImg")).ok);
  EXPECT_EQ(platform_.openedFolders.size(), 1u);
}

// all=50 and now=50 mean time is up. Clicking the time-over label calls the extension once for
// part "2" with the screen as owner. Only an extension that leaves time (50 of 60) closes the
// screen with mrCancel. Going back, or setting add to 0, keeps it open until the end button gives
// mrOk.
TEST_F(AnswerStatus, AtTimeOverOnlyTheEndOrAnExtensionThatLeftTimeCloseIt) {
  WriteIni("system/2/setup.ini", "試験時間", "all", false, "50");
  WriteIni("system/2/setup.ini", "試験時間", "now", false, "50");
  struct Case {
    const char* what;
    const char* add;  // what the proctor sets; nullptr: goes back
    int result;
  };
  const Case cases[] = {
      {"ten minutes more", "10", mrCancel},
      {"the proctor went back", nullptr, mrOk},
      {"extension removed", "0", mrOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // add is reset to 5 first, a value none of the cases sets, so each case's own write is what
    // the screen reads.
    WriteIni("system/2/setup.ini", "試験時間", "add", false, "5");
    int extensions = 0;
    auto screen = makeScreen(true, [&](QWidget* owner, const QString& part) {
      ++extensions;
      EXPECT_EQ(part, QStringLiteral("2"));
      EXPECT_NE(owner, nullptr);
      if (!c.add) return false;
      WriteIni("system/2/setup.ini", "試験時間", "add", false, c.add);
      return true;
    });
    // Esc does nothing; after an extension that leaves no time the end button still ends it.
    QString scenario = QStringLiteral(R"(
      wait frmKTKT0020
      expect TitleLbl 解答状況の確認（試験時間終了）
      expect Midashi1Lbl 試験終了時間になりました。解答状況は以下のとおりです。
      expect MIdashi2Lbl 以下の内容を確認・チェック後、［試験終了］ボタンをクリックしてください。
      key - Escape
      click ShikenTimeOverLbl
    )");
    // The boxes and the end button are added only where the screen must still be open after the
    // extension.
    if (c.result == mrOk) scenario += QStringLiteral("click CloseFileChk\nclick FilePrintChk\nclick EndBtn\n");
    const int result = play(*screen, scenario);
    EXPECT_EQ(extensions, 1);
    EXPECT_EQ(result, c.result);
  }
}

// The time-over variant is 10 pixels wider than FilePrintChk's right edge, with a 90-pixel end
// button 10 pixels from the right and no cancel button. The normal one is 771 by 536. Both are
// centred on the primary screen.
TEST_F(AnswerStatus, BothVariantsFitTheirTextsWithoutOverlaps) {
  for (bool timeOut : {false, true}) {
    SCOPED_TRACE(timeOut ? "time-over" : "normal");
    auto screen = makeScreen(timeOut);
    screen->show();
    QApplication::processEvents();
    auto* filePrint = child<QCheckBox>(screen.get(), "FilePrintChk");
    auto* endBtn = child<TplButton>(screen.get(), "EndBtn");
    if (timeOut) {
      EXPECT_EQ(screen->width(), filePrint->mapTo(screen.get(), QPoint(filePrint->width(), 0)).x() + 10);
      EXPECT_EQ(endBtn->width(), 90);
      EXPECT_EQ(endBtn->geometry().right() + 1, screen->width() - 10);
      EXPECT_EQ(endBtn->captionA().caption(), QStringLiteral("試験終了"));
      EXPECT_FALSE(child<TplButton>(screen.get(), "CancelBtn")->isVisible());
      EXPECT_TRUE(child<QLabel>(screen.get(), "ShikenTimeOverLbl")->isVisible());
    } else {
      EXPECT_EQ(screen->size(), QSize(771, 536));
      EXPECT_FALSE(child<QLabel>(screen.get(), "ShikenTimeOverLbl")->isVisible());
    }
    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(screen->geometry().center(), screenArea.center());

    // Overlap is checked only between named visible direct children; nested controls are covered
    // by the check that each one lies inside its parent.
    std::vector<QWidget*> controls;
    for (QWidget* w : screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && !w->objectName().isEmpty()) controls.push_back(w);
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      // Every control lies inside its parent, and a text is never cut.
      EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
      // Labels and check boxes must be at least as wide as their size hint, so no text is cut.
      if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) {
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
      }
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
            << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
  }
}

}  // namespace
}  // namespace kt
