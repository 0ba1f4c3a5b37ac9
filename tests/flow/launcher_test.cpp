// The launcher on real step screens, with a fake platform and fake test screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "../support/test_support.h"
#include "../support/fake_platform.h"
#include "../support/test_app.h"
#include "flow/exam_flow.h"
#include "flow/exam_services.h"
#include "flow/launcher_screen.h"
#include "screens/precaution_background.h"
#include "screens/precaution_viewer_screen.h"
#include "app/scenario_driver.h"
#include "flow/step_header_view.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "platform/platform.h"
#include "registration/candidate_info_screen.h"
#include "registration/part_start_screen.h"
#include "registration/precaution_screen.h"
#include "widgets/rounded_button.h"
#include "../support/shown_step.h"

namespace kt {
namespace {

using test::FakePlatform;

// Test screens that end their part as the real ones do (end mark "E"), unless
// told that this build has none or that the screen closed without ending it.
struct FakeServices : ExamServices {
  // Each service call is recorded in order as a string such as "knowledge 1", and the tests
  // compare the whole list.
  std::vector<std::string> calls;
  bool practicalScreen = true;
  bool endsPart = true;
  // The knowledge screen always exists; only the practical one can be switched off, which the
  // no-screen test does.
  bool hasTestScreen(bool knowledge) const override { return knowledge || practicalScreen; }
  void runKnowledgeTest(QWidget*, const QString& bu) override { run("knowledge ", bu); }
  void runPracticalTest(QWidget*, const QString& bu) override { run("practical ", bu); }
  // Records the call and, unless endsPart is cleared, writes end mark E into the part's setup.ini
  // as a finished part would.
  void run(const char* what, const QString& bu) {
    calls.push_back(what + bu.toStdString());
    if (endsPart) WriteIni(partFile(bu.toStdString(), "setup.ini"), "基本情報", "正常終了", false, "E");
  }
  // onFinish lets a test inspect the launcher at the moment the exam is finished, for example
  // whether the result screen is still visible.
  void finishExam(QWidget*, const QString& bu) override {
    calls.push_back("finish " + bu.toStdString());
    if (onFinish) onFinish();
  }
  // Returns null unless resultScreen is set; otherwise returns a bare 400 by 300 widget carrying
  // the result screen's object name.
  QWidget* createResultScreen(StepHost*, QWidget* parent, const QString&) override {
    if (!resultScreen) return nullptr;
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("frmKTMT0020"));
    w->resize(400, 300);
    return w;
  }
  std::function<void()> onFinish;
  bool resultScreen = false;
  // Records the call, writes add=10 into the part's setup.ini and reports success. With part 2's
  // all=60 the launcher's label is expected to read 70 minutes.
  bool offerTimeExtension(QWidget*, const QString& bu) override {
    calls.push_back("extend " + bu.toStdString());
    WriteIni(partFile(bu.toStdString(), "setup.ini"), "試験時間", "add", false, "10");
    return true;
  }
};

// Two parts: a knowledge part with two precaution pages, a practical part without.
class Launcher : public ::testing::Test {
 protected:
  // Builds a two-part exam folder. Both end marks start empty, the parts get 30 and 60 minutes,
  // and only part 1 has precaution pages. A file sits at the path of part 2's copy for the
  // hand-over tests to launch.
  void SetUp() override {
    test::testApp();
    using test::sjis;
    using test::writeBytes;
    writeBytes(dir_ / "system/system.ini",
               sjis("[基本情報]\r\n部数=2\r\n試験名=表計算ソフト試験\r\n級名=２級\r\n[年度]\r\n1989=平成\r\n2019=令和\r\n"
                    "[生年月日]\r\n開始=1950\r\n"));
    writeBytes(dir_ / "system/shiken.ini", "");
    writeBytes(dir_ / "system/1/setup.ini",
               sjis("[基本情報]\r\n試験区分=1\r\n部種名称=知識試験\r\n正常終了=\r\n[試験時間]\r\nall=30\r\n"));
    writeBytes(dir_ / "system/2/setup.ini",
               sjis("[基本情報]\r\n試験区分=2\r\n部種名称=実技試験\r\n正常終了=\r\n[試験時間]\r\nall=60\r\n"));
    // Only part 1 gets index1 and index2 pages, which is why only part 1 has a precautions step
    // and part 2 has no PriFrmKTTP0030.
    for (int i = 1; i <= 2; ++i)
      writeBytes(dir_ / ("system/1/html/c/index" + std::to_string(i) + ".html"),
                 "<html><body><h1>注意事項 " + std::to_string(i) + "</h1></body></html>");
    writeBytes(dir_ / "[2]実技試験", "copy");
  }
  void TearDown() override { setMessageBoxResponder({}); }

