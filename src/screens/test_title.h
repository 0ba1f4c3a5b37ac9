#pragma once
// The title of a test screen (the knowledge screen's and the side panel's):
// the exam by its code, the level, what is taken, and the version and
// pattern when system.ini shows them.
#include <string>
#include <string_view>

namespace kt {

struct TitleFacts {
  std::string examCode;     // system.ini 試験コード
  std::string examName;     // 試験名
  std::string kyuName;      // 級名
  bool versionShown = false;
  std::string versionName;  // バージョン名
  bool patternShown = false;
  std::string patternName;  // パターン名
};
TitleFacts readTitleFacts();
// "Excel試験" for "EL" (also Access, Word, PowerPoint), else 試験名; then the
// level and what, e.g. "Excel試験 ２級 知識試験（Ver.7.4 A）".
std::string testScreenTitle(const TitleFacts& facts, std::string_view what);

}  // namespace kt
