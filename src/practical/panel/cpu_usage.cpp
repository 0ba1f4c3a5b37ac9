/*
 * Turns the texts of /proc/stat and /proc/self/stat into a "machine/process" percentage line.
 * parseProcStat and parseSelfStatTicks each read only the first complete line and split it into
 * words. machineBusyPercent and processPercent compare two such readings. CpuMonitor keeps the
 * previous reading in last_, so each sample is measured from the one before it. A start must
 * succeed before any sample gives a line, and every readable sample replaces the reference whether
 * or not it gave one.
 */
#include "practical/panel/cpu_usage.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "foundation/numbers.h"

namespace kt::practical {
namespace {

// Splits on spaces and tabs only; runs of blanks give no empty words, so "cpu  10\t20" gives three
// words.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// Accepts only a whole word of decimal digits: a minus sign, a trailing character or a value
// beyond the uint64 range makes from_chars fail or stop early, and the result is none.
std::optional<std::uint64_t> toTicks(std::string_view word) {
  std::uint64_t v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

// The text up to its first line end; none without one, as a read cut short
// could have cut the last number.
std::optional<std::string_view> firstLine(std::string_view text) {
  std::size_t nl = text.find('\n');
  if (nl == std::string_view::npos) return std::nullopt;
  return text.substr(0, nl);
}

}  // namespace

std::optional<MachineTicks> parseProcStat(std::string_view text) {
  auto line = firstLine(text);
  if (!line) return std::nullopt;
  auto w = words(*line);
  // The first word must be exactly "cpu", so a per-core line such as "cpu0" is refused; fields
  // past the eighth number (guest, guest_nice) are ignored.
  if (w.size() < 9 || w[0] != "cpu") return std::nullopt;
  std::uint64_t f[8];
  for (int i = 0; i < 8; ++i) {
    auto v = toTicks(w[i + 1]);
    if (!v) return std::nullopt;
    f[i] = *v;
  }
  MachineTicks t;
  for (std::uint64_t v : f) t.total += v;
  // f[3] is idle and f[4] iowait; for example "cpu 10 0 5 80 5 0 0 0" gives total 100 and idle 85.
  t.idle = f[3] + f[4];
  return t;
}

std::optional<std::uint64_t> parseSelfStatTicks(std::string_view text) {
  auto line = firstLine(text);
  if (!line) return std::nullopt;
  // The last ")" is taken so a command name holding parentheses stays inside; a missing "(" makes
  // find return npos, which is above close, so that text is refused too.
  std::size_t close = line->rfind(')');
  if (close == std::string_view::npos || line->find('(') > close) return std::nullopt;
  // After ")": state is field 3, so utime (14) and stime (15) are the 12th and
  // 13th words; a 14th must follow, or stime may have been cut.
  auto w = words(line->substr(close + 1));
  if (w.size() < 14) return std::nullopt;
  auto utime = toTicks(w[11]);
  auto stime = toTicks(w[12]);
  if (!utime || !stime) return std::nullopt;
  return *utime + *stime;
}

std::optional<std::int64_t> machineBusyPercent(MachineTicks before, MachineTicks after) {
  // A total that did not grow means no time passed on the counters, and it would be the divisor
  // below.
  if (after.total <= before.total) return std::nullopt;
  // The min keeps the subtraction from wrapping should idle exceed total.
  const std::uint64_t busyBefore = before.total - std::min(before.idle, before.total);
  const std::uint64_t busyAfter = after.total - std::min(after.idle, after.total);
  if (busyAfter < busyBefore) return std::nullopt;
  // Example: before total 1000, idle 900 (busy 100); after total 1200, idle 1050 (busy 150); 100 *
  // 50 / 200 gives 25.
  const double share = 100.0 * static_cast<double>(busyAfter - busyBefore) /
                       static_cast<double>(after.total - before.total);
  // iowait may decrease between readings (the kernel says so), which lets the
  // busy part outgrow the total; the machine figure stays a share.
  return std::min<std::int64_t>(nearest(share), 100);
}

std::optional<std::int64_t> processPercent(std::uint64_t ticksBefore, std::uint64_t ticksAfter,
                                           std::chrono::nanoseconds interval, long ticksPerSecond) {
  // Example: 30 ticks over 0.5 s at 100 ticks per second gives 100 * 30 / 50 = 60; a process on
  // several processors can pass 100, and no clamp applies here.
  if (interval.count() <= 0 || ticksPerSecond <= 0 || ticksAfter < ticksBefore) return std::nullopt;
  const double seconds = std::chrono::duration<double>(interval).count();
  return nearest(100.0 * static_cast<double>(ticksAfter - ticksBefore) /
                 (seconds * static_cast<double>(ticksPerSecond)));
}

std::string cpuUsageLine(std::int64_t machine, std::int64_t process) {
  return "CPU使用率：" + std::to_string(machine) + "/" + std::to_string(process);
}

void CpuMonitor::start(std::string_view procStat, std::string_view selfStat, std::chrono::nanoseconds now) {
  // The reference is cleared first, so a failed start leaves none and every sample gives nothing
  // until a later start succeeds.
  last_.reset();
  auto machine = parseProcStat(procStat);
  auto ticks = parseSelfStatTicks(selfStat);
  if (machine && ticks) last_ = Reading{*machine, *ticks, now};
}

std::optional<std::string> CpuMonitor::sample(std::string_view procStat, std::string_view selfStat,
                                              std::chrono::nanoseconds now) {
  if (!last_) return std::nullopt;
  auto machine = parseProcStat(procStat);
  auto ticks = parseSelfStatTicks(selfStat);
  if (!machine || !ticks) return std::nullopt;
  // The previous reading is copied before last_ is overwritten, so the new reading is the
  // reference even when a percentage below fails.
  const Reading prev = *last_;
  last_ = Reading{*machine, *ticks, now};
  auto m = machineBusyPercent(prev.machine, *machine);
  // The interval comes from the caller's timestamps, not from a clock read here.
  auto p = processPercent(prev.processTicks, *ticks, now - prev.at, ticksPerSecond_);
  if (!m || !p) return std::nullopt;
  return cpuUsageLine(*m, *p);
}

}  // namespace kt::practical
