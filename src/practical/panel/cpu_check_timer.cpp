#include "practical/panel/cpu_check_timer.h"

#include <QTimer>

#include "foundation/operation_log.h"
#include "platform/cpu_sampler.h"

namespace kt::practical {

CpuCheckTimer::CpuCheckTimer(CpuSampler& sampler, std::string part, QObject* parent)
    : QObject(parent),
      sampler_(sampler),
      part_(std::move(part)),
      monitor_(sampler.ticksPerSecond()),
      timer_(new QTimer(this)) {
  timer_->setObjectName(QStringLiteral("CpuCheckTimer"));
  timer_->setInterval(kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &CpuCheckTimer::tick);
}

CpuCheckTimer::~CpuCheckTimer() { timer_->stop(); }

void CpuCheckTimer::start() {
  const CpuReading r = sampler_.read();
  monitor_.start(r.procStat, r.selfStat, r.now);
  timer_->start();
}

void CpuCheckTimer::tick() {
  // A sampler or log writer that lets the event loop run must not start a
  // second sample inside the first.
  if (ticking_) return;
  ticking_ = true;
  try {
    const CpuReading r = sampler_.read();
    if (auto line = monitor_.sample(r.procStat, r.selfStat, r.now)) WriteOperationLog(*line, part_, "cpu.txt");
  } catch (...) {
    // The record is a diagnosis aid; losing a line must not disturb the part.
  }
  ticking_ = false;
}

}  // namespace kt::practical
