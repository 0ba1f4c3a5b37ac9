/*
 * Checks the exam flow's decisions and its folder checks: start arguments from the program name
 * and command line, the first screens and every Next and Back move between stages, the part-start
 * check against each part's setup.ini, and the refusal of folders the copy would misread. The
 * part-start tests run in a scratch folder holding a system.ini and three part setup.ini files,
 * and record what the check shows through the message, time-over and log callbacks of a
 * PartStartUi.
 */
#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "flow/exam_flow.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"

namespace kt {
namespace {

TEST(StartArgs, PartNumberAndSwitches) {
  struct Case {
    std::string path;
    std::vector<std::string> args;
    std::string bu;
    bool debug, next;
  };
  // Without arguments the part is the second character of the program's name, so [1]知識試験 gives 1
  // and ktexam gives t; any argument that is not exactly -next or -debug replaces it, which is why
  // -NEXT becomes the part.
  const Case cases[] = {
      {"/exam/[1]知識試験", {}, "1", false, false},
      {"/exam/[1]知識試験", {"-next", "2"}, "2", false, true},
      {"/exam/[2]実技試験", {"-debug"}, "2", true, false},
      {"/exam/[1]知識試験", {"3", "4"}, "4", false, false},  // the last one wins
      {"/exam/[1]知識試験", {"-NEXT"}, "-NEXT", false, false},  // compared case-sensitively
      {"/exam/ktexam", {}, "t", false, false},
      {"/exam/[知]", {}, "知", false, false},  // a whole character, never half of one
  };
  for (const auto& c : cases) {
    const StartArgs a = parseStartArgs(programFileName(c.path), c.args);
    EXPECT_EQ(a.buKbn, c.bu) << c.path;
    EXPECT_EQ(a.debug, c.debug) << c.path;
    EXPECT_EQ(a.next, c.next) << c.path;
  }
  // The copy name puts the part in brackets before the name, the form the first case reads back as
  // part 1.
  EXPECT_EQ(programCopyName(2, "実技試験"), "[2]実技試験");
}

TEST(Stages, FirstScreensAndMoves) {
  // With the first argument false the candidate screen comes first and warms the engine; it is
  // opaque unless the third argument is set, when it starts hidden at alpha 0.
  const InitialScreens fresh = initialScreens(false, true, false);
  EXPECT_EQ(fresh.stage, kStageCandidate);
  EXPECT_EQ(fresh.candidateAlpha, 255);
  EXPECT_TRUE(fresh.warmEngine);
  EXPECT_EQ(initialScreens(false, true, true).candidateAlpha, 0);  // scoring data step first
  // With the first argument true the candidate screen is skipped: the precautions page comes first
  // when the second argument is set, otherwise the part start page.
  const InitialScreens withPre = initialScreens(true, true, false);
  EXPECT_EQ(withPre.stage, kStagePrecautions);
  EXPECT_EQ(withPre.precautionsAlpha, 255);
  EXPECT_EQ(withPre.candidateAlpha, 0);
  EXPECT_FALSE(withPre.warmEngine) << "the precaution page in front starts the engine itself";
  const InitialScreens noPre = initialScreens(true, false, false);
  EXPECT_EQ(noPre.stage, kStagePartStart);
  EXPECT_FALSE(noPre.createPrecautions);
  EXPECT_TRUE(noPre.warmEngine);

  // Next and Back at every stage: the stage reached and the screens switched.
  using K = StageMove::Kind;
  using S = StepScreen;
  struct Move {
    const char* what;
    StageMove move;
    K kind;
    int stage;
    S hide, show;
    bool fade, refresh;
  };
  // By the screens hidden, stage 10 is scoring data, 20 candidate, 25 precautions and 30 part
  // start; the second argument decides whether moves between 20 and 30 pass through 25. Only next
  // 10 fades, only a return to the candidate screen refreshes its time, and 50 and 60 hand over or
  // deal with answer files instead of switching.
  const Move moves[] = {
      {"next 10", launcherNext(10, true), K::Switch, 20, S::ScoringData, S::Candidate, true, false},
      {"next 20, precautions", launcherNext(20, true), K::Switch, 25, S::Candidate, S::Precautions, false, false},
      {"next 20, none", launcherNext(20, false), K::Switch, 30, S::Candidate, S::PartStart, false, false},
      {"next 25", launcherNext(25, true), K::Switch, 30, S::Precautions, S::PartStart, false, false},
      {"next 30", launcherNext(30, true), K::Nothing, 0, S::None, S::None, false, false},
      {"next 40", launcherNext(40, true), K::Nothing, 0, S::None, S::None, false, false},
      {"next 50", launcherNext(50, true), K::HandOver, 0, S::None, S::None, false, false},
      {"next 60", launcherNext(60, false), K::AnswerFiles, 0, S::None, S::None, false, false},
      {"back 30, precautions", launcherBack(30, true), K::Switch, 25, S::PartStart, S::Precautions, false, false},
      {"back 30, none", launcherBack(30, false), K::Switch, 20, S::PartStart, S::Candidate, false, true},
      {"back 25", launcherBack(25, true), K::Switch, 20, S::Precautions, S::Candidate, false, true},
      {"back 20", launcherBack(20, true), K::Nothing, 0, S::None, S::None, false, false},
      {"back 10", launcherBack(10, true), K::Nothing, 0, S::None, S::None, false, false},
      {"back 50", launcherBack(50, true), K::Nothing, 0, S::None, S::None, false, false},
      {"back 60", launcherBack(60, false), K::ShowAnswerFileEntry, 0, S::None, S::None, false, false},
  };
  for (const auto& m : moves) {
    EXPECT_EQ(m.move.kind, m.kind) << m.what;
    // Other kinds carry no stage or screens, so only the kind is compared.
    if (m.kind != K::Switch) continue;
    EXPECT_EQ(m.move.stage, m.stage) << m.what;
    EXPECT_EQ(m.move.hide, m.hide) << m.what;
    EXPECT_EQ(m.move.show, m.show) << m.what;
    EXPECT_EQ(m.move.fade, m.fade) << m.what;
    EXPECT_EQ(m.move.refreshCandidateTime, m.refresh) << m.what;
    EXPECT_EQ(m.move.showCloseImage, m.fade) << m.what;  // the close image returns with the candidate screen
  }
}

class PartStart : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeBytes(dir_ / "system/system.ini", test::sjis("[基本情報]\r\n部数=3\r\n"));
    // Every part starts marked as started and not ended, so each test sets only the marks it needs
    // through setEnded.
    for (int k = 1; k <= 3; ++k)
      test::writeBytes(dir_ / ("system/" + std::to_string(k) + "/setup.ini"),
                       test::sjis("[基本情報]\r\n部種名称=第" + std::to_string(k) + "部\r\n試験開始=1\r\n正常終了=\r\n"));
  }
  void setEnded(int part, const char* value) {
    WriteIni(partFile(std::to_string(part), "setup.ini"), "基本情報", "正常終了", false, value);
  }
  std::string started(int part) {
    return ReadIni(partFile(std::to_string(part), "setup.ini"), "基本情報", "試験開始");
  }
  // The callbacks stand for the message box, recorded as text|detail, the time-over notice,
  // counted and answering timeOverResult_, and the log.
  PartStartUi ui() {
    return {[this](const std::string& m, const std::string& d) { messages_.push_back(m + "|" + d); },
            [this] { ++timeOverShown_; return timeOverResult_; },
            [this](const std::string& l) { logs_.push_back(l); }};
  }
  test::ScratchFolder dir_;
  std::vector<std::string> messages_, logs_;
  int timeOverShown_ = 0, timeOverResult_ = 1;
};

