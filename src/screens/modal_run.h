#pragma once
// The two test screens run like a modal dialog that keeps its own window
// flags: shown application-modal, returning once the screen reports closed
// (also when it closed during its show sequence).
#include <QEventLoop>
#include <QObject>

namespace kt {

template <class Screen>
void runUntilClosed(Screen& screen) {
  screen.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(&screen, &Screen::closed, &loop, &QEventLoop::quit);
  screen.show();
  if (!screen.isClosed()) loop.exec(QEventLoop::DialogExec);
}

}  // namespace kt
