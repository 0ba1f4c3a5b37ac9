#include "knowledge/test_screen_rules.h"

#include <algorithm>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"

namespace kt {

TitleFacts ReadTitleFacts(std::string_view part) {
  const std::string sys = systemFile("system.ini");
  TitleFacts f;
  f.examCode = ReadSystem(SystemText::ExamCode);
  f.examName = ReadSystem(SystemText::ExamName);
  f.kyuName = ReadSystem(SystemText::LevelName);
  f.kindName = ReadPart(part, PartText::KindName);
  f.versionShown = ReadSystem(SystemFlag::VersionShown);
  f.versionName = ReadSystem(SystemText::VersionName);
  f.patternShown = ReadSystem(SystemFlag::PatternShown);
  f.patternName = ReadSystem(SystemText::PatternName);
  return f;
}

std::string KnowledgeTestTitle(const TitleFacts& f) {
  std::string start;
  if (f.examCode == "EL") start = "Excel試験";
  else if (f.examCode == "AD") start = "Access試験";
  else if (f.examCode == "WD") start = "Word試験";
  else if (f.examCode == "PP") start = "PowerPoint試験";
  else start = f.examName;
  std::string version = f.versionShown ? f.versionName : std::string();
  if (f.patternShown) {
    if (!version.empty()) version += " ";
    version += f.patternName;
  }
  if (!version.empty()) version = "（" + version + "）";
  return start + " " + f.kyuName + " " + f.kindName + version;
}

std::string EndMark(bool timeOut, bool debug, bool sample) {
  if (debug || sample) return {};
  return timeOut ? "T" : "E";
}

int ClampSelectWidth(int newWidth, int selectMin, int selectWidth, int mainKaitoWidth, int kaitoWidth, int mondaiMin) {
  newWidth = std::max(newWidth, selectMin);
  const int widest = mainKaitoWidth - kaitoWidth + selectWidth - mondaiMin;
  return std::min(newWidth, widest);
}

int ClampKaitoWidth(int newWidth, int kaitoMin, int mainKaitoWidth, int mondaiMin) {
  newWidth = std::max(newWidth, kaitoMin);
  return std::min(newWidth, mainKaitoWidth - mondaiMin);
}

}  // namespace kt
