#include "submission/answer_archive.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/posix_file.h"
#include "submission/answer_files.h"
#include "submission/archive_naming.h"

namespace kt {
namespace {

bool knowledgePart(int n) { return readPartKind(n) == PartKind::Knowledge; }

int partCount() { return readPartCount(); }

// The regular file at a path relative to folder (letter case ignored), if any.
std::optional<fs::path> regularFile(const fs::path& folder, std::string_view relative) {
  const fs::path p = findCaseInsensitive(folder, relative);
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(p, ec))) return p;
  return std::nullopt;
}

void addFolder(std::vector<ArchiveEntry>& out, const fs::path& base, const fs::path& folder) {
  for (const fs::path& f : listVisibleFiles(folder)) out.push_back({f.lexically_relative(base).generic_string(), f});
}

std::string errnoText(int e) { return std::strerror(e); }

// Copies from to a new file to (which must not exist) and makes it durable.
bool copyExclusive(const fs::path& from, const fs::path& to, int& error) {
  const UniqueFd in = openFile(from, O_RDONLY);
  if (!in) return error = errno, false;
  UniqueFd out = openFile(to, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (!out) return error = errno, false;
  error = copyAll(in.get(), out.get());
  if (error == 0 && ::fsync(out.get()) != 0) error = errno;
  if (const int closeError = out.close(); error == 0) error = closeError;
  if (error != 0) ::unlink(to.c_str());
  return error == 0;
}

// Moves temp to the first free name of the counter, never replacing a file
// that appeared meanwhile. Returns 0 or the errno of the failure.
int moveToFreeName(const fs::path& temp, const fs::path& folder, int first, const NameOfCounter& name,
                   fs::path& moved) {
  for (int n = first;; ++n) {
    moved = folder / name(n);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(moved, ec))) continue;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, moved.c_str(), RENAME_NOREPLACE) == 0) break;
    const int e = errno;
    if (e == EEXIST) continue;
    if (e == EINVAL || e == ENOSYS) {
      // File systems without no-replace renames: a hard link fails on an
      // existing name too.
      if (::link(temp.c_str(), moved.c_str()) == 0) {
        ::unlink(temp.c_str());
        break;
      }
      if (errno == EEXIST) continue;
    }
    if (e == EXDEV || e == EINVAL || e == ENOSYS) {
      int copyError = 0;
      if (copyExclusive(temp, moved, copyError)) {
        ::unlink(temp.c_str());
        break;
      }
      if (copyError == EEXIST) continue;
      return copyError;
    }
    return e;
  }
  syncFolder(folder);
  return 0;
}

ArchiveOutcome writeAndMove(const fs::path& temp, const std::vector<ArchiveEntry>& entries, const std::string& password,
                            const ArchiveProgress& progress, int first, const NameOfCounter& name) {
  ArchiveOutcome r;
  fs::path root = ExamFolder::root().lexically_normal();
  if (root.filename().empty()) root = root.parent_path();  // a trailing separator
  const fs::path folder = root.parent_path();
  r.name = firstFreeName(folder, first, name);
  try {
    writeEncryptedZip(temp, entries, password, progress);
  } catch (const std::exception& e) {
    r.error = e.what();
    return r;
  }
  fs::path moved;
  if (const int e = moveToFreeName(temp, folder, first, name, moved)) {
    r.error = temp.string() + " → " + r.name.string() + ": " + errnoText(e);
    return r;
  }
  r.name = moved;
  r.ok = true;
  return r;
}

// Ensures the owner may enter and change a folder, as clearing its attributes would.
void makeWritable(const fs::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ::chmod(dir.c_str(), (st.st_mode & 07777) | S_IRWXU);
}

bool isRunningProgram(const struct stat& st) {
  struct stat self {};
  return ::stat("/proc/self/exe", &self) == 0 && self.st_dev == st.st_dev && self.st_ino == st.st_ino;
}

bool removeTree(const fs::path& dir);

// Subfolders first, then files (links are removed as links); false at the
// first failure.
bool removeContents(const fs::path& dir) {
  makeWritable(dir);
  std::vector<fs::path> subfolders, files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code sec;
    if (fs::is_directory(it->symlink_status(sec))) subfolders.push_back(it->path());
    else files.push_back(it->path());
  }
  if (ec) return false;
  for (const fs::path& d : subfolders)
    if (!removeTree(d)) return false;
  for (const fs::path& f : files) {
    struct stat st {};
    if (::lstat(f.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && isRunningProgram(st)) return false;
    if (::unlink(f.c_str()) != 0) return false;
  }
  return true;
}

// The contents, then the folder itself.
bool removeTree(const fs::path& dir) { return removeContents(dir) && ::rmdir(dir.c_str()) == 0; }

}  // namespace

fs::path archiveSettingsFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (xdg && *xdg == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".config";
  else return {};
  return base / "ktexam" / "ktexam.ini";
}

