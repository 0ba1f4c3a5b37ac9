#pragma once
// The answer sheet of the knowledge test as data: which of the 100 answer
// panels is a question's header row, which a sub-question's answer row, their
// captions and choices, which panels each display mode shows, and the
// recording of one answer into a.csv.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "knowledge/answer_record.h"
#include "questions/question_list.h"
#include "questions/question_structure.h"

namespace kt {

inline constexpr int kMaxChoices = 5;

// AnsPanelKbnList values.
enum class PanelKind : char { Header = '1', Answer = '2', Unused = '3' };

struct AnswerPanelInfo {
  PanelKind kind = PanelKind::Unused;
  int question = 0;      // i
  int sub = 0;           // j (answer rows)
  int answer = 0;        // a, the answer this row records (answer rows)
  int choices = 0;       // radio buttons shown (answer rows)
  int lettersShown = 0;  // choice letters shown (header rows)
  std::string caption;   // ToiLbl or SetuLbl
};

struct AnswerSheetLayout {
  std::array<AnswerPanelInfo, kAnswerPanelCount> panels;  // panel n at [n - 1]
  std::array<std::string, kMaxChoices> letters;         // choice letters, blank where missing
  int usedPanels = 0;   // panels 1 … usedPanels are in use
  int answerCount = 0;  // K
  int widest = 0;       // most choices of any sub-question

  const AnswerPanelInfo& panel(int n) const { return panels[static_cast<std::size_t>(n - 1)]; }
  // Panel of answer a; 0 when there is none.
  int panelOfAnswer(int a) const;
};

// [選択数] i-j of every sub-question: counts[i-1][j-1] (0 when missing or no number).
using ChoiceCounts = std::vector<std::vector<int>>;
ChoiceCounts readChoiceCounts(std::string_view part, const QuestionStructure& structure);

// 知識選択肢名称: one character per choice; empty gives "アイウエオ", missing
// letters are blank.
std::array<std::string, kMaxChoices> answerSheetChoiceLetters(std::string_view setting);

// A structure the sheet cannot hold: more panels than the sheet has, a
// sub-question with more than five choices, or no choice anywhere. The test
// does not start on such a part (answers could not be recorded faithfully).
struct SheetProblem {
  std::string message;  // for ShowMessageCode, "" when the sheet is sound
  std::string detail;
  explicit operator bool() const { return !message.empty(); }
};
SheetProblem checkAnswerSheet(const QuestionStructure& structure, const ChoiceCounts& counts);

// BuildAnswerSheet without the screen. The structure must have passed checkAnswerSheet.
AnswerSheetLayout buildAnswerSheetLayout(const QuestionStructure& structure, QuestionLayout layout,
                                     const QuestionNames& names, const ChoiceCounts& counts,
                                     std::string_view letterSetting);

// ShowAnswerPanels: the panels shown for a mode and selection, top to bottom.
std::vector<int> shownPanels(const AnswerSheetLayout& plan, DisplayMode mode, int selectToiNo, int selectSetuNo);

// The choice restored on a row: 1 … 5 for answers "1" … "5", else 0.
int restoredChoice(const std::string& answer);

// SetuClick after its guard: answers[a-1] of the panel's row = choice, then
// a.csv rewritten with the K answers. A failed write throws
// AnswerRecordWriteError with the answer kept in answers.
void SaveAnswerRecord(std::string_view part, const AnswerSheetLayout& plan, std::vector<std::string>& answers,
                      int panel, int choice);
// Rewrites a.csv with the answers as they are (after a failed write).
void rewriteAnswerRecord(std::string_view part, const AnswerSheetLayout& plan, const std::vector<std::string>& answers);

// The answer-status lines of the end confirmation, one per question.
std::vector<std::string> answerSheetStatusLines(const QuestionStructure& structure, const std::vector<std::string>& answers,
                                           QuestionLayout layout, const QuestionNames& names);

}  // namespace kt
