/*
 * Plans and applies the reset of an exam folder between candidates. Planner walks the folder
 * through its canonical root and records each change as a ResetStep: a file or folder removal, an
 * ini key clear, set or removal, or a section removal. Alongside the steps it keeps notes on
 * material the operator must copy back. applyReset then performs the steps in order against the
 * same folder and wraps any failure with the step's text. Two helpers list the numbered program
 * copies in the folder and the names of running processes whose executable lies in it.
 */
#include "flow/folder_reset.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "foundation/exam_settings.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"
#include "submission/answer_files.h"

namespace kt {
namespace {

using Kind = ResetStep::Kind;

bool isRegular(const fs::path& p) {
  std::error_code ec;
  // symlink_status keeps a link from counting as a regular file even when it points at one; an
  // error counts as not regular.
  return fs::is_regular_file(fs::symlink_status(p, ec));
}

bool sectionPresent(const fs::path& file, std::string_view section) {
  // Section and key names match without regard to ASCII case.
  for (const auto& s : iniSectionNames(file))
    if (equalsIgnoreAsciiCase(s, section)) return true;
  return false;
}

bool keyPresent(const fs::path& file, std::string_view section, std::string_view key) {
  for (const auto& k : iniSectionKeys(file, section))
    if (equalsIgnoreAsciiCase(k, key)) return true;
  return false;
}

// Temporaries a writer killed half-way leaves beside the files it replaces.
bool isLeftoverTemporary(const std::string& name) {
  // Matches names that start with "temp.zip." or "bk_temp.zip.", and hidden names of more than
  // five characters ending in ".tmp"; ".tmp" alone does not match.
  if (name.rfind("temp.zip.", 0) == 0 || name.rfind("bk_temp.zip.", 0) == 0) return true;
  return name.size() > 5 && name[0] == '.' && name.ends_with(".tmp");
}

// Reads the folder through its own root: the exam-folder root of the process
// (ExamFolder) may name another folder, and stays as it is.
class Planner {
 public:
  // canonical throws when the root does not exist, and it makes the later lexically_relative paths
  // comparable.
  explicit Planner(const fs::path& root) : root_(fs::canonical(root)) {}

  ResetPlan run() {
    scoringStep();
    for (const char* section : {"受験者情報", "試験情報"}) removeSection("system/shiken.ini", section);
    for (const char* name : {"log.txt", "Error.log", "temp.zip", "bk_temp.zip"}) removeFile("system/" + std::string(name));
    removeLeftovers("system");

    // 部数 is read here only to know which parts may have a practical folder.
    const int parts = partCountFrom(iniRead(abs(systemFile("system.ini")), "基本情報", "部数"));
    for (const std::string& n : partFolders()) {
      const std::string dir = "system/" + n;
      const std::string setup = dir + "/setup.ini";
      if (isRegular(abs(setup))) {
        // The per-part start and end marks are cleared rather than removed, so the keys stay.
        for (const char* key : {"試験開始", "正常終了"}) clearKey(setup, "基本情報", key);
        for (const char* key : {"now", "add"}) removeKey(setup, "試験時間", key);
        for (const char* section : {"画面情報", "図・仕上り見本"}) removeSection(setup, section);
      }
      for (const char* name : {"a.csv", "log.txt", "cpu.txt", "layout.ini"}) removeFile(dir + "/" + name);
      removeLeftovers(dir);
    }
    // Whether the folder shows any use is taken before the practical-folder steps: if only those
    // steps arise, they move to unlisted and are not applied.
    const bool used = !plan_.steps.empty();
    practicalFolder(parts);
    if (!used) {
      for (const ResetStep& s : plan_.steps) plan_.unlisted.push_back(s.file);
      plan_.steps.clear();
    }
    // plan_ is moved out, so run gives a full plan only on its first call.
    return std::move(plan_);
  }

 private:
  // Each relative path is resolved against root_ with case-insensitive matching, not against
  // ExamFolder.
  fs::path abs(const std::string& rel) const { return findCaseInsensitive(root_, rel); }
  void step(ResetStep s) { plan_.steps.push_back(std::move(s)); }

  void removeFile(const std::string& rel) {
    if (isRegular(abs(rel))) step({Kind::RemoveFile, rel});
  }
  void clearKey(const std::string& rel, const char* section, const char* key) {
    const std::string v = iniRead(abs(rel), section, key);
    // Only a non-empty value yields a step, which records the old value for its text.
    if (!v.empty()) step({Kind::ClearKey, rel, section, key, "", v});
  }
  void removeKey(const std::string& rel, const char* section, const char* key) {
    // A key that is present with an empty value is still removed.
    if (keyPresent(abs(rel), section, key)) step({Kind::RemoveKey, rel, section, key, "", iniRead(abs(rel), section, key)});
  }
  void removeSection(const std::string& rel, const char* section) {
    if (sectionPresent(abs(rel), section)) step({Kind::RemoveSection, rel, section});
  }

