/*
 * Resolves paths relative to the exam folder. The root lives in a function-local static and is
 * either set through setRoot or taken on first use from the running program's directory. A
 * relative path is split on either slash kind and tried exactly first. Failing that, it is matched
 * component by component ignoring ASCII case. resolveInside refuses absolute, drive-letter and
 * ".." paths before doing the same lookup.
 */
#include "foundation/exam_folder.h"

#include <system_error>
#include <vector>

namespace kt {
namespace {

// An empty path here means no root has been set yet; root() fills it in lazily.
fs::path& rootStorage() {
  static fs::path root;
  return root;
}

// Empty components are dropped, so leading, trailing or doubled separators vanish: "\system//2\"
// gives {"system", "2"}.
std::vector<std::string> splitRelative(std::string_view rel) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : rel) {
    if (c == '/' || c == '\\') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

}  // namespace

// Only A–Z are folded; bytes of 0x80 and above must match exactly, so non-ASCII names match only
// byte for byte.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

fs::path ExamFolder::ofRunningProgram() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current directory is used instead; if that fails too, the
  // error_code overload yields an empty path.
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

void ExamFolder::setRoot(const fs::path& root) { rootStorage() = root; }

// A setRoot with an empty path leaves the lazy fallback in force; once filled, the same stored
// path is returned on every later call.
const fs::path& ExamFolder::root() {
  fs::path& r = rootStorage();
  if (r.empty()) r = ofRunningProgram();
  return r;
}

fs::path ExamFolder::resolve(std::string_view relative) { return findCaseInsensitive(root(), relative); }

std::string systemFile(std::string_view name) { return "system/" + std::string(name); }

std::string partFile(std::string_view part, std::string_view name) {
  return "system/" + std::string(part) + "/" + std::string(name);
}

fs::path findCaseInsensitive(const fs::path& base, std::string_view relative) {
  std::vector<std::string> parts = splitRelative(relative);
  fs::path exact = base;
  for (const auto& p : parts) exact /= p;
  std::error_code ec;
  // The exact spelling is checked first, so the common case costs one existence check and no
  // directory scan.
  if (fs::exists(exact, ec)) return exact;

  fs::path cur = base;
  bool lost = false;  // once a component is missing, the rest is taken as given
  for (const auto& p : parts) {
    fs::path next = cur / p;
    if (!lost && !fs::exists(next, ec)) {
      bool found = false;
      // The first matching entry in directory order wins; that order is unspecified when several
      // names differ only in case.
      for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (equalsIgnoreAsciiCase(name, p)) {
          next = it->path();
          found = true;
          break;
        }
      }
      // After the first component with no match, later ones are appended unchanged: "System/x/y"
      // with no x gives root/system/x/y.
      lost = !found;
    }
    cur = std::move(next);
  }
  return cur;
}

std::optional<fs::path> resolveInside(const fs::path& base, std::string_view relative) {
  if (relative.empty()) return std::nullopt;
  if (relative.front() == '/' || relative.front() == '\\') return std::nullopt;
  // Rejects a drive-letter form such as "C:..." even though it is not absolute on this platform.
  if (relative.size() >= 2 && relative[1] == ':') return std::nullopt;
  for (const auto& p : splitRelative(relative)) {
    // Only ".." is refused; "." components pass through to the lookup.
    if (p == "..") return std::nullopt;
  }
  return findCaseInsensitive(base, relative);
}

}  // namespace kt
