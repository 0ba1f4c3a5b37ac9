#include "knowledge/answer_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"

namespace kt {

namespace {

bool isBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= ' ';
}

// A quoted item from the opening quote at pos; pos ends after the closing
// quote, or at the end of the line when there is none.
std::string extractQuoted(std::string_view s, std::size_t& pos) {
  std::string out;
  ++pos;
  for (;;) {
    const std::size_t q = s.find('"', pos);
    if (q == std::string_view::npos) {
      out.append(s.substr(pos));
      pos = s.size();
      return out;
    }
    out.append(s.substr(pos, q - pos));
    pos = q + 1;
    if (pos < s.size() && s[pos] == '"') {
      out += '"';
      ++pos;
      continue;
    }
    return out;
  }
}

bool needsQuotes(std::string_view field) {
  for (char c : field) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == '"' || c == ',') return true;
  }
  return false;
}

// NUL, CR and LF end the line for the reader, so the answers after them
// would be lost at the next restart; they are left out (only a damaged INI
// value can carry them).
bool endsLine(char c) { return c == '\0' || c == '\r' || c == '\n'; }

void appendField(std::string& line, std::string_view field) {
  if (!needsQuotes(field)) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (endsLine(c)) continue;
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

[[noreturn]] void fail(const std::filesystem::path& file, const char* what, int err) {
  throw AnswerRecordWriteError("「" + file.string() + "」に書き込めません（" + what + "：" + std::strerror(err) + "）");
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
  // Closes now and reports whether the close succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

AnswerRecordHeader ReadAnswerRecordHeader(std::string_view part) {
  AnswerRecordHeader h;
  h.kyuCode = ReadIni(systemFile("system.ini"), "基本情報", "級コード");
  h.part = std::string(part);
  const std::string shiken = systemFile("shiken.ini");
  h.kaijoCode = ReadIni(shiken, "受験者情報", "会場コード");
  h.juban = ReadIni(shiken, "受験者情報", "受験番号");
  return h;
}

std::filesystem::path AnswerRecordFile(std::string_view part) {
  return ExamFolder::resolve(partFile(part, "a.csv"));
}

std::string FormatAnswerRecord(const AnswerRecordHeader& header, const std::vector<std::string>& answers) {
  std::string line;
  line.reserve(32 + answers.size() * 2);
  appendField(line, header.kyuCode);
  for (const std::string* f : {&header.part, &header.kaijoCode, &header.juban}) {
    line += ',';
    appendField(line, *f);
  }
  for (const std::string& a : answers) {
    line += ',';
    appendField(line, a);
  }
  std::string bytes = utf8ToCp932(line);
  bytes += "\r\n";
  return bytes;
}

std::vector<std::string> SplitRecordLine(std::string_view s) {
  // The line ends at a NUL character as it would in a C string.
  s = s.substr(0, s.find('\0'));
  std::vector<std::string> items;
  std::size_t p = 0;
  const std::size_t n = s.size();
  while (p < n && isBlank(s[p])) ++p;
  while (p < n) {
    if (s[p] == '"') {
      items.push_back(extractQuoted(s, p));
    } else {
      const std::size_t from = p;
      while (p < n && !isBlank(s[p]) && s[p] != ',') ++p;
      items.emplace_back(s.substr(from, p - from));
    }
    while (p < n && isBlank(s[p])) ++p;
    if (p < n && s[p] == ',') {
      if (p + 1 == n) items.emplace_back();
      do {
        ++p;
      } while (p < n && isBlank(s[p]));
    }
  }
  return items;
}

std::vector<std::string> ParseAnswerRecord(std::string_view fileBytes) {
  const std::string text = decodeText(fileBytes);
  const std::size_t end = text.find_first_of("\r\n");
  return SplitRecordLine(std::string_view(text).substr(0, end));
}

std::vector<std::string> LoadAnswerRecord(std::string_view part) {
  std::vector<std::string> answers(kAnswerPanelCount);
  const std::filesystem::path file = AnswerRecordFile(part);
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return answers;
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  const std::vector<std::string> items = ParseAnswerRecord(bytes);
  for (int a = 1; a <= kAnswerPanelCount; ++a) {
    const auto item = static_cast<std::size_t>(a + 3);
    if (item < items.size()) answers[static_cast<std::size_t>(a - 1)] = items[item];
  }
  return answers;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() < 0) fail(file, "フォルダ", errno);
  // The file is replaced by rename, so the folder carries the lock.
  while (::flock(dirFd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) fail(file, "ロック", errno);
  }
  struct stat st {};
  const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  const std::filesystem::path tmp = dir / ("." + file.filename().string() + ".tmp");
  {
    Fd out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (out.get() < 0) fail(file, "作成", errno);
    if (!writeAll(out.get(), bytes) || ::fdatasync(out.get()) != 0 || !out.close()) {
      const int err = errno;
      ::unlink(tmp.c_str());
      fail(file, "書き込み", err);
    }
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    fail(file, "置き換え", err);
  }
  if (::fsync(dirFd.get()) != 0) fail(file, "フォルダの書き込み", errno);
}

}  // namespace kt
