// The knowledge test screen on the sample exam's knowledge part, taken by the
// scripted candidate: answers in every display mode, the end confirmation,
// resumption after a restart and the end by time-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <chrono>
#include <functional>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "screens/exam_clock_driver.h"
#include "app/scenario_driver.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/text_codec.h"
#include "knowledge/answer_sheet_view.h"
#include "knowledge/end_confirmation_screen.h"
#include "knowledge/knowledge_test_screen.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

using std::chrono::seconds;

// Lines of the part's log without their time stamps.
std::vector<std::string> logLines(const std::filesystem::path& file) {
  // The log is stored as CP932, so it is turned into UTF-8 before lines are compared.
  const std::string text = cp932ToUtf8(test::readBytes(file));
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A last piece without CRLF is still taken as a line.
    const std::size_t nl = text.find("\r\n", pos);
    const std::string line = text.substr(pos, nl - pos);
    // Only text after the last tab is kept, so lines without a stamp, such as the header and the
    // empty line, are skipped.
    const std::size_t tab = line.rfind('\t');
    if (tab != std::string::npos) lines.push_back(line.substr(tab + 1));
    if (nl == std::string::npos) break;
    pos = nl + 2;
  }
  return lines;
}

// Every wanted line appears, in this order.
::testing::AssertionResult inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  // at moves past each match, so the wanted lines must come in order, with others allowed between
  // them. A line wanted twice must appear twice.
  std::size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < lines.size() && lines[at] != w) ++at;
    if (at == lines.size()) return ::testing::AssertionFailure() << "missing or out of order: " << w;
    ++at;
  }
  return ::testing::AssertionSuccess();
}

class KnowledgeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes sure an application object exists before any widget is built.
    test::testApp();
    QProcess gen;
    // The sample exam tool runs as its own process with the offscreen platform and fills the
    // scratch folder. The test waits up to 60 s for it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    gen.setProcessEnvironment(env);
    gen.start(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL),
              {QString::fromStdString(dir_.path().string()), "--real"});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAll().toStdString();
    ASSERT_TRUE(std::filesystem::exists(dir_ / "system/1/setup.ini"));
    // What candidate entry stores before the part starts.
    WriteIni("system/shiken.ini", "受験者情報", "会場コード", false, "12345");
    WriteIni("system/shiken.ini", "受験者情報", "受験番号", false, "1001");
  }
  void TearDown() override {
    // Clearing the hooks gives later tests the default message boxes and ending.
    setMessageBoxResponder({});
    setKnowledgeTestTerminator({});
  }

  std::string ini(const char* file, const char* section, const char* key) { return ReadIni(file, section, key); }
  std::string record() {
    const auto f = dir_ / "system/1/a.csv";
    // "(none)" tells a missing record apart from an empty one.
    return std::filesystem::exists(f) ? test::readBytes(f) : std::string("(none)");
  }
  std::vector<std::string> log() { return logLines(dir_ / "system/1/log.txt"); }

  // Runs the screen; the scenario plays once it is up, and `confirm` answers
  // every end confirmation that opens. A screen still open after the scenario
  // is ended by the test (and the test fails).
  ScenarioResult take(TfrmKTMainT& screen, const QString& scenario,
                      std::function<void(TfrmKTMT0010&)> confirm = {}) {
    ScenarioDriver driver;
    // A scenario step that waits more than 15 s fails.
    driver.setStepTimeoutMs(15000);
    ScenarioResult result;
    // A dialog the scenario is about to wait for is answered only once that
    // line has seen it: answered as soon as it shows, it may be gone first.
    // The click that opened it counts as done only at the scenario's next step.
    const QStringList lines = scenario.split(QLatin1Char('\n'));
    int next = 0;  // the first line not done yet, from 0
    QObject::connect(&driver, &ScenarioDriver::lineDone, [&](int line) { next = line; });
    // Looks past blank lines and clicks from the first line not yet done. It is true when the next
    // real step is "wait kaitoBox", so the dialog is left up until the driver has seen it.
    auto scenarioWaitsForIt = [&] {
      for (int i = next; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1String("click "))) continue;
        return l == QLatin1String("wait kaitoBox");
      }
      return false;
    };
    bool forced = false;
    QTimer poll;
    QPointer<TfrmKTMT0010> handled;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      TfrmKTMT0010* dlg = screen.priKTMT0010Form;
      // Does nothing without a responder or a visible dialog. It also does nothing for a dialog
      // already answered, or one the scenario still has to see, unless the test is forcing the
      // end.
      if (!confirm || !dlg || !dlg->isVisible() || dlg == handled || (scenarioWaitsForIt() && !forced)) return;
      // Storing the handled dialog in a QPointer means each new dialog is answered once, and a
      // deleted one no longer matches.
      handled = dlg;
      confirm(*dlg);
    });
    poll.start(50);
    // Ends a screen that is still open. Every confirmation from now on is simply accepted. An open
    // dialog is closed with mrOk; otherwise End is pressed so that one opens.
    auto force = [&] {
      if (screen.isClosed()) return;
      forced = true;
      confirm = [](TfrmKTMT0010& dlg) { dlg.done(mrOk); };
      if (TfrmKTMT0010* open = screen.priKTMT0010Form) open->done(mrOk);
      else screen.EndBtnClick();
    };
    QObject::connect(&driver, &ScenarioDriver::finished, [&](const ScenarioResult& r) {
      result = r;
      // A passing scenario gives the screen 10 s to close by itself; a failing one is ended at
      // once.
      QTimer::singleShot(r.ok ? 10000 : 0, &screen, force);
    });
    // Started from the event loop, so the scenario runs only once runModal is up.
    QTimer::singleShot(0, [&] { driver.start(scenario); });
    screen.runModal();
    // A screen that had to be forced shut fails a scenario that had otherwise passed.
    if (forced && result.ok) {
      result.ok = false;
      result.message = QStringLiteral("the test screen was still open after the scenario");
    }
    return result;
  }

  static void press(TfrmKTMT0010& dlg, const char* name) {
    // ASSERT in a void helper returns only from the helper, but it still fails the test.
    auto* b = dlg.findChild<TplButton*>(name);
    ASSERT_TRUE(b);
    // A real mouse click at the centre reaches the button the same way a candidate's click does.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
  }

  test::ScratchFolder dir_;
};