  // Besides startupFinished, the loop also quits on QDialog::finished, so a launcher that closes
  // during startup, as an ended part does, does not wait out the 15 second guard. Passing debug as
  // false exercises the non-debug path.
  std::unique_ptr<TfrmKTBG0010> start(const char* fileName, std::vector<std::string> args, bool debug = true) {
    if (debug) args.push_back("-debug");
    auto l = std::make_unique<TfrmKTBG0010>(platform_, services_, fileName, args);
    QEventLoop loop;
    QObject::connect(l.get(), &TfrmKTBG0010::startupFinished, &loop, &QEventLoop::quit);
    QObject::connect(l.get(), &QDialog::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    l->show();
    loop.exec();
    return l;
  }
  std::string ini(const char* file, const char* section, const char* key) {
    return ReadIni(file, section, key);
  }

  test::ScratchFolder dir_;
  FakePlatform platform_;
  FakeServices services_;
};

// Three launches: no arguments open the candidate step, -next on part 1 opens its precautions, and
// -next on part 2 skips straight to the part start screen.
TEST_F(Launcher, FirstScreenDependsOnContinuationAndPrecautions) {
  {
    auto l = start("[1]知識試験", {});
    EXPECT_EQ(test::shownStep(l.get()), kStageCandidate);
    EXPECT_TRUE(l->PriFrmKTTP0020 && l->PriFrmKTTP0020->isVisible());
    EXPECT_TRUE(l->PriFrmKTTP0030 && !l->PriFrmKTTP0030->isVisible());
    // A normal start leaves 試験開始 at 0, while the ended-part test below expects 1.
    EXPECT_EQ(ini("system/1/setup.ini", "基本情報", "試験開始"), "0");
    // Header: candidate, part 1 (info, precautions, exam), part 2 (info, exam), final.
    EXPECT_EQ(l->stepHeader()->layout().circleCount, 7);
  }
  {
    auto l = start("[1]知識試験", {"-next"});
    EXPECT_EQ(test::shownStep(l.get()), kStagePrecautions);
    EXPECT_TRUE(l->PriFrmKTTP0030->isVisible());
    EXPECT_FALSE(l->PriFrmKTTP0020->isVisible());
  }
  {
    auto l = start("[2]実技試験", {"-next"});
    EXPECT_EQ(test::shownStep(l.get()), kStagePartStart);
    EXPECT_FALSE(l->PriFrmKTTP0030);
    EXPECT_TRUE(l->PriFrmKTTP0060->isVisible());
  }
}

// Argument 3 exceeds 部数=2, so the launcher switches to answer-file mode (BuKbn 99). It creates no
// folder for part 3 and first closes the 実技用 window.
TEST_F(Launcher, PartBeyondTheExamIsAnswerFileMode) {
  auto l = start("[1]知識試験", {"3"});
  EXPECT_EQ(l->BuKbn, QStringLiteral("99"));
  EXPECT_EQ(test::shownStep(l.get()), kStageAnswerFile);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/3"));
  EXPECT_EQ(platform_.closedTitles.at(0), "実技用");
}

// With end mark E preset, the single message is answered with 1 and the launcher closes itself
// during startup.
TEST_F(Launcher, EndedPartIsRefusedAndTheLauncherCloses) {
  WriteIni("system/1/setup.ini", "基本情報", "正常終了", false, "E");
  std::vector<QString> shown;
  setMessageBoxResponder([&](QMessageBox& box) {
    shown.push_back(box.text());
    return 1;
  });
  auto l = start("[1]知識試験", {});
  EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("試験は終了しています。")});
  EXPECT_TRUE(l->closing());
  EXPECT_FALSE(l->isVisible());
  EXPECT_EQ(ini("system/1/setup.ini", "基本情報", "試験開始"), "1");
}

