#pragma once
// The CPU record of a practical part: how busy the machine was over the last
// interval and how much of it was this process, from the texts of /proc/stat
// and /proc/self/stat. Pure arithmetic; the platform reads the files.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kt::practical {

// The first line of /proc/stat, in clock ticks: total = user + nice + system +
// idle + iowait + irq + softirq + steal (guest time is already in user and
// nice); idle = idle + iowait.
struct MachineTicks {
  std::uint64_t total = 0;
  std::uint64_t idle = 0;
};

// None unless the text starts with the "cpu" line and it has eight numbers.
std::optional<MachineTicks> parseProcStat(std::string_view text);

// utime + stime of /proc/self/stat, in clock ticks. The fields are counted
// after the last ")": the command name may hold spaces and parentheses.
std::optional<std::uint64_t> parseSelfStatTicks(std::string_view text);

// Busy share of the machine between two readings, 0 to 100; none when no time
// passed on the counters or the busy counters went backwards.
std::optional<std::int64_t> machineBusyPercent(MachineTicks before, MachineTicks after);

// This process's processor time over `interval`, in percent of one processor
// (above 100 when it used several); none on a non-positive interval or when
// the ticks went backwards.
std::optional<std::int64_t> processPercent(std::uint64_t ticksBefore, std::uint64_t ticksAfter,
                                           std::chrono::nanoseconds interval, long ticksPerSecond);

// "CPU使用率：" machine "/" process.
std::string cpuUsageLine(std::int64_t machine, std::int64_t process);

// The record's state: a first reading at start, then one line per sample,
// measured from the reading before it. Silent on every failure.
class CpuMonitor {
 public:
  explicit CpuMonitor(long ticksPerSecond) : ticksPerSecond_(ticksPerSecond) {}

  // Takes the first reading. When either text has none, no sample gives a line
  // until the next start: a process the counters cannot follow is not recorded.
  void start(std::string_view procStat, std::string_view selfStat, std::chrono::nanoseconds now);

  // The line for the interval since the previous reading, or none. Every
  // readable sample becomes the next reference, even when it gave no line, so
  // a counter that went backwards costs one line only.
  std::optional<std::string> sample(std::string_view procStat, std::string_view selfStat,
                                    std::chrono::nanoseconds now);

 private:
  struct Reading {
    MachineTicks machine;
    std::uint64_t processTicks = 0;
    std::chrono::nanoseconds at{};
  };
  long ticksPerSecond_;
  std::optional<Reading> last_;  // none before a successful start
};

}  // namespace kt::practical
