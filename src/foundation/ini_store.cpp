#include "foundation/ini_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>

#include "foundation/exam_folder.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "foundation/text_codec.h"

namespace kt {
namespace {

// The file's text in a form the parser can scan byte by byte: CP932 bytes as
// stored (so untouched lines are written back byte for byte), or UTF-8.
struct WorkText {
  // bytes must outlive the object: body views them unless they had to be converted.
  explicit WorkText(std::string_view bytes) : enc(detectEncoding(bytes)) {
    body = bytes.substr(bomLength(enc));
    if (enc == TextEncoding::Utf16LeBom) {
      owned = utf16leToUtf8(body);
      body = owned;
    }
  }
  WorkText(const WorkText&) = delete;
  WorkText& operator=(const WorkText&) = delete;
  bool dbcs() const { return enc == TextEncoding::Cp932; }

  TextEncoding enc;
  std::string owned;
  std::string_view body;  // without byte-order mark
};

bool isAscii(std::string_view s);

// A name given in UTF-8, in the working encoding of the file.
std::string toWorkEncoding(std::string_view utf8, const WorkText& w) {
  if (!w.dbcs()) return std::string(utf8);
  if (isAscii(utf8)) return std::string(utf8);
  // Section and key names repeat all the time; converting them once is enough.
  thread_local std::unordered_map<std::string, std::string> cache;
  auto it = cache.find(std::string(utf8));
  if (it != cache.end()) return it->second;
  if (cache.size() > 512) cache.clear();
  return cache.emplace(std::string(utf8), utf8ToCp932(utf8)).first->second;
}

bool isAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string fromWorkEncoding(std::string_view s, const WorkText& w) {
  return (w.dbcs() && !isAscii(s)) ? cp932ToUtf8(s) : std::string(s);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Case-insensitive for ASCII letters; in CP932 the second byte of a double-byte
// character is compared exactly (it may look like an ASCII letter).
bool sameName(std::string_view a, std::string_view b, bool dbcs) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (dbcs && isCp932LeadByte(x)) {
      if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Position of the first c that is a character of its own (not a CP932 trail byte).
std::size_t findChar(std::string_view s, char c, bool dbcs) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (dbcs && isCp932LeadByte(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] == c) return i;
  }
  return std::string_view::npos;
}

enum class LineKind { Other, Section, Key };

struct Line {
  std::size_t begin = 0, end = 0;  // byte range without the line end
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

Line classify(std::string_view text, std::size_t begin, std::size_t end, bool dbcs) {
  Line ln;
  ln.begin = begin;
  ln.end = end;
  std::string_view s = trim(text.substr(begin, end - begin));
  if (s.empty() || s.front() == ';') return ln;
  if (s.front() == '[') {
    std::size_t close = findChar(s.substr(1), ']', dbcs);
    if (close != std::string_view::npos) {
      ln.kind = LineKind::Section;
      ln.name = trim(s.substr(1, close));
    }
    return ln;
  }
  ln.kind = LineKind::Key;
  std::size_t eq = findChar(s, '=', dbcs);
  if (eq == std::string_view::npos) {
    ln.name = s;  // a line without "=" is a key without a value
  } else {
    ln.name = trim(s.substr(0, eq));
    ln.value = trim(s.substr(eq + 1));
  }
  if (ln.name.empty()) ln.kind = LineKind::Other;
  return ln;
}

// Calls f(line) for every line; stops when f returns false.
template <typename F>
void forEachLine(std::string_view text, bool dbcs, F f) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = (nl == std::string_view::npos) ? text.size() : nl;
    std::size_t contentEnd = (end > pos && text[end - 1] == '\r') ? end - 1 : end;
    if (!f(classify(text, pos, contentEnd, dbcs))) return;
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
}

// First non-blank character of a line, or 0.
char firstChar(std::string_view text, std::size_t begin, std::size_t end) {
  while (begin < end && isBlank(text[begin])) ++begin;
  return begin < end ? text[begin] : '\0';
}

std::size_t lineEnd(std::string_view text, std::size_t pos) {
  const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
  return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
}

std::size_t contentEnd(std::string_view text, std::size_t begin, std::size_t nl) {
  return (nl > begin && text[nl - 1] == '\r') ? nl - 1 : nl;
}

// Start of the line after the header of the first section named `section`, or
// npos. Only "[" at the start of a line (after blanks) is looked at: a CP932
// trail byte never follows a line end or a blank, so it cannot be taken for one.
std::size_t findSectionBody(std::string_view text, std::string_view section, bool dbcs) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const void* hit = std::memchr(text.data() + pos, '[', text.size() - pos);
    if (!hit) return std::string_view::npos;
    const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    std::size_t start = p;
    while (start > 0 && isBlank(text[start - 1])) --start;
    const std::size_t nl = lineEnd(text, p);
    if (start == 0 || text[start - 1] == '\n') {
      Line ln = classify(text, start, contentEnd(text, start, nl), dbcs);
      if (ln.kind == LineKind::Section && sameName(ln.name, section, dbcs)) return nl + 1;
    }
    pos = nl + 1;
  }
  return std::string_view::npos;
}