// The archives after the last part failed (a full disk): every part is ended
// and the answers are still there. Starting the copy again offers to write the
// archives as answer-file mode does, instead of refusing the ended part.
TEST_F(Launcher, AfterAFailedArchiveTheCopyOffersToWriteItAgain) {
  // Both parts ended and an answer file left under 実技用 lead to answer-file mode with no message.
  // Removing that folder makes the same start refuse the ended part.
  for (const char* setup : {"system/1/setup.ini", "system/2/setup.ini"})
    WriteIni(setup, "基本情報", "正常終了", false, "E");
  test::writeBytes(dir_ / "実技用/文書1.docx", "answer");
  std::vector<QString> shown;
  setMessageBoxResponder([&](QMessageBox& box) {
    shown.push_back(box.text());
    return 1;
  });
  {
    auto l = start("[2]実技試験", {}, false);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(l->BuKbn, QStringLiteral("99"));
    EXPECT_EQ(test::shownStep(l.get()), kStageAnswerFile);
    EXPECT_FALSE(l->closing());
  }
  // Once written and cleaned up, the ended part is refused as before.
  std::filesystem::remove_all(dir_ / "実技用");
  auto l = start("[2]実技試験", {}, false);
  EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("試験は終了しています。")});
  EXPECT_TRUE(l->closing());
}

// End mark T brings up the time-over notice while start's loop is still running. The timer reads
// its title and clicks its CancelBtn, after which the launcher is expected to be closing.
TEST_F(Launcher, TimedOutPartShowsTheNoticeAndItsOkCloses) {
  WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "T");
  QString title;
  QTimer::singleShot(200, [&] {
    if (QWidget* notice = ScenarioDriver::findControl(QStringLiteral("frmKTTP0240"))) {
      if (auto* t = ScenarioDriver::findControl(QStringLiteral("TitleLbl"))) title = t->property("text").toString();
      qobject_cast<TplButton*>(notice->findChild<QWidget*>(QStringLiteral("CancelBtn")))->click();
    }
  });
  auto l = start("[2]実技試験", {});
  EXPECT_EQ(title, QStringLiteral("試験時間経過による実技試験終了"));
  EXPECT_TRUE(l->closing());
}

// Escape and close() both leave the notice visible. Ctrl+Shift+T on the notice then calls
// offerTimeExtension, and the launcher continues to the candidate step instead of closing.
TEST_F(Launcher, TimeOverNoticeLeavesOnlyByOkOrAnExtension) {
  WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "T");
  bool stayedAfterEscape = false, stayedAfterClose = false;
  QTimer::singleShot(300, [&] {
    QWidget* notice = ScenarioDriver::findControl(QStringLiteral("frmKTTP0240"));
    if (!notice) return;
    QTest::keyClick(notice, Qt::Key_Escape);
    stayedAfterEscape = notice->isVisible();
    notice->close();
    stayedAfterClose = notice->isVisible();
    // The proctor extends the time: the timed-out part may go on.
    QTest::keyClick(notice, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  });
  // Written before start so that the launcher sees the time-control flag when it reads system.ini
  // at startup.
  WriteIni("system/system.ini", "基本情報", "タイムコントロール", false, "1");
  auto l = start("[2]実技試験", {}, false);
  EXPECT_TRUE(stayedAfterEscape);
  EXPECT_TRUE(stayedAfterClose);
  EXPECT_EQ(services_.calls, std::vector<std::string>{"extend 2"});
  EXPECT_FALSE(l->closing());
  EXPECT_EQ(test::shownStep(l.get()), kStageCandidate);
}

