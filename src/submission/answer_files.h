#pragma once
// Which files of the practical folder count as the candidate's answers: not
// hidden, not material named in the part's update_check.ini, saved after the
// exam started. A file still open in an application is reported as open
// instead of with a time. The office holds a loaded document open for
// writing; its lock file beside the document only counts while some process
// still holds the document, as one left by a crashed office must never keep
// the candidate from ending.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kt {

namespace fs = std::filesystem;

inline constexpr const char* kPracticalFolder = "実技用";

struct AnswerFile {
  fs::path path;         // full path
  std::string relative;  // below the practical folder, "/" separators
  bool open = false;     // held by an application: its time is not read
  std::string modified;  // last write "yyyy/mm/dd hh:nn:ss", local time; empty when open
};

// Files held open by processes other than this one, by device and inode:
// those held for writing, and those held at all.
using OpenFileSet = std::set<std::pair<unsigned long long, unsigned long long>>;
struct FilesOfOthers {
  OpenFileSet writing;
  OpenFileSet any;
};
FilesOfOthers filesOpenByOthers();

// Every regular file below folder that is not hidden (name starting with "."),
// descending into hidden folders too, in full-path order ignoring case.
// folder itself may be a symbolic link to a folder; links below it are neither
// followed nor listed, so nothing outside it is reached; sockets and pipes are
// left out. Listed paths start with folder as given (the link, not its target). A missing folder lists nothing. An
// unreadable folder throws fs::filesystem_error unless skipUnreadable.
std::vector<fs::path> listVisibleFiles(const fs::path& folder, bool skipUnreadable = false);

// When the practical folder below examRoot is a symbolic link: what it points
// to, resolved (empty when it leads nowhere), and whether that overlaps the exam
// folder (is it, holds it or lies inside it), which no clean-up may empty.
struct PracticalLink {
  fs::path target;
  bool overlapsExamFolder = false;
};
std::optional<PracticalLink> practicalFolderLink(const fs::path& examRoot);

// Full-path order without regard to ASCII letter case (exact bytes break ties).
bool lessIgnoringCase(const fs::path& a, const fs::path& b);

// Files of the practical folder passing the first two rules (not hidden, not
// excluded by system/<part>/update_check.ini), in full-path order ignoring
// case, each with its open state and time. The time rule is not applied.
std::vector<AnswerFile> answerFileCandidates(const fs::path& examRoot, std::string_view part);

// The time rule: admitted when the exam start time is empty or the file's
// time is later, compared as text.
bool savedAfterStart(const AnswerFile& file, std::string_view startTime);

// What the lists show: candidates that are open or pass the time rule.
std::vector<AnswerFile> answerFileListing(const fs::path& examRoot, std::string_view part,
                                          std::string_view startTime);

// "yyyy/mm/dd hh:nn:ss" of a time in seconds since the epoch, local time.
std::string formatFileTime(long long secondsSinceEpoch);

}  // namespace kt
