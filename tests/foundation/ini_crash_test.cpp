// A writer killed at any instant leaves the previous or the new file, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "test_support.h"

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
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int n = toInt32Def(iniRead(file, "s", "counter"), 0);
      for (;;) iniWriteOnce(file, "s", "counter", std::to_string(++n));
    }
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string bytes = test::readBytes(file);
    const int now = toInt32Def(iniRead(file, "s", "counter"), -1);
    ASSERT_GE(now, last) << "kill " << i;
    ASSERT_EQ(bytes, expectedFile(now)) << "kill " << i;
    if (now > last) ++progressed;
    last = now;
  }
  // The writer really was interrupted in the middle of its work, not before it began.
  EXPECT_GT(progressed, kKills / 3);
  RecordProperty("kills_survived", kKills);
}

}  // namespace
}  // namespace kt
