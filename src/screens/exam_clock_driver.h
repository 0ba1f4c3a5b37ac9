#pragma once
// The exam clock on a test screen: the timer ShikenTimer (1000 ms), the label
// TimeProgressLbl and the bar TimeProgress1Pnl / TimeProgress2Pnl. What the
// screen does at time-out, and whether the timer goes on after such a tick,
// stays with the screen.
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

#include "screens/exam_clock.h"

class QLabel;
class QTimer;
class QWidget;

namespace kt {

class ExamClockDriver : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIntervalMs = 1000;

  ExamClockDriver(const std::string& part, ClockScreen screen, QLabel* label, QWidget* track, QWidget* fill,
                  QObject* parent = nullptr);

  ExamClock& clock() { return clock_; }
  QTimer* timer() const { return timer_; }
  bool running() const;

  // Shown: recorded minutes and total read, label " 0/T分", empty bar.
  void prepare();
  // First activation: counting starts (from the recorded minutes) and the timer runs.
  void start();
  // After a cancelled time-out: true when time remains. The timer is not touched.
  bool resume();
  void enable();
  void disable();
  // The screen has closed: no tick or handler may restart the timer.
  void stopForGood();

  // The proctor's extension (clock label); returns whether add changed.
  std::function<bool()> offerTimeExtension;
  // Runs inside a tick when time control is on and the time is up.
  std::function<void(const ClockTick&)> onTimeUp;
  // Asked at the end of every tick; the timer runs on when it says so (default: always).
  std::function<bool()> reenableAfterTick;

 public slots:
  // ShikenTimerTimer.
  void tick();
  // TimeProgressLblClick.
  void labelClicked();

 signals:
  void ticked(const kt::ClockTick& tick);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void applyTick(const ClockTick& t);

  ExamClock clock_;
  QTimer* timer_;
  QPointer<QLabel> label_;
  const QObject* labelObject_;  // the same label, for identity checks only
  QPointer<QWidget> track_;
  QPointer<QWidget> fill_;
  bool stopped_ = false;
};

}  // namespace kt