TEST_F(KnowledgeScreen, CandidateAnswersInEveryModeAndEnds) {
  TfrmKTMainT screen(QStringLiteral("1"));
  std::vector<std::string> statusLines;
  std::string recordWhileOpen, recordAfterBlockedClick;
  bool radioRevertedWhileOpen = false;
  // Radio buttons are named Setu<choice>RBtn<panel>. On the {2,3,1} sheet the seven clicks give
  // answers 2,4,1,2,3,3. Panel 2 is picked twice, ア then イ, and the last choice stays.
  const ScenarioResult r = take(screen, QStringLiteral(R"(
wait QuestionTree
expect PrintCmb 全問
click MondaiPlusImg
# All panels show in "全問"; answer 1 = ア→イ
click Setu1RBtn2
click Setu2RBtn2
choose PrintCmb 1
# "問題別" starts on the lead-in; Next leaves it for question 1.
click NextBtn
gone Setu1RBtn5
click Setu4RBtn3
click NextBtn
click Setu1RBtn5
click Setu3RBtn7
choose PrintCmb 2
expect SetuLbl5 問題2-1
click NextBtn
click Setu2RBtn6
click NextBtn
click NextBtn
expect SetuLbl9 問題3
click Setu3RBtn9
click EndBtn
wait kaitoBox
)"),
                                [&](TfrmKTMT0010& dlg) {
                                  // Reads the confirmation's status lines as the candidate sees
                                  // them.
                                  for (int i = 0; i < dlg.kaitoBox()->count(); ++i)
                                    statusLines.push_back(dlg.kaitoBox()->item(i)->text().toStdString());
                                  recordWhileOpen = record();
                                  // A click that reaches the sheet behind the dialog records nothing.
                                  QRadioButton* rb = screen.findChild<QRadioButton*>("Setu1RBtn9");
                                  rb->click();
                                  recordAfterBlockedClick = record();
                                  radioRevertedWhileOpen = !rb->isChecked() &&
                                      screen.findChild<QRadioButton*>("Setu3RBtn9")->isChecked();
                                  // The dialog's End ends the part.
                                  press(dlg, "EndBtn");
                                });
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_TRUE(screen.isClosed());

  // The first four items are the sample exam's 級コード, the part, and the two fixture values.
  EXPECT_EQ(record(), "2,1,12345,1001,2,4,1,2,3,3\r\n");
  EXPECT_EQ(recordAfterBlockedClick, recordWhileOpen);
  EXPECT_TRUE(radioRevertedWhileOpen);
  EXPECT_EQ(statusLines, (std::vector<std::string>{"問題 1  2問中全問解答済み　", "問題 2  3問中全問解答済み　",
                                                   "問題 3  1問中全問解答済み　"}));
  // 正常終了 is E after an end by the candidate, and T after a time-out in a later test.
  EXPECT_EQ(ini("system/1/setup.ini", "基本情報", "正常終了"), "E");
  EXPECT_EQ(ini("system/1/setup.ini", "基本情報", "試験開始"), "1");
  EXPECT_FALSE(ini("system/shiken.ini", "試験情報", "試験日").empty());
  // The wildcard with the recursive flag collects every tree item at any depth.
  for (QTreeWidgetItem* item : screen.questionTree()->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
    EXPECT_EQ(item->foreground(0).color(), QColor(Qt::black)) << item->text(0).toStdString();

  const std::vector<std::string> lines = log();
  EXPECT_TRUE(inOrder(lines, {"KTMainT：知識試験：表示処理１", "KTMainT：知識試験：表示処理２", "KTMainT：知識試験：表示処理３",
                              "KTMainT：知識試験：表示処理４", "KTMainT：知識試験：表示処理５", "KTMainT：知識試験：表示処理６",
                              "KTMainT：知識試験：表示処理７", "KTMainT：知識試験：表示処理完了", "KTMainT：知識試験：操作開始",
                              "KTMain：拡大ボタン押下", "KTMainT：知識試験：設問ラジオボタン押下", "KTMainT：知識試験：問題表示を選択",
                              "KTMainT：知識試験：問題別表示：次へボタン押下", "KTMainT：知識試験：設問表示を選択",
                              "KTMainT：知識試験：設問別表示：次へボタン押下", "KTMainT：知識試験：終了処理１",
                              "KTMainT：知識試験：終了処理２", "KTMainT：知識試験：終了処理３"}));
  // All seven clicks in the scenario reach the log; the click behind the dialog does not.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "KTMainT：知識試験：設問ラジオボタン押下"), 7);
}

TEST_F(KnowledgeScreen, RestartedCopyShowsTheAnswersAndContinuesTheClock) {
  // Answers 1, 3 and 6 are 3, 5 and 1, which the screen must restore on panels 2, 5 and 9. The x
  // for answer 4 checks no button.
  test::writeBytes(dir_ / "system/1/a.csv", "2,1,12345,1001,3,,5,x,,1\r\n");
  // 12 minutes have already been used before this restart.
  WriteIni("system/1/setup.ini", "試験時間", "now", false, "12");
  // The clock stands still until the tick handler moves it.
  ClockTimePoint now{seconds(1'800'000'000)};
  TfrmKTMainT screen(QStringLiteral("1"));
  screen.clockNow = [&] { return now; };
  QString startLabel, firstTick, nextTick;
  bool restored = false;
  int ticks = 0;
  // Runs once the test is under way, before any tick: it reads the restored buttons and the first
  // label.
  QObject::connect(&screen, &TfrmKTMainT::testStarted, [&] {
    auto* label = screen.findChild<QLabel*>("TimeProgressLbl");
    startLabel = label->text();
    restored = screen.findChild<QRadioButton*>("Setu3RBtn2")->isChecked() &&
               !screen.findChild<QRadioButton*>("Setu3RBtn3")->isChecked() &&
               screen.findChild<QRadioButton*>("Setu5RBtn5")->isChecked() &&
               screen.findChild<QRadioButton*>("Setu1RBtn9")->isChecked();
    // The first tick shows the stored 12 and then moves the clock 60 s, so the second tick shows
    // 13 and stores it back.
    QObject::connect(screen.clockDriver(), &ExamClockDriver::ticked, [&, label](const ClockTick&) {
      if (++ticks == 1) {
        firstTick = label->text();
        now += seconds(60);
      } else if (ticks == 2) {
        nextTick = label->text();
      }
    });
  });
  // The 2.3 s pause lets the clock tick more than once before the answer and the end.
  const ScenarioResult r = take(screen, QStringLiteral(R"(
wait QuestionTree
pause 2300
click Setu2RBtn3
click EndBtn
wait kaitoBox
)"),
                                [&](TfrmKTMT0010& dlg) { press(dlg, "EndBtn"); });
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_TRUE(restored);
  // Before the first tick the label shows 0 over the 30-minute limit, with the minutes in two
  // places.
  EXPECT_EQ(startLabel, QStringLiteral(" 0/30分"));
  EXPECT_EQ(firstTick, QStringLiteral("12/30分"));
  EXPECT_EQ(nextTick, QStringLiteral("13/30分"));
  EXPECT_EQ(ini("system/1/setup.ini", "試験時間", "now"), "13");
  // The unknown item stays; the new answer joins the restored ones.
  EXPECT_EQ(record(), "2,1,12345,1001,3,2,5,x,,1\r\n");
}

TEST_F(KnowledgeScreen, TimeOutEndsThePartUnlessTheProctorExtends) {
  // 29 of the 30 minutes are used, so the 90 s added at the first confirmation passes the limit.
  WriteIni("system/1/setup.ini", "試験時間", "now", false, "29");
  ClockTimePoint now{seconds(1'800'000'000)};
  TfrmKTMainT screen(QStringLiteral("1"));
  screen.clockNow = [&] { return now; };
  int extensions = 0;
  // Stands in for the proctor's answer: it adds 10 minutes to the setup.ini of the part named by
  // bu and accepts.
  screen.offerTimeExtension = [&](QWidget*, const QString& bu) {
    ++extensions;
    WriteIni("system/" + bu.toStdString() + "/setup.ini", "試験時間", "add", false, "10");
    return true;
  };
  // What each confirmation looked like when it opened, plus what the test saw after acting on it.
  struct Seen {
    bool timeOver, screenVisible, cancelShown, linkShown;
    QString title;
    int resultAfterDoubleClick;
    std::string recordBefore, recordAfterClick;
  };
  std::vector<Seen> seen;
  int confirmations = 0;
  QString labelAfterResume;
  // One answer, then the candidate's End. The 3 s pause leaves time for the later time-out
  // dialogs.
  const ScenarioResult r = take(screen, QStringLiteral(R"(
wait QuestionTree
click Setu1RBtn2
pause 1200
click EndBtn
wait kaitoBox
pause 3000
)"),
                                [&](TfrmKTMT0010& dlg) {
                                  ++confirmations;
                                  Seen s{dlg.ShikenTimeOutFlg, screen.isVisible(),
                                         dlg.findChild<TplButton*>("CancelBtn")->isVisible(),
                                         dlg.findChild<QLabel*>("ShikenTimeLbl")->isVisible(),
                                         dlg.findChild<QLabel*>("TitleLbl")->text(), -1, record(), {}};
                                  if (confirmations == 1) {
                                    // The candidate's own confirmation; time runs out behind it.
                                    now += seconds(90);
                                    // Takes the dialog by reference for the delayed press. The
                                    // timer is tied to the dialog, so it is dropped if the dialog
                                    // goes first. By then seen.back() is this confirmation's
                                    // entry.
                                    QTimer::singleShot(1500, &dlg, [&, &d = dlg] {
                                      seen.back().screenVisible = screen.isVisible();
                                      press(d, "CancelBtn");
                                    });
                                  } else if (confirmations == 2) {
                                    // Row 0 is selected so the double click has a line to act on.
                                    dlg.kaitoBox()->setCurrentRow(0);
                                    dlg.KaitoBoxDblClick();
                                    // 0 means the time-over dialog stayed open after the double
                                    // click.
                                    s.resultAfterDoubleClick = dlg.isVisible() ? 0 : 1;
                                    // A click on the sheet behind the dialog must leave the record
                                    // as it was.
                                    screen.findChild<QRadioButton*>("Setu3RBtn2")->click();
                                    s.recordAfterClick = record();
                                    // The proctor extends by 10 minutes.
                                    auto* link = dlg.findChild<QLabel*>("ShikenTimeLbl");
                                    // The time link calls offerTimeExtension, and the dialog then
                                    // gives the screen back to the candidate.
                                    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
                                    QTimer::singleShot(1500, [&] {
                                      labelAfterResume = screen.findChild<QLabel*>("TimeProgressLbl")->text();
                                      // 1.5 s later the label reads 30/40分, and 10 more minutes
                                      // pass the new limit.
                                      now += seconds(10 * 60);
                                    });
                                  } else {
                                    press(dlg, "EndBtn");
                                  }
                                  // Pushed after the branch, so the first confirmation's timer
                                  // updates this entry through seen.back().
                                  seen.push_back(s);
                                });
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  ASSERT_EQ(seen.size(), 3u);
  // 1: the normal variant; at time-out the screen hid behind it and stayed hidden after "いいえ".
  EXPECT_FALSE(seen[0].timeOver);
  EXPECT_TRUE(seen[0].cancelShown);
  EXPECT_FALSE(seen[0].screenVisible);
  // 2: the time-over variant at the next tick.
  EXPECT_TRUE(seen[1].timeOver);
  EXPECT_FALSE(seen[1].cancelShown);
  EXPECT_TRUE(seen[1].linkShown);
  EXPECT_EQ(seen[1].title, QStringLiteral("知識試験の終了（試験時間終了）"));
  EXPECT_EQ(seen[1].resultAfterDoubleClick, 0);
  EXPECT_EQ(seen[1].recordAfterClick, seen[1].recordBefore);
  EXPECT_EQ(extensions, 1);
  // The extension raised the limit to 40 while 30 minutes were used.
  EXPECT_EQ(labelAfterResume, QStringLiteral("30/40分"));
  // 3: time-out again after the extension; the end is marked as a time-out.
  EXPECT_TRUE(seen[2].timeOver);
  EXPECT_TRUE(screen.isClosed());
  EXPECT_EQ(ini("system/1/setup.ini", "基本情報", "正常終了"), "T");
  // Only the answer given before the time-out was recorded: answer 1 is choice 1.
  EXPECT_EQ(record(), "2,1,12345,1001,1,,,,,\r\n");
  // 終了キャンセル must be logged twice before the end.
  EXPECT_TRUE(inOrder(log(), {"KTMainT：知識試験：終了キャンセル", "KTMainT：知識試験：終了キャンセル",
                              "KTMainT：知識試験：終了処理３"}));
}

TEST_F(KnowledgeScreen, DoubleClickedLineShowsItsQuestion) {
  TfrmKTMainT screen(QStringLiteral("1"));
  int confirmations = 0;
  const ScenarioResult r = take(screen, QStringLiteral(R"(
wait QuestionTree
click EndBtn
wait kaitoBox
gone kaitoBox
expect PrintCmb 全問
click EndBtn
wait kaitoBox
)"),
                                [&](TfrmKTMT0010& dlg) {
                                  if (++confirmations == 1) {
                                    // Row 2 is the third line, question 3's.
                                    dlg.kaitoBox()->setCurrentRow(2);
                                    QWidget* vp = dlg.kaitoBox()->viewport();
                                    const QPoint at = dlg.kaitoBox()->visualItemRect(dlg.kaitoBox()->item(2)).center();
                                    // A click, then the second press of the double click.
                                    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
                                    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, at);
                                  } else {
                                    // The second confirmation checks that the double click moved
                                    // the screen to question 3.
                                    EXPECT_EQ(screen.navigation()->state().selectToiNo, 3);
                                    EXPECT_EQ(screen.questionTree()->currentItem()->text(0), QStringLiteral("問題3"));
                                    press(dlg, "EndBtn");
                                  }
                                });
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_EQ(confirmations, 2);
  EXPECT_TRUE(inOrder(log(), {"KTMainT：知識試験：終了キャンセル＞画面スクロール処理", "KTMainT：知識試験：終了処理３"}));
  // No answer given: no answer record.
  EXPECT_EQ(record(), "(none)");
}

TEST_F(KnowledgeScreen, StructureTheSheetCannotHoldStopsThePart) {
  // Gives sub-question 2-2 six choices, over the limit of 5 that the log line states.
  WriteIni("system/1/setup.ini", "選択数", "2-2", false, "6");
  std::vector<QString> shown;
  // Records each message box text and answers 1 without showing the box.
  setMessageBoxResponder([&](QMessageBox& box) {
    shown.push_back(box.text());
    return 1;
  });
  bool terminated = false;
  // Replaces the program's ending so the test sees it and goes on.
  setKnowledgeTestTerminator([&] { terminated = true; });
  runKnowledgeTestScreen(nullptr, "1", {});
  EXPECT_TRUE(terminated);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("試験ファイルの選択数が上限を超えています。"))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("設問 2-2"))) << shown[0].toStdString();
  const std::vector<std::string> lines = log();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "KTMainT：知識試験：E11試験ファイルの選択数が上限を超えています。＞設問 2-2：選択数 6（上限 5）"),
            lines.end());
  // The part stops before operation starts.
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "KTMainT：知識試験：操作開始"), lines.end());
  // No end is recorded for the part.
  EXPECT_EQ(ini("system/1/setup.ini", "基本情報", "正常終了"), "");
}

}  // namespace
}  // namespace kt
