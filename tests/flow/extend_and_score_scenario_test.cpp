// The launcher on sample exam folders with the real time extension, the real
// scoring-data step (the sample tool really runs) and the real result screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QtTest/QTest>

#include "../support/test_support.h"
#include "../support/fake_platform.h"
#include "../support/test_app.h"
#include "dialog_script.h"
#include "flow/exam_flow.h"
#include "flow/exam_services.h"
#include "flow/launcher_screen.h"
#include "app/scenario_driver.h"
#include "flow/scoring_data_step.h"
#include "flow/time_extension.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "knowledge/result_screen.h"
#include "registration/candidate_info_screen.h"
#include "platform/platform.h"
#include "widgets/numeric_edit.h"
#include "widgets/rounded_button.h"
#include "../support/shown_step.h"

namespace kt {
namespace {

using test::FakePlatform;

// The launcher's own platform calls are recorded; the scoring tool runs for real.
struct Services : ExamServices {
  // Every part has a test screen here, so neither part is refused for lacking one.
  bool hasTestScreen(bool) const override { return true; }
  // tools_ is bound to the fixture's real Linux platform. The fixture declares linux_ before
  // services_, so the reference is taken from an object that is already built.
  explicit Services(Platform& tools) : tools_(tools) {}
  std::string answers;  // a.csv the knowledge test leaves behind
  // Writes the preset answers as the part's a.csv inside the exam folder, where the real result
  // screen scores them. With no answers set, nothing is written.
  void runKnowledgeTest(QWidget*, const QString& bu) override {
    if (!answers.empty()) test::writeBytes(ExamFolder::resolve(partFile(bu.toStdString(), "a.csv")), answers);
  }
  void finishExam(QWidget*, const QString&) override {}
  QWidget* createResultScreen(StepHost* host, QWidget* parent, const QString& bu) override {
    return createKnowledgeResultScreen(host, parent, bu);
  }
  // The scoring step gets the real platform, not the fake one the launcher records, so the sample
  // tool actually runs as a process.
  QWidget* createScoringDataStep(StepHost* host, QWidget* parent) override {
    return createScoringDataStepScreen(host, tools_, parent);
  }
  bool offerTimeExtension(QWidget* owner, const QString& bu) override { return ExtendExamTime(owner, bu); }
  Platform& tools_;
};

class SampleExamScenario : public ::testing::Test {
 protected:
  void SetUp() override { test::testApp(); }
  // Clears the message box responder so one test's handler never answers another test's boxes.
  void TearDown() override { setMessageBoxResponder({}); }

  // Builds a sample exam in the scratch folder with /bin/true as its program. Output is merged so
  // that a nonzero exit reports everything the tool printed, and the tool gets up to 60 seconds.
  void makeExam(const QStringList& options) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(KT_SAMPLE_EXAM_TOOL),
            QStringList{QString::fromStdString(dir_.path().string()), QStringLiteral("--program"),
                        QStringLiteral("/bin/true")} + options);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
  }
  // Always adds -debug, shows the launcher and spins a local loop until startupFinished fires or
  // 15 seconds pass. It returns either way, so callers check the shown step themselves.
  std::unique_ptr<TfrmKTBG0010> start(const char* fileName, std::vector<std::string> args) {
    args.push_back("-debug");
    auto l = std::make_unique<TfrmKTBG0010>(platform_, services_, fileName, args);
    QEventLoop loop;
    QObject::connect(l.get(), &TfrmKTBG0010::startupFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    l->show();
    loop.exec();
    return l;
  }
  // The key only reaches the launcher once its window is active. The Ctrl+Shift+T click goes to
  // the focused widget, or to the launcher when nothing has focus.
  void pressShortcut(TfrmKTBG0010* l) {
    l->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(l));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : l, Qt::Key_T,
                    Qt::ControlModifier | Qt::ShiftModifier);
  }
  // Value of the pending key in system.ini: the tests expect E after the scoring tool succeeds and
  // 1 after it fails.
  std::string pending() { return ReadIni("system/system.ini", "基本情報", "連携未実行"); }

  test::ScratchFolder dir_;
  FakePlatform platform_;
  std::unique_ptr<Platform> linux_ = makeLinuxPlatform();
  Services services_{*linux_};
};

TEST_F(SampleExamScenario, ScoringToolReportingSuccessLeadsToCandidateEntry) {
  makeExam({QStringLiteral("--scoring-step")});
  auto l = start("[1]知識試験", {});
  EXPECT_EQ(test::shownStep(l.get()), kStageScoringData);
  ASSERT_TRUE(l->PriFrmKTRK0010 && l->PriFrmKTRK0010->isVisible());
  // The scoring step is shown first and only later gives way, so the switch to the candidate step
  // is polled for up to 10 seconds.
  QTRY_COMPARE_WITH_TIMEOUT(test::shownStep(l.get()), static_cast<int>(kStageCandidate), 10000);
  EXPECT_EQ(pending(), "E");
  EXPECT_EQ(ReadIni("system/CorrectExample/system.ini", "Information", "status"), "1");
  EXPECT_FALSE(l->PriFrmKTRK0010->isVisible());
  EXPECT_TRUE(l->PriFrmKTTP0020->isVisible());
}

