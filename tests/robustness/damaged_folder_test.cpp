// The readers of the exam folder on a generated sample exam that is then
// damaged: each damage gives the documented default or a clear refusal, and
// no answer already in a.csv is lost when the next answer is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "screens/exam_clock.h"
#include "flow/exam_flow.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "knowledge/answer_record.h"
#include "knowledge/answer_sheet.h"
#include "knowledge/scoring.h"
#include "registration/candidate_info.h"
#include "screens/precaution_pages.h"
#include "submission/answer_files.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::sjis;
using test::writeBytes;

class DamagedFolder : public ::testing::Test {
 protected:
  // Regenerating in SetUp gives each test an undamaged sample exam, whatever earlier tests did to
  // the scratch folder.
  void SetUp() override { makeSampleExam(); }

  // A fresh sample exam in the scratch folder.
  void makeSampleExam() {
    // The folder is cleared first so that a case regenerating mid-test keeps nothing from the
    // previous case's damage, such as the extra question folders added below.
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    // The generator runs through the shell with an offscreen Qt platform, so it needs no display.
    // Its output is discarded and only the exit status is checked.
    const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + std::string(KT_SAMPLE_EXAM_TOOL) + "' '" +
                            dir_.path().string() + "' --real >/dev/null 2>&1";
    // A fatal assertion in a void helper ends only this helper, but the test is still marked
    // failed.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Part 1's setup.ini existing is the sign that generation produced the folders the cases go on
    // to damage.
    ASSERT_TRUE(fs::exists(dir_ / "system/1/setup.ini"));
    // These two values are the 12345 and 1001 that appear as the third and fourth header fields in
    // every a.csv line the cases write.
    WriteIni("system/shiken.ini", "受験者情報", "会場コード", false, "12345");
    WriteIni("system/shiken.ini", "受験者情報", "受験番号", false, "1001");
  }

  // Reads part 1's structure, layout, question names and choice counts afresh on each call, so the
  // layout reflects whatever damage the current case applied.
  AnswerSheetLayout sheet() {
    const QuestionStructure s = readQuestionStructure("1");
    const QuestionLayout layout = readQuestionLayout();
    return buildAnswerSheetLayout(s, layout, readQuestionNames("1", s), readChoiceCounts("1", s), "");
  }
  // Runs the same check on the same structure and choice counts that sheet() builds from. Its
  // message is empty when the structure is accepted.
  SheetProblem sheetProblem() {
    const QuestionStructure s = readQuestionStructure("1");
    return checkAnswerSheet(s, readChoiceCounts("1", s));
  }
  // Puts a directory where a file is expected, so readers meet a path that exists but cannot be
  // read or written as a file.
  void replaceByFolder(const char* rel) {
    fs::remove(dir_ / rel);
    fs::create_directories(dir_ / rel);
  }

  test::ScratchFolder dir_;
};

// Only a single digit from 1 to 5 counts as a recorded choice. The round-trip check below compares
// only these, so blanks and broken items are not required to survive a save.
bool isRecordedChoice(const std::string& a) { return a.size() == 1 && a[0] >= '1' && a[0] <= '5'; }

