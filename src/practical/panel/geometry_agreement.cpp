#include "practical/panel/geometry_agreement.h"

#include <QPolygon>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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

void GeometryAgreement::apply(const PanelWindow& panel) {
  const QRect target(panel.bounds.left, panel.bounds.top, panel.bounds.width, panel.bounds.height);
  if (window_->geometry() != target) {
    // Limits that allow both sizes first: a limit the old size breaks would
    // make a resize of its own, at the old place, before the real one.
    const QSize now = window_->size(), want = target.size();
    window_->setMinimumSize(std::min({window_->minimumWidth(), now.width(), want.width()}),
                            std::min({window_->minimumHeight(), now.height(), want.height()}));
    window_->setMaximumSize(std::max({window_->maximumWidth(), now.width(), want.width()}),
                            std::max({window_->maximumHeight(), now.height(), want.height()}));
    request(target);
  }
  applyLimitsAndRegion(panel);
}

void GeometryAgreement::applyLimitsAndRegion(const PanelWindow& panel) {
  // The tracking limits bind the window manager's moves and sizes; the layout's
  // own bounds may lie outside them and are kept exactly.
  const TrackLimits& l = panel.limits;
  const QSize size(panel.bounds.width, panel.bounds.height);
  const int maxW = l.maxW > 0 ? l.maxW : QWIDGETSIZE_MAX, maxH = l.maxH > 0 ? l.maxH : QWIDGETSIZE_MAX;
  window_->setMinimumSize(std::min(l.minW, size.width()), std::min(l.minH, size.height()));
  window_->setMaximumSize(std::max(maxW, size.width()), std::max(maxH, size.height()));
  if (panel.region.empty()) {
    window_->clearMask();
    return;
  }
  QPolygon poly;
  for (const Point& p : panel.region) poly << QPoint(p.x, p.y);
  window_->setMask(QRegion(poly, Qt::WindingFill));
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
