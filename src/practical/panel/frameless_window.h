#pragma once
// Moving and sizing a window that has no frame of its own: a press where the
// window's hit test answers an edge or corner starts a resize, a drag from the
// caption area a move, both through the window manager when there is one and
// by hand otherwise. The start and the end of each move or size are reported,
// like the begin and end of a system move loop.
#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

#include "practical/layout/window_rules.h"

class QTimer;
class QWidget;

namespace kt::practical {

class FramelessWindow : public QObject {
  Q_OBJECT
 public:
  // hitTest gets the cursor in the window's client coordinates. Presses the
  // window's controls accept never reach it; a Splitter answer is left alone.
  FramelessWindow(QWidget* window, std::function<Hit(QPoint)> hitTest);
  ~FramelessWindow() override;

  // Starts a move as a drag of the caption does (the title-bar drag), until
  // the button is released: from the press when its position is given (the
  // pointer may have gone on since), else from where the pointer is now.
  void startMove(std::optional<QPoint> pressGlobal = std::nullopt);
  bool active() const { return mode_ != Mode::Idle; }

 signals:
  void sizeMoveStarted();
  void sizeMoveFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  enum class Mode { Idle, PendingMove, SystemLoop, ManualMove, ManualResize };
  void begin(Mode m);
  void finish();
  bool startSystem(Hit hit);
  void pollButtons();

  QWidget* window_;
  std::function<Hit(QPoint)> hitTest_;
  Mode mode_ = Mode::Idle;
  Hit hit_ = Hit::Caption;
  QPoint pressGlobal_;
  QRect startGeometry_;
  QTimer* poll_;
};

}  // namespace kt::practical
