#pragma once
// The question list of the knowledge test screen as data: its nodes in the
// flat or grouped layout, their captions, the heading, the answered colour of
// each node and the answer-sheet row a node scrolls to.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "questions/question_structure.h"

namespace kt {

// Display names from the part's setup.ini.
struct QuestionNames {
  std::string mondaiWord;                                // [基本情報] 問題表示名
  std::string setsumonWord;                              // [基本情報] 設問表示名
  std::map<int, std::string> mondai;                     // [問題表示名] i
  std::map<std::pair<int, int>, std::string> setsumon;   // [設問表示名] i-j
};

// Reads the names of every question and sub-question of the structure.
QuestionNames readQuestionNames(std::string_view part, const QuestionStructure& structure);

struct QuestionNode {
  int selectedIndex = 0;  // question number i, or sub-question number j
  int parent = -1;        // index of the parent node, -1 at top level
  std::vector<int> children;
  std::string caption;
};

class QuestionList {
 public:
  QuestionList() = default;
  // Grouped: one node per question with one child per sub-question. Flat: the
  // sub-questions of question 1 only, at top level.
  QuestionList(QuestionLayout layout, const QuestionStructure& structure, const QuestionNames& names);

  QuestionLayout layout() const { return layout_; }
  // Nodes in the order the expanded list shows them; node 1 is "the node after the first".
  int size() const { return static_cast<int>(nodes_.size()); }
  const QuestionNode& node(int n) const { return nodes_[static_cast<std::size_t>(n)]; }
  const std::vector<int>& topLevel() const { return top_; }
  // Caption of the heading above the list ("…選択").
  const std::string& heading() const { return heading_; }

  // -1 where there is no such node.
  int parent(int n) const;
  int firstChild(int n) const;
  int lastChild(int n) const;
  int prevSibling(int n) const;
  int nextSibling(int n) const;
  int siblingIndex(int n) const;
  bool isQuestionNode(int n) const;

  // The question i and sub-question j (-1 = the question as a whole) a node shows.
  std::pair<int, int> target(int n) const;
  // Row of the answer sheet the node scrolls to in mode "全問", in answer-panel heights.
  int answerSheetRow(int n) const;
  // answers[a-1] holds answer a ("" = unanswered). A question node counts as
  // answered when all its sub-questions are (also when it has none).
  bool answered(int n, const std::vector<std::string>& answers) const;

 private:
  const std::vector<int>& siblings(int n) const;

  QuestionLayout layout_ = QuestionLayout::Grouped;
  QuestionStructure structure_;
  std::vector<QuestionNode> nodes_;
  std::vector<int> top_;
  std::string heading_;
};

}  // namespace kt
