#pragma once
// KTMainZ: the slim side panel beside the office application during a
// practical part: title bar, clock and layout icons, the question pane and the
// figure and sample pane, arranged with the office window by the layout model.
#include <QString>

#include <functional>

#include "screens/part_hooks.h"

class QWidget;

namespace kt {
class Platform;
class OfficeWindows;
class OfficeAutomation;
}  // namespace kt

namespace kt::practical {

struct PracticalDeps {
  Platform* platform = nullptr;
  OfficeWindows* windows = nullptr;
  OfficeAutomation* automation = nullptr;
  ExtendExamTimeFn extendExamTime;
  ConfirmAnswersFn confirmAnswers;  // KTKT0020
};

// The launcher's entry: shows KTMainZ for the part modally and returns when it
// closes. When the part cannot be shown the message has been shown and the
// program ends here.
void runPracticalTestScreen(QWidget* launcher, const QString& buKbn, const PracticalDeps& deps);
// What ending the program means; tests replace it (empty: the default).
void setPracticalTestTerminator(std::function<void()> terminate);

}  // namespace kt::practical
