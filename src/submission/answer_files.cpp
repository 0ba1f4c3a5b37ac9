/*
 * Lists the practical folder's answer files and decides which ones the candidate has saved.
 * listVisibleFiles walks a folder without following links below it and sorts the result ignoring
 * case. answerFileCandidates drops files named in the part's update-check settings, stats each
 * remaining file, and marks it open when another process writes it or when an office lock file has
 * a live holder, found by one /proc scan per call. answerFileListing then keeps the open files and
 * those saved after the start time.
 */
#include "submission/answer_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"

namespace kt {
namespace {

unsigned char foldAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Only ASCII A–Z are folded; the bytes of multibyte UTF-8 characters pass unchanged, so
  // non-ASCII letters compare case-sensitively.
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

bool isHiddenName(const fs::path& p) {
  const std::string name = p.filename().string();
  return !name.empty() && name.front() == '.';
}

void walk(const fs::path& folder, bool skipUnreadable, std::vector<fs::path>& out) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (skipUnreadable) return;
    throw fs::filesystem_error("cannot list folder", folder, ec);
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // An error partway through the listing stops this folder. Without skipUnreadable it is thrown
    // after the loop; with it, the files found so far are kept.
    if (ec) break;
    std::error_code sec;
    // With symlink_status a link is neither a directory nor a regular file here, so links to
    // folders or to files are skipped and never followed.
    const fs::file_status st = it->symlink_status(sec);
    if (sec) continue;
    if (fs::is_directory(st)) {
      walk(it->path(), skipUnreadable, out);
    } else if (fs::is_regular_file(st) && !isHiddenName(it->path())) {
      out.push_back(it->path());
    }
  }
  if (ec && !skipUnreadable) throw fs::filesystem_error("cannot list folder", folder, ec);
}

// The office application marks an open document with a lock file beside it;
// a crashed office leaves it behind.
bool hasOfficeLockFile(const fs::path& file) {
  const std::string name = file.filename().string();
  std::error_code ec;
  // Both ".~lock.<name>#" and "~lock.<name>#" are checked beside the file, and symlink_status
  // counts a dangling link as present.
  for (const std::string& lock : {".~lock." + name + "#", "~lock." + name + "#"})
    if (fs::exists(fs::symlink_status(file.parent_path() / lock, ec))) return true;
  return false;
}

// Paths of the practical folder named by the part's update_check.ini. Values
// that would leave the folder exclude nothing.
std::vector<fs::path> excludedFiles(const fs::path& examRoot, const fs::path& practical, std::string_view part) {
  std::vector<fs::path> out;
  const fs::path ini = findCaseInsensitive(examRoot, partFile(part, "update_check.ini"));
  for (const auto& [key, value] : iniSectionEntries(ini, "更新チェック")) {
    (void)key;
    // Keys are ignored and every value in the section names a file. Values are normalized so they
    // compare equal to the normalized listed paths in answerFileCandidates.
    if (auto p = resolveInside(practical, value)) out.push_back(p->lexically_normal());
  }
  return out;
}

}  // namespace

bool lessIgnoringCase(const fs::path& a, const fs::path& b) {
  const std::string& x = a.native();
  const std::string& y = b.native();
  const bool less = std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                                 [](char c, char d) { return foldAscii(c) < foldAscii(d); });
  if (less) return true;
  const bool greater = std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(),
                                                    [](char c, char d) { return foldAscii(c) < foldAscii(d); });
  // Ordering ignores case and breaks ties by byte order, which keeps the ordering strict: "a.txt"
  // sorts before "B.txt" by folding, while "B.xlsx" and "b.xlsx" fold equal and fall back to
  // bytes, putting "B.xlsx" first.
  return !greater && x < y;
}

std::vector<fs::path> listVisibleFiles(const fs::path& folder, bool skipUnreadable) {
  std::vector<fs::path> out;
  std::error_code ec;
  // The folder itself may be a link (venues put the practical folder on another
  // disk); only the links below it are never followed.
  const fs::file_status st = fs::status(folder, ec);
  // A missing folder, a non-directory or a status error gives an empty list without throwing, even
  // when skipUnreadable is false.
  if (ec || !fs::is_directory(st)) return out;
  walk(folder, skipUnreadable, out);
  std::sort(out.begin(), out.end(), lessIgnoringCase);
  return out;
}

