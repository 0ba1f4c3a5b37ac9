/*
 * Builds the knowledge test screen's question list from a QuestionStructure and from display names
 * read out of the part's setup.ini, then answers tree queries on it. Nodes sit in one vector in
 * the order the expanded list shows them. Each node holds its parent index and its child indices,
 * and top_ holds the top-level indices. Answer strings are numbered in one run over all
 * sub-questions, and answerSheetRow and answered map a node back into that numbering.
 */
#include "questions/question_list.h"

#include <algorithm>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"

namespace kt {

namespace {

std::string orDefault(const std::string& value, std::string_view def) {
  return value.empty() ? std::string(def) : value;
}

template <class Map, class Key>
std::string lookup(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

// a is 1-based. Zero, negative values and values past the number of answers all read as
// unanswered.
bool isAnswered(const std::vector<std::string>& answers, int a) {
  return a >= 1 && a <= static_cast<int>(answers.size()) && !answers[static_cast<std::size_t>(a - 1)].empty();
}

}  // namespace

QuestionNames readQuestionNames(std::string_view part, const QuestionStructure& structure) {
  const std::string setup = partFile(part, "setup.ini");
  QuestionNames names;
  names.mondaiWord = readPart(part, PartText::QuestionWord);
  names.setsumonWord = readPart(part, PartText::SubQuestionWord);
  for (int i = 1; i <= structure.questionCount(); ++i) {
    std::string v = ReadIni(setup, "問題表示名", std::to_string(i));
    // Only non-empty names are stored, so a missing key leaves the constructor to build the
    // default caption.
    if (!v.empty()) names.mondai[i] = std::move(v);
    for (int j = 1; j <= structure.subQuestionCount(i); ++j) {
      std::string s = ReadIni(setup, "設問表示名", std::to_string(i) + "-" + std::to_string(j));
      if (!s.empty()) names.setsumon[{i, j}] = std::move(s);
    }
  }
  return names;
}

QuestionList::QuestionList(QuestionLayout layout, const QuestionStructure& structure, const QuestionNames& names)
    : layout_(layout), structure_(structure) {
  auto add = [&](int selectedIndex, int parent, std::string caption) {
    // A node's index is the vector size before the push, so each parent comes before its children.
    // In the grouped layout the order is each question followed by its sub-questions.
    const int n = size();
    nodes_.push_back({selectedIndex, parent, {}, std::move(caption)});
    if (parent < 0) top_.push_back(n);
    else nodes_[static_cast<std::size_t>(parent)].children.push_back(n);
    return n;
  };
  if (layout == QuestionLayout::Flat) {
    for (int j = 1; j <= structure.subQuestionCount(1); ++j) {
      std::string c = lookup(names.setsumon, std::pair{1, j});
      if (c.empty()) c = orDefault(names.setsumonWord, "設問") + std::to_string(j);
      add(j, -1, std::move(c));
    }
  } else {
    for (int i = 1; i <= structure.questionCount(); ++i) {
      std::string c = lookup(names.mondai, i);
      if (c.empty()) c = orDefault(names.mondaiWord, "問題") + std::to_string(i);
      const int q = add(i, -1, std::move(c));
      for (int j = 1; j <= structure.subQuestionCount(i); ++j) {
        std::string s = lookup(names.setsumon, std::pair{i, j});
        // When there is no sub-question word, the default starts with "問題" and both numbers. For
        // example, question 2, sub-question 3 gives "問題2-3".
        if (s.empty()) s = orDefault(names.setsumonWord, "問題") + std::to_string(i) + "-" + std::to_string(j);
        add(j, q, std::move(s));
      }
    }
  }
  // The heading uses the sub-question word in both layouts; only the fallback differs. For
  // example, Flat with no word gives "設問選択".
  heading_ = orDefault(names.setsumonWord, layout == QuestionLayout::Flat ? "設問" : "問題") + "選択";
}

const std::vector<int>& QuestionList::siblings(int n) const {
  const int p = parent(n);
  return p < 0 ? top_ : nodes_[static_cast<std::size_t>(p)].children;
}

int QuestionList::parent(int n) const { return n < 0 || n >= size() ? -1 : node(n).parent; }

int QuestionList::firstChild(int n) const {
  if (n < 0 || n >= size() || node(n).children.empty()) return -1;
  return node(n).children.front();
}

int QuestionList::lastChild(int n) const {
  if (n < 0 || n >= size() || node(n).children.empty()) return -1;
  return node(n).children.back();
}

int QuestionList::siblingIndex(int n) const {
  if (n < 0 || n >= size()) return -1;
  const auto& s = siblings(n);
  // By construction each valid node is in its own siblings list, so the search always finds it.
  return static_cast<int>(std::find(s.begin(), s.end(), n) - s.begin());
}

int QuestionList::prevSibling(int n) const {
  const int k = siblingIndex(n);
  return k <= 0 ? -1 : siblings(n)[static_cast<std::size_t>(k - 1)];
}

int QuestionList::nextSibling(int n) const {
  const int k = siblingIndex(n);
  if (k < 0) return -1;
  const auto& s = siblings(n);
  return k + 1 < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(k + 1)] : -1;
}

bool QuestionList::isQuestionNode(int n) const {
  return layout_ == QuestionLayout::Grouped && n >= 0 && n < size() && node(n).parent < 0;
}

std::pair<int, int> QuestionList::target(int n) const {
  // There is no range check here, so n must be a valid node index.
  if (layout_ == QuestionLayout::Flat) return {1, node(n).selectedIndex};
  if (isQuestionNode(n)) return {node(n).selectedIndex, -1};
  return {node(node(n).parent).selectedIndex, node(n).selectedIndex};
}

// Worked example: questions 1 and 2 have 2 and 3 sub-questions. Question 3 then starts at row 2 +
// 5 = 7, and its second sub-question (sibling index 1) is row 7 + 1 + 1 = 9.
int QuestionList::answerSheetRow(int n) const {
  if (layout_ == QuestionLayout::Flat) return siblingIndex(n);
  const int i = target(n).first;
  const int panelsBefore = (i - 1) + structure_.subQuestionsBefore(i);  // a header and a row per sub-question
  return isQuestionNode(n) ? panelsBefore : panelsBefore + 1 + siblingIndex(n);
}

bool QuestionList::answered(int n, const std::vector<std::string>& answers) const {
  if (layout_ == QuestionLayout::Flat) return isAnswered(answers, siblingIndex(n) + 1);
  const int i = target(n).first;
  const int before = structure_.subQuestionsBefore(i);
  // Answers are numbered across all questions: sub-question j of question i is answer
  // subQuestionsBefore(i) + j.
  if (!isQuestionNode(n)) return isAnswered(answers, before + 1 + siblingIndex(n));
  for (int j = 1; j <= structure_.subQuestionCount(i); ++j) {
    if (!isAnswered(answers, before + j)) return false;
  }
  return true;
}

}  // namespace kt
