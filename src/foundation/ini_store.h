#pragma once
// INI files with the private-profile semantics the exam folders are prepared
// for: section and key names match regardless of letter case, values are read
// without surrounding blanks, the first of duplicate sections or keys wins, an
// absent key reads as "". Writes keep every other line, comment, encoding and
// line end of the file, and replace the file atomically and durably.
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/atomic_file.h"

namespace kt {

using IniWriteError = FileWriteError;

// Longest value a read returns, in UTF-16 code units.
inline constexpr std::size_t kIniMaxValueLength = 2047;

// --- files given by absolute path -----------------------------------------
std::string iniRead(const std::filesystem::path& file, std::string_view section, std::string_view key);
std::vector<std::string> iniSectionKeys(const std::filesystem::path& file, std::string_view section);
std::vector<std::pair<std::string, std::string>> iniSectionEntries(const std::filesystem::path& file,
                                                                   std::string_view section);
std::vector<std::string> iniSectionNames(const std::filesystem::path& file);
// One attempt: throws IniWriteError. Never creates the folder.
void iniWriteOnce(const std::filesystem::path& file, std::string_view section, std::string_view key,
                  std::string_view value);
// iniRemoveLines on the file in the same way; a missing file stays missing.
void iniRemoveOnce(const std::filesystem::path& file, std::string_view section, std::string_view key);

struct IniRetryPolicy {
  int attempts = 11;
  std::chrono::milliseconds pause{100};
};
// Up to policy.attempts attempts; returns how many were made. After the last
// failure throws IniWriteError when reraise, else returns silently.
int iniWriteRetrying(const std::filesystem::path& file, std::string_view section, std::string_view key,
                     std::string_view value, bool reraise, const IniRetryPolicy& policy = {});

// Pure text layer, used by the file functions and by tests: applies one write
// to the file's bytes and returns the new bytes.
std::string iniApplyWrite(std::string_view fileBytes, std::string_view section, std::string_view key,
                          std::string_view value);
std::string iniLookup(std::string_view fileBytes, std::string_view section, std::string_view key);
// The lines of key in every section named section (of the whole section,
// header included, when key is empty); every other line keeps its bytes,
// the file its encoding and line ends.
std::string iniRemoveLines(std::string_view fileBytes, std::string_view section, std::string_view key);

// Why the program would misread a file's names and values, judged from its bytes.
enum class IniTextFault {
  None,
  Utf8WithoutMark,  // read as CP932: its Japanese names match nothing
  NotCp932,         // bytes CP932 has no character for
  JapaneseLost,     // saved in a code page without Japanese: names became "?"
};
IniTextFault iniTextFault(std::string_view fileBytes);
// The same for a file (a missing or unreadable file has no text fault).
IniTextFault iniFileTextFault(const std::filesystem::path& file);
// The fault in a preparer's words, and how to mend it.
struct IniTextFaultText {
  std::string problem, fix;
};
IniTextFaultText describe(IniTextFault fault);

// --- paths relative to the exam folder -------------------------------------
std::string ReadIni(std::string_view path, std::string_view section, std::string_view key);
// Returns the attempts made. A silent write (reraise false) that gives up is
// told once per program run: a line in Error.log and the notice of the hooks
// below. While rounds are kept (hooks installed), only the first write of a
// round that gives up retries in full; the later ones of the same round try
// once, so a full disk holds a screen for one round of retries, not one per key.
int WriteIni(std::string_view path, std::string_view section, std::string_view key, bool reraise,
             std::string_view value);

struct IniWriteFailureHooks {
  // Asked to call endIniWriteRound when the work in hand is done (the screens:
  // when control is back in their event loop).
  std::function<void()> scheduleRoundEnd;
  // The first silent write that gave up in this program run: what to tell the
  // proctor (the file relative to the exam folder and the error's text).
  std::function<void(const std::string& path, const std::string& error)> notice;
};
// Installing hooks starts afresh: the next failure is told again.
void setIniWriteFailureHooks(IniWriteFailureHooks hooks);
void endIniWriteRound();

void ReadIniSection(std::string_view path, std::string_view section, std::vector<std::string>& list);

// A flag is on only for exactly "1" (after the read's trimming).
bool readIniFlag(std::string_view path, std::string_view section, std::string_view key);
// Integer through the shared conversion; def for absent or malformed values.
int readIniInt(std::string_view path, std::string_view section, std::string_view key, int def = 0);

// The number of parts, system.ini 部数 (0 when absent or malformed), held to
// 0..98: 99 marks answer-file mode, and a typo such as 100000000 must not make
// every loop over the parts run for ever.
inline constexpr int kMaxPartCount = 98;
int readPartCount();
// The same from 部数's text, for a folder read by its path.
int partCountFrom(std::string_view value);

}  // namespace kt
