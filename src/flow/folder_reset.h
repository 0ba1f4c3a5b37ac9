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

// What a reset of the folder would do; empty steps for a fresh folder. The
// folder is read through its path: the process's exam-folder root stays as it is.
ResetPlan planReset(const std::filesystem::path& examFolder);
// Carries the plan out; INI files keep every other line byte for byte.
// Throws std::runtime_error naming the step that failed.
void applyReset(const std::filesystem::path& examFolder, const ResetPlan& plan);

// Program copies of the folder: regular files named "[" + digits + "]" + name.
std::vector<std::string> programCopyNames(const std::filesystem::path& examFolder);
// Copies of this folder that some process runs (found through /proc).
std::vector<std::string> copiesRunFromFolder(const std::filesystem::path& examFolder);

}  // namespace kt
