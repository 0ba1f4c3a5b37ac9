#pragma once
// The practical panel's CPU record: once started, a line every five seconds in
// the part's cpu.txt saying how busy the machine and this process were.
#include <QObject>

#include <string>

#include "practical/panel/cpu_usage.h"

class QTimer;

namespace kt {
class CpuSampler;
}

namespace kt::practical {

class CpuCheckTimer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIntervalMs = 5000;

  // part: the part number N of system/N/cpu.txt. The sampler must outlive this.
  CpuCheckTimer(CpuSampler& sampler, std::string part, QObject* parent = nullptr);
  ~CpuCheckTimer() override;

  // Takes the first reading and enables the timer; a later call starts over.
  void start();

 private:
  void tick();

  CpuSampler& sampler_;
  std::string part_;
  CpuMonitor monitor_;
  QTimer* timer_;
  bool ticking_ = false;
};

}  // namespace kt::practical
