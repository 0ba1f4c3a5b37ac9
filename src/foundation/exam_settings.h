#pragma once
// Typed readers of the exam folder's settings. Each call reads the file afresh:
// another running copy may have written it since.
#include <string>

namespace kt {

// 試験区分 of a part: "1" a knowledge test, "2" a practical test, anything else
// (also a missing setup.ini) neither. Where only the two tests exist — the
// launcher, the archives — every kind but Knowledge counts as practical.
enum class PartKind { Knowledge, Practical, Other };
PartKind ReadPartKind(const std::string& part);
inline PartKind ReadPartKind(int part) { return ReadPartKind(std::to_string(part)); }

// system.ini's version text: バージョン名 when バージョン表示 is "1", then パターン名
// when パターン表示 is "1" (a blank between), in "（" "）"; empty when neither.
std::string versionText();

}  // namespace kt
