#pragma once
// The application object: catches what no caller caught, writes it to the
// error log, tells the user and lets the exam go on.
#include <QApplication>
#include <QString>

namespace kt {

// How pages are drawn, chosen before the application object exists: by the
// CPU unless QT_QUICK_BACKEND names another way. Exam pages are static text,
// tables and pictures; drawn by the CPU they look the same on every venue PC,
// whatever its graphics driver, and a frame of a full-screen page costs no
// round through an OpenGL that may be emulated in software anyway.
// QT_QUICK_BACKEND=rhi gives the graphics card back to a venue that needs it.
void choosePageRendering();

class KtApplication : public QApplication {
 public:
  KtApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shown once when a write to the exam folder gave up, with the error as detail.
inline constexpr const char* kWriteFailureMessage =
    "W11試験フォルダーへの書き込みに失敗しました（ディスクの空き不足など）。試験監督者に連絡してください。";

// Makes the handler active (every screen calls it on creation; once is enough);
// also makes failed writes to the exam folder known to the proctor.
void installApplicationErrorHandler();
bool applicationErrorHandlerInstalled();

// What the handler does with an error text: "例外発生：" + text into
// system/Error.log, then a plain message box with the application title.
void reportUncaughtError(const QString& text);

// Tests replace the box; the default shows QMessageBox.
using PlainMessageBox = void (*)(const QString& title, const QString& text);
void setPlainMessageBox(PlainMessageBox box);

}  // namespace kt
