/*
 * Wraps Qt's event dispatch so that, once installApplicationErrorHandler has been called, an
 * exception escaping any event handler is written to Error.log and shown in a plain message box
 * instead of ending the program. The box can be swapped through setPlainMessageBox, and passing an
 * empty one restores the default.
 */
#include "foundation/kt_application.h"

#include <QMessageBox>

#include <exception>

#include "foundation/operation_log.h"

namespace kt {
namespace {

bool g_installed = false;

void defaultPlainBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
  box.exec();
}

PlainMessageBox g_box = &defaultPlainBox;

}  // namespace

KtApplication::KtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Before installation, exceptions pass through unchanged; after it, an event whose handler threw
// counts as not handled and returns false.
bool KtApplication::notify(QObject* receiver, QEvent* event) {
  if (!g_installed) return QApplication::notify(receiver, event);
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    reportUncaughtError(QString::fromUtf8(e.what()));
  } catch (...) {
    reportUncaughtError(QStringLiteral("不明なエラー"));
  }
  return false;
}

void installApplicationErrorHandler() { g_installed = true; }
bool applicationErrorHandlerInstalled() { return g_installed; }

void reportUncaughtError(const QString& text) {
  WriteOperationLog(("例外発生：" + text).toStdString(), "", "Error.log");
  g_box(QApplication::applicationDisplayName(), text);
}

void setPlainMessageBox(PlainMessageBox box) { g_box = box ? box : &defaultPlainBox; }

}  // namespace kt
