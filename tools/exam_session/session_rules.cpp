/*
 * Makes the exam session's decisions without a screen: reading and rewriting the "key = value"
 * settings text, hashing and checking the proctor password with libcrypt's yescrypt, and choosing
 * the next action from the exam folder's state. The settings helpers share trim, lineKey and
 * forEachLine, so parsing and rewriting agree on which lines hold a key. firstAction decides at
 * start, and afterCopyEnded decides after each copy's exit; the latter takes
 * CrashHistory::record's answer through CopyEnd.
 */
#include "session_rules.h"

#include <crypt.h>

#include <cstring>

namespace kt::session {
namespace {

constexpr std::string_view kFolderKey = "ExamFolder";
constexpr std::string_view kPasswordKey = "ProctorPassword";

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The key of a "key = value" line; empty for comments, sections and blanks.
std::string_view lineKey(std::string_view line, std::string_view* value = nullptr) {
  const std::string_view t = trim(line);
  if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') return {};
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  if (value) *value = trim(t.substr(eq + 1));
  return trim(t.substr(0, eq));
}

template <typename F>
void forEachLine(std::string_view text, F f) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    f(text.substr(pos, end - pos));
    pos = end;
  }
}

// Every byte is compared whatever the first difference, so the time taken does not show how much
// of a hash matched; only the length check returns early.
bool constantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

SessionConfig parseSessionConfig(std::string_view text) {
  SessionConfig c;
  bool folderSeen = false, passwordSeen = false;
  forEachLine(text, [&](std::string_view line) {
    std::string_view value;
    const std::string_view key = lineKey(line, &value);
    // The first line of each key wins; later repeats are ignored.
    if (key == kFolderKey && !folderSeen) {
      c.examFolder = value;
      folderSeen = true;
    } else if (key == kPasswordKey && !passwordSeen) {
      c.passwordHash = value;
      passwordSeen = true;
    }
  });
  return c;
}

std::string withPasswordHash(std::string_view text, std::string_view hash) {
  std::string out;
  bool written = false;
  std::string_view lastEnd = "\n";
  forEachLine(text, [&](std::string_view line) {
    if (lineKey(line) != kPasswordKey) {
      out.append(line);
      return;
    }
    if (written) return;
    // The replacement keeps the replaced line's own ending, \r\n or \n.
    const bool crlf = line.size() >= 2 && line.substr(line.size() - 2) == "\r\n";
    lastEnd = crlf ? "\r\n" : "\n";
    out.append(kPasswordKey).append(" = ").append(hash).append(lastEnd);
    written = true;
  });
  if (!written) {
    // A last line without a newline gets one, so the added key starts on its own line.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out.append(kPasswordKey).append(" = ").append(hash).append("\n");
  }
  return out;
}

std::string hashPassword(std::string_view password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // yescrypt at libcrypt's default cost, salt from the kernel's random source.
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) return {};
  struct crypt_data data;
  std::memset(&data, 0, sizeof data);
  const std::string pw(password);
  const char* h = crypt_rn(pw.c_str(), setting, &data, sizeof data);
  // libcrypt signals failure with a string starting with '*', which becomes an empty result here.
  std::string result = (h && h[0] != '*') ? std::string(h) : std::string();
  // The work area can hold password-derived data, so it is wiped before returning.
  explicit_bzero(&data, sizeof data);
  return result;
}

bool passwordMatches(std::string_view password, std::string_view hash) {
  // Only hashes we make: a bare DES or empty setting would accept too much.
  if (hash.size() < 4 || hash.substr(0, 3) != "$y$") return false;
  struct crypt_data data;
  std::memset(&data, 0, sizeof data);
  const std::string pw(password);
  const std::string setting(hash);
  // The stored hash serves as the setting: crypt reuses its salt and cost, so the right password
  // reproduces the hash exactly.
  const char* h = crypt_rn(pw.c_str(), setting.c_str(), &data, sizeof data);
  const bool ok = h && h[0] != '*' && constantTimeEqual(h, hash);
  explicit_bzero(&data, sizeof data);
  return ok;
}

SessionAction firstAction(const ExamState& exam) {
  if (exam.parts <= 0) return {SessionAction::Kind::Notify, {}, Notice::NoExamFolder};
  if (!exam.firstUnfinished) return {SessionAction::Kind::Notify, {}, Notice::ExamOver};
  return {SessionAction::Kind::Start, {*exam.firstUnfinished, {}}, {}};
}

bool CrashHistory::record(Clock::time_point at) {
  deaths_.push_back(at);
  while (!deaths_.empty() && at - deaths_.front() >= kWindow) deaths_.pop_front();
  return static_cast<int>(deaths_.size()) >= kLimit;
}

SessionAction afterCopyEnded(const CopyEnd& end, const ExamState& exam) {
  using K = SessionAction::Kind;
  if (exam.copyRunning) return {};
  // A sample exam marks no part as ended: the copy's own part tells.
  const bool samplePart = exam.sample && end.part > 0 && end.part <= exam.parts;
  // A refusal is checked before any crash handling, so it is reported as CopyRefused even when
  // tooManyCrashes is set.
  if (end.refused) return {K::Notify, {}, Notice::CopyRefused};
  if (!end.crashed) {
    // The last part's copy ends after its final screen: the exam is over.
    if (!exam.firstUnfinished || (samplePart && end.part == exam.parts)) return {K::End, {}, {}};
    return {K::Notify, {}, Notice::ClosedEarly};
  }
  if (end.tooManyCrashes) return {K::Notify, {}, Notice::RepeatedCrashes};
  // In a sample exam the crashed part restarts as it was, since no end mark says which part is
  // next.
  if (samplePart) return {K::Start, {end.part, {}}, {}};
  if (exam.firstUnfinished) return {K::Start, {*exam.firstUnfinished, {}}, {}};
  // Every part is marked but the copy died before the archive was surely
  // written: the answer-file mode writes it (a part number beyond 部数).
  if (exam.parts > 0) return {K::Start, {exam.parts, {std::to_string(exam.parts + 1)}}, {}};
  return {K::Notify, {}, Notice::NoExamFolder};
}

int copyPartOf(std::string_view fileName) {
  // "[2]abc" gives 2; "[2]" alone, "[0]x" and any two-digit number such as "[12]x" give 0.
  if (fileName.size() > 3 && fileName[0] == '[' && fileName[1] >= '1' && fileName[1] <= '9' && fileName[2] == ']')
    return fileName[1] - '0';
  return 0;
}

bool isCopyFileName(std::string_view fileName) { return copyPartOf(fileName) != 0; }

bool commNamesCopy(std::string_view comm, const std::vector<std::string>& copyNames) {
  constexpr std::size_t kCommBytes = 15;
  if (comm.empty()) return false;
  for (const auto& name : copyNames) {
    // A copy name of 20 bytes matches the comm holding its first 15 bytes; shorter names must
    // match in full.
    if (comm == std::string_view(name).substr(0, kCommBytes)) return true;
  }
  return false;
}

}  // namespace kt::session
