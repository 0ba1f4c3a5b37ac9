#pragma once
// Names of the answer archive and the backup archive, written beside the
// exam folder. Existing archives are never overwritten: a counter in the name
// moves on instead.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

namespace fs = std::filesystem;

struct ArchiveNameFacts {
  std::string kaijoCode;    // shiken.ini 受験者情報 会場コード
  std::string juban;        // shiken.ini 受験者情報 受験番号
  std::string shikenBi;     // shiken.ini 試験情報 試験日
  std::string shikenCode;   // system.ini 基本情報 試験コード
  std::string kyuCode;      // 級コード
  std::string version;      // バージョン
  std::string os;           // OS
  std::string pattern;      // パターン
  std::string koyuKey;      // 固有キー
  std::string fileMeisho;   // ファイル名称
  bool extended = false;    // some part was given extra time
};

// The facts as the exam folder holds them (system.ini, shiken.ini, every
// part's 試験時間 add).
ArchiveNameFacts readArchiveNameFacts();

// The candidate's answer and backup archives beside the exam folder. needed is
// false while no test screen was opened (no 試験日): there is nothing to lose.
struct CandidateArchives {
  bool needed = false;
  std::vector<fs::path> missing;
};
CandidateArchives candidateArchives();

// 固有キー, or "T" + its characters 2 to 5 when time was extended.
std::string examIdentifier(std::string_view koyuKey, bool extended);

// File names without the folder. A "/" in a value becomes "_", so a value can
// never put the archive into another folder.
std::string answerArchiveFileName(const ArchiveNameFacts& f, int n);
std::string backupArchiveFileName(const ArchiveNameFacts& f, int i);

// The first name (counter from 1, resp. 0) that does not exist in folder.
using NameOfCounter = std::function<std::string(int)>;
fs::path firstFreeName(const fs::path& folder, int first, const NameOfCounter& name);

}  // namespace kt