std::string archivePassword() {
  const fs::path file = archiveSettingsFile();
  std::string p = file.empty() ? std::string() : iniRead(file, "archive", "password");
  return p.empty() ? std::string(kDefaultArchivePassword) : p;
}

std::vector<ArchiveEntry> answerArchiveEntries() {
  const fs::path root = ExamFolder::root();
  const fs::path system = root / "system";
  std::vector<ArchiveEntry> out;
  for (const char* name : {"system.ini", "shiken.ini", "log.txt"})
    if (auto p = regularFile(system, name)) out.push_back({name, *p});
  bool practicalListed = false;
  const int parts = partCount();
  for (int n = 1; n <= parts; ++n) {
    const std::string N = std::to_string(n);
    if (!knowledgePart(n)) {
      if (!practicalListed) addFolder(out, root, root / kPracticalFolder);
      practicalListed = true;
    } else if (auto p = regularFile(system, N + "/a.csv")) {
      out.push_back({N + "/a.csv", *p});
    }
    for (const char* name : {"log.txt", "cpu.txt"})
      if (auto p = regularFile(system, N + "/" + name)) out.push_back({N + "/" + name, *p});
  }
  return out;
}

std::vector<ArchiveEntry> backupArchiveEntries() {
  const fs::path root = ExamFolder::root();
  std::vector<ArchiveEntry> out;
  const fs::path system = root / "system";
  for (const fs::path& f : listVisibleFiles(system)) {
    const std::string rel = f.lexically_relative(system).generic_string();
    // The backup's own temporary file, and what a broken earlier write left of it.
    if (rel == "bk_temp.zip" || rel.rfind("bk_temp.zip.", 0) == 0) continue;
    out.push_back({f.lexically_relative(root).generic_string(), f});
  }
  addFolder(out, root, root / kPracticalFolder);
  return out;
}

ArchiveOutcome writeAnswerArchiveFile(const std::string& password, const ArchiveProgress& progress) {
  const ArchiveNameFacts facts = readArchiveNameFacts();
  std::vector<ArchiveEntry> entries;
  try {
    entries = answerArchiveEntries();
  } catch (const std::exception& e) {
    return {false, {}, e.what()};
  }
  return writeAndMove(ExamFolder::root() / "system" / "temp.zip", entries, password, progress, 1,
                      [&](int n) { return answerArchiveFileName(facts, n); });
}

ArchiveOutcome writeBackupArchiveFile(const std::string& password, const ArchiveProgress& progress) {
  const ArchiveNameFacts facts = readArchiveNameFacts();
  const fs::path temp = ExamFolder::root() / "system" / "bk_temp.zip";
  std::error_code ec;
  fs::remove(temp, ec);
  std::vector<ArchiveEntry> entries;
  try {
    entries = backupArchiveEntries();
  } catch (const std::exception& e) {
    return {false, {}, e.what()};
  }
  return writeAndMove(temp, entries, password, progress, 0, [&](int i) { return backupArchiveFileName(facts, i); });
}

void removeAnswerFiles() {
  if (readSystem(SystemFlag::SampleExam)) return;
  const fs::path root = ExamFolder::root();
  const fs::path practical = root / kPracticalFolder;
  makeWritable(practical);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(practical, ec);
  if (fs::is_symlink(st)) {
    // A link standing for the folder (on another disk): the answers it leads to
    // go as they would from the folder itself, then the link; the emptied
    // folder it points to stays, as it may be the other disk's own.
    const auto link = practicalFolderLink(root);
    if (link && !link->target.empty() && !link->overlapsExamFolder && fs::is_directory(link->target, ec) &&
        !removeContents(link->target))
      return;
    if (::unlink(practical.c_str()) != 0) return;
  } else if (fs::is_directory(st)) {
    if (!removeTree(practical)) return;
  }
  const int parts = partCount();
  for (int n = 1; n <= parts; ++n) {
    if (!knowledgePart(n)) continue;
    if (auto p = regularFile(root / "system", std::to_string(n) + "/a.csv"))
      if (::unlink(p->c_str()) != 0) return;
  }
}

bool answersAwaitArchive() {
  const int parts = partCount();
  if (parts < 1 || readSystem(SystemFlag::SampleExam)) return false;
  bool answers = false;
  for (int n = 1; n <= parts; ++n) {
    if (readPart(std::to_string(n), PartText::EndMark).empty()) return false;
    // Files, not the bare folder: an emptied practical folder that outlived its
    // clean-up must not lead to a second, empty archive.
    if (!knowledgePart(n)) answers = answers || !listVisibleFiles(ExamFolder::root() / kPracticalFolder).empty();
    else answers |= regularFile(ExamFolder::root() / "system", std::to_string(n) + "/a.csv").has_value();
  }
  return answers;
}

}  // namespace kt
