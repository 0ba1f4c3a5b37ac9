/*
 * Tests QuestionList, which turns per-question sub-question counts and optional names into an
 * indexed list of captioned nodes. Grouped layout places each question node just before its
 * sub-question nodes, while Flat layout lists only question 1's sub-questions. The tests check
 * captions, headings, tree navigation, targets as (question, sub-question) pairs, answered state
 * against an answer list numbered through the part, and answer-sheet rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/test_support.h"
#include "questions/question_list.h"

namespace kt {
namespace {

// Each count is one question's number of sub-questions, in order; a zero count gives a question
// node with no children.
QuestionStructure structure(std::vector<int> counts) {
  QuestionStructure s;
  s.setumonSuList = std::move(counts);
  return s;
}

// Captions are read in node index order, so comparing them also checks the order of the nodes.
std::vector<std::string> captions(const QuestionList& list) {
  std::vector<std::string> out;
  for (int n = 0; n < list.size(); ++n) out.push_back(list.node(n).caption);
  return out;
}

TEST(QuestionList, GroupedCaptionsAndShape) {
  QuestionNames names;
  names.mondai[2] = "第2問";
  names.setsumon[{1, 2}] = "問一の二";
  // Counts {2, 1, 0} give nodes Q1, 1-1, 1-2, Q2, 2-1, Q3, and each name replaces only its own
  // default caption.
  const QuestionList list(QuestionLayout::Grouped, structure({2, 1, 0}), names);
  EXPECT_EQ(captions(list),
            (std::vector<std::string>{"問題1", "問題1-1", "問一の二", "第2問", "問題2-1", "問題3"}));
  EXPECT_EQ(list.topLevel(), (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(list.heading(), "問題選択");
  // A question node targets (question, -1); a sub-question node targets (question, sub-question).
  EXPECT_EQ(list.target(0), std::make_pair(1, -1));
  EXPECT_EQ(list.target(4), std::make_pair(2, 1));
  EXPECT_EQ(list.lastChild(0), 2);
  EXPECT_EQ(list.firstChild(5), -1);
  EXPECT_EQ(list.nextSibling(2), -1);
  EXPECT_EQ(list.prevSibling(3), 0);
}

TEST(QuestionList, CommonWordsAndTheFlatLayout) {
  struct Case {
    QuestionLayout layout;
    const char* mondaiWord;
    const char* setsumonWord;
    std::vector<std::string> expected;
    const char* heading;
  };
  const Case cases[] = {
      {QuestionLayout::Grouped, "大問", "小問", {"大問1", "小問1-1", "小問1-2", "大問2", "小問2-1"}, "小問選択"},
      {QuestionLayout::Flat, "", "", {"設問1", "設問2"}, "設問選択"},
      {QuestionLayout::Flat, "大問", "小問", {"小問1", "小問2"}, "小問選択"},
  };
  for (const Case& c : cases) {
    QuestionNames names;
    names.mondaiWord = c.mondaiWord;
    names.setsumonWord = c.setsumonWord;
    // The heading follows the sub-question word, falling back to its default when the word is
    // empty.
    const QuestionList list(c.layout, structure({2, 1}), names);
    EXPECT_EQ(captions(list), c.expected);
    EXPECT_EQ(list.heading(), c.heading);
  }
}

TEST(QuestionList, FlatListsOnlyQuestionOne) {
  QuestionNames names;
  names.setsumon[{1, 2}] = "特別";
  // This name is never shown, since Flat lists question 1 only.
  names.setsumon[{2, 1}] = "not listed";
  const QuestionList list(QuestionLayout::Flat, structure({3, 2}), names);
  EXPECT_EQ(captions(list), (std::vector<std::string>{"設問1", "特別", "設問3"}));
  EXPECT_EQ(list.target(2), std::make_pair(1, 3));
  EXPECT_EQ(list.parent(2), -1);
}

TEST(QuestionList, NamesReadFromSetup) {
  test::ScratchFolder dir;
  test::writeBytes(dir / "system/1/setup.ini",
                   test::sjis("[基本情報]\r\n問題表示名=第\r\n設問表示名=\r\n"
                              "[問題表示名]\r\n2=最終問題\r\n[設問表示名]\r\n1-2=応用\r\n3-1=ない問題\r\n"));
  const QuestionStructure s = structure({2, 1});
  // The empty sub-question word keeps the default, and 3-1 names a sub-question the structure
  // lacks, so it is dropped.
  const QuestionList list(QuestionLayout::Grouped, s, readQuestionNames("1", s));
  EXPECT_EQ(captions(list), (std::vector<std::string>{"第1", "問題1-1", "応用", "最終問題", "問題2-1"}));
}

TEST(QuestionList, AnsweredColourFollowsTheAnswers) {
  // Answers are numbered through the part: 1-1, 1-2, 2-1, 2-2, 2-3, (question 3 has none).
  const std::vector<std::string> answers{"1", "", "3", "2", "5"};
  const QuestionList grouped(QuestionLayout::Grouped, structure({2, 3, 0}), {});
  // nodes: 0 Q1, 1 1-1, 2 1-2, 3 Q2, 4 2-1, 5 2-2, 6 2-3, 7 Q3
  const bool expected[] = {false, true, false, true, true, true, true, true};
  for (int n = 0; n < grouped.size(); ++n) EXPECT_EQ(grouped.answered(n, answers), expected[n]) << n;
  // Here answers for 2-2 and 2-3 are missing, so Q2 is not answered.
  EXPECT_FALSE(grouped.answered(3, {"1", "", "3", ""}));  // list shorter than the answers

  const QuestionList flat(QuestionLayout::Flat, structure({3, 2}), {});
  EXPECT_TRUE(flat.answered(0, answers));
  EXPECT_FALSE(flat.answered(1, answers));
  EXPECT_TRUE(flat.answered(2, answers));
}

TEST(QuestionList, AnswerSheetRows) {
  const QuestionList grouped(QuestionLayout::Grouped, structure({2, 3, 1}), {});
  // Panels: Q1 header, 1-1, 1-2, Q2 header, 2-1, 2-2, 2-3, Q3 header, 3-1.
  for (int n = 0; n < grouped.size(); ++n) EXPECT_EQ(grouped.answerSheetRow(n), n);
  const QuestionList flat(QuestionLayout::Flat, structure({3, 1}), {});
  EXPECT_EQ(flat.answerSheetRow(2), 2);
}

}  // namespace
}  // namespace kt
