#pragma once
// Returns a used exam folder to the state of a freshly prepared one: removes
// what the program wrote during an exam (candidate record, stamps, clock,
// answer records, logs, layouts, the candidate's files in the practical
// folder) and leaves the exam content alone.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct ResetStep {
  enum class Kind { RemoveFile, RemoveFolder, ClearKey, SetKey, RemoveKey, RemoveSection };
  Kind kind = Kind::RemoveFile;
  std::string file = {};  // relative to the exam folder
  std::string section = {}, key = {};
  std::string value = {};  // SetKey: the new value
  std::string was = {};    // keys: the value found

  std::string text() const;
};

struct ResetPlan {
  std::vector<ResetStep> steps;
  // What the reset cannot bring back by itself (material the exam deleted).
  std::vector<std::string> stillNeeded;
  // Files of the practical folder that no update_check.ini names, in a folder
  // that shows no other sign of use: material the preparer did not list, so
  // they stay.
  std::vector<std::string> unlisted;
};

// What a reset of the folder would do; empty steps for a fresh folder.
ResetPlan planReset(const std::filesystem::path& examFolder);
// Carries the plan out; INI files keep every other line byte for byte.
// Throws std::runtime_error naming the step that failed.
void applyReset(const std::filesystem::path& examFolder, const ResetPlan& plan);

// The lines of key in every section named section (of the whole section,
// header included, when key is empty); every other line keeps its bytes,
// the file its encoding and line ends.
std::string iniRemoveLines(std::string_view fileBytes, std::string_view section, std::string_view key);

// Program copies of the folder: regular files named "[" + digits + "]" + name.
std::vector<std::string> programCopyNames(const std::filesystem::path& examFolder);
// Copies of this folder that some process runs (found through /proc).
std::vector<std::string> copiesRunFromFolder(const std::filesystem::path& examFolder);

// The candidate's answer and backup archives beside the folder. needed is
// false while no test screen was opened (no 試験日): there is nothing to lose.
struct CandidateArchives {
  bool needed = false;
  std::vector<std::filesystem::path> missing;
};
CandidateArchives candidateArchives(const std::filesystem::path& examFolder);

}  // namespace kt
