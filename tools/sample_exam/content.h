#pragma once
// The texts of the sample exam: a spreadsheet-software exam with a knowledge
// part and a practical part. Everything the pages, the INI files and the
// pictures show comes from here, so that they agree with each other.
#include <string>
#include <vector>

namespace ktsample {

// A small worksheet as shown in a question: rows of cell texts starting at
// cell A<firstRow>.
struct Sheet {
  int firstRow = 1;
  std::vector<std::vector<std::string>> rows;
};

struct SubQuestion {
  std::string name;                // caption as the answer sheet shows it, e.g. 問題1-2
  std::vector<std::string> text;   // paragraphs
  std::vector<std::string> choices;  // knowledge part only, at most five
  int correct = 0;                 // 1-based choice, knowledge part only
};

struct Question {
  std::string name;   // 問題1
  std::string title;  // short subject
  std::vector<std::string> intro;
  std::vector<Sheet> sheets;
  std::vector<SubQuestion> subs;
};

struct Section {
  std::string title;
  std::vector<std::string> paragraphs;  // may hold inline markup (already HTML)
};

struct PartContent {
  std::string kindName;                 // 部種名称
  std::vector<Section> precautions;     // one page each (html/c/index<k>.html)
  std::vector<Section> leadIns;         // one page each (html/q/midashi/<k>)
  std::vector<Question> questions;
};

PartContent knowledgePart();
PartContent practicalPart();

// Monthly sales of the practical part's workbook (万円), April to September.
struct Branch {
  std::string name;
  std::vector<int> months;
  int total() const;
};
std::vector<Branch> salesData();
inline constexpr int kSalesTarget = 3000;
extern const std::vector<std::string> kMonthNames;

// Choice letters as the answer sheet shows them by default.
extern const std::vector<std::string> kChoiceLetters;

}  // namespace ktsample
