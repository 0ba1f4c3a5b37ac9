/*
 * Queues each step together with its resize-handler mark and runs them front to back. A system
 * move-drag step pauses the queue until moveEnded, and steps from later run calls wait behind it.
 */
#include "practical/panel/step_runner.h"

namespace kt::practical {

StepRunner::StepRunner(std::function<bool()> startMove, std::function<void(const Step&, bool)> carryOut)
    : startMove_(std::move(startMove)), carryOut_(std::move(carryOut)) {}

void StepRunner::run(const Steps& steps, bool fromResizeHandler) {
  for (const Step& s : steps) pending_.push_back({s, fromResizeHandler});
  continueSteps();
}

void StepRunner::moveEnded() {
  if (!waitingForMove_) return;
  waitingForMove_ = false;
  continueSteps();
}

void StepRunner::continueSteps() {
  while (!pending_.empty() && !waitingForMove_) {
    // A copy is taken because pop_front would leave a reference to the front element dangling.
    const Queued q = pending_.front();
    pending_.pop_front();
    if (q.step.kind == Step::Kind::Do && q.step.effect == Effect::SystemMoveDrag) {
      // When startMove returns false, the move step is dropped and the remaining steps run at
      // once.
      if (startMove_()) waitingForMove_ = true;
      continue;
    }
    carryOut_(q.step, q.fromResizeHandler);
  }
}

}  // namespace kt::practical
