#pragma once
// What a part's test screen asks of screens in other subsystems. The app
// wires them, so that the subsystems need not include each other.
#include <QString>

#include <functional>

class QWidget;

namespace kt {

// The proctor's time extension: runs its dialogs with owner for the part and
// tells whether add changed.
using ExtendExamTimeFn = std::function<bool(QWidget* owner, const QString& buKbn)>;

// The practical answer-file status screen, shown modally over owner for the
// part; timeOut chooses its time-over variant. True when the part is to end.
using ConfirmAnswersFn = std::function<bool(QWidget* owner, const QString& buKbn, bool timeOut)>;

// The end confirmation that closes the office application, shown modally over
// owner for the part. True when the candidate confirmed (the office has been
// asked to close).
using CloseOfficeFn = std::function<bool(QWidget* owner, const QString& buKbn)>;

}  // namespace kt