  void removeLeftovers(const std::string& dirRel) {
    std::error_code ec;
    // An unreadable directory ends the walk quietly, as in the other listings.
    for (fs::directory_iterator it(abs(dirRel), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (isRegular(it->path()) && isLeftoverTemporary(name)) step({Kind::RemoveFile, dirRel + "/" + name});
    }
  }

  // The scoring-data step ran for the last candidate; the next one runs it again.
  void scoringStep() {
    const std::string sys = "system/system.ini";
    const std::string tool = "system/CorrectExample/seitoureisakusei";
    // The flag goes from "E" back to "1" only when the scoring tool exists.
    if (isRegular(abs(tool)) && iniRead(abs(sys), "基本情報", "連携未実行") == "E")
      step({Kind::SetKey, sys, "基本情報", "連携未実行", "1", "E"});
    const std::string status = "system/CorrectExample/system.ini";
    if (isRegular(abs(status))) clearKey(status, "Information", "status");
  }

  // Numbered folders below system/, in number order.
  std::vector<std::string> partFolders() const {
    std::map<int, std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(abs("system"), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code dec;
      // Only names of one or two digits count. Folders are keyed by number, so "10" sorts after
      // "9", and of "01" and "1" only the first one found is kept.
      if (name.empty() || name.size() > 2 || name.find_first_not_of("0123456789") != std::string::npos) continue;
      if (it->is_directory(dec) && !it->is_symlink(dec)) found.emplace(std::stoi(name), name);
    }
    std::vector<std::string> out;
    for (auto& [n, name] : found) out.push_back(name);
    return out;
  }

  void practicalFolder(int parts) {
    std::vector<std::string> practical;
    for (int n = 1; n <= parts; ++n) {
      const std::string setup = partFile(std::to_string(n), "setup.ini");
      // Any kind other than Knowledge counts as practical; parts without a setup.ini are left out.
      if (isRegular(abs(setup)) &&
          partKindFrom(iniRead(abs(setup), "基本情報", keyName(PartText::Kind))) != PartKind::Knowledge)
        practical.push_back(std::to_string(n));
    }
    if (practical.empty()) return;
    const fs::path folder = root_ / kPracticalFolder;
    const std::string folderRel = kPracticalFolder;
    // Through such a link the listing below would reach the exam's own files.
    if (const auto link = practicalFolderLink(root_); link && link->overlapsExamFolder) {
      plan_.stillNeeded.push_back(folderRel + "/ is a link that overlaps the exam folder (" + link->target.string() +
                                  "): its files are left alone; point it at a folder of its own");
      return;
    }

    // Material is what some part's update_check.ini names; everything else the
    // candidate saved is an answer and goes.
    std::set<fs::path> material;
    std::vector<std::string> missingMaterial;
    for (const std::string& n : practical) {
      for (const auto& [key, value] : iniSectionEntries(abs(partFile(n, "update_check.ini")), "更新チェック")) {
        std::string rel = value;
        // Backslash separators in the ini are turned into slashes; entries that resolveInside
        // rejects are skipped.
        std::replace(rel.begin(), rel.end(), '\\', '/');
        const auto p = resolveInside(folder, rel);
        if (!p) continue;
        // Normalized so that "a/./b" and "a/b" match the listed files below.
        material.insert(p->lexically_normal());
        std::error_code ec;
        if (!fs::exists(*p, ec)) missingMaterial.push_back(folderRel + "/" + rel);
      }
    }
    std::error_code ec;
    // A missing folder ends planning here with one note that names the missing material.
    if (!fs::is_directory(folder, ec)) {
      std::string text = folderRel + "/ is missing (the end of a real exam deletes it): copy it from the prepared original";
      if (!material.empty()) text += " (material named in update_check.ini: " + join(missingMaterial) + ")";
      plan_.stillNeeded.push_back(text);
      return;
    }
    for (const auto& m : missingMaterial)
      plan_.stillNeeded.push_back(m + " is missing: copy it from the prepared original");

    std::set<fs::path> removed;
    // Every listed file not named as material becomes a removal step, with its path made relative
    // to root_.
    for (const fs::path& f : listVisibleFiles(folder, true)) {
      if (material.count(f.lexically_normal())) continue;
      // removed records what goes, so the folder pass below can tell which folders are fully
      // emptied.
      removed.insert(f);
      step({Kind::RemoveFile, fs::path(f).lexically_relative(root_).generic_string()});
    }
    // Lock files the office application leaves behind when it is killed.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(".~lock.", 0) == 0 && isRegular(it->path())) {
        removed.insert(it->path());
        step({Kind::RemoveFile, it->path().lexically_relative(root_).generic_string()});
      }
    }
    // Folders the candidate made: every entry in them goes, so they go too.
    std::vector<fs::path> dirs;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory() && !it->is_symlink()) dirs.push_back(it->path());
    // Sorting by descending string puts a folder after everything under it, so subfolders are
    // judged, and recorded as removed, before their parents.
    std::sort(dirs.begin(), dirs.end(), [](const fs::path& a, const fs::path& b) { return a.string() > b.string(); });
    for (const fs::path& d : dirs) {
      // An empty folder leaves any false and is kept.
      bool allGone = true, any = false;
      for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec)) {
        any = true;
        if (!removed.count(it->path())) allGone = false;
      }
      if (any && allGone) {
        removed.insert(d);
        // The files inside go with the folder: one step instead of many.
        std::erase_if(plan_.steps, [&](const ResetStep& s) {
          // Only steps directly inside d are dropped; deeper ones were already merged into the
          // steps of d's subfolders.
          return s.kind == Kind::RemoveFile && (root_ / s.file).parent_path() == d;
        });
        std::erase_if(plan_.steps, [&](const ResetStep& s) {
          return s.kind == Kind::RemoveFolder && (root_ / s.file).parent_path() == d;
        });
        step({Kind::RemoveFolder, d.lexically_relative(root_).generic_string()});
      }
    }
  }

  static std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
  }

  fs::path root_;
  ResetPlan plan_;
};

}  // namespace

