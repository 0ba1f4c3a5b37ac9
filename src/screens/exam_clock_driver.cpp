/*
 * Connects an ExamClock to Qt widgets. A QTimer calls tick(), which shows the result on the label
 * and on the coloured fill inside the track, emits it, and passes it to the optional callbacks. A
 * left click released on the label runs the time-extension callback. stopForGood() sets a latch
 * that later enable() calls respect, so the timer cannot start again after it.
 */
#include "screens/exam_clock_driver.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "widgets/rounded_button.h"

namespace kt {

ExamClockDriver::ExamClockDriver(const std::string& part, ClockScreen screen, QLabel* label, QWidget* track,
                                 QWidget* fill, QObject* parent)
    : QObject(parent), clock_(part, screen), timer_(new QTimer(this)), label_(label), labelObject_(label), track_(track), fill_(fill) {
  timer_->setObjectName(QStringLiteral("ShikenTimer"));
  timer_->setInterval(kIntervalMs);
  connect(timer_, &QTimer::timeout, this, &ExamClockDriver::tick);
  if (label_) {
    label_->installEventFilter(this);
    label_->setCursor(Qt::PointingHandCursor);
  }
  // Without an auto-filled background, the Window colour set in applyTick would not be painted.
  if (fill_) fill_->setAutoFillBackground(true);
}

bool ExamClockDriver::running() const { return timer_->isActive(); }

void ExamClockDriver::prepare() {
  clock_.prepare();
  if (label_) label_->setText(QString::fromStdString(clockStartLabel(clock_.shikenTime())));
  // The bar starts empty while the label shows the starting text.
  if (fill_ && track_) fill_->setGeometry(0, 0, 0, track_->height());
}

void ExamClockDriver::start() {
  clock_.start();
  enable();
}

bool ExamClockDriver::resume() { return clock_.resume(); }

void ExamClockDriver::enable() {
  // After stopForGood() this has no effect.
  if (!stopped_) timer_->start();
}

void ExamClockDriver::disable() { timer_->stop(); }

void ExamClockDriver::stopForGood() {
  stopped_ = true;
  timer_->stop();
}

void ExamClockDriver::applyTick(const ClockTick& t) {
  if (label_) label_->setText(QString::fromStdString(t.label));
  if (fill_ && track_) {
    fill_->setGeometry(0, 0, t.fillWidth, track_->height());
    QPalette p = fill_->palette();
    p.setColor(QPalette::Window, colorFromBgr(clockBandColor(t.band)));
    fill_->setPalette(p);
  }
}

void ExamClockDriver::tick() {
  // Off during the tick, so ticks cannot pile up behind a dialog the tick opens.
  timer_->stop();
  // Signal receivers or onTimeUp may delete the driver; the guard shows whether it still exists.
  QPointer<ExamClockDriver> self(this);
  const ClockTick t = clock_.tick(track_ ? track_->width() : 0);
  applyTick(t);
  emit ticked(t);
  if (t.timeUp && onTimeUp) onTimeUp(t);
  if (!self) return;
  // With no callback the timer restarts; with one, it restarts only when the callback returns
  // true, and still not after stopForGood().
  if (!reenableAfterTick || reenableAfterTick()) enable();
}

void ExamClockDriver::labelClicked() {
  if (!offerTimeExtension) return;
  QPointer<ExamClockDriver> self(this);
  const bool changed = offerTimeExtension();
  // The new total shows at the next tick; start and recorded minutes stay.
  if (self && changed) clock_.reloadTotal();
}

bool ExamClockDriver::eventFilter(QObject* watched, QEvent* e) {
  // Events also reach here while the label is being destroyed: compare the
  // object itself, never the label it may no longer be.
  if (watched == labelObject_ && e->type() == QEvent::MouseButtonRelease && label_) {
    auto* me = static_cast<QMouseEvent*>(e);
    // The release must fall inside the label, so a press that is dragged off the label counts as
    // no click.
    if (me->button() == Qt::LeftButton && label_->rect().contains(me->position().toPoint())) {
      labelClicked();
      return true;
    }
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace kt
