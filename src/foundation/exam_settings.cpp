#include "foundation/exam_settings.h"

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"

namespace kt {

PartKind ReadPartKind(const std::string& part) {
  const std::string kind = ReadIni(partFile(part, "setup.ini"), "基本情報", "試験区分");
  if (kind == "1") return PartKind::Knowledge;
  if (kind == "2") return PartKind::Practical;
  return PartKind::Other;
}

std::string versionText() {
  const std::string sys = systemFile("system.ini");
  std::string v;
  if (ReadIniFlag(sys, "基本情報", "バージョン表示")) v = ReadIni(sys, "基本情報", "バージョン名");
  if (ReadIniFlag(sys, "基本情報", "パターン表示")) {
    if (!v.empty()) v += " ";
    v += ReadIni(sys, "基本情報", "パターン名");
  }
  return v.empty() ? v : "（" + v + "）";
}

}  // namespace kt
