/*
 * Builds the title of a test screen from exam facts read from the system settings: readTitleFacts
 * gathers the facts, and testScreenTitle joins them.
 */
#include "screens/test_title.h"

#include "foundation/exam_settings.h"

namespace kt {

TitleFacts readTitleFacts() {
  TitleFacts f;
  f.examCode = readSystem(SystemText::ExamCode);
  f.examName = readSystem(SystemText::ExamName);
  f.kyuName = readSystem(SystemText::LevelName);
  f.versionShown = readSystem(SystemFlag::VersionShown);
  f.versionName = readSystem(SystemText::VersionName);
  f.patternShown = readSystem(SystemFlag::PatternShown);
  f.patternName = readSystem(SystemText::PatternName);
  return f;
}

std::string testScreenTitle(const TitleFacts& f, std::string_view what) {
  std::string start;
  if (f.examCode == "EL") start = "Excel試験";
  else if (f.examCode == "AD") start = "Access試験";
  else if (f.examCode == "WD") start = "Word試験";
  else if (f.examCode == "PP") start = "PowerPoint試験";
  else start = f.examName;
  // Version and pattern are joined by a space and wrapped in full-width parentheses only when
  // something is shown; a shown version "Ver.7.4" alone gives "（Ver.7.4）", and showing neither
  // gives no suffix.
  std::string suffix = f.versionShown ? f.versionName : std::string();
  if (f.patternShown) {
    if (!suffix.empty()) suffix += " ";
    suffix += f.patternName;
  }
  if (!suffix.empty()) suffix = "（" + suffix + "）";
  return start + " " + f.kyuName + " " + std::string(what) + suffix;
}

}  // namespace kt
