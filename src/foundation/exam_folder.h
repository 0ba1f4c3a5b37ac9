#pragma once
// The exam folder: the directory of the running program file. Every relative
// path of the system ("system/system.ini", "system/2/setup.ini") is resolved
// against it. Folders are prepared on case-insensitive file systems, so a name
// missing with its exact letter case is looked up without regard to case.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kt {

namespace fs = std::filesystem;

class ExamFolder {
 public:
  // Directory of /proc/self/exe (the program file itself, links resolved by the kernel).
  static fs::path ofRunningProgram();
  static void setRoot(const fs::path& root);
  static const fs::path& root();
  // root + relative path; "\" separators are accepted.
  static fs::path resolve(std::string_view relative);
};

// "system/" + name and "system/<part>/" + name.
std::string systemFile(std::string_view name);
std::string partFile(std::string_view part, std::string_view name);

// base / relative, each component that does not exist with its exact case
// replaced by an entry of the same name ignoring (ASCII) case, when one exists.
fs::path findCaseInsensitive(const fs::path& base, std::string_view relative);

// base / relative only when relative stays inside base: no absolute path, no
// ".." component, no drive letter. Used for names read from the exam folder.
std::optional<fs::path> resolveInside(const fs::path& base, std::string_view relative);

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace kt
