// A writer killed at any instant leaves the previous or the new file, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "../support/test_support.h"

namespace kt {
namespace {

std::string expectedFile(int counter) {
  return "; prepared by hand\r\n[s]\r\na=keep\r\ncounter=" + std::to_string(counter) + "\r\nz=tail\r\n";
}

TEST(IniCrash, KilledWriterNeverLeavesATornFile) {
  test::ScratchFolder dir;
  const auto file = dir / "setup.ini";
  test::writeBytes(file, expectedFile(0));

  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int> delayUs(0, 12000);
  int last = 0;
  int progressed = 0;
  constexpr int kKills = 150;
  for (int i = 0; i < kKills; ++i) {
    // The writer says when its first write is done: every kill then falls in
    // the middle of its work, however slowly a loaded machine runs it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      int n = toInt32Def(iniRead(file, "s", "counter"), 0);
      iniWriteOnce(file, "s", "counter", std::to_string(++n));
      const char c = 'w';
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      for (;;) iniWriteOnce(file, "s", "counter", std::to_string(++n));
    }
    ::close(ready[1]);
    char c = 0;
    const ssize_t got = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer died before its first write, kill " << i;
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string bytes = test::readBytes(file);
    const int now = toInt32Def(iniRead(file, "s", "counter"), -1);
    ASSERT_GE(now, last) << "kill " << i;
    ASSERT_EQ(bytes, expectedFile(now)) << "kill " << i;
    // At least the write it reported is there.
    ASSERT_GT(now, last) << "kill " << i;
    progressed += now - last;
    last = now;
  }
  RecordProperty("kills_survived", kKills);
  RecordProperty("writes_completed", progressed);
}

}  // namespace
}  // namespace kt