// The text both lists the step and prefixes any error raised while applying it.
std::string ResetStep::text() const {
  switch (kind) {
    case Kind::RemoveFile: return "remove " + file;
    case Kind::RemoveFolder: return "remove folder " + file + "/";
    case Kind::ClearKey: return file + ": [" + section + "] " + key + " cleared (was \"" + was + "\")";
    case Kind::SetKey: return file + ": [" + section + "] " + key + " set to \"" + value + "\" (was \"" + was + "\")";
    case Kind::RemoveKey: return file + ": [" + section + "] " + key + " removed (was \"" + was + "\")";
    case Kind::RemoveSection: return file + ": section [" + section + "] removed";
  }
  return {};
}

ResetPlan planReset(const fs::path& examFolder) { return Planner(examFolder).run(); }

void applyReset(const fs::path& examFolder, const ResetPlan& plan) {
  const fs::path root = fs::canonical(examFolder);
  for (const ResetStep& s : plan.steps) {
    // Each step's path is matched case-insensitively again at apply time.
    const fs::path p = findCaseInsensitive(root, s.file);
    try {
      switch (s.kind) {
        case Kind::RemoveFile: fs::remove(p); break;
        case Kind::RemoveFolder: fs::remove_all(p); break;  // links inside are removed, never followed
        case Kind::ClearKey:
        // ClearKey writes the step's empty value; SetKey writes its new one.
        case Kind::SetKey: iniWriteOnce(p, s.section, s.key, s.value); break;
        case Kind::RemoveKey:
        // RemoveSection steps carry an empty key.
        case Kind::RemoveSection: iniRemoveOnce(p, s.section, s.key); break;
      }
    } catch (const std::exception& e) {
      // The first failure stops the run: later steps are not applied, and earlier ones stay done.
      throw std::runtime_error(s.text() + ": " + e.what());
    }
  }
}

std::vector<std::string> programCopyNames(const fs::path& examFolder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(examFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t close = name.find(']');
    // Keeps names like "[1]x", with a bracket, at least one character before ']' and something
    // after it; "[]x" and "[1]" are skipped.
    if (name.size() < 4 || name[0] != '[' || close == std::string::npos || close < 2 || close + 1 >= name.size()) continue;
    if (name.substr(1, close - 1).find_first_not_of("0123456789") != std::string::npos) continue;
    if (isRegular(it->path())) out.push_back(name);
  }
  // Sorted as strings, so "[10]" comes before "[2]".
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> copiesRunFromFolder(const fs::path& examFolder) {
  std::error_code ec;
  // weakly_canonical lets the comparison below match the resolved exe paths from /proc.
  const fs::path folder = fs::weakly_canonical(examFolder, ec);
  std::set<std::string> names;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    // Only numeric /proc entries are processes.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code rec;
    fs::path exe = fs::read_symlink(it->path() / "exe", rec);
    // Processes whose exe link cannot be read are skipped.
    if (rec) continue;
    std::string name = exe.filename().string();
    // A copy replaced while it runs still runs.
    if (name.ends_with(" (deleted)")) name.resize(name.size() - 10);
    if (exe.parent_path() == folder) names.insert(name);
  }
  // The set drops duplicate names from several running copies and sorts them.
  return {names.begin(), names.end()};
}

}  // namespace kt
