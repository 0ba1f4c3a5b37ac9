#pragma once
// Carries a command's steps out in their order. A move of the panel handed to
// the window manager (the title bar's drag, _NET_WM_MOVERESIZE) holds the
// steps after it until the button is released; commands that arrive
// meanwhile wait behind them.
#include <deque>
#include <functional>

#include "practical/layout/layout_commands.h"

namespace kt::practical {

class StepRunner {
 public:
  // startMove: starts the move; true when it runs on after the call
  // (the steps after it wait for moveEnded). carryOut: one step; the resize
  // handler's own steps are marked, as their size change does not run it again.
  StepRunner(std::function<bool()> startMove,
             std::function<void(const Step&, bool fromResizeHandler)> carryOut);

  void run(const Steps& steps, bool fromResizeHandler = false);
  // The move has ended: the waiting steps go on.
  void moveEnded();
  bool waitingForMove() const { return waitingForMove_; }

 private:
  void continueSteps();

  struct Queued {
    Step step;
    bool fromResizeHandler = false;
  };
  std::function<bool()> startMove_;
  std::function<void(const Step&, bool)> carryOut_;
  std::deque<Queued> pending_;
  bool waitingForMove_ = false;
};

}  // namespace kt::practical
