#include "screens/test_title.h"

#include "foundation/exam_settings.h"

namespace kt {

TitleFacts ReadTitleFacts() {
  TitleFacts f;
  f.examCode = ReadSystem(SystemText::ExamCode);
  f.examName = ReadSystem(SystemText::ExamName);
  f.kyuName = ReadSystem(SystemText::LevelName);
  f.versionShown = ReadSystem(SystemFlag::VersionShown);
  f.versionName = ReadSystem(SystemText::VersionName);
  f.patternShown = ReadSystem(SystemFlag::PatternShown);
  f.patternName = ReadSystem(SystemText::PatternName);
  return f;
}

std::string TestScreenTitle(const TitleFacts& f, std::string_view what) {
  std::string start;
  if (f.examCode == "EL") start = "Excel試験";
  else if (f.examCode == "AD") start = "Access試験";
  else if (f.examCode == "WD") start = "Word試験";
  else if (f.examCode == "PP") start = "PowerPoint試験";
  else start = f.examName;
  std::string suffix = f.versionShown ? f.versionName : std::string();
  if (f.patternShown) {
    if (!suffix.empty()) suffix += " ";
    suffix += f.patternName;
  }
  if (!suffix.empty()) suffix = "（" + suffix + "）";
  return start + " " + f.kyuName + " " + std::string(what) + suffix;
}

}  // namespace kt
