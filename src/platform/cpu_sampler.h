#pragma once
// The processor counters the CPU record is computed from: the texts of the
// machine's and this process's stat files, read together with a monotonic time.
#include <chrono>
#include <memory>
#include <string>

namespace kt {

struct CpuReading {
  std::string procStat;  // /proc/stat; empty when it could not be read
  std::string selfStat;  // /proc/self/stat; empty when it could not be read
  std::chrono::nanoseconds now{};  // monotonic, taken between the two reads
};

class CpuSampler {
 public:
  virtual ~CpuSampler() = default;
  // Never throws; a file that cannot be read gives empty text.
  virtual CpuReading read() noexcept = 0;
  // The unit of the process times (CLK_TCK).
  virtual long ticksPerSecond() const noexcept = 0;
};

// Reads the given files (the real ones by default; tests point it elsewhere).
std::unique_ptr<CpuSampler> makeLinuxCpuSampler(std::string procStatPath = "/proc/stat",
                                                std::string selfStatPath = "/proc/self/stat");

}  // namespace kt