TEST_F(SampleExamScenario, ScoringToolReportingFailureStopsTheExam) {
  // --scoring-step=E makes the sample tool report a failure, unlike the bare --scoring-step of the
  // test above.
  makeExam({QStringLiteral("--scoring-step=E")});
  auto l = start("[1]知識試験", {});
  auto* step = qobject_cast<TfrmKTRK0010*>(l->PriFrmKTRK0010.data());
  ASSERT_TRUE(step);
  int ended = 0;
  // Terminate is replaced by a counter so the test can check that EndBtn calls it exactly once.
  step->Terminate = [&] { ++ended; };
  QTRY_VERIFY_WITH_TIMEOUT(step->findChild<TplButton*>(QStringLiteral("EndBtn"))->isVisible(), 10000);
  EXPECT_TRUE(step->findChild<QLabel*>(QStringLiteral("RenMesLbl"))->text().startsWith(
      QStringLiteral("正常にデータが展開できませんでした。")));
  EXPECT_EQ(test::shownStep(l.get()), kStageScoringData);
  EXPECT_EQ(pending(), "1");
  const ScenarioResult r = playScenario(QStringLiteral("click EndBtn"));
  EXPECT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(ended, 1);
}

TEST_F(SampleExamScenario, KnowledgePartOfASampleExamIsScoredAndHandsOver) {
  makeExam({});
  // Correct: 2, 3 | 1, 4, 3 | 2. Answered: 2, 3 | 1, 1, - | 2.
  services_.answers = "2,1,1234,0005,2,3,1,1,,2\r\n";
  auto l = start("[1]知識試験", {"-next"});
  l->StartBtnClick();
  EXPECT_EQ(test::shownStep(l.get()), kStageResult);
  const ScenarioResult r = playScenario(QStringLiteral(R"(
    wait SeitoSuLbl
    expect SeitoSuLbl 4 / 6設問
    expect Label1 知識試験結果
    click NextBtn
  )"));
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  ASSERT_EQ(platform_.started.size(), 1u);
  EXPECT_EQ(platform_.started[0], (dir_ / "[2]実技試験").string() + " -next");
  EXPECT_TRUE(l->closing());
}

TEST_F(SampleExamScenario, ShortcutExtendsTimeOnlyOnThePartStartScreen) {
  makeExam({});
  using test::DialogScript;
  // The three actions answer the extension dialogs in the order they appear: confirm; then replace
  // the selected minutes with the given text and confirm; then confirm the last one.
  auto extend = [](const char* minutes) {
    return std::vector<DialogScript::Action>{
        [](QWidget* d) { d->findChild<TplButton*>(QStringLiteral("OkBtn"))->click(); },
        [minutes](QWidget* d) {
          auto* edit = d->findChild<TNumEdit*>(QStringLiteral("TimeNEdt"));
          edit->selectAll();
          QTest::keyClicks(edit, QString::fromLatin1(minutes));
          d->findChild<TplButton*>(QStringLiteral("OkBtn"))->click();
        },
        [](QWidget* d) { d->findChild<TplButton*>(QStringLiteral("OkBtn"))->click(); }};
  };
  {
    auto l = start("[1]知識試験", {});
    ASSERT_EQ(test::shownStep(l.get()), kStageCandidate);
    DialogScript script(extend("10"));
    pressShortcut(l.get());
    // Gives a dialog time to appear before checking that none was seen and no add key was written.
    QTest::qWait(200);
    EXPECT_TRUE(script.seen.empty());
    EXPECT_EQ(ReadIni("system/1/setup.ini", "試験時間", "add"), "");
  }
  auto l = start("[2]実技試験", {"-next"});
  // Part 2 of the sample exam may open on its precautions; stepping past them reaches the part
  // start screen, where the shortcut works.
  if (test::shownStep(l.get()) == kStagePrecautions) l->NextBtnClick();
  ASSERT_EQ(test::shownStep(l.get()), kStagePartStart);
  DialogScript script(extend("10"));
  pressShortcut(l.get());
  EXPECT_EQ(script.seen, (std::vector<QString>{QStringLiteral("frmKTTP0220"), QStringLiteral("frmKTTP0200"),
                                               QStringLiteral("frmKTTP0210")}));
  EXPECT_EQ(ReadIni("system/2/setup.ini", "試験時間", "add"), "10");
  auto* time = l->findChild<QLabel*>(QStringLiteral("ShikenTimeLbl"));
  ASSERT_TRUE(time);
  // The label has to show the extended total after add=10 is written, not the time read at
  // startup.
  EXPECT_EQ(time->text(), QStringLiteral("試験時間　70分"));
}

}  // namespace
}  // namespace kt
