#pragma once
// The side panel's plain controls: coloured panels that keep presses to
// themselves (only the panel's own border moves or sizes the window), the
// pointer events of icons and title bars, and the splitter bars.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QWidget>

namespace kt::practical {

class PanelBox : public QWidget {
  Q_OBJECT
 public:
  PanelBox(const QString& name, const QColor& colour, QWidget* parent);
  void setColour(const QColor& colour);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Clicks, presses, drags and the pointer entering, of any control. A double
// click counts as a second click, as on the plain image controls of old.
class PointerWatch : public QObject {
  Q_OBJECT
 public:
  explicit PointerWatch(QWidget* control);
  QWidget* control() const { return control_; }

 signals:
  void pressed(Qt::MouseButton button);
  // The pointer went past the drag distance with the left button down.
  void dragStarted();
  void released(bool afterDrag);
  void clicked();
  void entered();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* control_;
  bool down_ = false;
  bool dragging_ = false;
  QPoint pressGlobal_;
};

}  // namespace kt::practical
