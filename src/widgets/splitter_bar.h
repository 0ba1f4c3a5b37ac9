#pragma once
// A bar the user drags to share room between two panes; it reports the
// pointer's movement since the press, the screen decides what moves.
#include <QColor>
#include <QPoint>
#include <QWidget>

namespace kt {

class SplitterBar : public QWidget {
  Q_OBJECT
 public:
  SplitterBar(const QString& name, const QColor& colour, QWidget* parent);

 signals:
  void pressed();
  // Pixels moved since the press (right and down positive); once more at the release.
  void dragged(QPoint delta);
  void released();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool dragging_ = false;
  QPoint pressGlobal_;
};

}  // namespace kt
