/*
 * Fills itself with the given colour and turns a left-button drag into pressed, dragged and
 * released signals; offsets use global positions, which do not shift even if the bar is moved
 * under the pointer.
 */
#include "widgets/splitter_bar.h"

#include <QMouseEvent>

namespace kt {

SplitterBar::SplitterBar(const QString& name, const QColor& colour, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
}

void SplitterBar::mousePressEvent(QMouseEvent* e) {
  // Accepted before any check, so no button's press reaches the parent.
  e->accept();
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressGlobal_ = e->globalPosition().toPoint();
  emit pressed();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (dragging_) emit dragged(e->globalPosition().toPoint() - pressGlobal_);
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (!dragging_ || e->button() != Qt::LeftButton) return;
  dragging_ = false;
  emit dragged(e->globalPosition().toPoint() - pressGlobal_);
  emit released();
}

}  // namespace kt
