// The scoring-data step against a stand-in tool: what it clears, starts and
// reads, and where it leads.
#include <gtest/gtest.h>

#include <QLabel>
#include <QtTest/QTest>

#include <functional>

#include "../support/test_support.h"
#include "../support/fake_platform.h"
#include "../support/test_app.h"
#include "flow/scoring_data_step.h"
#include "screens/step_host.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "foundation/text_codec.h"
#include "platform/platform.h"
#include "widgets/rounded_button.h"

namespace kt {


namespace {

// Counts the step's calls to move on, so a test can see whether and how often the step led to the
// next screen; the back and start calls are ignored.
struct CountingHost : StepHost {
  int next = 0;
  void NextBtnClick() override { ++next; }
  void BackBtnClick() override {}
  void StartBtnClick() override {}
};

// The error the step shows in RenMesLbl; tests treat an equal label text as the sign that the
// error path was taken.
const QString kErrorText =
    QStringLiteral("正常にデータが展開できませんでした。\n試験監督者に展開エラーの旨をお知らせください。");

// Each test gets a scratch exam folder with one part, the hand-over marked pending with "1", and a
// stale success report, so a test can see the step clear that report before it starts the tool.
class ScoringDataStep : public ::testing::Test {
 protected:
  void SetUp() override {
    test::testApp(test::Display::Offscreen);
    test::writeBytes(dir_ / "system/system.ini", test::sjis("[基本情報]\r\n部数=1\r\n連携未実行=1\r\n"));
    // A success report left over from an earlier run.
    test::writeBytes(dir_ / "system/CorrectExample/system.ini", "[Information]\r\nstatus=1\r\n");
  }
  // By the time this returns, the step has already cleared the report and asked the fake tool to
  // start. Terminate only counts, so the End button can be checked without leaving the process.
  std::unique_ptr<TfrmKTRK0010> show() {
    auto screen = std::make_unique<TfrmKTRK0010>(&host_, tool_);
    screen->Terminate = [this] { ++terminated_; };
    screen->show();
    return screen;
  }
  static QString text(QWidget* s, const char* name) {
    return s->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  static bool endShown(QWidget* s) { return s->findChild<TplButton*>(QStringLiteral("EndBtn"))->isVisible(); }
  std::string status() { return ReadIni("system/CorrectExample/system.ini", "Information", "status"); }
  std::string pending() { return ReadIni("system/system.ini", "基本情報", "連携未実行"); }
  // The fake tool writes the given status as it starts, standing for a tool that finishes at once
  // with that report.
  void toolReports(const std::string& value) {
    tool_.onStart = [value] { WriteIni("system/CorrectExample/system.ini", "Information", "status", false, value); };
  }

  test::ScratchFolder dir_;
  test::FakePlatform tool_;
  CountingHost host_;
  int terminated_ = 0;
};

TEST_F(ScoringDataStep, LeftoverReportIsClearedAndTheToolStartedWithoutArguments) {
  auto s = show();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(tool_.started, std::vector<std::string>{(dir_ / "system/CorrectExample/seitoureisakusei").string()});
  // Still working: the waiting text blinks, nothing moves on.
  bool sawHidden = false;
  // Ten samples 100 ms apart, to catch one moment when the blinking has hidden the waiting text.
  for (int i = 0; i < 10; ++i) {
    QTest::qWait(100);
    sawHidden = sawHidden || !s->findChild<QLabel*>(QStringLiteral("RenMesLbl"))->isVisible();
  }
  EXPECT_TRUE(sawHidden);
  EXPECT_EQ(host_.next, 0);
  EXPECT_FALSE(endShown(s.get()));
  EXPECT_EQ(pending(), "1");
}

TEST_F(ScoringDataStep, ReportDecidesWhereTheStepLeads) {
  // "1" moves on once and marks the hand-over done with "E"; "E" shows the error and End and
  // leaves it pending; lower-case "e" counts as no report, so the step keeps waiting.
  const struct {
    const char* report;
    int next;
    bool error;
    const char* pendingAfter;
  } cases[] = {
      {"1", 1, false, "E"},
      {"E", 0, true, "1"},
      {"e", 0, false, "1"},  // not a report yet
      {" E ", 0, true, "1"},  // blanks are dropped by the read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    // The cases share one fixture, so the pending flag and the move-on counter are reset for each
    // case.
    WriteIni("system/system.ini", "基本情報", "連携未実行", false, "1");
    host_.next = 0;
    toolReports(c.report);
    auto s = show();
    // Gives the step time to read the report the tool wrote.
    QTest::qWait(800);
    EXPECT_EQ(host_.next, c.next);
    EXPECT_EQ(pending(), c.pendingAfter);
    EXPECT_EQ(endShown(s.get()), c.error);
    EXPECT_EQ(text(s.get(), "RenMesLbl") == kErrorText, c.error);
    if (c.next) {
      EXPECT_FALSE(s->isVisible());
    }
    if (c.error) {
      EXPECT_TRUE(s->findChild<QLabel*>(QStringLiteral("RenMesLbl"))->isVisible());
    }
  }
}

TEST_F(ScoringDataStep, EndLeavesTheApplication) {
  toolReports("E");
  auto s = show();
  // Polls for up to 2 s, because the report is read only after a delay.
  QTRY_VERIFY_WITH_TIMEOUT(endShown(s.get()), 2000);
  s->findChild<TplButton*>(QStringLiteral("EndBtn"))->click();
  EXPECT_EQ(terminated_, 1);
}

// The tool fails to start, so the error is shown at once, the text stops blinking, and a line is
// written to Error.log.
TEST_F(ScoringDataStep, ToolThatCannotStartIsReportedInsteadOfAwaited) {
  tool_.startable = false;
  auto s = show();
  EXPECT_TRUE(endShown(s.get()));
  EXPECT_EQ(text(s.get(), "RenMesLbl"), kErrorText);
  QTest::qWait(400);
  EXPECT_TRUE(s->findChild<QLabel*>(QStringLiteral("RenMesLbl"))->isVisible()) << "no blinking after the error";
  EXPECT_EQ(host_.next, 0);
  const std::string log = cp932ToUtf8(test::readBytes(dir_ / "system/Error.log"));
  EXPECT_NE(log.find("KTRK0010：E11連携ツールを起動できませんでした"), std::string::npos);
}

}  // namespace
}  // namespace kt
