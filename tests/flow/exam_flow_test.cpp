#include <gtest/gtest.h>

#include "../foundation/test_support.h"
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
  EXPECT_EQ(programCopyName(2, "実技試験"), "[2]実技試験");
}

TEST(Stages, FirstScreensAndMoves) {
  const InitialScreens fresh = initialScreens(false, true, false);
  EXPECT_EQ(fresh.stage, kStageCandidate);
  EXPECT_EQ(fresh.candidateAlpha, 255);
  EXPECT_EQ(initialScreens(false, true, true).candidateAlpha, 0);  // scoring data step first
  const InitialScreens withPre = initialScreens(true, true, false);
  EXPECT_EQ(withPre.stage, kStagePrecautions);
  EXPECT_EQ(withPre.precautionsAlpha, 255);
  EXPECT_EQ(withPre.candidateAlpha, 0);
  const InitialScreens noPre = initialScreens(true, false, false);
  EXPECT_EQ(noPre.stage, kStagePartStart);
  EXPECT_FALSE(noPre.createPrecautions);

  struct Move {
    int from;
    bool pre;
    std::optional<int> next, back;
  };
  const Move moves[] = {
      {10, true, 20, std::nullopt}, {20, true, 25, std::nullopt}, {20, false, 30, std::nullopt},
      {25, true, 30, 20},           {30, true, std::nullopt, 25}, {30, false, std::nullopt, 20},
      {40, true, std::nullopt, std::nullopt}, {60, false, std::nullopt, 60},
  };
  for (const auto& m : moves) {
    EXPECT_EQ(stageAfterNext(m.from, m.pre), m.next) << m.from;
    EXPECT_EQ(stageAfterBack(m.from, m.pre), m.back) << m.from;
  }
}

class PartStart : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeBytes(dir_ / "system/system.ini", test::sjis("[基本情報]\r\n部数=3\r\n"));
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
  EXPECT_EQ(started(2), "1");
  EXPECT_EQ(messages_, std::vector<std::string>{"I11試験は終了しています。|"});
}

TEST_F(PartStart, TimedOutPartShowsTheNoticeFirst) {
  setEnded(1, "T");
  EXPECT_EQ(runPartStartCheck("1", ui()), PartStartResult::GoThenClose);
  timeOverResult_ = 2;
  EXPECT_EQ(runPartStartCheck("1", ui()), PartStartResult::Go);
  EXPECT_EQ(timeOverShown_, 2);
}

TEST_F(PartStart, FailedWriteIsReportedAndRefused) {
  EXPECT_EQ(runPartStartCheck("7", ui()), PartStartResult::Refuse);  // no part folder 7
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind("E11システム情報の書き込みに失敗しました。|", 0), 0u);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_EQ(logs_[0].rfind("KTBG0010：E11システム情報の書き込みに失敗しました。", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/7"));
}

TEST_F(PartStart, NextUnfinishedPartSkipsFinishedOnes) {
  EXPECT_EQ(nextUnfinishedPart(1, 3), 2);
  setEnded(2, "E");
  EXPECT_EQ(nextUnfinishedPart(1, 3), 3);
  setEnded(3, "T");
  EXPECT_EQ(nextUnfinishedPart(1, 3), std::nullopt);
  EXPECT_EQ(nextUnfinishedPart(3, 3), std::nullopt);
  EXPECT_EQ(partKindName(2), "第2部");
}

}  // namespace
}  // namespace kt
