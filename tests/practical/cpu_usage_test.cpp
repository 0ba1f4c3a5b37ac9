#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "practical/panel/cpu_usage.h"

namespace kt::practical {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A /proc/self/stat line: every field around utime and stime holds a number
// of its own, so a field counted one off reads something else.
std::string selfStat(const std::string& comm, const std::string& utime, const std::string& stime) {
  return "4321 (" + comm + ") R 1 4321 4321 34816 -1 4194304 120 3 4 5 " + utime + " " + stime +
         " 7 9 20 0 1 0 1234 56789 100 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 2 0 0 0 0 0\n";
}

// /proc/stat's first line with user..steal as given, guest time after it and
// the per-processor lines following.
std::string procStat(std::uint64_t busy, std::uint64_t idle, std::uint64_t iowait) {
  return "cpu  " + std::to_string(busy) + " 0 0 " + std::to_string(idle) + " " + std::to_string(iowait) +
         " 0 0 0 900 900\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 1\n";
}

TEST(CpuProcText, MachineLine) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> total, idle;
  };
  const Case cases[] = {
      // eight fields count; the two guest fields are already in user and nice
      {"cpu  10 20 30 400 50 6 7 8 90 100\ncpu0 1 1 1 1 1 1 1 1 1 1\n", 531, 450},
      {"cpu 1 2 3 4 5 6 7 8\n", 36, 9},
      {"cpu\t1\t2\t3\t4\t5\t6\t7\t8\n", 36, 9},
      {"cpu 1 2 3 4 5 6 7\n", {}, {}},                         // too short
      {"cpu 1 2 3 4 5 6 7 8", {}, {}},                         // cut off: the 8 could be 80
      {"cpu0 1 2 3 4 5 6 7 8\ncpu 1 2 3 4 5 6 7 8\n", {}, {}},  // not the machine line
      {"intr 1\ncpu 1 2 3 4 5 6 7 8\n", {}, {}},
      {"cpu 1 2 x 4 5 6 7 8\n", {}, {}},
      {"cpu 1 2 -3 4 5 6 7 8\n", {}, {}},
      {"cpu 1 2 3 4 5 6 7 99999999999999999999999\n", {}, {}},
      {"\n", {}, {}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    auto t = parseProcStat(c.text);
    ASSERT_EQ(t.has_value(), c.total.has_value()) << c.text;
    if (!t) continue;
    EXPECT_EQ(t->total, *c.total) << c.text;
    EXPECT_EQ(t->idle, *c.idle) << c.text;
  }
}

