// The confirmation and final screens on a real exam folder, the end-of-exam
// flows with their failure paths, and a scripted candidate taking a one-part
// knowledge exam through the launcher to the final screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

#include "../support/fake_platform.h"
#include "../support/held_open.h"
#include "../support/test_app.h"
#include "flow/exam_services.h"
#include "flow/launcher_screen.h"
#include "app/scenario_driver.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "platform/platform.h"
#include "submission/submission_confirm_screen.h"
#include "submission/submission_flow.h"
#include "submission_fixture.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {


namespace fs = std::filesystem;
using test::ExamFixture;
using test::readBytes;
using test::writeBytes;

// Acts on the named screen as soon as it is visible (it may be inside a modal loop).
void whenShown(const QString& name, std::function<void(QWidget*)> action) {
  // The timer has no parent and deletes itself when done. It polls every 20 ms, and timers still
  // fire inside a modal dialog's nested event loop. After 10 s it gives up without running the
  // action.
  auto* timer = new QTimer;
  const qint64 started = QDateTime::currentMSecsSinceEpoch();
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* w = ScenarioDriver::findControl(name);
    if (!w && QDateTime::currentMSecsSinceEpoch() - started < 10000) return;
    timer->stop();
    timer->deleteLater();
    if (w) action(w);
  });
  timer->start(20);
}

template <class T>
T* child(QWidget* w, const char* name) {
  // Looks a child up by object name; the result is null when the screen has no such child.
  return w->findChild<T*>(QString::fromLatin1(name));
}

void click(QWidget* screen, const char* button) { child<TplButton>(screen, button)->click(); }

void tickAll(QWidget* screen) {
  // All three confirmation boxes are ticked, whether or not they are visible.
  for (const char* c : {"Tishiki1Chk", "Zitugi1Chk", "Zitugi2Chk"}) child<QCheckBox>(screen, c)->setChecked(true);
}

// Confirms KTTF0010 with every box ticked and closes the final screen,
// recording the archive name and the text it shows.
void confirmThenFinish(QString* shownName, QString* shownText = nullptr) {
  // The final screen is awaited from inside the confirmation handler, since it can only appear
  // after OK is clicked.
  whenShown(QStringLiteral("frmKTTF0010"), [=](QWidget* s) {
    tickAll(s);
    click(s, "OkBtn");
    whenShown(QStringLiteral("frmKTTF0020"), [=](QWidget* f) {
      *shownName = child<QLabel>(f, "TouanFileNameLbl")->text();
      if (shownText) *shownText = child<QPlainTextEdit>(f, "Memo1")->toPlainText();
      click(f, "OkBtn");
    });
  });
}

std::vector<QString> linesOf(QListWidget* list) {
  std::vector<QString> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text());
  return out;
}

// Each test gets its own exam folder through exam_, which is built before SetUp writes into it.
class Submission : public ::testing::Test {
 protected:
  // gtest runs this once per test. The table tests run it again by hand after each fresh
  // ExamFixture, because a new fixture points ExamFolder at a new folder. It sets two parts, marks
  // part 2 started, dates the practical files after the 10:00 start, and answers message boxes
  // with 1 while collecting their texts.
  void SetUp() override {
    test::testApp();
    WriteIni("system/system.ini", "基本情報", "部数", false, "2");
    WriteIni("system/2/setup.ini", "基本情報", "試験開始", false, "1");
    for (const char* f : {"実技用/文書1.docx", "実技用/設問1/表.ods"})
      ExamFixture::setTime(ExamFolder::root() / f, kAfter);
    setMessageBoxResponder([this](QMessageBox& box) {
      messages_.push_back(box.text());
      return 1;
    });
  }
  // Clears the responder, so no later test answers boxes through this destroyed fixture's members.
  void TearDown() override { setMessageBoxResponder({}); }

  // Twenty minutes after the fixture's start time of 10:00, so these files count as saved during
  // the exam.
  static constexpr const char* kAfter = "2024/05/12 10:20:30";
  ExamFixture exam_;
  std::vector<QString> messages_;
};

