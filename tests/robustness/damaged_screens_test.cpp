// The real screens on a generated sample exam that is then damaged: a part
// that cannot be shown ends with its message and leaves a.csv as it was; a
// part with missing pictures or an odd a.csv runs and keeps every answer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "screens/step_host.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/text_codec.h"
#include "knowledge/end_confirmation_screen.h"
#include "knowledge/knowledge_test_screen.h"
#include "registration/candidate_info_screen.h"
#include "registration/part_start_screen.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// A StepHost whose buttons do nothing, so step screens can be built and shown without a launcher.
struct FakeHost : StepHost {
  void NextBtnClick() override {}
  void BackBtnClick() override {}
  void StartBtnClick() override {}
};

class DamagedScreens : public ::testing::Test {
 protected:
  // testApp comes first so that an application object exists before the process and widgets are
  // created. The generator must finish within 60 s, and its output goes into the failure message.
  void SetUp() override {
    test::testApp();
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    QProcess gen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    gen.setProcessEnvironment(env);
    gen.start(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL), {QString::fromStdString(dir_.path().string()), "--real"});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAll().toStdString();
    WriteIni("system/shiken.ini", "受験者情報", "会場コード", false, "12345");
    WriteIni("system/shiken.ini", "受験者情報", "受験番号", false, "1001");
    // Every message box is answered Ok at once and its text recorded, so a case can compare
    // exactly what the candidate would have seen.
    setMessageBoxResponder([this](QMessageBox& box) {
      messages_.push_back(box.text().toStdString());
      return QMessageBox::Ok;
    });
  }
  // Clearing both hooks keeps later tests from calling lambdas that capture this fixture after it
  // is gone.
  void TearDown() override {
    setMessageBoxResponder({});
    setKnowledgeTestTerminator({});
  }

  // a.csv is compared as raw bytes. The log is converted from CP932 so it can be searched with
  // UTF-8 literals.
  std::string record() { return test::readBytes(dir_ / "system/1/a.csv"); }
  std::string logText() { return cp932ToUtf8(test::readBytes(dir_ / "system/1/log.txt")); }

  test::ScratchFolder dir_;
  std::vector<std::string> messages_;
};

// Runs KTMainT for part 1 the way the launcher does. When it starts, the
// candidate answers sub-question 3-1 with choice 2 and ends the test.
// Returns whether the program was told to end.
bool takePartOne() {
  // The terminator hook only sets a flag, so the run can observe that the program was told to end
  // without it actually ending.
  bool terminated = false;
  setKnowledgeTestTerminator([&] { terminated = true; });
  QTimer poll;
  // Polls every 50 ms until a test screen allows recording, clicks the radio button once, and
  // stops polling so the click is not repeated.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* screen = qobject_cast<TfrmKTMainT*>(w);
      if (!screen || !screen->recordingAllowed()) continue;
      screen->findChild<QRadioButton*>("Setu2RBtn9")->click();
      poll.stop();
      // The end runs on a later event-loop turn. The nested 200 ms timer is armed before
      // EndBtnClick so that it fires while the end-confirmation dialog is open and accepts it with
      // mrOk.
      QTimer::singleShot(0, screen, [screen] {
        QTimer::singleShot(200, screen, [screen] {
          if (TfrmKTMT0010* dlg = screen->priKTMT0010Form) dlg->done(mrOk);
        });
        screen->EndBtnClick();
      });
      return;
    }
  });
  poll.start(50);
  // After 30 s, any test screen still open is ended, and its confirmation dialog accepted if one
  // is showing, so a stuck case cannot hang the run.
  QTimer failsafe;
  failsafe.setSingleShot(true);
  QObject::connect(&failsafe, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* screen = qobject_cast<TfrmKTMainT*>(w)) {
        if (TfrmKTMT0010* dlg = screen->priKTMT0010Form) dlg->done(mrOk);
        else screen->EndBtnClick();
      }
  });
  failsafe.start(30000);
  // Blocks until the part ends; both timers above fire inside this call's event loop.
  runKnowledgeTestScreen(nullptr, "1", {});
  return terminated;
}