// Without a practical screen, StartBtnClick shows one message, calls no service, stays on the part
// start screen and leaves the empty end mark untouched.
TEST_F(Launcher, PracticalPartWithoutItsScreenChangesNothing) {
  services_.practicalScreen = false;
  WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "");
  std::vector<QString> shown;
  setMessageBoxResponder([&](QMessageBox& box) {
    shown.push_back(box.text());
    return 1;
  });
  auto l = start("[2]実技試験", {"-next"}, false);
  ASSERT_EQ(test::shownStep(l.get()), kStagePartStart);
  l->StartBtnClick();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("実技試験はこのバージョンの受験プログラムでは実施できません。")));
  EXPECT_TRUE(services_.calls.empty());
  EXPECT_EQ(test::shownStep(l.get()), kStagePartStart);
  EXPECT_TRUE(l->PriFrmKTTP0060 && l->PriFrmKTTP0060->isVisible());
  EXPECT_FALSE(l->closing());
  EXPECT_EQ(ini("system/2/setup.ini", "基本情報", "正常終了"), "");
}

// For copy [1] part 1 is unfinished; for copy [2] part 1 is marked E so part 2 is the last part.
// In both cases the screen returns without E, so there is one call, no start, one message, and the
// launcher closes.
TEST_F(Launcher, TestScreenThatDidNotEndThePartNeverHandsOver) {
  // Last part, not in debug mode: an archive would be written and the answers cleaned up.
  services_.endsPart = false;
  std::vector<QString> shown;
  setMessageBoxResponder([&](QMessageBox& box) {
    shown.push_back(box.text());
    return 1;
  });
  for (const char* copy : {"[1]知識試験", "[2]実技試験"}) {
    services_.calls.clear();
    shown.clear();
    WriteIni("system/1/setup.ini", "基本情報", "正常終了", false, std::string(copy) == "[2]実技試験" ? "E" : "");
    auto l = start(copy, {"-next"}, false);
    ASSERT_FALSE(l->closing()) << copy;
    l->StartBtnClick();
    EXPECT_EQ(services_.calls.size(), 1u) << copy;  // the test screen, and no finish
    EXPECT_TRUE(platform_.started.empty()) << copy;
    EXPECT_EQ(shown.size(), 1u) << copy;
    EXPECT_TRUE(l->closing()) << copy;
  }
}

// Part 1 ends, so part 2's copy is launched with -next after a single recorded pause of 1000.
TEST_F(Launcher, StartHandsOverToTheNextUnfinishedPart) {
  auto l = start("[1]知識試験", {"-next"});
  l->StartBtnClick();
  EXPECT_EQ(services_.calls, std::vector<std::string>{"knowledge 1"});
  ASSERT_EQ(platform_.started.size(), 1u);
  EXPECT_EQ(platform_.started[0], (dir_ / "[2]実技試験").string() + " -next");
  EXPECT_EQ(platform_.pauses, std::vector<int>{1000});
  EXPECT_TRUE(l->closing());
}

// Part 2 is already ended, so part 1 is the last part. finishExam runs, nothing is started, and
// the windows titled with the folder name and then the full path are closed.
TEST_F(Launcher, LastPartFinishesTheExam) {
  WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "E");
  auto l = start("[1]知識試験", {"-next"});
  l->StartBtnClick();
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"knowledge 1", "finish 1"}));
  EXPECT_TRUE(platform_.started.empty());
  const std::string root = dir_.path().string();
  EXPECT_EQ(platform_.closedTitles,
            (std::vector<std::string>{std::filesystem::path(root).filename().string(), root}));
}

// With the sample flag set, the result step is shown after the knowledge test, and finishExam only
// runs on NextBtnClick. onFinish is set after start so it can capture l, and it sees the result
// screen already hidden.
TEST_F(Launcher, SampleResultGoesBeforeTheFinalScreen) {
  WriteIni("system/system.ini", "基本情報", "サンプル問題", false, "1");
  WriteIni("system/2/setup.ini", "基本情報", "正常終了", false, "E");
  services_.resultScreen = true;
  bool resultShownAtFinish = true;
  auto l = start("[1]知識試験", {"-next"});
  services_.onFinish = [&] { resultShownAtFinish = l->PriFrmKTMT0020 && l->PriFrmKTMT0020->isVisible(); };
  l->StartBtnClick();
  ASSERT_EQ(test::shownStep(l.get()), kStageResult);
  ASSERT_TRUE(l->PriFrmKTMT0020 && l->PriFrmKTMT0020->isVisible());
  l->NextBtnClick();
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"knowledge 1", "finish 1"}));
  EXPECT_FALSE(resultShownAtFinish);
}

