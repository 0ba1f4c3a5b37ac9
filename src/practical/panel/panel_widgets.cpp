/*
 * PanelBox is a widget that paints its background in one palette colour and keeps every press,
 * release and double click for itself, so none goes on to its parent. PointerWatch is an event
 * filter that becomes the QObject child of one control. It turns that control's mouse events into
 * signals: a press arms it, a left-button move past the drag distance marks a drag, and the
 * release reports whether a drag happened.
 */
#include "practical/panel/panel_widgets.h"

#include <QApplication>
#include <QMouseEvent>

namespace kt::practical {

PanelBox::PanelBox(const QString& name, const QColor& colour, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setProperty("ktPanel", true);
  setAutoFillBackground(true);
  setColour(colour);
}

void PanelBox::setColour(const QColor& colour) {
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
}

// Accepting the event stops Qt from passing it on to the parent widget.
void PanelBox::mousePressEvent(QMouseEvent* e) { e->accept(); }
void PanelBox::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void PanelBox::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

PointerWatch::PointerWatch(QWidget* control) : QObject(control), control_(control) {
  control->installEventFilter(this);
}

bool PointerWatch::eventFilter(QObject* watched, QEvent* e) {
  if (watched != control_) return QObject::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::Enter: emit entered(); break;
    case QEvent::MouseButtonPress:
    // A double click is handled as a fresh press, so it yields a second press, release and click.
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      down_ = true;
      dragging_ = false;
      pressGlobal_ = me->globalPosition().toPoint();
      emit pressed(me->button());
      // Returning true consumes the press, so the control itself never sees it.
      return true;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      // The distance is the Manhattan length from the press point: a press at (100,100) and a move
      // to (103,98) give 3 + 2 = 5.
      if (down_ && !dragging_ && (me->buttons() & Qt::LeftButton) &&
          (me->globalPosition().toPoint() - pressGlobal_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        emit dragStarted();
      }
      // Moves are swallowed only while a press seen here is held.
      return down_;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (!down_) return true;
      down_ = false;
      const bool drag = dragging_;
      dragging_ = false;
      emit released(drag);
      // position() is local to the control, so a release outside its rect ends the press without a
      // click.
      if (!drag && me->button() == Qt::LeftButton && control_->rect().contains(me->position().toPoint()))
        emit clicked();
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace kt::practical