std::optional<PracticalLink> practicalFolderLink(const fs::path& examRoot) {
  const fs::path link = examRoot / kPracticalFolder;
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(link, ec))) return std::nullopt;
  PracticalLink out;
  const fs::path target = fs::canonical(link, ec);
  // When the link cannot be resolved, for example when it dangles, target stays empty and the
  // overlap flag keeps its default.
  if (ec) return out;
  out.target = target;
  const fs::path root = fs::canonical(examRoot, ec);
  auto within = [](const fs::path& inner, const fs::path& outer) {
    // within(inner, outer) is true when every element of outer matches the start of inner, that
    // is, when inner is outer itself or lies below it.
    const auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
  };
  // The link overlaps when either folder contains the other, or when the exam root itself cannot
  // be resolved.
  out.overlapsExamFolder = ec || within(root, target) || within(target, root);
  return out;
}

FilesOfOthers filesOpenByOthers() {
  FilesOfOthers open;
  const std::string self = std::to_string(getpid());
  DIR* proc = opendir("/proc");
  if (!proc) return open;
  while (dirent* p = readdir(proc)) {
    const std::string pid = p->d_name;
    // Only numeric entries are processes; this program's own pid is skipped so that its own
    // handles never count.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    const std::string fdDir = "/proc/" + pid + "/fd";
    DIR* fds = opendir(fdDir.c_str());
    if (!fds) continue;  // another user's process, or gone
    while (dirent* f = readdir(fds)) {
      if (f->d_name[0] == '.') continue;
      struct stat st {};
      // stat follows the fd link to the open file, and non-regular files such as pipes and sockets
      // are skipped. Files are identified by device and inode, so a renamed or hard-linked file
      // still matches.
      if (stat((fdDir + "/" + f->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      std::ifstream info("/proc/" + pid + "/fdinfo/" + f->d_name);
      std::string word;
      unsigned flags = 0;
      bool found = false;
      while (info >> word) {
        if (word == "flags:") {
          // fdinfo gives flags in octal; "0100002" masked with O_ACCMODE is 2 (O_RDWR) and counts
          // as writing. Without a flags line, the file is recorded only in any.
          info >> std::oct >> flags;
          found = true;
          break;
        }
      }
      const std::pair id{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
      open.any.insert(id);
      if (found && (flags & O_ACCMODE) != O_RDONLY) open.writing.insert(id);
    }
    closedir(fds);
  }
  closedir(proc);
  return open;
}

std::string formatFileTime(long long secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  // The fields are zero-padded to a fixed width, so later times compare greater as strings.
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::vector<AnswerFile> answerFileCandidates(const fs::path& examRoot, std::string_view part) {
  const fs::path practical = examRoot / kPracticalFolder;
  const std::vector<fs::path> excluded = excludedFiles(examRoot, practical, part);
  std::vector<AnswerFile> out;
  std::vector<fs::path> files = listVisibleFiles(practical, true);
  // An empty folder skips the /proc scan entirely.
  if (files.empty()) return out;
  const FilesOfOthers others = filesOpenByOthers();
  for (const fs::path& file : files) {
    if (std::find(excluded.begin(), excluded.end(), file.lexically_normal()) != excluded.end()) continue;
    AnswerFile a;
    a.path = file;
    a.relative = file.lexically_relative(practical).generic_string();
    struct stat st {};
    // O_NOFOLLOW and O_NONBLOCK keep a path that was replaced by a link or a FIFO after the walk
    // from being followed or from blocking the open; the fd is used only for fstat.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool readable = fd >= 0 && fstat(fd, &st) == 0;
    if (fd >= 0) ::close(fd);
    // When the file is not readable, st stays zeroed, but the file is already counted as open.
    const std::pair id{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    // A lock file whose office is gone, or no longer has the document, is stale.
    a.open = !readable || others.writing.count(id) || (hasOfficeLockFile(file) && others.any.count(id));
    // Only closed files get a modification time; an open file's modified text stays empty.
    if (!a.open) a.modified = formatFileTime(st.st_mtim.tv_sec);
    out.push_back(std::move(a));
  }
  return out;
}

bool savedAfterStart(const AnswerFile& file, std::string_view startTime) {
  // The comparison is on formatted strings, so startTime must use formatFileTime's fixed-width
  // format. A time in the same second does not pass, and an empty start time lets every file pass.
  return startTime.empty() || file.modified > startTime;
}

std::vector<AnswerFile> answerFileListing(const fs::path& examRoot, std::string_view part, std::string_view startTime) {
  std::vector<AnswerFile> out;
  for (AnswerFile& f : answerFileCandidates(examRoot, part))
    if (f.open || savedAfterStart(f, startTime)) out.push_back(std::move(f));
  return out;
}

}  // namespace kt
