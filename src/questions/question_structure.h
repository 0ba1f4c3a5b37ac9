#pragma once
// The questions of a knowledge part as the HTML tree of the part folder lays
// them out: how many questions and sub-questions there are, which lead-in pages
// exist, which display modes the part offers, and the page address of every
// question, sub-question and lead-in.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

// The display modes in the order they are offered.
enum class DisplayMode { All, ByQuestion, BySubQuestion };

// "全問", "問題別", "設問別".
std::string_view displayModeText(DisplayMode mode);
std::optional<DisplayMode> displayModeFromText(std::string_view text);

// Layout of the question list and of the answer sheet.
enum class QuestionLayout { Flat, Grouped };

// Number of entries of folder that are directories (their names play no role).
// 0 when the folder is missing.
int CountSubfolders(const std::filesystem::path& folder);

// One per entry of the sub-question folder (files and folders alike) whose name
// up to its first "-" is a number i in 1..setumonSuList.size(): element i-1
// grows by one. Names that are no number are ignored; a number outside 1..Q is
// ignored too, with a line in the part's operation log.
void CountSubQuestions(const std::filesystem::path& setsumonFolder, std::vector<int>& setumonSuList,
                       std::string_view part);

// The largest k such that lead-in pages 1..k all exist; 0 when page 1 is missing.
int countLeadInPages(std::string_view part);

struct QuestionStructure {
  std::vector<int> setumonSuList;  // element i-1 = sub-questions of question i; size = Q
  int maxMidashiPrintNo = 0;       // lead-in pages; 0 = none

  int questionCount() const { return static_cast<int>(setumonSuList.size()); }
  // Sub-questions of question i; 0 for a question that does not exist.
  int subQuestionCount(int i) const;
  // Sub-questions of questions 1..i-1.
  int subQuestionsBefore(int i) const;
};

// Read once when a screen shows its questions.
QuestionStructure readQuestionStructure(std::string_view part);

// The items of the display-mode list, from setup.ini [基本情報] 全体, 問題別, 設問別.
std::vector<DisplayMode> readDisplayModes(std::string_view part);

// system.ini [基本情報] 設問個別表示 "1" selects the flat layout.
QuestionLayout readQuestionLayout();

// A page: a path relative to the exam folder and an anchor ("" or "#t3s2").
struct PageAddress {
  std::string path;
  std::string anchor;

  std::string text() const { return path + anchor; }
  bool operator==(const PageAddress&) const = default;
};

// j = -1 stands for the question as a whole.
PageAddress allPageAddress(std::string_view part, int i, int j, bool midashiPrintFlg);
PageAddress mondaiPageAddress(std::string_view part, int i, int j);
PageAddress setsumonPageAddress(std::string_view part, int i, int j);
PageAddress midashiPageAddress(std::string_view part, int k);
PageAddress midashiAllPageAddress(std::string_view part);

// The page file on disk (letter case of the folder tree tolerated).
std::filesystem::path pageFile(const PageAddress& address);
bool pageExists(const PageAddress& address);

// The page tested before a display starts: sub-question 1-1 in mode "設問別",
// else question 1 (also for "全問").
PageAddress firstPageAddress(std::string_view part, DisplayMode initialMode);

}  // namespace kt