// Visits the key lines of the first section named `section`.
template <typename F>
void forEachKeyOfSection(const WorkText& w, std::string_view sectionUtf8, F f) {
  const std::string_view text = w.body;
  std::size_t pos = findSectionBody(text, toWorkEncoding(sectionUtf8, w), w.dbcs());
  while (pos < text.size()) {
    const std::size_t nl = lineEnd(text, pos);
    const std::size_t end = contentEnd(text, pos, nl);
    const char first = firstChar(text, pos, end);
    if (first != '\0' && first != ';') {
      Line ln = classify(text, pos, end, w.dbcs());
      if (ln.kind == LineKind::Section) return;
      if (ln.kind == LineKind::Key && !f(ln)) return;
    }
    pos = nl + 1;
  }
}

// The whole file into a per-thread buffer that is reused (and never cleared)
// between reads; the view is valid until the next read on this thread.
bool readWholeFile(int fd, std::string_view& out) {
  thread_local std::unique_ptr<char[]> buf;
  thread_local std::size_t cap = 0;
  if (!buf) {
    cap = 16384;
    buf.reset(new char[cap]);
  }
  std::size_t have = 0;
  for (;;) {
    ssize_t n = ::read(fd, buf.get() + have, cap - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    have += static_cast<std::size_t>(n);
    // A short read of a regular file is its end; only a full buffer may hide more.
    if (n == 0 || have < cap) break;
    std::unique_ptr<char[]> bigger(new char[cap * 2]);
    std::memcpy(bigger.get(), buf.get(), have);
    buf = std::move(bigger);
    cap *= 2;
  }
  out = std::string_view(buf.get(), have);
  return true;
}

bool readWholeFile(int fd, std::string& out) {
  std::string_view v;
  if (!readWholeFile(fd, v)) return false;
  out.assign(v);
  return true;
}

template <typename Out>
bool readWholeFile(const char* file, Out& out) {
  int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = readWholeFile(fd, out);
  ::close(fd);
  return ok;
}

bool readWholeFile(const fs::path& file, std::string& out) { return readWholeFile(file.c_str(), out); }

std::string readOrEmpty(const fs::path& file) {
  std::string bytes;
  if (!readWholeFile(file, bytes)) bytes.clear();
  return bytes;
}

std::string exactPath(std::string_view path) {
  std::string abs = ExamFolder::root().string();
  if (abs.empty() || abs.back() != '/') abs += '/';
  const std::size_t from = abs.size();
  abs += path;
  for (std::size_t i = from; i < abs.size(); ++i)
    if (abs[i] == '\\') abs[i] = '/';
  return abs;
}

// A relative exam-folder path: the exact name first, the case-insensitive search
// only when that is missing.
fs::path locate(std::string_view path) {
  std::string exact = exactPath(path);
  if (::access(exact.c_str(), F_OK) == 0) return exact;
  return ExamFolder::resolve(path);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string iniLookup(std::string_view fileBytes, std::string_view section, std::string_view key) {
  WorkText w(fileBytes);
  const std::string k = toWorkEncoding(key, w);
  std::string value;
  forEachKeyOfSection(w, section, [&](const Line& ln) {
    if (!sameName(ln.name, k, w.dbcs())) return true;
    value = fromWorkEncoding(ln.value, w);
    return false;
  });
  if (utf16Length(value) > kIniMaxValueLength) value = std::string(utf16Prefix(value, kIniMaxValueLength));
  return value;
}

std::string iniApplyWrite(std::string_view fileBytes, std::string_view section, std::string_view key,
                          std::string_view value) {
  WorkText w(fileBytes);
  // A line break inside a value would add lines of its own to the file.
  std::string cleanValue(value);
  for (char& c : cleanValue)
    if (c == '\r' || c == '\n') c = ' ';

  const bool hasLf = w.body.find('\n') != std::string_view::npos;
  const std::string eol = (!hasLf || w.body.find("\r\n") != std::string_view::npos) ? "\r\n" : "\n";
  const std::string sec = toWorkEncoding(section, w);
  const std::string k = toWorkEncoding(key, w);
  const std::string val = toWorkEncoding(cleanValue, w);

  int state = 0;
  std::size_t replaceBegin = 0, replaceEnd = 0;
  bool replace = false;
  std::size_t insertAt = std::string::npos;  // end of the section's last non-blank line
  std::string keyAsStored = k;
  forEachLine(w.body, w.dbcs(), [&](const Line& ln) {
    if (ln.kind == LineKind::Section) {
      if (state == 1) {
        state = 2;
        return false;
      }
      if (state == 0 && sameName(ln.name, sec, w.dbcs())) {
        state = 1;
        insertAt = ln.end;
      }
      return true;
    }
    if (state != 1) return true;
    if (ln.kind == LineKind::Key && sameName(ln.name, k, w.dbcs())) {
      replace = true;
      replaceBegin = ln.begin;
      replaceEnd = ln.end;
      keyAsStored = std::string(ln.name);
      return false;
    }
    if (!trim(w.body.substr(ln.begin, ln.end - ln.begin)).empty()) insertAt = ln.end;
    return true;
  });

  std::string body(w.body);
  const std::string entry = keyAsStored + "=" + val;
  if (replace) {
    body.replace(replaceBegin, replaceEnd - replaceBegin, entry);
  } else if (state != 0) {
    // After the section's last non-blank line; that line may be the file's last
    // one without a line end.
    std::size_t lineEnd = insertAt;
    if (lineEnd < body.size() && body[lineEnd] == '\r') ++lineEnd;
    if (lineEnd < body.size() && body[lineEnd] == '\n') {
      body.insert(lineEnd + 1, entry + eol);
    } else {
      body.insert(lineEnd, eol + entry + eol);
    }
  } else {
    if (!body.empty() && body.back() != '\n') body += eol;
    body += "[" + sec + "]" + eol + entry + eol;
  }

  std::string out(bomBytes(w.enc));
  out += (w.enc == TextEncoding::Utf16LeBom) ? utf8ToUtf16le(body) : body;
  return out;
}

std::string iniRemoveLines(std::string_view fileBytes, std::string_view section, std::string_view key) {
  const WorkText w(fileBytes);
  const std::string sec = toWorkEncoding(section, w);
  const std::string k = toWorkEncoding(key, w);
  std::string kept;
  bool inSection = false;
  std::size_t keptFrom = 0;  // start of the lines kept since the last dropped one
  forEachLine(w.body, w.dbcs(), [&](const Line& ln) {
    bool drop = false;
    if (ln.kind == LineKind::Section) {
      inSection = sameName(ln.name, sec, w.dbcs());
      drop = inSection && k.empty();
    } else if (inSection) {
      drop = k.empty() || (ln.kind == LineKind::Key && sameName(ln.name, k, w.dbcs()));
    }
    if (drop) {
      kept.append(w.body.substr(keptFrom, ln.begin - keptFrom));
      const std::size_t nl = w.body.find('\n', ln.end);
      keptFrom = nl == std::string_view::npos ? w.body.size() : nl + 1;
    }
    return true;
  });
  kept.append(w.body.substr(keptFrom));
  std::string out(bomBytes(w.enc));
  out += w.enc == TextEncoding::Utf16LeBom ? utf8ToUtf16le(kept) : kept;
  return out;
}

IniTextFault iniTextFault(std::string_view fileBytes) {
  const WorkText w(fileBytes);
  if (w.dbcs()) {
    bool multibyte = false;
    if (isUtf8(w.body, &multibyte) && multibyte) return IniTextFault::Utf8WithoutMark;
    if (cp932ToUtf8(w.body).find("\xEF\xBF\xBD") != std::string::npos) return IniTextFault::NotCp932;
  }
  // No section or key of an exam folder holds "?": a code page without
  // Japanese (cp1252, say) writes it for every Japanese character.
  bool lost = false;
  forEachLine(w.body, w.dbcs(), [&](const Line& ln) {
    lost = ln.kind != LineKind::Other && findChar(ln.name, '?', w.dbcs()) != std::string_view::npos;
    return !lost;
  });
  return lost ? IniTextFault::JapaneseLost : IniTextFault::None;
}

IniTextFault iniFileTextFault(const fs::path& file) { return iniTextFault(readOrEmpty(file)); }

IniTextFaultText describe(IniTextFault fault) {
  switch (fault) {
    case IniTextFault::Utf8WithoutMark:
      return {"BOM のない UTF-8 で保存されています。BOM のないファイルは CP932 として読まれるため、日本語のキーと値が読めません",
              "Shift_JIS（CP932）か、BOM 付きの UTF-8 で保存し直してください"};
    case IniTextFault::NotCp932:
      return {"CP932（Shift_JIS）ではありません。CP932 として読めない文字があります",
              "Shift_JIS（CP932）で保存し直してください"};
    case IniTextFault::JapaneseLost:
      return {"CP932（Shift_JIS）ではありません。日本語の名前が「?」になっています（日本語を持たない文字コードで保存されました）",
              "元の内容を Shift_JIS（CP932）で保存し直してください"};
    case IniTextFault::None:
      break;
  }
  return {};
}

std::string iniRead(const fs::path& file, std::string_view section, std::string_view key) {
  std::string bytes;
  if (!readWholeFile(file, bytes)) return {};
  return iniLookup(bytes, section, key);
}

std::vector<std::pair<std::string, std::string>> iniSectionEntries(const fs::path& file,
                                                                   std::string_view section) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::string bytes = readOrEmpty(file);
  WorkText w(bytes);
  forEachKeyOfSection(w, section, [&](const Line& ln) {
    out.emplace_back(fromWorkEncoding(ln.name, w), fromWorkEncoding(ln.value, w));
    return true;
  });
  return out;
}

std::vector<std::string> iniSectionKeys(const fs::path& file, std::string_view section) {
  std::vector<std::string> out;
  for (auto& [k, v] : iniSectionEntries(file, section)) out.push_back(std::move(k));
  return out;
}

std::vector<std::string> iniSectionNames(const fs::path& file) {
  std::vector<std::string> out;
  const std::string bytes = readOrEmpty(file);
  WorkText w(bytes);
  forEachLine(w.body, w.dbcs(), [&](const Line& ln) {
    if (ln.kind == LineKind::Section) out.push_back(fromWorkEncoding(ln.name, w));
    return true;
  });
  return out;
}

namespace {
// Read, change and replace under one lock, so two copies never lose each other's
// keys; a file that cannot be read is never replaced. A missing file is changed
// from empty, unless only an existing one may change.
template <typename Change>
void rewriteOnce(const fs::path& file, bool onlyExisting, Change change) {
  const FolderLock lock(file);
  std::string old;
  struct stat st {};
  bool existed = false;
  {
    Fd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() >= 0) {
      existed = true;
      if (::fstat(in.get(), &st) != 0 || !readWholeFile(in.get(), old)) throwFileWriteError(file, "読み込み", errno);
    } else if (errno != ENOENT) {
      throwFileWriteError(file, "読み込み", errno);
    }
  }
  if (!existed && onlyExisting) return;
  replaceFileLocked(lock, file, change(old), existed ? (st.st_mode & 07777) : 0644);
}
}  // namespace