TEST_F(Submission, RowsShowWhatEachPartLeft) {
  struct Case {
    const char* what;
    std::function<void(ExamFixture&)> prepare;
    QString knowledge;                  // TishikiMes1Lbl
    std::vector<QString> practical;     // Bu2List lines, empty when hidden
    QString practicalMessage;           // TishikiMes2Lbl
  };
  const QString heading = QStringLiteral("「実技用」フォルダーに保存したファイル（採点対象ファイル）");
  // Declared outside the table, so the open handle outlives the prepare step and stays open while
  // the screen is shown.
  std::unique_ptr<test::HeldOpen> office;  // the office holding an open document
  const Case cases[] = {
      {"answers saved", [](ExamFixture&) {}, QStringLiteral("受験済み"),
       {heading, QStringLiteral("文書1.docx （更新日時：2024/05/12 10:20:30）"),
        QStringLiteral("設問1/表.ods （更新日時：2024/05/12 10:20:30）"), QString()},
       QString()},
      {"nothing saved in a started part",
       [](ExamFixture& e) {
         // With the knowledge answer removed and the practical files dated 09:00, before the 10:00
         // start, nothing counts as saved.
         fs::remove(e / "system/1/a.csv");
         for (const char* f : {"実技用/文書1.docx", "実技用/設問1/表.ods"}) ExamFixture::setTime(e / f, "2024/05/12 09:00:00");
       },
       QStringLiteral("未受験"),
       {QString(), QStringLiteral("作成したファイルが｢実技用｣フォルダーに保存されていません。ファイルを保存してください。"),
        QStringLiteral("※ここに保存されていないファイルは採点の対象とはなりません。"), QString()},
       QString()},
      {"practical part never started",
       [](ExamFixture& e) {
         // Marking part 2 unstarted and removing its folder hides the list, and the label says the
         // part was not taken.
         WriteIni("system/2/setup.ini", "基本情報", "試験開始", false, "0");
         fs::remove_all(e / "実技用");
       },
       QStringLiteral("受験済み"), {}, QStringLiteral("未受験")},
      {"no start time: nothing listed", [](ExamFixture&) { WriteIni("system/shiken.ini", "試験情報", "試験時間", false, ""); },
       QStringLiteral("受験済み"), {QString(), QStringLiteral("作成したファイルが｢実技用｣フォルダーに保存されていません。ファイルを保存してください。"),
        QStringLiteral("※ここに保存されていないファイルは採点の対象とはなりません。"), QString()}, QString()},
      {"open document",
       [&](ExamFixture& e) {
         // A lock file plus an open handle makes that one line ask the candidate to save and close
         // the file.
         writeBytes(e / "実技用/.~lock.文書1.docx#", "x");
         office = std::make_unique<test::HeldOpen>(e / "実技用/文書1.docx");
       },
       QStringLiteral("受験済み"),
       {heading, QStringLiteral("文書1.docx （ファイルを保存して閉じてください）"),
        QStringLiteral("設問1/表.ods （更新日時：2024/05/12 10:20:30）"), QString()},
       QString()},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh exam folder and replays SetUp on it before applying its own change.
    ExamFixture exam;
    SetUp();
    c.prepare(exam);
    TfrmKTTF0010 s;
    s.show();
    EXPECT_EQ(child<QLabel>(&s, "TishikiMes1Lbl")->text(), c.knowledge) << c.what;
    EXPECT_FALSE(child<QListWidget>(&s, "Bu1List")->isVisible()) << c.what;
    auto* list = child<QListWidget>(&s, "Bu2List");
    // A hidden list compares as empty, which is what the never-started case expects.
    EXPECT_EQ(list->isVisible() ? linesOf(list) : std::vector<QString>{}, c.practical) << c.what;
    EXPECT_EQ(child<QLabel>(&s, "TishikiMes2Lbl")->text(), c.practicalMessage) << c.what;
    if (QString(c.what) == "open document") {
      // The open document's line is expected in pure red.
      EXPECT_EQ(s.ListBoxColor.at(1).at(1), QColor(255, 0, 0));
    }
    if (QString(c.what) == "nothing saved in a started part") {
      EXPECT_EQ(list->font().pointSize(), 9);
    }
    // Row heights follow the lines; the screen fits the work area.
    const QRect work = QApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(s.height(), work.height()) << c.what;
    s.close();
  }
}