// The sample's part 1 has six sub-questions (K = 6). The candidate resumes on
// the damaged a.csv and answers sub-question 6 with choice 2.
TEST_F(DamagedFolder, ResumedRecordKeepsEveryRecordedAnswer) {
  // Each case holds a.csv's bytes, the first six answers expected after loading, and an optional
  // extra damage to shiken.ini applied after a.csv is written.
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> loaded;  // answers 1 … 6 as read
    std::function<void()> damageMore;
  };
  // The explicit length of 12 keeps the embedded NUL bytes; without it the literal would end at
  // the first NUL.
  const std::string garbage("\x00\xff\xfe\x81\x2c\x22\x0d\x8a\x00,1,\x9f", 12);
  const std::vector<Case> cases = {
      {"truncated mid-line", "2,1,12345,1001,3,,5", {"3", "", "5", "", "", ""}, {}},
      {"binary garbage", garbage, {"", "", "", "", "", ""}, {}},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "2,1,12345,1001,1,2,3\r\n", {"1", "2", "3", "", "", ""}, {}},
      {"items beyond the 100th", [] {
         // Four header fields, three answers of 4, then 120 answers of 5: 123 answers in all.
         // Loading keeps 100, so answers 1 to 3 read "4" and answers 4 to 6 read "5".
         std::string s = "2,1,12345,1001,4,4,4";
         for (int i = 0; i < 120; ++i) s += ",5";
         return s + "\r\n";
       }(),
       {"4", "4", "4", "5", "5", "5"}, {}},
      // A broken UTF-8 sequence must not swallow the comma before the next answer.
      {"byte-order mark with a broken character", "\xEF\xBB\xBF" "2,1,12345,1001,\xF7,5,4\r\n",
       {"\xF7", "5", "4", "", "", ""}, {}},
      // A damaged candidate record must not make the written line unreadable.
      {"NUL in the candidate number", "2,1,12345,1001,1,,3\r\n", {"1", "", "3", "", "", ""},
       [this] {
         writeBytes(dir_ / "system/shiken.ini",
                    sjis("[受験者情報]\r\n会場コード=12") + std::string(1, '\0') + sjis("34\r\n受験番号=9\r\n"));
       }},
      {"invalid CP932 in shiken.ini", "2,1,12345,1001,2,2\r\n", {"2", "2", "", "", "", ""},
       [this] {
         writeBytes(dir_ / "system/shiken.ini",
                    sjis("[受験者情報]\r\n会場コード=") + "\x81\x7f\xfd" + sjis("\r\n受験番号=1001\r\n"));
       }},
  };
  // For each case: damage the folder, load and check the first six answers, save choice 2 for
  // answer 6, then reload and compare.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(dir_ / "system/1/a.csv", c.csv);
    if (c.damageMore) c.damageMore();
    // Loading yields 100 slots whatever the file holds, so comparing the first six is always in
    // range.
    std::vector<std::string> answers = LoadAnswerRecord("1");
    ASSERT_EQ(answers.size(), 100u);
    EXPECT_EQ(std::vector<std::string>(answers.begin(), answers.begin() + 6), c.loaded);

    const AnswerSheetLayout plan = sheet();
    // The sample's part 1 has K = 6 answer positions. panelOfAnswer(6) gives the panel that
    // SaveAnswerRecord needs for the sixth answer.
    ASSERT_EQ(plan.answerCount, 6);
    SaveAnswerRecord("1", plan, answers, plan.panelOfAnswer(6), 2);
    const std::string file = test::readBytes(dir_ / "system/1/a.csv");
    // The first CR, LF or NUL must sit two bytes before the end. This rules out a NUL carried over
    // from the damaged candidate number and a line break in mid-record.
    EXPECT_EQ(file.find_first_of(std::string("\r\n\0", 3)), file.size() - 2) << "one line ended by CR LF";
    const std::vector<std::string> again = LoadAnswerRecord("1");
    // Each of answers 1 to 5 that held a valid choice before the save must read back unchanged
    // afterwards.
    for (int a = 1; a <= 5; ++a) {
      const std::string& before = c.loaded[static_cast<std::size_t>(a - 1)];
      if (isRecordedChoice(before)) {
        EXPECT_EQ(again[static_cast<std::size_t>(a - 1)], before) << "answer " << a;
      }
    }
    EXPECT_EQ(again[5], "2");
    // Four header fields plus K = 6 answers make 10 items. Answers past K, such as the 120 extra
    // items, are therefore not written back.
    const std::vector<std::string> items = parseAnswerRecord(file);
    EXPECT_EQ(items.size(), 10u) << "header and K answers";
  }
}

