/*
 * Reads a part's question structure from its exam folder. The question count comes from the
 * folders under html/q/mondai, the sub-question counts from the entry names under html/q/setsumon,
 * and the lead-in count from consecutive lead-in pages. It also maps display modes to their texts
 * and reads the enabled modes and the list layout from settings. Finally it builds the page
 * address, a file path plus an anchor, that each mode and lead-in state loads.
 */
#include "questions/question_structure.h"

#include <system_error>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"

namespace kt {

namespace {

// Indexed by DisplayMode's integer value, so the order here must match the enum's order.
constexpr std::string_view kModeTexts[] = {"全問", "問題別", "設問別"};

std::string qPath(std::string_view part, std::string_view rest) {
  return partFile(part, "html/q/" + std::string(rest));
}

}  // namespace

std::string_view displayModeText(DisplayMode mode) { return kModeTexts[static_cast<int>(mode)]; }

std::optional<DisplayMode> displayModeFromText(std::string_view text) {
  for (int m = 0; m < 3; ++m) {
    if (kModeTexts[m] == text) return static_cast<DisplayMode>(m);
  }
  // Any other text gives no mode.
  return std::nullopt;
}

int CountSubfolders(const std::filesystem::path& folder) {
  int n = 0;
  std::error_code ec;
  // An unreadable folder ends the loop with the count so far, and a missing folder gives 0.
  // Entries whose type cannot be read are not counted.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    if (it->is_directory(sec)) ++n;
  }
  return n;
}

void CountSubQuestions(const std::filesystem::path& setsumonFolder, std::vector<int>& setumonSuList,
                       std::string_view part) {
  const auto q = static_cast<std::int64_t>(setumonSuList.size());
  std::error_code ec;
  for (std::filesystem::directory_iterator it(setsumonFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The question number is the text before the first '-', so "2-3" counts for question 2. A name
    // without '-' is parsed whole. Each matching entry adds one.
    const std::string_view head = std::string_view(name).substr(0, name.find('-'));
    const auto i = toInt32(head);
    // Names that do not parse as a number are skipped without a log line.
    if (!i) continue;
    if (*i < 1 || *i > q) {
      // A stray folder must not stop the test; the count simply leaves it out.
      WriteOperationLog("問題ページ：設問の集計：問題番号が範囲外のため無視＞" + name, part, "log.txt");
      continue;
    }
    ++setumonSuList[static_cast<std::size_t>(*i - 1)];
  }
}

int countLeadInPages(std::string_view part) {
  int k = 0;
  while (pageExists(midashiPageAddress(part, k + 1))) ++k;
  return k;
}

int QuestionStructure::subQuestionCount(int i) const {
  // An out-of-range question number has no sub-questions.
  if (i < 1 || i > questionCount()) return 0;
  return setumonSuList[static_cast<std::size_t>(i - 1)];
}

int QuestionStructure::subQuestionsBefore(int i) const {
  int sum = 0;
  // Sums questions 1 to i-1. For example, counts {2, 3, 1} give 5 before question 3, and an i past
  // the end sums all questions.
  for (int k = 1; k < i && k <= questionCount(); ++k) sum += subQuestionCount(k);
  return sum;
}

QuestionStructure readQuestionStructure(std::string_view part) {
  QuestionStructure s;
  // Sub-question entries numbered above this count are dropped by CountSubQuestions with a log
  // line.
  const int q = CountSubfolders(ExamFolder::resolve(qPath(part, "mondai")));
  s.setumonSuList.assign(static_cast<std::size_t>(q), 0);
  CountSubQuestions(ExamFolder::resolve(qPath(part, "setsumon")), s.setumonSuList, part);
  s.maxMidashiPrintNo = countLeadInPages(part);
  return s;
}

std::vector<DisplayMode> readDisplayModes(std::string_view part) {
  std::vector<DisplayMode> modes;
  // The push order matters: the list screen opens in the first mode and the side panel in the
  // last.
  if (readPart(part, PartFlag::ShowAll)) modes.push_back(DisplayMode::All);
  if (readPart(part, PartFlag::ShowByQuestion)) modes.push_back(DisplayMode::ByQuestion);
  if (readPart(part, PartFlag::ShowBySubQuestion)) modes.push_back(DisplayMode::BySubQuestion);
  return modes;
}

QuestionLayout readQuestionLayout() {
  return readSystem(SystemFlag::FlatSubQuestions) ? QuestionLayout::Flat
                                                                           : QuestionLayout::Grouped;
}

PageAddress allPageAddress(std::string_view part, int i, int j, bool midashiPrintFlg) {
  std::string anchor;
  // For example, the lead-in gives "#midashi1", question 2 gives "#t2" and its sub-question 3
  // gives "#t2s3".
  if (midashiPrintFlg) anchor = "#midashi1";
  else if (j == -1) anchor = "#t" + std::to_string(i);
  else anchor = "#t" + std::to_string(i) + "s" + std::to_string(j);
  return {qPath(part, "all/index.html"), anchor};
}

PageAddress mondaiPageAddress(std::string_view part, int i, int j) {
  std::string anchor = "#t" + std::to_string(i);
  if (j != -1) anchor += "s" + std::to_string(j);
  return {qPath(part, "mondai/" + std::to_string(i) + "/index.html"), anchor};
}

PageAddress setsumonPageAddress(std::string_view part, int i, int j) {
  // The sub-question page for a whole question is the page of its first sub-question.
  if (j == -1) j = 1;
  return {qPath(part, "setsumon/" + std::to_string(i) + "-" + std::to_string(j) + "/index.html"), ""};
}

PageAddress midashiPageAddress(std::string_view part, int k) {
  return {qPath(part, "midashi/" + std::to_string(k) + "/index.html"), ""};
}

PageAddress midashiAllPageAddress(std::string_view part) { return {qPath(part, "midashi/all/index.html"), ""}; }

std::filesystem::path pageFile(const PageAddress& address) { return ExamFolder::resolve(address.path); }

bool pageExists(const PageAddress& address) {
  std::error_code ec;
  // Errors read as a missing page rather than throwing.
  return std::filesystem::is_regular_file(pageFile(address), ec);
}

PageAddress firstPageAddress(std::string_view part, DisplayMode initialMode) {
  if (initialMode == DisplayMode::BySubQuestion) return setsumonPageAddress(part, 1, 1);
  // Every mode except 設問別 starts from question 1's page with no anchor.
  return {mondaiPageAddress(part, 1, -1).path, ""};
}

}  // namespace kt
