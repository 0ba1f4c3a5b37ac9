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

}  // namespace kt
