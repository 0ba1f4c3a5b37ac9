/*
 * Finds a part's precaution page files in the exam folder and counts them. It also builds the page
 * screens' caption from the system and part settings.
 */
#include "screens/precaution_pages.h"

#include <system_error>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"

namespace kt {

std::filesystem::path precautionPageFile(std::string_view part, int index) {
  return ExamFolder::resolve(partFile(part, "html/c/index" + std::to_string(index) + ".html"));
}

bool precautionPageExists(std::string_view part, int index) {
  std::error_code ec;
  // The error_code overload makes a path that cannot be checked count as missing instead of
  // throwing.
  return std::filesystem::is_regular_file(precautionPageFile(part, index), ec);
}

int countPrecautionPages(std::string_view part) {
  int max = 1;
  // index1 itself is never checked. If index2 is missing, the count is 1 even when index3 exists.
  for (int k = 2; precautionPageExists(part, k); ++k) max = k;
  return max;
}

std::string precautionCaption(std::string_view part) {
  return readSystem(SystemText::BookletName) + "[" +
         readPart(part, PartText::KindName) + "]";
}

}  // namespace kt
