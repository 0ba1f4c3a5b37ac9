#pragma once
// What the exam session decides without a screen: its settings file, which
// copy of the exam folder runs next, what follows when a copy ends, and the
// proctor password's hash. The session program only carries these out.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt::session {

// /etc/ktexam/session.ini: "key = value" lines; "#" and ";" start comments.
struct SessionConfig {
  std::string examFolder;     // ExamFolder
  std::string passwordHash;   // ProctorPassword, as made by --set-password
};
SessionConfig parseSessionConfig(std::string_view text);
// The text with ProctorPassword set to hash: the key's line is replaced where
// it stands (the first one; further ones removed), or added at the end.
// Every other line, comment and line end is kept.
std::string withPasswordHash(std::string_view text, std::string_view hash);

// A salted hash of password for the settings file (yescrypt from libcrypt,
// fresh random salt each time); empty when the system cannot make one.
std::string hashPassword(std::string_view password);
// Whether password matches hash; an empty or malformed hash matches nothing.
bool passwordMatches(std::string_view password, std::string_view hash);

// A copy to start: the program file of a part and its arguments.
struct CopyStart {
  int part = 0;
  std::vector<std::string> args;
};

// The state of the exam folder the decisions need, read afresh each time.
struct ExamState {
  int parts = 0;                       // 部数
  std::optional<int> firstUnfinished;  // lowest part whose 正常終了 is empty
  bool copyRunning = false;            // any copy of the folder still runs
  bool sample = false;                 // サンプル問題: parts keep no end mark
};

// Why the proctor is called instead of a copy running.
enum class Notice {
  RepeatedCrashes,  // copies kept dying: no more restarts on their own
  ClosedEarly,      // the program was closed with parts still to take
  ExamOver,         // every part of the folder is finished already
  CopyMissing,      // the copy to start cannot be started
  NoExamFolder,     // the settings name no usable exam folder
  CopyRefused,      // the copy refused to start: its exam folder cannot be read
};

struct SessionAction {
  enum class Kind { Wait, Start, Notify, End } kind = Kind::Wait;
  CopyStart start;              // Start
  Notice notice = Notice::ExamOver;  // Notify
};

// At the session's start: the first unfinished part's copy, as a proctor
// would start it, or a notice when nothing is left to take.
SessionAction firstAction(const ExamState& exam);

// Deaths of copies in the last minute; more than the limit calls the proctor.
class CrashHistory {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kLimit = 3;
  static constexpr std::chrono::seconds kWindow{60};
  // Records one death; true when it makes kLimit within kWindow.
  bool record(Clock::time_point at);
  void clear() { deaths_.clear(); }

 private:
  std::deque<Clock::time_point> deaths_;
};

// How a copy ended: crashed means killed by a signal or a non-zero exit.
struct CopyEnd {
  int part = 0;  // the part its file name gives; 0 when unknown
  bool crashed = false;
  bool tooManyCrashes = false;  // CrashHistory::record's answer for this death
  bool refused = false;         // exited with the refused-start status: no restart helps
};
// What follows a copy's end. A copy handing over starts the next one before
// it ends, so a copy still running means there is nothing to do.
SessionAction afterCopyEnded(const CopyEnd& end, const ExamState& exam);

// Whether comm (a process's name as the kernel keeps it: the program file's
// name cut to 15 bytes) names one of the exam folder's copies.
bool commNamesCopy(std::string_view comm, const std::vector<std::string>& copyNames);
// The part number a copy's file name (or its comm) gives; 0 for other names.
int copyPartOf(std::string_view fileName);
// Whether fileName has the form of a program copy: "[" digit "]" kind name.
bool isCopyFileName(std::string_view fileName);

}  // namespace kt::session
