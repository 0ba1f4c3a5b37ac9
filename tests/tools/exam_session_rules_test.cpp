// The exam session's decisions, its settings file and the proctor password.
#include <gtest/gtest.h>

#include "session_rules.h"

namespace kt::session {
namespace {

using K = SessionAction::Kind;

// parseSessionConfig reads key lines and skips those starting with # or ;, while withPasswordHash
// rewrites the stored hash without disturbing any other line.
TEST(SessionConfigFile, ReadsKeysPastCommentsAndKeepsEverythingElseWhenThePasswordIsSet) {
  const std::string text =
      "# ExamFolder = /commented\r\n"
      "; ProctorPassword = old\n"
      "ExamFolder =  /srv/exams/excel 3  \n"
      "ProctorPassword = $y$old\r\n"
      "ProctorPassword = $y$second\n"
      "Other = x";
  // The value keeps its inner space but loses the spaces around it. Of the two ProctorPassword
  // lines, the first one wins.
  const SessionConfig c = parseSessionConfig(text);
  EXPECT_EQ(c.examFolder, "/srv/exams/excel 3");
  EXPECT_EQ(c.passwordHash, "$y$old");

  // The first key line keeps its place and its CRLF ending. The duplicate line is dropped, so a
  // later parse cannot turn up the old second hash. The last line stays without a newline.
  const std::string updated = withPasswordHash(text, "$y$new");
  EXPECT_EQ(updated,
            "# ExamFolder = /commented\r\n"
            "; ProctorPassword = old\n"
            "ExamFolder =  /srv/exams/excel 3  \n"
            "ProctorPassword = $y$new\r\n"
            "Other = x");
  EXPECT_EQ(parseSessionConfig(updated).passwordHash, "$y$new");

  // No key yet: added at the end, after a line of its own.
  EXPECT_EQ(withPasswordHash("ExamFolder = /e", "$y$h"), "ExamFolder = /e\nProctorPassword = $y$h\n");
}

TEST(ProctorPassword, HashIsSaltedAndOnlyTheRightPasswordMatches) {
  // Hashing the same password twice must give two different strings, each starting with $y$, and
  // neither may contain the password.
  const std::string a = hashPassword("Kantoku-2026");
  const std::string b = hashPassword("Kantoku-2026");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.rfind("$y$", 0), 0u);
  EXPECT_NE(a, b) << "a fresh salt each time";
  EXPECT_EQ(a.find("Kantoku"), std::string::npos);
  EXPECT_TRUE(passwordMatches("Kantoku-2026", a));
  EXPECT_TRUE(passwordMatches("Kantoku-2026", b));
  // Only an exact match passes: the empty string, a changed case, an added trailing space and a
  // dropped last character each fail.
  for (const char* wrong : {"", "kantoku-2026", "Kantoku-2026 ", "Kantoku-202"}) {
    EXPECT_FALSE(passwordMatches(wrong, a)) << wrong;
  }
  // Unset, malformed or weaker hashes never open the way out.
  for (const char* hash : {"", "$y$", "*", "ab01FAX.bb2Lw", "$1$salt$qJH7.N4xYta3aEG/dfqo/0", "Kantoku-2026"}) {
    EXPECT_FALSE(passwordMatches("Kantoku-2026", hash)) << hash;
  }
}

// With part 2 of 3 unfinished, that part starts with no arguments. With no unfinished part, the
// session notifies ExamOver, or NoExamFolder when the first field is 0.
TEST(SessionStart, StartsTheFirstUnfinishedPartAsAProctorWould) {
  const SessionAction a = firstAction({3, 2, false});
  EXPECT_EQ(a.kind, K::Start);
  EXPECT_EQ(a.start.part, 2);
  EXPECT_TRUE(a.start.args.empty()) << "no -next: the candidate confirms who they are";

  const SessionAction over = firstAction({3, std::nullopt, false});
  EXPECT_EQ(over.kind, K::Notify);
  EXPECT_EQ(over.notice, Notice::ExamOver);
  EXPECT_EQ(firstAction({0, std::nullopt, false}).notice, Notice::NoExamFolder);
}

// A copy's end is judged against the exam's state. A hand-over or a crash while the next copy runs
// means waiting. A third quick crash calls the proctor. A crash after every part is marked
// restarts part 2 with argument "3". A refused folder is never restarted.
TEST(CopyEnds, DecidesBetweenWaitingRestartingCallingTheProctorAndEnding) {
  struct Case {
    const char* what;
    CopyEnd end;
    ExamState exam;
    K kind;
    int part = 0;
    std::vector<std::string> args = {};
    Notice notice = Notice::ExamOver;
  };
  const std::vector<Case> cases = {
      {"hand-over: the next copy already runs", {1, false, false}, {2, 2, true}, K::Wait},
      {"crash while the next copy runs", {1, true, false}, {2, 2, true}, K::Wait},
      {"killed in part 1", {1, true, false}, {2, 1, false}, K::Start, 1},
      {"killed after its part was marked: the next part", {1, true, false}, {2, 2, false}, K::Start, 2},
      {"third crash in a minute", {2, true, true}, {2, 2, false}, K::Notify, 0, {}, Notice::RepeatedCrashes},
      {"final screen closed", {2, false, false}, {2, std::nullopt, false}, K::End},
      {"closed with parts left", {1, false, false}, {2, 1, false}, K::Notify, 0, {}, Notice::ClosedEarly},
      {"crash after every part was marked: answer-file mode", {2, true, false}, {2, std::nullopt, false}, K::Start,
       2, {"3"}},
      {"sample exam, last part closed", {2, false, false}, {2, 1, false, true}, K::End},
      {"sample exam, first part closed", {1, false, false}, {2, 1, false, true}, K::Notify, 0, {},
       Notice::ClosedEarly},
      {"sample exam, part 2 killed", {2, true, false}, {2, 1, false, true}, K::Start, 2},
      {"the copy refused its unreadable folder: no restart loop", {1, true, false, true}, {2, 1, false}, K::Notify, 0,
       {}, Notice::CopyRefused},
  };
  // Only the fields that the expected kind uses are compared: part and args for Start, notice for
  // Notify.
  for (const Case& c : cases) {
    const SessionAction a = afterCopyEnded(c.end, c.exam);
    EXPECT_EQ(a.kind, c.kind) << c.what;
    if (c.kind == K::Start) {
      EXPECT_EQ(a.start.part, c.part) << c.what;
      EXPECT_EQ(a.start.args, c.args) << c.what;
    }
    if (c.kind == K::Notify) {
      EXPECT_EQ(a.notice, c.notice) << c.what;
    }
  }
}

// record returns true when three deaths fall within a minute; t0, t0+30s and t0+59s is the first
// such case.
TEST(CrashHistory, ThreeDeathsWithinAMinuteCallTheProctor) {
  using namespace std::chrono_literals;
  const CrashHistory::Clock::time_point t0{};
  CrashHistory h;
  EXPECT_FALSE(h.record(t0));
  EXPECT_FALSE(h.record(t0 + 30s));
  EXPECT_TRUE(h.record(t0 + 59s));

  CrashHistory spread;
  EXPECT_FALSE(spread.record(t0));
  EXPECT_FALSE(spread.record(t0 + 40s));
  // At t0+60s the death at t0 no longer counts, so only two are within the window. At t0+61s the
  // deaths at 40s, 60s and 61s count.
  EXPECT_FALSE(spread.record(t0 + 60s)) << "the first death is a minute old";
  EXPECT_TRUE(spread.record(t0 + 61s));
  // clear empties the history, so the death at t0+62s counts as the first again.
  spread.clear();
  EXPECT_FALSE(spread.record(t0 + 62s));
}

TEST(CopyNames, TellCopiesFromOtherProcessesByTheirKernelName) {
  const std::vector<std::string> copies = {"[1]知識", "[2]実技Excel表計算"};
  EXPECT_EQ(copyPartOf("[2]実技Excel表計算"), 2);
  // Only a digit from 1 up in brackets, followed by at least one more character, names a copy's
  // part; anything else gives 0.
  for (const char* other : {"ktexam", "[0]x", "[a]x", "[1]", "1]x", "soffice.bin"}) {
    EXPECT_EQ(copyPartOf(other), 0) << other;
  }
  EXPECT_TRUE(commNamesCopy("[1]知識", copies));
  // The kernel keeps 15 bytes of the name, cutting through a character.
  EXPECT_TRUE(commNamesCopy(std::string("[2]実技Excel表計算").substr(0, 15), copies));
  // At 14 bytes the name is a shorter prefix, not a kernel truncation, so it names no copy.
  EXPECT_FALSE(commNamesCopy("[2]実技Excel", copies));
  EXPECT_FALSE(commNamesCopy("soffice.bin", copies));
  EXPECT_FALSE(commNamesCopy("", copies));
}

}  // namespace
}  // namespace kt::session