TEST_F(DamagedFolder, ExamTimeKeysFallBackToTheirDefaults) {
  // Each case gives the text that replaces the time section, the total readExamTotalMinutes must
  // return, and the minutes partMinutes(1) must return.
  struct Case {
    const char* name;
    std::string timeSection;  // replaces [試験時間]
    int clockTotal, shownMinutes;
  };
  // Worked example: with all=40 and add=1O (letter O), the add value is not a number and is
  // ignored, giving 40. With all=2147483647 and add=10, the sum stays at INT_MAX instead of
  // wrapping.
  const std::vector<Case> cases = {
      {"section missing", "", 1, 0},
      {"all not a number", "[試験時間]\r\nall=abc\r\n", 1, 0},
      {"all negative", "[試験時間]\r\nall=-5\r\n", -5, -5},
      {"add not a number", "[試験時間]\r\nall=40\r\nadd=1O\r\n", 40, 40},
      // The sum must not wrap into a negative time that ends the test at once.
      {"all at the top of the range", "[試験時間]\r\nall=2147483647\r\nadd=10\r\n", INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole setup.ini is rewritten, so only the keys written here exist for these cases.
    writeBytes(dir_ / "system/1/setup.ini",
               sjis("[基本情報]\r\n試験区分=1\r\n部種名称=知識試験\r\n全体=1\r\n" + c.timeSection));
    EXPECT_EQ(readExamTotalMinutes("1"), c.clockTotal);
    EXPECT_EQ(partMinutes(1), c.shownMinutes);
    // A fixed time source makes the clock's readings independent of the wall clock.
    ExamClock clock("1", ClockScreen::Knowledge, [] { return ClockTimePoint{std::chrono::seconds(1'800'000'000)}; });
    clock.prepare();
    clock.start();
    // For every case, including negative and maximal totals, a tick on a 129-pixel bar must give a
    // fill width between 0 and 129.
    const ClockTick t = clock.tick(129);
    // With タイムコントロール on, time is up exactly when no minute is left.
    EXPECT_EQ(t.timeUp, c.clockTotal <= 0);
    EXPECT_GE(t.fillWidth, 0);
    EXPECT_LE(t.fillWidth, 129);
  }
}

TEST_F(DamagedFolder, PartCountFallsBackToAnswerFileMode) {
  // An empty part count, a non-numeric one and one with a trailing letter all read as 0 parts, and
  // the exam-time text is then empty.
  for (const char* value : {"", "x", "2x"}) {
    SCOPED_TRACE(value);
    WriteIni("system/system.ini", "基本情報", "部数", false, value);
    EXPECT_EQ(readExamFacts().parts, 0);
    EXPECT_EQ(examTimeText(), "");
  }
}

TEST_F(DamagedFolder, StructureTheSheetCannotHoldIsRefusedWithAMessage) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::string message;  // "" = accepted
  };
  const std::string setup = "system/1/setup.ini";
  const std::vector<Case> cases = {
      {"choice count not a number", [&] { WriteIni(setup, "選択数", "1-1", false, "abc"); }, ""},
      {"choice count 7", [&] { WriteIni(setup, "選択数", "2-2", false, "7"); },
       "E11試験ファイルの選択数が上限を超えています。"},
      {"no choices anywhere",
       [&] { writeBytes(dir_ / setup, sjis("[基本情報]\r\n試験区分=1\r\n全体=1\r\n[選択数]\r\n1-1=x\r\n")); },
       "E11試験ファイルに選択肢がありません。"},
      {"more than 100 panels",
       [&] {
         // Adds questions 4 to 20 with five sub-questions each, 17 questions and 85 sub-questions
         // more than the sample, which exceeds the number of answer panels.
         for (int i = 4; i <= 20; ++i) {
           fs::create_directories(dir_ / ("system/1/html/q/mondai/" + std::to_string(i)));
           for (int j = 1; j <= 5; ++j)
             fs::create_directories(dir_ / ("system/1/html/q/setsumon/" + std::to_string(i) + "-" + std::to_string(j)));
         }
       },
       "E11試験ファイルの問題数が解答欄の数を超えています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Regenerating per case keeps one case's damage out of the next.
    makeSampleExam();
    c.damage();
    const SheetProblem p = sheetProblem();
    EXPECT_EQ(p.message, c.message);
    // A SheetProblem converts to false when the structure is accepted. In this table only the
    // first case gets here.
    if (!p) {
      const AnswerSheetLayout plan = sheet();
      EXPECT_EQ(plan.panel(2).choices, 0) << "a count that is not a number gives no radio buttons";
      EXPECT_LE(plan.usedPanels, kAnswerPanelCount);
    } else {
      // A refusal carries detail text in addition to its message.
      EXPECT_FALSE(p.detail.empty());
    }
  }
}

TEST_F(DamagedFolder, GarbageCorrectAnswersScoreWithoutFailing) {
  // Six answers in the record give the scorer something to compare against each damaged answer
  // key.
  writeBytes(dir_ / "system/1/a.csv", "2,1,12345,1001,1,2,3,4,1,2\r\n");
  // Three damaged answer-key files: raw bytes with NULs (the explicit length 27 keeps them), keys
  // under odd and oversized section names, and 5000 open brackets.
  const std::vector<std::string> seitos = {
      std::string("\x00\xff[\x81]\r\n\x9f=\x00\r\n[1_1\r\n正答=\r\n", 27),
      sjis("[1_1]\r\n正答=ア\r\n[1_2]\r\n正答=ン\r\n[\r\n]=\r\n[9_9_9]\r\n正答=ア"),
      std::string(5000, '['),
  };
  for (const std::string& seito : seitos) {
    writeBytes(dir_ / "system/seito[1].ini", seito);
    // Scoring must finish each time and keep the right count between 0 and the group total.
    const KnowledgeScore score = scoreKnowledgePart("1");
    EXPECT_GE(score.rightCount, 0);
    EXPECT_LE(score.rightCount, score.groups.total);
  }
}

TEST_F(DamagedFolder, UpdateCheckPathsNeverReachOutsideThePracticalFolder) {
  // Five keys: two paths that climb out with .., one that climbs out of a subfolder, an absolute
  // path, and one plain relative path with a backslash.
  writeBytes(dir_ / "system/2/update_check.ini",
             sjis("[更新チェック]\r\n1=..\\実技用\\売上データ.fods\r\n2=参考/../売上データ.fods\r\n3=../system/system.ini\r\n"
                  "4=/etc/passwd\r\n5=参考\\支店一覧.fods\r\n"));
  std::vector<std::string> names;
  // Collects only the relative names of part 2's answer-file candidates for comparison.
  for (const AnswerFile& f : answerFileCandidates(dir_.path(), "2")) names.push_back(f.relative);
  // Only the sound key excludes; the others name nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"売上データ.fods"}));
}

TEST_F(DamagedFolder, UnreadableIniFilesReadAsEmpty) {
  // The explicit length of 15 keeps the NULs. An unreadable system.ini must read as 0 parts and as
  // not a sample.
  writeBytes(dir_ / "system/system.ini", std::string("\x00\x01\xff\xfe\x80\x81[\x00]\xfc\xfc=\x00", 15));
  EXPECT_EQ(readExamFacts().parts, 0);
  EXPECT_FALSE(readExamFacts().sample);
  // A folder in place of system.ini must also read as empty, both through readExamFacts and
  // through a direct ReadIni.
  replaceByFolder("system/system.ini");
  EXPECT_EQ(readExamFacts().parts, 0);
  EXPECT_EQ(ReadIni("system/system.ini", "基本情報", "試験名"), "");

  // A setup.ini that is a folder: the start check cannot record the start and refuses with its message.
  replaceByFolder("system/1/setup.ini");
  // The ui callbacks record the message shown and every log line, so both can be checked after the
  // refusal.
  std::string shown;
  std::vector<std::string> logged;
  PartStartUi ui;
  ui.showMessage = [&](const std::string& m, const std::string&) { shown = m; };
  ui.log = [&](const std::string& l) { logged.push_back(l); };
  EXPECT_EQ(runPartStartCheck("1", ui), PartStartResult::Refuse);
  EXPECT_EQ(shown, "E11システム情報の書き込みに失敗しました。");
  ASSERT_EQ(logged.size(), 1u);
  // rfind with start position 0 tests that the single log line begins with this text; anything
  // after it is allowed.
  EXPECT_EQ(logged[0].rfind("KTBG0010：E11システム情報の書き込みに失敗しました。", 0), 0u);
  // The refusal leaves the folder where setup.ini should be untouched.
  EXPECT_TRUE(fs::is_directory(dir_ / "system/1/setup.ini"));
}

TEST_F(DamagedFolder, PrecautionPagesStopAtTheFirstGap) {
  // The sample's part 1 starts with two precaution pages.
  EXPECT_TRUE(partHasPrecautions("1"));
  EXPECT_EQ(countPrecautionPages("1"), 2);
  // An index4 page with no index3 is not counted, because counting stops at the first missing
  // number.
  writeBytes(dir_ / "system/1/html/c/index4.html", "<html></html>");
  EXPECT_EQ(countPrecautionPages("1"), 2);
  // Without index1 the part has no precautions at all, even though index2 and index4 remain.
  fs::remove(dir_ / "system/1/html/c/index1.html");
  EXPECT_FALSE(partHasPrecautions("1"));
}

}  // namespace
}  // namespace kt
