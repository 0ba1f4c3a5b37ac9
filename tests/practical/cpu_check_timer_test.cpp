/*
 * Tests CpuCheckTimer against FakeSampler, which hands out queued readings, and tests the Linux
 * sampler on this machine and on scratch files. The fixture starts one offscreen QCoreApplication
 * and pins the log clock so that entry builds the exact expected lines. It also queues four
 * readings. Ticks are driven by emitting the timer's timeout signal directly instead of waiting
 * five seconds.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>

#include "../support/test_support.h"
#include "foundation/operation_log.h"
#include "platform/cpu_sampler.h"
#include "practical/panel/cpu_check_timer.h"
#include "practical/panel/cpu_usage.h"

namespace kt::practical {
namespace {

using std::chrono::seconds;

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "practical_cpu_ui_tests";
  static char* argv[] = {name, nullptr};
  // The application is created once and never deleted; the platform variable is set before
  // construction so that it takes effect.
  static QCoreApplication* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QCoreApplication(argc, argv);
  }();
  return *a;
}

std::string procStat(std::uint64_t busy, std::uint64_t idle) {
  return "cpu  " + std::to_string(busy) + " 0 0 " + std::to_string(idle) + " 0 0 0 0 0 0\ncpu0 1 1 1 1 1 1 1 1 0 0\n";
}

std::string selfStat(std::uint64_t utime) {
  // The command name holds a space and a closing parenthesis, so utime, the fourteenth field, is
  // only found by counting from the last ')'.
  return "77 (ktexam (2)) S 1 77 77 0 -1 0 0 0 0 0 " + std::to_string(utime) + " 0 0 0 20 0 1 0 5 6 7\n";
}

// Hands out the readings it was given, one per read; `onRead` runs inside a read.
class FakeSampler : public CpuSampler {
 public:
  std::deque<CpuReading> readings;
  int reads = 0;
  std::function<void()> onRead;

  CpuReading read() noexcept override {
    ++reads;
    if (onRead) onRead();
    // Once the queue is empty, each read returns a default reading.
    if (readings.empty()) return {};
    CpuReading r = readings.front();
    readings.pop_front();
    return r;
  }
  long ticksPerSecond() const noexcept override { return 100; }
};

class CpuCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    std::filesystem::create_directories(dir_ / "system/2");
    setLogClock([] { return std::chrono::system_clock::from_time_t(1500000000); });
    // The first pair gives 25 and 50. Busy ticks go from 1000 to 1500 out of totals from 4000 to
    // 6000, which is 25. There are 250 process ticks over 5 s at 100 ticks per second, which is
    // 50. The third reading has no procStat. The fourth is measured against the second: 1000 of
    // 1000 ticks and 1000 process ticks over 10 s give 100 and 100.
    sampler_.readings = {
        {procStat(1000, 3000), selfStat(100), seconds(100)},
        {procStat(1500, 4500), selfStat(350), seconds(105)},
        {"", selfStat(400), seconds(110)},
        {procStat(2500, 4500), selfStat(1350), seconds(115)},
    };
  }
  void TearDown() override { setLogClock({}); }

  // invokeMethod emits the timeout signal synchronously here, so each call runs one whole tick
  // before it returns.
  static void fire(QTimer* t) { QMetaObject::invokeMethod(t, "timeout"); }
  std::string cpuTxt() const { return test::readBytes(dir_ / "system/2/cpu.txt"); }
  std::string entry(std::string_view text) const {
    return test::sjis(formatLogLine(std::chrono::system_clock::from_time_t(1500000000), text));
  }

  test::ScratchFolder dir_;
  FakeSampler sampler_;
};

TEST_F(CpuCheck, StartTakesTheFirstReadingAndEachTickWritesALine) {
  CpuCheckTimer check(sampler_, "2");
  auto* timer = check.findChild<QTimer*>(QStringLiteral("CpuCheckTimer"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 5000);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(sampler_.reads, 0);

  check.start();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(sampler_.reads, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/2/cpu.txt"));

  fire(timer);  // a full line at once
  fire(timer);  // /proc/stat unreadable: nothing, quietly
  fire(timer);  // measured from the last good reading, ten seconds back
  EXPECT_EQ(cpuTxt(), test::sjis(kLogHeader) + entry("CPU使用率：25/50") + entry("CPU使用率：100/100"));
}

TEST_F(CpuCheck, ATickInsideATickTakesNoSample) {
  CpuCheckTimer check(sampler_, "2");
  auto* timer = check.findChild<QTimer*>(QStringLiteral("CpuCheckTimer"));
  ASSERT_NE(timer, nullptr);
  check.start();
  bool nested = false;
  sampler_.onRead = [&] {
    if (nested) return;
    nested = true;
    fire(timer);
  };
  fire(timer);
  // One read comes from start and one from the outer tick; the nested tick returns without
  // reading.
  EXPECT_EQ(sampler_.reads, 2);
  EXPECT_EQ(cpuTxt(), test::sjis(kLogHeader) + entry("CPU使用率：25/50"));
}

TEST_F(CpuCheck, NothingIsWrittenWhenTheStartFoundNoProcess) {
  // With no process in the starting reading, nothing is written, yet the start and each of the
  // three ticks still read, which makes four reads.
  sampler_.readings.front().selfStat.clear();
  CpuCheckTimer check(sampler_, "2");
  auto* timer = check.findChild<QTimer*>(QStringLiteral("CpuCheckTimer"));
  ASSERT_NE(timer, nullptr);
  check.start();
  for (int i = 0; i < 3; ++i) fire(timer);
  EXPECT_EQ(sampler_.reads, 4);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "system/2/cpu.txt"));
}

TEST(LinuxCpuSampler, ReadsThisMachineAndThisProcess) {
  auto sampler = makeLinuxCpuSampler();
  EXPECT_GT(sampler->ticksPerSecond(), 0);
  const CpuReading a = sampler->read();
  ASSERT_TRUE(parseProcStat(a.procStat)) << a.procStat;
  ASSERT_TRUE(parseSelfStatTicks(a.selfStat)) << a.selfStat;
  const CpuReading b = sampler->read();
  EXPECT_GT(b.now, a.now);
}

TEST(LinuxCpuSampler, MissingFileGivesEmptyTextAndLongLinesAreReadWhole) {
  test::ScratchFolder dir;
  // Many processors make the first line of /proc/stat's read longer than one buffer.
  std::string longLine = "cpu " + std::string(6000, ' ') + "1 2 3 4 5 6 7 8\n";
  test::writeBytes(dir / "stat", longLine + "cpu0 1 2 3 4 5 6 7 8\n");
  auto sampler = makeLinuxCpuSampler((dir / "stat").string(), (dir / "missing").string());
  const CpuReading r = sampler->read();
  EXPECT_EQ(r.selfStat, "");
  auto machine = parseProcStat(r.procStat);
  ASSERT_TRUE(machine) << r.procStat.size();
  EXPECT_EQ(machine->total, 36u);
}

}  // namespace
}  // namespace kt::practical
