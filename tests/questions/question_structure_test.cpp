/*
 * Tests how a part's structure is read from folders and setup files, and how page addresses and
 * zoom values are computed. Each test writes files into a ScratchFolder. Functions given only a
 * part name, such as readQuestionStructure("2"), find those files, so the relative "system/<part>"
 * paths resolve inside that folder. Structure reading combines three counts: question folders
 * under mondai, sub-question names under setsumon, and lead-in pages under midashi.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "foundation/text_codec.h"
#include "screens/page_zoom.h"
#include "questions/question_structure.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;
using test::writeBytes;

// Any content will do: only the file's existence is tested.
void touch(const fs::path& file) { writeBytes(file, "<html></html>"); }

TEST(QuestionStructure, CountsQuestionFoldersOnly) {
  ScratchFolder dir;
  const fs::path mondai = dir / "system/1/html/q/mondai";
  // Any subfolder name counts, "zzz" included; the file "4" does not. A missing folder counts 0.
  for (const char* name : {"1", "2", "zzz"}) fs::create_directories(mondai / name);
  touch(mondai / "4");  // a file, not a question
  EXPECT_EQ(CountSubfolders(mondai), 3);
  EXPECT_EQ(CountSubfolders(dir / "system/1/html/q/nothing"), 0);
}

TEST(QuestionStructure, SubQuestionNamesUpToTheFirstDash) {
  ScratchFolder dir;
  const fs::path setsumon = dir / "system/1/html/q/setsumon";
  struct Entry {
    const char* name;
    bool folder;
  };
  const Entry entries[] = {
      {"1-1", true},  {"1-2", false},     // files count like folders
      {"2", true},                        // no dash: the whole name
      {"2-1-b", true},                    // only the part before the first dash
      {"ab-1", true}, {"x", false},       // letters: ignored
      {"-1", true},                       // nothing before the dash: ignored
      {"4-1", true},  {"0-1", true},      // outside 1..Q: ignored, logged
  };
  for (const Entry& e : entries) {
    if (e.folder) fs::create_directories(setsumon / e.name);
    else touch(setsumon / e.name);
  }
  // The list must be presized to the question count Q = 3. Names "1-1" and "1-2" give question 1
  // two; "2" and "2-1-b" give question 2 two; question 3 stays 0.
  std::vector<int> list(3, 0);
  CountSubQuestions(setsumon, list, "1");
  EXPECT_EQ(list, (std::vector<int>{2, 2, 0}));

  // The log is written to system/1/log.txt in cp932, hence the conversion. Names with letters are
  // skipped without being logged.
  const std::string log = cp932ToUtf8(test::readBytes(dir / "system/1/log.txt"));
  EXPECT_NE(log.find("範囲外のため無視＞4-1"), std::string::npos) << log;
  EXPECT_NE(log.find("範囲外のため無視＞0-1"), std::string::npos) << log;
  EXPECT_EQ(log.find("ab-1"), std::string::npos);
}

TEST(QuestionStructure, NoQuestionFoldersMeansEverySubQuestionIsOutOfRange) {
  ScratchFolder dir;
  fs::create_directories(dir / "system/1/html/q/setsumon/1-1");
  // With Q = 0 every name is out of range, so the list stays empty.
  std::vector<int> list;  // Q = 0
  CountSubQuestions(dir / "system/1/html/q/setsumon", list, "1");
  EXPECT_TRUE(list.empty());
}

TEST(QuestionStructure, LeadInPagesEndAtTheFirstGap) {
  struct Case {
    const char* name;
    std::vector<std::string> pages;  // relative to html/q/midashi
    int expected;
  };
  const Case cases[] = {
      {"none", {}, 0},
      {"one", {"1/index.html"}, 1},
      {"gap after two", {"1/index.html", "2/index.html", "4/index.html"}, 2},
      {"folder without page is a gap", {"1/index.html", "3/index.html"}, 1},
      {"no first page", {"2/index.html", "3/index.html"}, 0},
      {"letter case of the prepared folder", {"1/INDEX.HTML", "2/index.html"}, 2},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    // The empty folder 2 is a gap unless a case writes 2/index.html. So "1,3" stops at 1, while
    // "1,2,4" stops at 2.
    fs::create_directories(dir / "system/1/html/q/midashi/2");  // an empty folder in every case
    for (const auto& p : c.pages) touch(dir / ("system/1/html/q/midashi/" + p));
    EXPECT_EQ(countLeadInPages("1"), c.expected) << c.name;
  }
}

TEST(QuestionStructure, ReadsTheWholeStructure) {
  ScratchFolder dir;
  const fs::path q = dir / "system/2/html/q";
  for (const char* m : {"1", "2"}) fs::create_directories(q / "mondai" / m);
  for (const char* s : {"1-1", "1-2", "1-3", "2-1"}) touch(q / "setsumon" / s / "index.html");
  touch(q / "midashi/1/index.html");
  // Two mondai folders give Q = 2, and the four setsumon names give {3, 1}. subQuestionCount(3) is
  // past the end and returns 0. subQuestionsBefore(2) sums question 1, giving 3.
  const QuestionStructure s = readQuestionStructure("2");
  EXPECT_EQ(s.setumonSuList, (std::vector<int>{3, 1}));
  EXPECT_EQ(s.maxMidashiPrintNo, 1);
  EXPECT_EQ(s.subQuestionCount(3), 0);
  EXPECT_EQ(s.subQuestionsBefore(2), 3);
}

// A mode is on only when its value is exactly "1" ("01" and "true" are off). The result is in All,
// ByQuestion, BySubQuestion order whatever the key order in the file.
TEST(QuestionStructure, DisplayModesFromSetup) {
  struct Case {
    const char* setup;
    std::vector<DisplayMode> expected;
  };
  const Case cases[] = {
      {"[基本情報]\r\n全体=1\r\n問題別=1\r\n設問別=1\r\n",
       {DisplayMode::All, DisplayMode::ByQuestion, DisplayMode::BySubQuestion}},
      {"[基本情報]\r\n設問別=1\r\n全体=1\r\n", {DisplayMode::All, DisplayMode::BySubQuestion}},
      {"[基本情報]\r\n全体=01\r\n問題別=1\r\n設問別=true\r\n", {DisplayMode::ByQuestion}},
      {"[基本情報]\r\n", {}},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    writeBytes(dir / "system/1/setup.ini", test::sjis(c.setup));
    EXPECT_EQ(readDisplayModes("1"), c.expected) << c.setup;
  }
}

TEST(QuestionStructure, PageAddresses) {
  struct Case {
    PageAddress got;
    const char* expected;
  };
  // A -1 question is written as-is ("#t-1"), and the lead-in flag replaces any question anchor
  // with "#midashi1". A -1 sub-question in a setsumon address becomes 1. The first page for All is
  // mondai/1.
  const Case cases[] = {
      {allPageAddress("1", 3, -1, false), "system/1/html/q/all/index.html#t3"},
      {allPageAddress("1", 3, 2, false), "system/1/html/q/all/index.html#t3s2"},
      {allPageAddress("1", 3, 2, true), "system/1/html/q/all/index.html#midashi1"},
      {allPageAddress("1", -1, -1, false), "system/1/html/q/all/index.html#t-1"},
      {mondaiPageAddress("2", 12, -1), "system/2/html/q/mondai/12/index.html#t12"},
      {mondaiPageAddress("2", 1, 3), "system/2/html/q/mondai/1/index.html#t1s3"},
      {setsumonPageAddress("1", 2, 3), "system/1/html/q/setsumon/2-3/index.html"},
      {setsumonPageAddress("1", 2, -1), "system/1/html/q/setsumon/2-1/index.html"},
      {midashiPageAddress("1", 2), "system/1/html/q/midashi/2/index.html"},
      {midashiAllPageAddress("1"), "system/1/html/q/midashi/all/index.html"},
      {firstPageAddress("1", DisplayMode::BySubQuestion), "system/1/html/q/setsumon/1-1/index.html"},
      {firstPageAddress("1", DisplayMode::All), "system/1/html/q/mondai/1/index.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.text(), c.expected);
}

TEST(PageZoom, StepsAndLimits) {
  EXPECT_EQ(zoomOutStep(100), 90);
  EXPECT_EQ(zoomOutStep(60), 50);
  EXPECT_EQ(zoomOutStep(50), 50);
  EXPECT_EQ(zoomInStep(190), 200);
  EXPECT_EQ(zoomInStep(200), 200);
  EXPECT_EQ(bodyZoomValue(100), "1");
  EXPECT_EQ(bodyZoomValue(50), "0.5");
  EXPECT_EQ(bodyZoomValue(150), "1.5");
  EXPECT_EQ(bodyZoomValue(200), "2");
  // From 100 up to the 200 limit, each step adds 10, which takes 10 steps.
  int z = 100, steps = 0;
  while (zoomInStep(z) != z) z = zoomInStep(z), ++steps;
  EXPECT_EQ(steps, 10);
}

TEST(PageZoom, OverlayLeavesTheScrollBarStrips) {
  // The third argument is taken off the width. The fourth is taken off the height only when the
  // flag is set, so 300 minus 17 gives 283. An area smaller than the strips becomes 0 by 0.
  EXPECT_EQ(fitWheelOverlay(400, 300, 15, 15, false), (Rect{0, 0, 385, 300}));
  EXPECT_EQ(fitWheelOverlay(400, 300, 15, 17, true), (Rect{0, 0, 385, 283}));
  EXPECT_EQ(fitWheelOverlay(10, 10, 15, 15, true), (Rect{0, 0, 0, 0}));
}

}  // namespace
}  // namespace kt
