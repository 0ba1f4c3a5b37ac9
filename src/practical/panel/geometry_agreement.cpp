#include "practical/panel/geometry_agreement.h"

#include <QTimer>
#include <QWidget>

namespace kt::practical {

namespace {
// Long enough for the manager's ConfigureNotify to have arrived.
constexpr int kLookAfterMs = 50;
}  // namespace

GeometryAgreement::GeometryAgreement(QWidget* window, std::function<QRect()> wanted, std::function<bool()> idle,
                                     std::function<void(bool)> take)
    : QObject(window),
      window_(window),
      wanted_(std::move(wanted)),
      idle_(std::move(idle)),
      take_(std::move(take)),
      timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(kLookAfterMs);
  connect(timer_, &QTimer::timeout, this, &GeometryAgreement::look);
}

void GeometryAgreement::request(const QRect& target, bool retry) {
  watch_.requested(retry);
  sinceRequest_.restart();
  const QRect now = window_->geometry();
  // A window that is sized and moved in one request is often pushed back
  // onto the screen by the window manager (openbox); the size first and then
  // the place are kept as asked far more often.
  if (now.topLeft() != target.topLeft() && now.size() != target.size()) {
    window_->resize(target.size());
    window_->move(target.topLeft());
  } else {
    window_->setGeometry(target);
  }
  timer_->start();
}

void GeometryAgreement::windowChanged() { timer_->start(); }

void GeometryAgreement::look() {
  if (!window_->isVisible() || !idle_()) return;
  const long long since = sinceRequest_.isValid() ? sinceRequest_.elapsed() : GeometryWatch::kSettleMs;
  switch (watch_.look(window_->geometry() == wanted_(), since)) {
    case GeometryAction::Wait: timer_->start(); break;
    case GeometryAction::Done: break;
    case GeometryAction::AskAgain: request(wanted_(), true); break;
    case GeometryAction::KeepManagers: take_(false); break;
    // Side by side, the panel goes back to the clamped position.
    case GeometryAction::TakeOutsideChange: take_(true); break;
  }
}

}  // namespace kt::practical