TEST_F(PartStart, UnfinishedPartGoesAndResetsTheStartFlag) {
  EXPECT_EQ(runPartStartCheck("1", ui()), PartStartResult::Go);
  EXPECT_EQ(started(1), "0");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PartStart, EndedPartIsRefused) {
  setEnded(2, "E");
  EXPECT_EQ(runPartStartCheck("2", ui()), PartStartResult::Refuse);
  // A refusal leaves 試験開始 at 1 and gives one message with an empty detail.
  EXPECT_EQ(started(2), "1");
  EXPECT_EQ(messages_, std::vector<std::string>{"I11試験は終了しています。|"});
}

TEST_F(PartStart, TimedOutPartShowsTheNoticeFirst) {
  setEnded(1, "T");
  // With 正常終了=T the notice shows each time; answer 1 gives GoThenClose and answer 2 gives Go.
  EXPECT_EQ(runPartStartCheck("1", ui()), PartStartResult::GoThenClose);
  timeOverResult_ = 2;
  EXPECT_EQ(runPartStartCheck("1", ui()), PartStartResult::Go);
  EXPECT_EQ(timeOverShown_, 2);
}

// An ended exam whose answers were never archived (they are still in the
// folder) goes on to write the archives; anything else is refused as before.
TEST_F(PartStart, EndedExamWithAnswersLeftWritesTheArchivesAgain) {
  struct Case {
    const char* what;
    const char* marks[3];
    bool answersLeft;
    int timeOver;
    PartStartResult result;
    bool emptyFolderLeft = false;
  };
  const Case cases[] = {
      {"all ended, answers left", {"E", "E", "E"}, true, 1, PartStartResult::WriteArchives},
      {"time-out, notice closed", {"E", "E", "T"}, true, 1, PartStartResult::WriteArchives},
      {"time-out, time extended", {"E", "E", "T"}, true, 2, PartStartResult::Go},
      {"a part still to take", {"", "E", "E"}, true, 1, PartStartResult::Refuse},
      {"answers cleaned up", {"E", "E", "E"}, false, 1, PartStartResult::Refuse},
      {"only an empty practical folder left", {"E", "E", "E"}, false, 1, PartStartResult::Refuse, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 1; k <= 3; ++k) setEnded(k, c.marks[k - 1]);
    // The cases share one fixture folder, so the practical folder is removed first and the marks
    // of all three parts rewritten.
    std::filesystem::remove_all(dir_ / "実技用");
    if (c.answersLeft) test::writeBytes(dir_ / "実技用/文書1.docx", "answer");
    if (c.emptyFolderLeft) std::filesystem::create_directories(dir_ / "実技用");
    timeOverResult_ = c.timeOver;
    messages_.clear();
    // Part 3 is checked each time; only when every part is ended and a file remains in 実技用 does it
    // write the archives, then with no message and 試験開始 still 1.
    EXPECT_EQ(runPartStartCheck("3", ui()), c.result);
    if (c.result == PartStartResult::WriteArchives) {
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(started(3), "1");
    }
  }
}