TEST(CpuProcText, ProcessTicksAreCountedAfterTheLastParenthesis) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> ticks;
  };
  const Case cases[] = {
      {selfStat("[2]Excel", "250", "31"), 281},
      {selfStat("a) b (c", "250", "31"), 281},
      {selfStat("x y", "0", "0"), 0},
      {selfStat("))", "12", "1"), 13},
      {selfStat("ktexam", "2x", "31"), std::nullopt},
      {selfStat("ktexam", "-1", "31"), std::nullopt},
      {"4321 (ktexam) R 1 4321 4321 34816 -1 4194304 120 3 4 5 250 31\n", std::nullopt},  // stime may be cut
      {"4321 (ktexam) R 1 4321\n", std::nullopt},
      {"4321 ktexam R 1 4321 4321 34816 -1 4194304 120 3 4 5 250 31 7 9\n", std::nullopt},
      {"4321 )ktexam( R 1 4321 4321 34816 -1 4194304 120 3 4 5 250 31 7 9\n", std::nullopt},
      {selfStat("ktexam", "250", "31").substr(0, 60), std::nullopt},  // no line end
      {"", std::nullopt},
      {"\x01\xff garbage )\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSelfStatTicks(c.text), c.ticks) << c.text;
}

TEST(CpuFigures, MachineShareRoundsHalvesToEven) {
  struct Case {
    MachineTicks before, after;
    std::optional<std::int64_t> percent;
  };
  const Case cases[] = {
      {{1000, 600}, {1200, 700}, 50},
      {{1000, 600}, {1200, 800}, 0},
      {{1000, 600}, {1200, 600}, 100},
      {{1000, 600}, {1200, 799}, 0},   // 0.5
      {{1000, 600}, {1200, 797}, 2},   // 1.5
      {{1000, 600}, {1200, 795}, 2},   // 2.5
      {{1000, 600}, {1200, 793}, 4},   // 3.5
      {{1000, 600}, {1300, 700}, 67},  // 66.67
      {{1000, 600}, {1000, 600}, std::nullopt},  // no tick passed
      {{1000, 600}, {900, 500}, std::nullopt},   // total went backwards
      {{1000, 600}, {1100, 750}, std::nullopt},  // busy went backwards
      {{1000, 600}, {1100, 480}, 100},           // iowait shrank: still a share
  };
  for (const Case& c : cases) {
    EXPECT_EQ(machineBusyPercent(c.before, c.after), c.percent)
        << c.before.total << "/" << c.before.idle << " -> " << c.after.total << "/" << c.after.idle;
  }
}

TEST(CpuFigures, ProcessShareIsOfOneProcessor) {
  struct Case {
    std::uint64_t before, after;
    std::chrono::nanoseconds interval;
    long hz;
    std::optional<std::int64_t> percent;
  };
  const Case cases[] = {
      {100, 600, seconds(5), 100, 100},
      {100, 1100, seconds(5), 100, 200},  // busy on two processors
      {100, 100, seconds(5), 100, 0},
      {0, 1, seconds(2), 100, 0},         // 0.5
      {0, 3, seconds(2), 100, 2},         // 1.5
      {0, 5, seconds(2), 100, 2},         // 2.5
      {0, 1250, seconds(5), 250, 100},    // another tick rate
      {0, 251, milliseconds(5020), 100, 50},
      {0, 10, seconds(0), 100, std::nullopt},
      {0, 10, seconds(-5), 100, std::nullopt},
      {600, 100, seconds(5), 100, std::nullopt},  // ticks went backwards
      {0, 10, seconds(5), 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(processPercent(c.before, c.after, c.interval, c.hz), c.percent)
        << c.before << " -> " << c.after << " in " << c.interval.count() << " ns at " << c.hz;
  }
}

TEST(CpuFigures, LineText) {
  EXPECT_EQ(cpuUsageLine(12, 3), "CPU使用率：12/3");
  EXPECT_EQ(cpuUsageLine(0, 215), "CPU使用率：0/215");
}

// Machine 25 % busy and the process at half a processor over five seconds.
struct Tick {
  std::string stat, self;
  std::chrono::nanoseconds at;
  std::optional<std::string> line;
};

void run(CpuMonitor& m, const std::vector<Tick>& ticks) {
  for (std::size_t i = 0; i < ticks.size(); ++i)
    EXPECT_EQ(m.sample(ticks[i].stat, ticks[i].self, ticks[i].at), ticks[i].line) << "sample " << i;
}

TEST(CpuMonitor, FirstSampleAfterStartIsComplete) {
  CpuMonitor m(100);
  m.start(procStat(1000, 3000, 0), selfStat("a) b (c", "100", "0"), seconds(100));
  run(m, {
             {procStat(1500, 4400, 100), selfStat("a) b (c", "300", "50"), seconds(105), "CPU使用率：25/50"},
             // measured from the sample before, not from the start
             {procStat(2500, 4400, 100), selfStat("a) b (c", "1300", "50"), seconds(110), "CPU使用率：100/200"},
         });
}

TEST(CpuMonitor, NoLinesWithoutAGoodStart) {
  CpuMonitor never(100);
  EXPECT_EQ(never.sample(procStat(1500, 4400, 100), selfStat("k", "300", "50"), seconds(105)), std::nullopt);

  // The process file could not be read at the start: the machine figure alone is never written.
  CpuMonitor m(100);
  m.start(procStat(1000, 3000, 0), "", seconds(100));
  run(m, {
             {procStat(1500, 4400, 100), selfStat("k", "300", "50"), seconds(105), std::nullopt},
             {procStat(2000, 5800, 200), selfStat("k", "550", "50"), seconds(110), std::nullopt},
         });

  // Starting again takes a new first reading.
  m.start(procStat(1000, 3000, 0), selfStat("k", "100", "0"), seconds(200));
  run(m, {{procStat(1500, 4400, 100), selfStat("k", "300", "50"), seconds(205), "CPU使用率：25/50"}});
}

TEST(CpuMonitor, BadSamplesCostOneLineEach) {
  CpuMonitor m(100);
  m.start(procStat(1000, 3000, 0), selfStat("k", "100", "0"), seconds(100));
  run(m, {
             // unreadable files: no line, and the start stays the reference
             {"", selfStat("k", "200", "0"), seconds(105), std::nullopt},
             {procStat(1100, 3300, 0), "cut (k) R 1", seconds(105), std::nullopt},
             {procStat(2000, 6000, 0), selfStat("k", "1100", "0"), seconds(110), "CPU使用率：25/100"},
             // the clock did not move
             {procStat(2100, 6100, 0), selfStat("k", "1150", "0"), seconds(110), std::nullopt},
             {procStat(2600, 7100, 0), selfStat("k", "1400", "0"), seconds(115), "CPU使用率：33/50"},
             // counters started over: no line, then lines from the new counts
             {procStat(100, 300, 0), selfStat("k", "10", "0"), seconds(120), std::nullopt},
             {procStat(600, 1800, 0), selfStat("k", "10", "10"), seconds(125), "CPU使用率：25/2"},
             {procStat(700, 1900, 0), selfStat("k", "5", "10"), seconds(130), std::nullopt},
             {procStat(800, 2200, 0), selfStat("k", "5", "60"), seconds(135), "CPU使用率：25/10"},
         });
}

}  // namespace
}  // namespace kt::practical