TEST_F(Submission, OneKnowledgePartHidesThePracticalConfirmations) {
  WriteIni("system/system.ini", "基本情報", "部数", false, "1");
  TfrmKTTF0010 s;
  s.show();
  for (const char* c : {"Zitugi1Chk", "Zitugi2Chk"}) {
    // Hidden boxes start ticked, so OK is not blocked by confirmations nobody can see.
    EXPECT_FALSE(child<QCheckBox>(&s, c)->isVisible()) << c;
    EXPECT_TRUE(child<QCheckBox>(&s, c)->isChecked()) << c;
  }
  EXPECT_FALSE(child<QWidget>(&s, "ZitugiLblPnl")->isVisible());
  // Without the practical rows, the OK button moves up to y 20 and no row panel exists for part 2.
  EXPECT_EQ(child<QWidget>(&s, "OkBtn")->y(), 20);
  EXPECT_FALSE(child<QWidget>(&s, "Bu2Pnl"));
}

TEST_F(Submission, MorePartsThanTwoGetARowEach) {
  TfrmKTTF0010 s;
  // 部数 is raised after the screen is built but before it is shown.
  WriteIni("system/system.ini", "基本情報", "部数", false, "3");
  s.show();
  ASSERT_TRUE(child<QWidget>(&s, "Bu3Pnl"));
  EXPECT_TRUE(child<QWidget>(&s, "Bu3Pnl")->isVisible());
  // The third row takes its title from part 3's setup.ini, which is 実技試験2 in the fixture.
  EXPECT_EQ(child<QLabel>(&s, "ShikenName3Lbl")->text(), QStringLiteral("実技試験2"));
}

TEST_F(Submission, CreateButtonChecksTheConfirmationsAndTheFiles) {
  struct Case {
    const char* what;
    bool tick;
    std::function<void(ExamFixture&)> prepare;
    const char* notice;  // screen expected, or nullptr
    const char* answer;  // its button
    bool accepted;
  };
  const auto noAnswers = [](ExamFixture& e) { fs::remove_all(e / "実技用"); };
  std::unique_ptr<test::HeldOpen> office;  // the office holding an open document
  // A lock file alone, as a crashed office leaves it, stops nothing: without an open handle the
  // case is accepted with no notice.
  const Case cases[] = {
      {"unticked", false, [](ExamFixture&) {}, "frmKTZK0030", "CloseBtn", false},
      {"open file", true,
       [&](ExamFixture& e) {
         writeBytes(e / "実技用/設問1/.~lock.表.ods#", "x");
         office = std::make_unique<test::HeldOpen>(e / "実技用/設問1/表.ods");
       },
       "frmKTZK0010", "CloseBtn", false},
      {"lock left by a crashed office", true,
       [](ExamFixture& e) { writeBytes(e / "実技用/設問1/.~lock.表.ods#", "x"); }, nullptr, nullptr, true},
      {"no answers, go back", true, noAnswers, "frmKTZK0020", "NoBtn", false},
      {"no answers, go on", true, noAnswers, "frmKTZK0020", "YesBtn", true},
      {"answers", true, [](ExamFixture&) {}, nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    // Releasing the previous case's handle first keeps a file held open in one case from affecting
    // the next.
    office.reset();
    ExamFixture exam;
    SetUp();
    c.prepare(exam);
    TfrmKTTF0010 s;
    s.show();
    if (c.tick) tickAll(&s);
    bool noticeShown = false;
    if (c.notice)
      whenShown(QString::fromLatin1(c.notice), [&, c](QWidget* n) {
        noticeShown = true;
        click(n, c.answer);
      });
    // An open-file notice no case expects would wait for ever: it is closed and counted.
    bool unexpected = false;
    QTimer guard;
    // Polls alongside the watchers and counts any open-file notice in a case that expects none.
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (QWidget* n = ScenarioDriver::findControl(QStringLiteral("frmKTZK0010")); n && !c.notice) {
        unexpected = true;
        click(n, "CloseBtn");
      }
    });
    guard.start(20);
    // OkBtnClick runs from the event loop, not directly, so its modal notices open while qWait
    // keeps events turning and the watchers can answer them.
    QTimer::singleShot(0, [&] { s.OkBtnClick(); });
    QTest::qWait(400);
    EXPECT_EQ(noticeShown, c.notice != nullptr) << c.what;
    EXPECT_FALSE(unexpected) << c.what << ": the open-file notice was shown";
    // Accepted means the screen closed itself with mrOk.
    EXPECT_EQ(s.result() == mrOk && !s.isVisible(), c.accepted) << c.what;
  }
}

