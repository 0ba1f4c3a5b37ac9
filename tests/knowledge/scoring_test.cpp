// Scoring of a sample exam's knowledge part and the result table built from it.
#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "knowledge/scoring.h"

namespace kt {
namespace {

// Default choice letters, those given by an empty setting; the scoring cases below use them as the
// usual letter set.
const std::vector<std::string> kDefault = choiceLetters("");

// An empty setting gives five default letters; a three-letter setting is padded with half-width
// spaces to eight entries, while a five-letter setting stays at five.
TEST(answerSheetChoiceLetters, DefaultAndShortSettings) {
  EXPECT_EQ(kDefault, (std::vector<std::string>{"ア", "イ", "ウ", "エ", "オ"}));
  EXPECT_EQ(choiceLetters("ABC"), (std::vector<std::string>{"A", "B", "C", " ", " ", " ", " ", " "}));
  EXPECT_EQ(choiceLetters("abcde").size(), 5u);
}

// A group's key is the text before the first "_", and only adjacent names with equal keys join.
// For example "1_1","2_1","2_2","2_3","1_9" gives counts 1,3,1, because "1_9" does not follow
// "1_1"; "10" and "10_1_2" both have key "10".
TEST(GroupSections, ConsecutiveQuestionIdsFormOneGroup) {
  const struct {
    std::vector<std::string> names;
    std::vector<int> counts;
    int total, largest;
  } cases[] = {
      {{"1_1", "1_2", "2_1"}, {2, 1}, 3, 2},
      {{}, {}, 0, 0},
      {{"1_1", "2_1", "2_2", "2_3", "1_9"}, {1, 3, 1}, 5, 3},  // only neighbours join
      {{"10", "10_1_2", "11_1"}, {2, 1}, 3, 2},                // text before the first "_"
  };
  for (const auto& c : cases) {
    const QuestionGroups g = groupSections(c.names);
    EXPECT_EQ(g.counts, c.counts);
    EXPECT_EQ(g.total, c.total);
    EXPECT_EQ(g.largest, c.largest);
  }
}

// answerRecordItems splits a CSV line; answersFromItems skips the four head fields and returns
// exactly the requested number of answers.
TEST(AnswerRecord, ItemsAfterTheFourHeadFields) {
  const auto items = answerRecordItems("3,1,1234,0005,2,4,,1");
  EXPECT_EQ(answersFromItems(items, 4), (std::vector<std::string>{"2", "4", "", "1"}));
  // Shorter line: the rest is blank; longer: the extra answers are ignored.
  EXPECT_EQ(answersFromItems(items, 6), (std::vector<std::string>{"2", "4", "", "1", "", ""}));
  EXPECT_EQ(answersFromItems(items, 2), (std::vector<std::string>{"2", "4"}));
  // A quoted field keeps its comma and stays one answer.
  EXPECT_EQ(answersFromItems(answerRecordItems("3,1,1234,0005,\"1,2\",3"), 2),
            (std::vector<std::string>{"1,2", "3"}));
  // A half-width space becomes a full-width one, so " 2" is no number.
  EXPECT_EQ(answersFromItems(answerRecordItems("3,1,1234,0005, 2"), 1), std::vector<std::string>{"　2"});
  // No items at all still yields the requested count of blank answers.
  EXPECT_EQ(answersFromItems({}, 2), (std::vector<std::string>{"", ""}));
}

// The correct letter is the letter at the first "1" in the pattern, and "11111" shows 全 and
// accepts any answer. A pattern shorter than five characters or all zeros has no correct letter,
// so only a blank answer is right. Answers that are not 1 to 5 show as blank and are wrong.
TEST(Scoring, LettersAreComparedPerSubQuestion) {
  const std::vector<std::string> abc = choiceLetters("ABC");
  const struct {
    const char* seito;
    const char* answer;
    std::vector<std::string> letters;
    const char* correct;
    const char* given;
    bool right;
  } cases[] = {
      {"00100", "3", kDefault, "ウ", "ウ", true},
      {"00100", "", kDefault, "ウ", "", false},
      {"00100", "2", kDefault, "ウ", "イ", false},
      {"11111", "", kDefault, "全", "", true},
      {"11111", "4", kDefault, "全", "エ", true},
      {"0110", "", kDefault, "", "", true},  // too short: no correct letter
      {"0110", "2", kDefault, "", "イ", false},
      {"00000", "", kDefault, "", "", true},
      {"01100", "2", kDefault, "イ", "イ", true},  // the first "1" counts
      {"00100", "　2", kDefault, "ウ", "", false},
      {"00100", "6", kDefault, "ウ", "", false},
      {"00100", "0", kDefault, "ウ", "", false},
      {"00010", "5", abc, " ", " ", true},  // blank letters compare equal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.seito) + " / " + c.answer);
    // One section, one answer: each case yields a single row with a single cell.
    const KnowledgeScore s = scoreAnswers({{"1_1", c.seito}}, {c.answer}, c.letters);
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0][0].correct, c.correct);
    EXPECT_EQ(s.rows[0][0].given, c.given);
    EXPECT_EQ(s.rows[0][0].right, c.right);
    // The count text has the form "right / total設問".
    EXPECT_EQ(s.countText, std::string(c.right ? "1" : "0") + " / 1設問");
  }
}

