#include "knowledge/test_screen_rules.h"

#include <algorithm>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"

namespace kt {

TitleFacts ReadTitleFacts(std::string_view part) {
  const std::string sys = systemFile("system.ini");
  TitleFacts f;
  f.examCode = ReadIni(sys, "基本情報", "試験コード");
  f.examName = ReadIni(sys, "基本情報", "試験名");
  f.kyuName = ReadIni(sys, "基本情報", "級名");
  f.kindName = ReadIni(partFile(part, "setup.ini"), "基本情報", "部種名称");
  f.versionShown = ReadIniFlag(sys, "基本情報", "バージョン表示");
  f.versionName = ReadIni(sys, "基本情報", "バージョン名");
  f.patternShown = ReadIniFlag(sys, "基本情報", "パターン表示");
  f.patternName = ReadIni(sys, "基本情報", "パターン名");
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
