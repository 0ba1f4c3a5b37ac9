#pragma once
// Moving and sizing a window that has no frame of its own: a ButtonPress where
// the window's hit test answers an edge or corner starts a resize, a drag from
// the title area a move, both handed to the window manager when there is one
// (_NET_WM_MOVERESIZE, through Qt's startSystemMove/startSystemResize) and done
// by hand otherwise. The start of each move or size and its end (the button's
// release, read from the X server while the manager holds the pointer) are
// reported.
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
  enum class Mode { Idle, PendingMove, ByWindowManager, ManualMove, ManualResize };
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
