#pragma once
// Scoring of a sample exam's knowledge part: the answer record a.csv against
// the correct-answer file seito[N].ini, sub-question by sub-question, and the
// result table the result screen draws.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kt {

// Choice letters (知識選択肢名称), one character each: empty → アイウエオ;
// shorter than five characters → five half-width spaces appended.
std::vector<std::string> choiceLetters(std::string_view setting);

// Sub-question counts per question, from section names such as "1_3" in file
// order: consecutive names with the same text before the first "_" are one question.
struct QuestionGroups {
  std::vector<int> counts;
  int total = 0;    // K
  int largest = 0;  // M
};
QuestionGroups groupSections(const std::vector<std::string>& sectionNames);

// Items of the first line of a.csv as scoring reads them: half-width spaces
// become full-width ones first, then the line is split at commas (an item in
// double quotes may hold commas).
std::vector<std::string> answerRecordItems(std::string_view line);
// Answer k (1-based) of K: item k + 3, empty when the line is shorter.
std::vector<std::string> answersFromItems(const std::vector<std::string>& items, int k);

// "全" for 11111, the letter of the first "1" among the first five characters,
// empty when there is none or the value is shorter than five characters.
std::string correctLetter(std::string_view seito, const std::vector<std::string>& letters);
// The letter of an answer 1 … 5, empty for anything else.
std::string givenLetter(std::string_view answer, const std::vector<std::string>& letters);
// Letters are compared, not choice numbers.
bool isRight(const std::string& correct, const std::string& given);

struct ScoredAnswer {
  std::string correct, given;
  bool right = false;
};

struct KnowledgeScore {
  QuestionGroups groups;
  std::vector<std::vector<ScoredAnswer>> rows;  // per group, its sub-questions
  int rightCount = 0;
  std::string countText;  // "7 / 10設問"
};

// sections: (section name, 正答) in file order; answers: answer k at index k − 1.
KnowledgeScore scoreAnswers(const std::vector<std::pair<std::string, std::string>>& sections,
                            const std::vector<std::string>& answers, const std::vector<std::string>& letters);

// --- the exam folder -------------------------------------------------------
// system/seito[N].ini, system/N/a.csv and the part's choice letters.
KnowledgeScore scoreKnowledgePart(const std::string& buKbn);
// The answers of system/N/a.csv for K sub-questions (all empty without the file).
std::vector<std::string> readRecordedAnswers(const std::string& buKbn, int k);
// Name of question group g: [問題表示名] g, else (問題表示名 or "問題") + g.
std::string questionGroupName(const std::string& buKbn, int g);

// --- the result table ------------------------------------------------------
struct ResultTable {
  int colCount = 1, rowCount = 2;
  std::vector<std::vector<std::string>> cells;  // [row][col]
  const std::string& at(int col, int row) const { return cells[row][col]; }
};
ResultTable buildResultTable(const KnowledgeScore& score, const std::vector<std::string>& groupNames);

// Column 0 is 100 wide, the others 99, at 96 dpi.
std::vector<int> resultColumnWidths(int colCount, int dpi);

enum EdgeSide : unsigned { kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8 };
struct CellLook {
  bool headerFill = false;  // RGB(180,199,231), else white
  unsigned edges = 0;       // etched edges on these sides
  bool showText = true;
  int spanFirstCol = -1, spanLastCol = -1;  // row 0: the group's three columns
  bool extendDown = false;                  // (0, 0): covers row 0's height again below
};
CellLook resultCellLook(int col, int row, int colCount, int rowCount);

}  // namespace kt