// Without part 2's copy, the hand-over reports the missing program, starts nothing and closes the
// launcher.
TEST_F(Launcher, MissingCopyOfTheNextPartIsReported) {
  std::filesystem::remove(dir_ / "[2]実技試験");
  std::vector<QString> shown;
  setMessageBoxResponder([&](QMessageBox& box) {
    shown.push_back(box.text());
    return 1;
  });
  auto l = start("[1]知識試験", {"-next"});
  l->StartBtnClick();
  EXPECT_EQ(shown.at(0), QStringLiteral("試験EXEが存在しません。"));
  EXPECT_TRUE(platform_.started.empty());
  EXPECT_TRUE(l->closing());
}

// Neither close() nor Escape hides the launcher while closing has not been allowed.
TEST_F(Launcher, ClosingIsRefusedUntilAllowed) {
  auto l = start("[1]知識試験", {});
  l->close();
  QTest::keyClick(l.get(), Qt::Key_Escape);
  EXPECT_TRUE(l->isVisible());
  EXPECT_FALSE(l->closing());
}

// The fake extension writes add=10 onto part 2's 60 minutes, giving the 70 minute label.
TEST_F(Launcher, ShortcutExtendsTimeOnlyOnThePartStartScreen) {
  auto l = start("[2]実技試験", {"-next"});
  ASSERT_EQ(test::shownStep(l.get()), kStagePartStart);
  l->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(l.get()));
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : l.get(), Qt::Key_T,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(services_.calls, std::vector<std::string>{"extend 2"});
  auto* time = l->findChild<QWidget*>(QStringLiteral("ShikenTimeLbl"));
  ASSERT_TRUE(time);
  EXPECT_EQ(time->property("text").toString(), QStringLiteral("試験時間　70分"));
}

// The combo choices are indices, stored plus one: MonthCmb 0 becomes 月 1 and DayCmb 28 becomes 日
// 29. ManRdo stores 性別 1. Three back clicks undo the three forward steps.
TEST_F(Launcher, CandidateWalksToThePartStartScreenAndBack) {
  auto l = start("[1]知識試験", {});
  const ScenarioResult r = playScenario(QStringLiteral(R"(
    wait KaiCdEdt
    type KaiCdEdt 12345
    type JubanEdt 1001
    type SeiEdt 山田
    type MeiEdt 花子
    choose YearCmb 20
    choose MonthCmb 0
    choose DayCmb 28
    click ManRdo
    click NextBtn
    wait WebBrowser
    click NextBtn
    click NextBtn
    wait StartBtn
    expect BuNameLbl 知識試験
    click BackBtn
    wait WebBrowser
    click BackBtn
    click BackBtn
    wait KaiCdEdt
  )"));
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_EQ(test::shownStep(l.get()), kStageCandidate);
  EXPECT_EQ(ini("system/shiken.ini", "受験者情報", "姓"), "山田");
  EXPECT_EQ(ini("system/shiken.ini", "受験者情報", "月"), "1");
  EXPECT_EQ(ini("system/shiken.ini", "受験者情報", "日"), "29");
  EXPECT_EQ(ini("system/shiken.ini", "受験者情報", "性別"), "1");
}

// Part 1's precaution background should open the viewer. The timer checks for both CloseBtn and
// WebBrowser, then clicks close, which must also hide the background. A 10 second reject keeps
// exec from blocking forever.
TEST_F(Launcher, PrecautionBackgroundShowsTheViewerAndClosesWithIt) {
  TfrmKTBG0020 background(QStringLiteral("1"));
  bool viewerShown = false;
  QTimer::singleShot(300, [&] {
    QWidget* close = ScenarioDriver::findControl(QStringLiteral("CloseBtn"));
    viewerShown = close != nullptr && ScenarioDriver::findControl(QStringLiteral("WebBrowser")) != nullptr;
    if (auto* b = qobject_cast<TplButton*>(close)) b->click();
  });
  QTimer::singleShot(10000, &background, &QDialog::reject);  // never hang the suite
  background.exec();
  EXPECT_TRUE(viewerShown);
  EXPECT_TRUE(background.viewer());
  EXPECT_FALSE(background.isVisible());
}

}  // namespace
}  // namespace kt
