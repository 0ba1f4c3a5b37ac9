#pragma once
// HTML pages of one part: precaution pages (html/c), lead-in pages and the
// question pages of the three display modes (html/q).
#include <filesystem>

#include "content.h"

namespace ktsample {

// partDir is system/<N>. Writes html/c/index<k>.html for every precaution
// page, html/q/midashi/<k> and midashi/all when there are lead-ins, and
// html/q/all, html/q/mondai/<i>, html/q/setsumon/<i>-<j>.
void writePartPages(const std::filesystem::path& partDir, const PartContent& part, const std::string& examTitle);

void writeTextFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace ktsample