TEST_F(Submission, AnswerFileModeRetriesUntilBothArchivesAreWritten) {
  // The first attempt cannot move its archive into place; the retry can.
  WriteIni("system/system.ini", "基本情報", "試験コード", false, std::string(300, 'W'));
  // Answering the error box also restores the code, so the flow's next attempt builds a valid
  // name.
  setMessageBoxResponder([this](QMessageBox& box) {
    messages_.push_back(box.text());
    WriteIni("system/system.ini", "基本情報", "試験コード", false, "WD");
    return 1;
  });
  QString shownName, shownText;
  // confirmThenFinish is armed only after this first confirmation, so it answers the next
  // confirmation screen and then closes the final screen.
  whenShown(QStringLiteral("frmKTTF0010"), [&](QWidget* s) {
    tickAll(s);
    click(s, "OkBtn");
    confirmThenFinish(&shownName, &shownText);
  });
  EXPECT_TRUE(runAnswerFileModeFlow(nullptr));
  EXPECT_EQ(shownText, QStringLiteral("すべての試験が終了しました。\n試験監督者の指示に従い、作成された答案ファイルを提出してください。"));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("圧縮エラー"))) << messages_[0].toStdString();
  // The failed attempt left nothing beside the exam folder, so the archive still takes counter 1
  // and the backup has no counter.
  const std::string name = "12345_WD_1_2016_10_A_20160403_17［K1234］提出用答案(1).jkp";
  EXPECT_EQ(shownName.toStdString(), name);
  EXPECT_TRUE(fs::exists(exam_.outside() / name));
  EXPECT_TRUE(fs::exists(exam_.outside() / "バックアップ用_文書1級_12345_17［K1234］.zip"));
  // Success ends with the clean-up: the practical folder and the knowledge answer are gone.
  EXPECT_FALSE(fs::exists(exam_ / "実技用"));
  EXPECT_FALSE(fs::exists(exam_ / "system/1/a.csv"));
}

TEST_F(Submission, GoingBackWritesNothing) {
  // BackBtn makes the flow return false before any archive is written or any answer is removed.
  whenShown(QStringLiteral("frmKTTF0010"), [](QWidget* s) { click(s, "BackBtn"); });
  EXPECT_FALSE(runAnswerFileModeFlow(nullptr));
  EXPECT_EQ(exam_.archivesBeside(), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(exam_ / "実技用/文書1.docx"));
}

TEST_F(Submission, AfterTheLastPartAFailureLeavesTheAnswersInPlace) {
  // Only the answer archive's name is too long: the backup is written, yet nothing is cleaned up.
  WriteIni("system/system.ini", "基本情報", "試験コード", false, std::string(300, 'W'));
  // Starting from "unset" shows that the final screen really set the label to empty.
  QString shownName = QStringLiteral("unset"), shownText;
  bool nameRowShown = true, memoScrolls = true;
  whenShown(QStringLiteral("frmKTTF0020"), [&](QWidget* f) {
    shownName = child<QLabel>(f, "TouanFileNameLbl")->text();
    shownText = child<QPlainTextEdit>(f, "Memo1")->toPlainText();
    memoScrolls = child<QPlainTextEdit>(f, "Memo1")->verticalScrollBar()->maximum() > 0;
    nameRowShown = child<QLabel>(f, "TouanFileNameLbl")->isVisibleTo(f);
    click(f, "OkBtn");
  });
  // Part "2" is the part that just ended; its name appears in the proctor's instructions on the
  // final screen.
  finishExamAfterLastPart(nullptr, QStringLiteral("2"));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("圧縮エラー"))) << messages_[0].toStdString();
  EXPECT_EQ(shownName, QString());
  // The final screen says so, and what the proctor does: restart this part's copy.
  EXPECT_TRUE(shownText.startsWith(QStringLiteral("答案ファイルを作成できませんでした。"))) << shownText.toStdString();
  EXPECT_TRUE(shownText.contains(QStringLiteral("「[2]実技試験」を起動し直し"))) << shownText.toStdString();
  EXPECT_FALSE(nameRowShown);
  EXPECT_FALSE(memoScrolls);  // every line of it in sight
  // The backup was written even though the answer archive failed. The answers and the temporary
  // archive stay where they are.
  EXPECT_TRUE(fs::exists(exam_.outside() / "バックアップ用_文書1級_12345_17［K1234］.zip"));
  EXPECT_TRUE(fs::exists(exam_ / "実技用/文書1.docx"));
  EXPECT_TRUE(fs::exists(exam_ / "system/1/a.csv"));
  EXPECT_TRUE(fs::exists(exam_ / "system/temp.zip"));
}

