/*
 * Watches a frameless window's events and turns left presses into moves or resizes through the
 * caller's hit test. A press on an edge or corner asks the window manager for a resize at once. A
 * press on the caption waits in PendingMove until the drag distance, so a plain click still
 * reaches the window. When the manager takes over, the poll timer reads the X pointer button every
 * 20 ms to see the release Qt never gets. Otherwise the filter moves or sizes the window itself
 * under a mouse grab, from the geometry and global position saved at the press; begin and finish
 * bracket each operation.
 */
#include "practical/panel/frameless_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/x11_windows.h"

namespace kt::practical {

namespace {

// Gives the sides a resize moves; Splitter and Caption have none, and Caption goes to
// startSystemMove instead.
Qt::Edges edgesOf(Hit hit) {
  switch (hit) {
    case Hit::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case Hit::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case Hit::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case Hit::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    case Hit::Left: return Qt::LeftEdge;
    case Hit::Right: return Qt::RightEdge;
    case Hit::Top: return Qt::TopEdge;
    case Hit::Bottom: return Qt::BottomEdge;
    case Hit::Splitter:
    case Hit::Caption: break;
  }
  return {};
}

// The hover cursor while idle: the diagonal shapes follow the corner pairs, and Splitter and
// Caption get the arrow.
Qt::CursorShape cursorOf(Hit hit) {
  switch (hit) {
    case Hit::TopLeft:
    case Hit::BottomRight: return Qt::SizeFDiagCursor;
    case Hit::TopRight:
    case Hit::BottomLeft: return Qt::SizeBDiagCursor;
    case Hit::Left:
    case Hit::Right: return Qt::SizeHorCursor;
    case Hit::Top:
    case Hit::Bottom: return Qt::SizeVerCursor;
    case Hit::Splitter:
    case Hit::Caption: break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

// The window is the QObject parent, so this object goes with it; mouse tracking delivers moves
// without a button held, which the hover cursor needs.
FramelessWindow::FramelessWindow(QWidget* window, std::function<Hit(QPoint)> hitTest)
    : QObject(window), window_(window), hitTest_(std::move(hitTest)), poll_(new QTimer(this)) {
  poll_->setInterval(20);
  connect(poll_, &QTimer::timeout, this, &FramelessWindow::pollButtons);
  window_->setMouseTracking(true);
  window_->installEventFilter(this);
}

FramelessWindow::~FramelessWindow() = default;

void FramelessWindow::begin(Mode m) {
  // PendingMove counts as idle because nothing has moved yet: Idle to PendingMove emits nothing,
  // PendingMove to a real mode emits sizeMoveStarted once, and a begin from an active mode emits
  // nothing more.
  const bool wasIdle = mode_ == Mode::Idle || mode_ == Mode::PendingMove;
  mode_ = m;
  if (wasIdle && m != Mode::PendingMove) emit sizeMoveStarted();
}

void FramelessWindow::finish() {
  // A finish from Idle or PendingMove resets without emitting, so sizeMoveFinished only ever
  // follows a sizeMoveStarted.
  const bool started = mode_ != Mode::Idle && mode_ != Mode::PendingMove;
  mode_ = Mode::Idle;
  poll_->stop();
  if (window_->mouseGrabber() == window_) window_->releaseMouse();
  if (started) emit sizeMoveFinished();
}

bool FramelessWindow::startSystem(Hit hit) {
  QWindow* handle = window_->windowHandle();
  if (!handle) return false;
  // False when the widget has no native window yet or the manager refuses; the callers then fall
  // back to the manual mode.
  const bool ok = hit == Hit::Caption ? handle->startSystemMove() : handle->startSystemResize(edgesOf(hit));
  if (!ok) return false;
  // The window manager owns the pointer until the button is released; Qt sees
  // no release, so the end is read from the X server.
  begin(Mode::ByWindowManager);
  // No reading of the button ends the operation at once; any reading, even "up", starts the poll,
  // whose first tick then ends it.
  if (x11PointerButtonDown().has_value()) poll_->start();
  else finish();
  return true;
}

void FramelessWindow::startMove(std::optional<QPoint> pressGlobal) {
  // The press point and start geometry are kept for the manual fallback, which measures from them.
  pressGlobal_ = pressGlobal.value_or(QCursor::pos());
  startGeometry_ = window_->geometry();
  hit_ = Hit::Caption;
  if (startSystem(Hit::Caption)) return;
  begin(Mode::ManualMove);
  window_->grabMouse();
}

void FramelessWindow::pollButtons() {
  const std::optional<bool> down = x11PointerButtonDown();
  // An unreadable button state ends the operation as a release does, so the poll cannot run on
  // forever.
  if (!down || !*down) finish();
}

bool FramelessWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched != window_) return QObject::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(e);
      // Presses during an operation and presses of other buttons pass on unchanged.
      if (me->button() != Qt::LeftButton || mode_ != Mode::Idle) break;
      const Hit hit = hitTest_(me->position().toPoint());
      if (hit == Hit::Splitter) break;
      hit_ = hit;
      pressGlobal_ = me->globalPosition().toPoint();
      startGeometry_ = window_->geometry();
      if (hit == Hit::Caption) {
        // A move starts only after the drag distance: a short click handed to
        // the window manager would leave it in its move mode.
        mode_ = Mode::PendingMove;
        return true;
      }
      // The manager refused or is absent: the resize is done by hand, with the grab keeping the
      // moves coming when the pointer leaves the window.
      if (!startSystem(hit)) {
        begin(Mode::ManualResize);
        window_->grabMouse();
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      const QPoint global = me->globalPosition().toPoint();
      if (mode_ == Mode::Idle) {
        const Hit hit = hitTest_(me->position().toPoint());
        window_->setCursor(cursorOf(hit));
        break;
      }
      if (mode_ == Mode::PendingMove) {
        // Manhattan distance: with a drag distance of 10, a move of (6, 3) is 9 and the press
        // stays pending.
        if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance()) return true;
        if (startSystem(Hit::Caption)) return true;
        begin(Mode::ManualMove);
        window_->grabMouse();
      }
      // The offset is from the press, not the last event, so each move places the window from the
      // start geometry and rounding never adds up.
      const QPoint d = global - pressGlobal_;
      if (mode_ == Mode::ManualMove) {
        window_->move(startGeometry_.topLeft() + d);
      } else if (mode_ == Mode::ManualResize) {
        QRect g = startGeometry_;
        const Qt::Edges edges = edgesOf(hit_);
        // Example: Hit::Left, start left 100 and width 300, d.x = -20: left becomes 80 and width
        // 320, the right edge stays.
        if (edges & Qt::LeftEdge) g.setLeft(g.left() + d.x());
        if (edges & Qt::RightEdge) g.setRight(g.right() + d.x());
        if (edges & Qt::TopEdge) g.setTop(g.top() + d.y());
        if (edges & Qt::BottomEdge) g.setBottom(g.bottom() + d.y());
        const QSize min = window_->minimumSize(), max = window_->maximumSize();
        // A size outside the limits is dropped whole rather than clamped, so the window stays at
        // its last allowed geometry.
        if (g.width() >= min.width() && g.width() <= max.width() && g.height() >= min.height() &&
            g.height() <= max.height())
          window_->setGeometry(g);
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      // A release before the drag distance is a click, not a move.
      if (mode_ == Mode::PendingMove) {
        mode_ = Mode::Idle;
        break;  // a click: the window's own click handling runs
      }
      if (mode_ == Mode::ManualMove || mode_ == Mode::ManualResize) {
        finish();
        return true;
      }
      // In ByWindowManager a release, if one arrives at all, passes on; the poll ends that mode.
      break;
    default: break;
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace kt::practical