TEST_F(DamagedScreens, KnowledgePartRefusesWhatItCannotShowAndKeepsTheRecord) {
  // kept leaves the sixth answer blank. answered has 2 there, the choice takePartOne clicks, so a
  // part that runs changes only that item.
  const std::string kept = "2,1,12345,1001,1,2,3,4,5,\r\n";
  const std::string answered = "2,1,12345,1001,1,2,3,4,5,2\r\n";
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::string csv;
    std::string message;  // the box's text before the program ends; "" = the part runs
    std::string logLine;  // written to the part's log ("" = none looked for)
    std::string after;    // a.csv afterwards
  };
  // The first four cases refuse: the message is shown, the program is told to end and a.csv stays
  // as written. The last two run and record the answer.
  const std::vector<Case> cases = {
      {"first page missing", [&] { fs::remove(dir_ / "system/1/html/q/mondai/1/index.html"); }, kept,
       "試験ファイルが存在しません。", "", kept},
      {"no display mode",
       [&] {
         // Turning off every display mode leaves the part with nothing to show.
         for (const char* key : {"全体", "問題別", "設問別"}) WriteIni("system/1/setup.ini", "基本情報", key, false, "0");
       },
       kept, "試験ファイルが存在しません。", "", kept},
      {"seven choices", [&] { WriteIni("system/1/setup.ini", "選択数", "2-2", false, "7"); }, kept,
       "試験ファイルの選択数が上限を超えています。\n\n設問 2-2：選択数 7（上限 5）",
       "KTMainT：知識試験：E11試験ファイルの選択数が上限を超えています。＞設問 2-2：選択数 7（上限 5）", kept},
      {"more than 100 panels",
       [&] {
         // Adds 37 questions of two sub-questions each. With the sample's 3 questions and 6
         // sub-questions, that gives the 40 and 80 in the expected message.
         for (int i = 4; i <= 40; ++i) {
           fs::create_directories(dir_ / ("system/1/html/q/mondai/" + std::to_string(i)));
           for (int j = 1; j <= 2; ++j)
             fs::create_directories(dir_ / ("system/1/html/q/setsumon/" + std::to_string(i) + "-" + std::to_string(j)));
         }
       },
       kept, "試験ファイルの問題数が解答欄の数を超えています。\n\n問題数 40、設問数 80（合計の上限 100）",
       "KTMainT：知識試験：E11試験ファイルの問題数が解答欄の数を超えています。＞問題数 40、設問数 80（合計の上限 100）", kept},
      {"pictures and icons missing", [&] { fs::remove_all(dir_ / "system/Image"); }, kept, "", "", answered},
      {"a.csv with a byte-order mark", [] {}, "\xEF\xBB\xBF" + kept, "", "", answered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp is called again so each case starts from a freshly generated folder with the hooks
    // reinstalled.
    SetUp();
    messages_.clear();
    c.damage();
    test::writeBytes(dir_ / "system/1/a.csv", c.csv);
    const bool terminated = takePartOne();
    // The program is told to end exactly when a refusal message was shown.
    EXPECT_EQ(terminated, !c.message.empty());
    EXPECT_EQ(messages_, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    if (!c.logLine.empty()) {
      // The expected line must appear whole, ending in CR LF.
      EXPECT_NE(logText().find(c.logLine + "\r\n"), std::string::npos) << logText();
    }
    // In the byte-order-mark case the expected record is answered without the mark, so the mark is
    // not written back.
    EXPECT_EQ(record(), c.after);
    // Only a confirmed end marks the part as ended.
    EXPECT_EQ(ReadIni("system/1/setup.ini", "基本情報", "正常終了"), c.message.empty() ? "E" : "");
  }
}

TEST_F(DamagedScreens, StepScreensShowTheExamNameWhenItsPictureIsMissing) {
  // The extension keys stay set; the files are gone.
  fs::remove_all(dir_ / "system/Image");
  // Both step screens are shown and pending events processed, so the visibility checks below see
  // the screens as laid out.
  FakeHost host;
  TfrmKTTP0020 info(&host, "1");
  info.show();
  TfrmKTTP0060 start(&host, "1");
  start.show();
  QApplication::processEvents();
  for (QWidget* screen : {static_cast<QWidget*>(&info), static_cast<QWidget*>(&start)}) {
    SCOPED_TRACE(screen->objectName().toStdString());
    // The widgets are found by object name; if either is missing, the assertion ends this screen's
    // check.
    auto* label = screen->findChild<QLabel*>("ShikenNameLbl");
    auto* picture = screen->findChild<QWidget*>("ShikenImg");
    ASSERT_TRUE(label && picture);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("表計算ソフト技能認定試験"));
    EXPECT_FALSE(picture->isVisible());
  }
  // A missing picture must not raise any message box.
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace kt
