/*
 * Turns a part's question structure, names and choice counts into the plan of the fixed 100-panel
 * answer sheet, picks which panels each display mode shows, and records answers. readChoiceCounts
 * supplies the counts, which checkAnswerSheet must accept before buildAnswerSheetLayout runs. The
 * layout gives every answer row its answer number a, and SaveAnswerRecord uses it to update
 * answers[a-1] and rewrite a.csv whole. answerSheetStatusLines reads the same answers vector to
 * sum up each question for the end confirmation.
 */
#include "knowledge/answer_sheet.h"

#include <algorithm>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "knowledge/scoring.h"

namespace kt {

namespace {

// An empty setting counts as unset, so the built-in word is used.
std::string orDefault(const std::string& value, std::string_view def) {
  return value.empty() ? std::string(def) : value;
}

// A missing key gives an empty string, which callers treat as "no name given" and replace with a
// default.
template <class Map, class Key>
std::string lookup(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

// Serves both as the setup.ini key and inside default captions: question 3, sub-question 2 gives
// "3-2".
std::string subId(int i, int j) { return std::to_string(i) + "-" + std::to_string(j); }

// Indexes outside the table read as 0 rather than going out of range, so a short table means "no
// choices".
int choiceCount(const ChoiceCounts& counts, int i, int j) {
  if (i < 1 || i > static_cast<int>(counts.size())) return 0;
  const auto& row = counts[static_cast<std::size_t>(i - 1)];
  if (j < 1 || j > static_cast<int>(row.size())) return 0;
  return row[static_cast<std::size_t>(j - 1)];
}

}  // namespace

// Only answer rows are compared, so header and unused panels never match; the scan stops at
// usedPanels.
int AnswerSheetLayout::panelOfAnswer(int a) const {
  for (int n = 1; n <= usedPanels; ++n) {
    if (panel(n).kind == PanelKind::Answer && panel(n).answer == a) return n;
  }
  return 0;
}

// Builds one row per question with one entry per sub-question, in order; a missing key reads as 0.
ChoiceCounts readChoiceCounts(std::string_view part, const QuestionStructure& structure) {
  const std::string setup = partFile(part, "setup.ini");
  ChoiceCounts counts(static_cast<std::size_t>(structure.questionCount()));
  for (int i = 1; i <= structure.questionCount(); ++i) {
    for (int j = 1; j <= structure.subQuestionCount(i); ++j)
      counts[static_cast<std::size_t>(i - 1)].push_back(readIniInt(setup, "選択数", subId(i, j), 0));
  }
  return counts;
}

std::array<std::string, kMaxChoices> answerSheetChoiceLetters(std::string_view setting) {
  // The result screen's letters, so that both show the same ones.
  const std::vector<std::string> chars = choiceLetters(setting);
  std::array<std::string, kMaxChoices> letters;
  std::copy_n(chars.begin(), letters.size(), letters.begin());
  return letters;
}

// Needs one header panel per question plus one row per sub-question. For example, 10 questions of
// 8 sub-questions need 90 panels and pass, while 12 of 8 need 108 and fail. Only the first problem
// found is returned, and an empty result means the sheet is sound.
SheetProblem checkAnswerSheet(const QuestionStructure& structure, const ChoiceCounts& counts) {
  const int q = structure.questionCount();
  // The number of sub-questions before the question after the last one is the total K.
  const int k = structure.subQuestionsBefore(q + 1);
  if (q + k > kAnswerPanelCount) {
    return {"E11試験ファイルの問題数が解答欄の数を超えています。",
            "問題数 " + std::to_string(q) + "、設問数 " + std::to_string(k) + "（合計の上限 " +
                std::to_string(kAnswerPanelCount) + "）"};
  }
  bool anyChoice = false;
  for (int i = 1; i <= q; ++i) {
    for (int j = 1; j <= structure.subQuestionCount(i); ++j) {
      const int n = choiceCount(counts, i, j);
      if (n > kMaxChoices) {
        return {"E11試験ファイルの選択数が上限を超えています。",
                "設問 " + subId(i, j) + "：選択数 " + std::to_string(n) + "（上限 " + std::to_string(kMaxChoices) + "）"};
      }
      if (n > 0) anyChoice = true;
    }
  }
  if (!anyChoice) return {"E11試験ファイルに選択肢がありません。", "どの設問にも選択数が設定されていません。"};
  return {};
}

// Each question takes a header panel c, followed by its sub-question rows. For questions with 2
// and 3 sub-questions this gives panel 1 as header 1, panels 2–3 as answers 1–2, panel 4 as header
// 2, and panels 5–7 as answers 3–5, so usedPanels is 7 and answerCount is 5.
AnswerSheetLayout buildAnswerSheetLayout(const QuestionStructure& structure, QuestionLayout layout,
                                     const QuestionNames& names, const ChoiceCounts& counts,
                                     std::string_view letterSetting) {
  AnswerSheetLayout plan;
  plan.letters = answerSheetChoiceLetters(letterSetting);
  const bool flat = layout == QuestionLayout::Flat;
  int c = 1;
  int before = 0;
  for (int i = 1; i <= structure.questionCount() && c <= kAnswerPanelCount; ++i) {
    AnswerPanelInfo& header = plan.panels[static_cast<std::size_t>(c - 1)];
    header.kind = PanelKind::Header;
    header.question = i;
    if (!flat) {
      std::string name = lookup(names.mondai, i);
      // The default name pads the numbers 1–9 with a space so they line up with two-digit numbers;
      // flat layouts give headers no caption.
      if (name.empty()) name = orDefault(names.mondaiWord, "問題") + (i < 10 ? " " : "") + std::to_string(i);
      header.caption = " " + name;
    }
    const int subs = structure.subQuestionCount(i);
    for (int j = 1; j <= subs && c + j <= kAnswerPanelCount; ++j) {
      AnswerPanelInfo& row = plan.panels[static_cast<std::size_t>(c + j - 1)];
      row.kind = PanelKind::Answer;
      row.question = i;
      row.sub = j;
      row.answer = before + j;
      std::string caption = lookup(names.setsumon, std::pair{i, j});
      // The default word is "設問" in the flat layout and "問題" otherwise, followed by i-j.
      if (caption.empty()) caption = orDefault(names.setsumonWord, flat ? "設問" : "問題") + subId(i, j);
      row.caption = std::move(caption);
      // Clamped to 0 … kMaxChoices, because a row has only five radio buttons.
      row.choices = std::max(0, std::min(choiceCount(counts, i, j), kMaxChoices));
      // The header shows as many letters as the question's widest sub-question.
      if (header.lettersShown < row.choices) header.lettersShown = row.choices;
      if (plan.widest < row.choices) plan.widest = row.choices;
    }
    c += subs + 1;
    before += subs;
  }
  // c - 1 is the last panel filled; the min keeps the count inside the sheet if the loop was cut
  // short.
  plan.usedPanels = std::min(c - 1, kAnswerPanelCount);
  plan.answerCount = before;
  return plan;
}

// All shows every used panel. ByQuestion shows the selected question's header and all its rows.
// BySubQuestion shows that header and the single row given by the selected sub-question number,
// where -1 means the first. Panel numbers come out in ascending order.
std::vector<int> shownPanels(const AnswerSheetLayout& plan, DisplayMode mode, int selectToiNo, int selectSetuNo) {
  std::vector<int> shown;
  const int setu = selectSetuNo == -1 ? 1 : selectSetuNo;
  for (int n = 1; n <= plan.usedPanels; ++n) {
    const AnswerPanelInfo& p = plan.panel(n);
    bool show = false;
    if (p.kind == PanelKind::Header) {
      show = mode == DisplayMode::All || p.question == selectToiNo;
    } else if (p.kind == PanelKind::Answer) {
      show = mode == DisplayMode::All || (mode == DisplayMode::ByQuestion && p.question == selectToiNo) ||
             (mode == DisplayMode::BySubQuestion && p.question == selectToiNo && p.sub == setu);
    }
    if (show) shown.push_back(n);
  }
  return shown;
}

// Anything except a single digit from 1 to 5, including an empty string, counts as unanswered.
int restoredChoice(const std::string& answer) {
  if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5') return answer[0] - '0';
  return 0;
}

// Writes exactly answerCount answers: missing entries become empty fields and extra ones are
// dropped. The header is read again on each write.
void rewriteAnswerRecord(std::string_view part, const AnswerSheetLayout& plan, const std::vector<std::string>& answers) {
  std::vector<std::string> row;
  row.reserve(static_cast<std::size_t>(plan.answerCount));
  for (int a = 1; a <= plan.answerCount; ++a)
    row.push_back(a <= static_cast<int>(answers.size()) ? answers[static_cast<std::size_t>(a - 1)] : std::string());
  writeFileAtomically(answerRecordFile(part), formatAnswerRecord(readAnswerRecordHeader(part), row));
}

void SaveAnswerRecord(std::string_view part, const AnswerSheetLayout& plan, std::vector<std::string>& answers,
                      int panel, int choice) {
  // Clicks on anything other than a used answer row are ignored without writing.
  if (panel < 1 || panel > plan.usedPanels || plan.panel(panel).kind != PanelKind::Answer) return;
  const int a = plan.panel(panel).answer;
  // Grows the vector so that answers[a-1] exists: an empty vector with a = 7 becomes 7 entries, 6
  // of them empty.
  if (static_cast<int>(answers.size()) < a) answers.resize(static_cast<std::size_t>(a));
  // Stored before the write, so if the write throws, the answer is still in memory for
  // rewriteAnswerRecord to retry.
  answers[static_cast<std::size_t>(a - 1)] = std::to_string(choice);
  rewriteAnswerRecord(part, plan, answers);
}

std::vector<std::string> answerSheetStatusLines(const QuestionStructure& structure, const std::vector<std::string>& answers,
                                           QuestionLayout layout, const QuestionNames& names) {
  std::vector<std::string> lines;
  auto twoWide = [](int v) { return (v < 10 ? " " : "") + std::to_string(v); };
  for (int i = 1; i <= structure.questionCount(); ++i) {
    const int n = structure.subQuestionCount(i);
    int answered = 0;
    for (int j = 1; j <= n; ++j) {
      const auto a = static_cast<std::size_t>(structure.subQuestionsBefore(i) + j);
      if (a <= answers.size() && restoredChoice(answers[a - 1]) != 0) ++answered;
    }
    std::string line;
    if (layout == QuestionLayout::Grouped) {
      line = lookup(names.mondai, i);
      if (line.empty()) line = orDefault(names.mondaiWord, "問題") + twoWide(i) + " ";
    }
    line += twoWide(n) + "問";
    if (answered == 0) line += "　未解答";
    else if (answered == n) line += "中全問解答済み　";
    else line += "中" + twoWide(answered) + "問解答済み　";
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kt