void iniWriteOnce(const fs::path& file, std::string_view section, std::string_view key, std::string_view value) {
  rewriteOnce(file, false, [&](std::string_view old) { return iniApplyWrite(old, section, key, value); });
}

void iniRemoveOnce(const fs::path& file, std::string_view section, std::string_view key) {
  rewriteOnce(file, true, [&](std::string_view old) { return iniRemoveLines(old, section, key); });
}

int iniWriteRetrying(const fs::path& file, std::string_view section, std::string_view key, std::string_view value,
                     bool reraise, const IniRetryPolicy& policy) {
  for (int attempt = 1;; ++attempt) {
    try {
      iniWriteOnce(file, section, key, value);
      return attempt;
    } catch (const IniWriteError&) {
      if (attempt >= policy.attempts) {
        if (reraise) throw;
        return attempt;
      }
      std::this_thread::sleep_for(policy.pause);
    }
  }
}

std::string ReadIni(std::string_view path, std::string_view section, std::string_view key) {
  std::string_view bytes;
  const std::string exact = exactPath(path);
  if (!readWholeFile(exact.c_str(), bytes)) {
    if (errno != ENOENT && errno != ENOTDIR) return {};
    return iniRead(ExamFolder::resolve(path), section, key);
  }
  return iniLookup(bytes, section, key);
}