// The real end of the exam behind a knowledge test that records one answer.
struct Services : ExamServices {
  bool hasTestScreen(bool) const override { return true; }
  // Does what a finished knowledge part leaves behind: it writes the exam date and start time into
  // shiken.ini, and an answer file into the folder of the part named by bu.
  void runKnowledgeTest(QWidget*, const QString& bu) override {
    WriteIni("system/shiken.ini", "試験情報", "試験日", false, "20240512");
    WriteIni("system/shiken.ini", "試験情報", "試験時間", false, "2024/05/12 10:00:00");
    writeBytes(ExamFolder::root() / "system" / bu.toStdString() / "a.csv", "1,1,3\r\n");
  }
  // Hands the end of the exam to the real flow used by the other tests.
  void finishExam(QWidget* launcher, const QString& bu) override { finishExamAfterLastPart(launcher, bu); }
};

TEST(ScriptedCandidate, OnePartKnowledgeExamEndsWithTheArchive) {
  test::testApp();
  test::ScratchFolder scratch;
  const fs::path root = scratch.path() / "exam";
  ExamFolder::setRoot(root);
  writeBytes(root / "system/system.ini",
             test::sjis("[基本情報]\r\n部数=1\r\nサンプル問題=0\r\n試験名=表計算ソフト試験\r\n級名=２級\r\n試験コード=EL\r\n"
                        "級コード=2\r\nバージョン=74\r\nOS=LX\r\nパターン=A\r\n固有キー=K2E01\r\nファイル名称=表計算2級\r\n"
                        "[年度]\r\n1989=平成\r\n2019=令和\r\n[生年月日]\r\n開始=1950\r\n"));
  // shiken.ini starts empty; the venue code 12345 and candidate number 1001 in the expected
  // archive name come from what the script types.
  writeBytes(root / "system/shiken.ini", "");
  writeBytes(root / "system/1/setup.ini",
             test::sjis("[基本情報]\r\n試験区分=1\r\n部種名称=知識試験\r\n正常終了=\r\n[試験時間]\r\nall=30\r\n"));

  test::FakePlatform platform;
  // With nothing left to start, finishing the part leads to the end-of-exam flow.
  platform.startable = false;  // the last part: nothing to start
  Services services;
  auto launcher = std::make_unique<TfrmKTBG0010>(platform, services, "[1]知識試験", std::vector<std::string>{"-debug"});
  setMainForm(launcher.get());
  launcher->show();
  // The script fills in the candidate form, starts the test, checks the archive name on the final
  // screen and closes it. The name joins the system.ini codes, the date written by
  // runKnowledgeTest and the typed candidate number.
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
    wait StartBtn
    click StartBtn
    wait TouanFileNameLbl
    expect TouanFileNameLbl 12345_EL_2_74_LX_A_20240512_1001［K2E01］提出用答案(1).jkp
    click OkBtn
    gone TouanFileNameLbl
  )"));
  // Cleared before the checks, so no later test sees this launcher as the main form.
  setMainForm(nullptr);
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message.toStdString();
  EXPECT_TRUE(launcher->closing());

  const fs::path archive = scratch.path() / "12345_EL_2_74_LX_A_20240512_1001［K2E01］提出用答案(1).jkp";
  ASSERT_TRUE(fs::exists(archive));
  // unzip -p writes the entry to standard output, so the listing is the decrypted answer that
  // runKnowledgeTest wrote.
  const std::string listing =
      test::run("LC_ALL=C.UTF-8 unzip -P " + test::shellArg(std::string("Wq7!mZr2%Lx9")) + " -p " +
                test::shellArg(archive) + " 1/a.csv");
  EXPECT_EQ(listing, "1,1,3\r\n");
  EXPECT_TRUE(fs::exists(scratch.path() / "バックアップ用_表計算2級_12345_1001［K2E01］.zip"));
  // The knowledge answer was removed by the clean-up after both archives were written.
  EXPECT_FALSE(fs::exists(root / "system/1/a.csv"));
}

}  // namespace
}  // namespace kt