TEST(Scoring, ExamFolderWithAndWithoutRecords) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "system/1/setup.ini", test::sjis("[基本情報]\r\n知識選択肢名称=\r\n"));
  test::writeBytes(dir / "system/seito[1].ini",
                   test::sjis("[1_1]\r\n正答=01000\r\n[1_2]\r\n正答=00100\r\n[2_1]\r\n正答=11111\r\n"));
  {
    // With no records every answer is blank: 1_1 and 1_2 are wrong and 2_1 (all ones) is right,
    // giving 1 / 3.
    const KnowledgeScore s = scoreKnowledgePart("1");
    EXPECT_EQ(s.countText, "1 / 3設問") << "without a.csv only the 全 sub-question counts";
  }
  // The answers 2,1,3 make 1_1 right (イ), 1_2 wrong (ア instead of ウ) and 2_1 right; the fourth
  // answer has no section and is ignored.
  test::writeBytes(dir / "system/1/a.csv", "2,1,1234,0005,2,1,3,4\r\n");
  const KnowledgeScore s = scoreKnowledgePart("1");
  EXPECT_EQ(s.countText, "2 / 3設問");
  // Each group gets three columns (correct, given, result) after one label column, and there are
  // two heading rows plus as many rows as the largest group. The shorter group leaves its cells
  // blank.
  const ResultTable t = buildResultTable(s, {"問題1", "問題2"});
  EXPECT_EQ(t.colCount, 7);
  EXPECT_EQ(t.rowCount, 4);
  const std::vector<std::vector<std::string>> expected = {
      {"", "問題1", "問題1", "問題1", "問題2", "問題2", "問題2"},
      {"", "正答", "解答", "結果", "正答", "解答", "結果"},
      {"1", "イ", "イ", "正解", "全", "ウ", "正解"},
      {"2", "ウ", "ア", "不正解", "", "", ""},
  };
  EXPECT_EQ(t.cells, expected);
}

// Without the correct-answer file the score is 0 / 0, and the table keeps only its label column
// and two heading rows.
TEST(Scoring, MissingCorrectAnswerFileGivesAnEmptyTable) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "system/1/a.csv", "2,1,1234,0005,2\r\n");
  const KnowledgeScore s = scoreKnowledgePart("1");
  EXPECT_EQ(s.countText, "0 / 0設問");
  const ResultTable t = buildResultTable(s, {});
  EXPECT_EQ(t.colCount, 1);
  EXPECT_EQ(t.rowCount, 2);
}

// 問題表示名 under [基本情報] sets the prefix for numbered names, the [問題表示名] section renames a single
// group, and an empty setup falls back to "問題".
TEST(ResultTable, GroupNamesFromTheSetup) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "system/1/setup.ini",
                   test::sjis("[基本情報]\r\n問題表示名=大問\r\n[問題表示名]\r\n2=応用問題\r\n"));
  EXPECT_EQ(questionGroupName("1", 1), "大問1");
  EXPECT_EQ(questionGroupName("1", 2), "応用問題");
  test::writeBytes(dir / "system/1/setup.ini", "");
  EXPECT_EQ(questionGroupName("1", 3), "問題3");
}

TEST(ResultTable, ColumnWidthsFollowTheDisplay) {
  // At 96 dpi the label column is 100 and the others 99; other resolutions scale by dpi/96, so 144
  // gives 150 and 148.5 rounds to the even 148.
  EXPECT_EQ(resultColumnWidths(4, 96), (std::vector<int>{100, 99, 99, 99}));
  EXPECT_EQ(resultColumnWidths(4, 144), (std::vector<int>{150, 148, 148, 148}));  // 148.5 to even
  EXPECT_EQ(resultColumnWidths(1, 120), std::vector<int>{125});
}

TEST(ResultTable, CellEdgesFollowThePosition) {
  // Two groups (7 columns), two sub-questions (4 rows).
  const int cols = 7, rows = 4;
  const unsigned T = kEdgeTop, L = kEdgeLeft, R = kEdgeRight, B = kEdgeBottom;
  const struct {
    int col, row;
    bool header;
    unsigned edges;
  } cases[] = {
      {0, 0, true, T | L}, {0, 1, true, L},      {1, 0, true, T | L}, {2, 0, true, T},
      {4, 0, true, T | L}, {6, 0, true, T | R},  {3, 1, true, T | L}, {6, 1, true, R | T | L},
      {0, 2, true, T | L}, {0, 3, true, B | T | L}, {2, 2, false, T | L}, {6, 2, false, R | T | L},
      {2, 3, false, B | T | L}, {6, 3, false, T | L | R | B},
  };
  for (const auto& c : cases) {
    const CellLook l = resultCellLook(c.col, c.row, cols, rows);
    EXPECT_EQ(l.headerFill, c.header) << c.col << "," << c.row;
    EXPECT_EQ(l.edges, c.edges) << c.col << "," << c.row;
  }
  // The top-left heading cell reaches down over the second heading row, which is why cell (0,1)
  // has only a left edge.
  EXPECT_TRUE(resultCellLook(0, 0, cols, rows).extendDown);
  // A group heading in any of its columns spans that group's three columns, here 4 to 6.
  const CellLook heading = resultCellLook(5, 0, cols, rows);
  EXPECT_EQ(heading.spanFirstCol, 4);
  EXPECT_EQ(heading.spanLastCol, 6);
}

}  // namespace
}  // namespace kt
