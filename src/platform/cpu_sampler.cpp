/*
 * Reads raw CPU counters on Linux from two stat-file paths fixed at construction. Each read
 * returns the first line of the system file, a steady-clock time and the process's own stat text,
 * and leaves parsing to the caller. ticksPerSecond gives the clock-tick rate used to convert those
 * counters into seconds.
 */
#include "platform/cpu_sampler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kt {
namespace {

// Files under /proc report size 0, so read until the end; for /proc/stat only
// the first line is wanted, and the per-processor lines after it can be long.
std::string readText(const std::string& path, bool firstLineOnly) noexcept {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // An open failure gives empty text.
  if (fd < 0) return {};
  std::string text;
  try {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      // An interrupted read is retried; any other error drops the text read so far.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        text.clear();
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
      // Stops after the first chunk that holds a newline, so the text may still run past the first
      // line.
      if (firstLineOnly && text.find('\n') != std::string::npos) break;
    }
  } catch (...) {
    // A failed allocation gives empty text instead of escaping the noexcept function.
    text.clear();
  }
  ::close(fd);
  return text;
}

class LinuxCpuSampler : public CpuSampler {
 public:
  LinuxCpuSampler(std::string procStat, std::string selfStat)
      : procStatPath_(std::move(procStat)), selfStatPath_(std::move(selfStat)) {}

  CpuReading read() noexcept override {
    CpuReading r;
    r.procStat = readText(procStatPath_, true);
    r.now = std::chrono::steady_clock::now().time_since_epoch();
    r.selfStat = readText(selfStatPath_, false);
    return r;
  }

  long ticksPerSecond() const noexcept override {
    long t = ::sysconf(_SC_CLK_TCK);
    // Falls back to 100 ticks a second when sysconf reports no value.
    return t > 0 ? t : 100;
  }

 private:
  std::string procStatPath_;
  std::string selfStatPath_;
};

}  // namespace

std::unique_ptr<CpuSampler> makeLinuxCpuSampler(std::string procStatPath, std::string selfStatPath) {
  return std::make_unique<LinuxCpuSampler>(std::move(procStatPath), std::move(selfStatPath));
}

}  // namespace kt
