// The panel's step runner: steps in their order, a system move that holds
// the steps after it (and later commands) until the drag has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practical/panel/step_runner.h"

namespace kt::practical {
namespace {

Step logStep(const char* text) {
  Step s;
  s.kind = Step::Kind::Log;
  s.value = text;
  return s;
}

Step moveStep() {
  Step s;
  s.kind = Step::Kind::Do;
  s.effect = Effect::SystemMoveDrag;
  return s;
}

struct Recorder {
  bool moveRunsOn = true;
  int moves = 0;
  std::vector<std::string> done;
  StepRunner runner{[this] {
                      ++moves;
                      return moveRunsOn;
                    },
                    [this](const Step& s, bool fromResizeHandler) {
                      done.push_back(s.value + (fromResizeHandler ? "(resize)" : ""));
                    }};
};

TEST(StepRunner, ASystemMoveHoldsTheStepsAfterItAndLaterCommandsUntilItEnds) {
  Recorder r;
  r.runner.run({logStep("a"), moveStep(), logStep("b")});
  EXPECT_EQ(r.done, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(r.runner.waitingForMove());
  r.runner.run({logStep("c")}, true);
  EXPECT_EQ(r.done, (std::vector<std::string>{"a"}));
  r.runner.moveEnded();
  EXPECT_FALSE(r.runner.waitingForMove());
  EXPECT_EQ(r.done, (std::vector<std::string>{"a", "b", "c(resize)"}));
  EXPECT_EQ(r.moves, 1);
  // A second end of the same move starts nothing.
  r.runner.moveEnded();
  EXPECT_EQ(r.done.size(), 3u);
}

TEST(StepRunner, AMoveThatDoesNotRunOnHoldsNothing) {
  Recorder r;
  r.moveRunsOn = false;
  r.runner.run({moveStep(), logStep("a")});
  EXPECT_EQ(r.moves, 1);
  EXPECT_FALSE(r.runner.waitingForMove());
  EXPECT_EQ(r.done, (std::vector<std::string>{"a"}));
}

// A step may start a command of its own (the resize handler): it runs after
// the steps already waiting, not in the middle of them.
TEST(StepRunner, ACommandStartedByAStepRunsAfterTheWaitingSteps) {
  std::vector<std::string> done;
  StepRunner* self = nullptr;
  StepRunner runner([] { return false; }, [&](const Step& s, bool) {
    done.push_back(s.value);
    if (s.value == "a") self->run({logStep("nested")});
  });
  self = &runner;
  runner.run({logStep("a"), logStep("b")});
  EXPECT_EQ(done, (std::vector<std::string>{"a", "b", "nested"}));
}

}  // namespace
}  // namespace kt::practical
