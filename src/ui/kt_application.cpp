#include "ui/kt_application.h"

#include <QMessageBox>
#include <QTimer>

#include <exception>

#include "foundation/ini_store.h"
#include "ui/message_dialog.h"
#include "foundation/operation_log.h"

namespace kt {
namespace {

bool g_installed = false;

void defaultPlainBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
  box.exec();
}

PlainMessageBox g_box = &defaultPlainBox;

// A write to the exam folder that failed (a full disk): the proctor is told
// once, by a notice that stays above every screen without stopping the exam,
// and a screen's command waits for one round of retries at most.
void installWriteFailureNotice() {
  IniWriteFailureHooks hooks;
  hooks.scheduleRoundEnd = [] { QTimer::singleShot(0, qApp, [] { endIniWriteRound(); }); };
  hooks.notice = [](const std::string&, const std::string& error) {
    QTimer::singleShot(0, qApp, [error] {
      QMessageBox* box = buildMessageBox(QApplication::activeWindow(), QString::fromUtf8(kWriteFailureMessage),
                                         QString::fromStdString(error));
      if (!box) return;
      box->setObjectName(QStringLiteral("WriteFailureNotice"));
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->setWindowModality(Qt::NonModal);
      box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      box->show();
    });
  };
  setIniWriteFailureHooks(std::move(hooks));
}

}  // namespace

void choosePageRendering() {
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  // The page engine shares its contexts with the widgets when a venue chooses OpenGL.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

KtApplication::KtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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

void installApplicationErrorHandler() {
  if (!g_installed) installWriteFailureNotice();
  g_installed = true;
}
bool applicationErrorHandlerInstalled() { return g_installed; }

void reportUncaughtError(const QString& text) {
  WriteOperationLog(("例外発生：" + text).toStdString(), "", "Error.log");
  g_box(QApplication::applicationDisplayName(), text);
}

void setPlainMessageBox(PlainMessageBox box) { g_box = box ? box : &defaultPlainBox; }

}  // namespace kt