TEST_F(PartStart, FailedWriteIsReportedAndRefused) {
  // The fixture made folders only for parts 1 to 3, so writing part 7's setup.ini fails.
  EXPECT_EQ(runPartStartCheck("7", ui()), PartStartResult::Refuse);  // no part folder 7
  ASSERT_EQ(messages_.size(), 1u);
  // rfind at 0 is a prefix test: the text up to the bar must match, the detail may be anything.
  EXPECT_EQ(messages_[0].rfind("E11システム情報の書き込みに失敗しました。|", 0), 0u);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_EQ(logs_[0].rfind("KTBG0010：E11システム情報の書き込みに失敗しました。", 0), 0u);
  // A failed write must not create the missing part folder.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/7"));
}

TEST_F(PartStart, NextUnfinishedPartSkipsFinishedOnes) {
  // The search starts after the given part and treats both E and T as finished; from the last part
  // there is nothing to find.
  EXPECT_EQ(nextUnfinishedPart(1, 3), 2);
  setEnded(2, "E");
  EXPECT_EQ(nextUnfinishedPart(1, 3), 3);
  setEnded(3, "T");
  EXPECT_EQ(nextUnfinishedPart(1, 3), std::nullopt);
  EXPECT_EQ(nextUnfinishedPart(3, 3), std::nullopt);
  EXPECT_EQ(partKindName(2), "第2部");
}

// A folder the copy would misread stops it at start, with the file and its
// fault; answer-file mode stays for a part above a readable 部数.
TEST(StartRefusal, FolderTheCopyWouldMisread) {
  // The ? in the 試験名 value is accepted, while the cp1252 case, whose section and key became
  // question marks, is refused with 「?」 in the reason.
  const std::string sys = test::sjis("[基本情報]\r\n部数=2\r\n試験名=What?\r\n");
  const std::string knowledge = test::sjis("[基本情報]\r\n試験区分=1\r\n");
  struct Case {
    const char* what;
    std::optional<std::string> system, setup1;  // nullopt: no file
    int part;
    const char* file;     // "" when the start goes ahead
    const char* problem;  // part of the reason
  };
  const Case cases[] = {
      {"prepared folder", sys, knowledge, 1, "", ""},
      {"UTF-8 with a mark", "\xEF\xBB\xBF[基本情報]\r\n部数=2\r\n", knowledge, 1, "", ""},
      {"UTF-8 without a mark", "[基本情報]\r\n部数=2\r\n", knowledge, 1, "system/system.ini", "BOM のない UTF-8"},
      {"saved as cp1252", "[?\?\?\?]\r\n?\?=2\r\n", knowledge, 1, "system/system.ini", "「?」"},
      {"bytes CP932 lacks", sys + "\xE9\r\n", knowledge, 1, "system/system.ini", "CP932 として読めない"},
      {"no system.ini", std::nullopt, knowledge, 1, "system/system.ini", "ファイルがありません"},
      {"no 部数", test::sjis("[基本情報]\r\n試験名=x\r\n"), knowledge, 1, "system/system.ini", "部数 がありません"},
      {"部数 not a number", test::sjis("[基本情報]\r\n部数=二\r\n"), knowledge, 1, "system/system.ini", "1以上の整数"},
      {"部数 0", test::sjis("[基本情報]\r\n部数=0\r\n"), knowledge, 3, "system/system.ini", "1以上の整数"},
      {"answer-file mode", sys, std::nullopt, 3, "", ""},
      {"setup.ini without a mark", sys, "[基本情報]\r\n試験区分=1\r\n", 1, "system/1/setup.ini", "BOM のない UTF-8"},
      {"no 試験区分", sys, test::sjis("[基本情報]\r\n部種名称=知識試験\r\n"), 1, "system/1/setup.ini", "試験区分 がありません"},
      {"no setup.ini", sys, std::nullopt, 1, "system/1/setup.ini", "ファイルがありません"},
  };
  for (const Case& c : cases) {
    test::ScratchFolder dir;
    // system/1 always exists, so the no setup.ini case tests a missing file, not a missing folder.
    std::filesystem::create_directories(dir / "system/1");
    if (c.system) test::writeBytes(dir / "system/system.ini", *c.system);
    if (c.setup1) test::writeBytes(dir / "system/1/setup.ini", *c.setup1);
    const std::optional<StartRefusal> r = startRefusal(c.part);
    // No refusal compares as an empty file name.
    EXPECT_EQ(r ? r->file : "", c.file) << c.what;
    if (r) {
      EXPECT_NE(r->problem.find(c.problem), std::string::npos) << c.what << ": " << r->problem;
    }
  }
}

}  // namespace
}  // namespace kt
