#pragma once
// ShowMessageCode: a message text beginning with its code becomes a standard
// message box (or a status-bar text when the code asks for no box).
#include <QString>

#include <functional>

class QMessageBox;
class QStatusBar;
class QWidget;

namespace kt {

// Builds the box the code asks for, owned by screen (or by the main form).
// Returns nullptr in status-bar mode.
QMessageBox* buildMessageBox(QWidget* screen, const QString& message, const QString& detail);

// Shows the box modally and returns 1 OK, 2 Cancel, 6 Yes, 7 No; 0 in status-bar mode.
int ShowMessageCode(QWidget* screen, QStatusBar* statusBar, const QString& message, const QString& detail = {});

// Tests answer boxes through this hook instead of a modal loop: it receives the
// built box and returns the result ShowMessageCode gives back.
using MessageBoxResponder = std::function<int(QMessageBox& box)>;
void setMessageBoxResponder(MessageBoxResponder responder);

}  // namespace kt
