#pragma once
// Precaution pages of a part: system/<part>/html/c/index1.html, index2.html, …
#include <filesystem>
#include <string>
#include <string_view>

namespace kt {

// The page file as it is found in the exam folder (letter case forgiven).
std::filesystem::path precautionPageFile(std::string_view part, int index);
bool precautionPageExists(std::string_view part, int index);
// Pages counted from index2 up to the first missing number; at least 1.
int countPrecautionPages(std::string_view part);
// Caption of the page screens: 冊子名称 + "[" + 部種名称 + "]".
std::string precautionCaption(std::string_view part);

}  // namespace kt