namespace {
IniWriteFailureHooks g_writeHooks;
bool g_roundGaveUp = false;  // a write of this round gave up already
bool g_toldOfFailure = false;

void tellOnce(std::string_view path, const IniWriteError& e) {
  if (g_toldOfFailure) return;
  g_toldOfFailure = true;
  WriteOperationLog("書き込み失敗：" + std::string(e.what()), "", "Error.log");
  if (g_writeHooks.notice) g_writeHooks.notice(std::string(path), e.what());
}
}  // namespace

void setIniWriteFailureHooks(IniWriteFailureHooks hooks) {
  g_writeHooks = std::move(hooks);
  g_roundGaveUp = false;
  g_toldOfFailure = false;
}

void endIniWriteRound() { g_roundGaveUp = false; }

int WriteIni(std::string_view path, std::string_view section, std::string_view key, bool reraise,
             std::string_view value) {
  if (reraise) return iniWriteRetrying(locate(path), section, key, value, true);
  IniRetryPolicy policy;
  if (g_roundGaveUp) policy.attempts = 1;
  try {
    return iniWriteRetrying(locate(path), section, key, value, true, policy);
  } catch (const IniWriteError& e) {
    tellOnce(path, e);
    if (g_writeHooks.scheduleRoundEnd && !g_roundGaveUp) {
      g_roundGaveUp = true;
      g_writeHooks.scheduleRoundEnd();
    }
    return policy.attempts;
  }
}

void ReadIniSection(std::string_view path, std::string_view section, std::vector<std::string>& list) {
  list = iniSectionKeys(locate(path), section);
}

bool readIniFlag(std::string_view path, std::string_view section, std::string_view key) {
  return ReadIni(path, section, key) == "1";
}

int readIniInt(std::string_view path, std::string_view section, std::string_view key, int def) {
  return toInt32Def(ReadIni(path, section, key), def);
}

int readPartCount() { return partCountFrom(ReadIni("system/system.ini", "基本情報", "部数")); }

int partCountFrom(std::string_view value) {
  const int n = toInt32Def(value, 0);
  return n < 0 ? 0 : n > kMaxPartCount ? kMaxPartCount : n;
}

}  // namespace kt
