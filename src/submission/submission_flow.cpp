/*
 * Writes the answer archive and the backup at the end of the exam, logs each outcome under the
 * part code, and reports any failure with an E11 message. Each write runs under a frameless
 * progress notice that lets the event loop repaint but ignores input. finishExamAfterLastPart
 * deletes the answer files only when both archives were written, then shows the final screen.
 * Answer-file mode goes back to the confirmation screen after any failure.
 */
#include "submission/submission_flow.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include "ui/base_screen.h"
#include "foundation/exam_settings.h"
#include "ui/message_dialog.h"
#include "foundation/operation_log.h"
#include "screens/screen_parts.h"
#include "submission/answer_archive.h"
#include "submission/final_screen.h"
#include "submission/submission_confirm_screen.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

// A busy notice with a bar while an archive is written; the screens behind
// it keep repainting because every progress report lets the event loop run
// (input excluded, so nothing can be clicked meanwhile).
class ArchiveProgressNotice : public QWidget {
 public:
  // The notice belongs to the owner's window, or to the main form when there is no owner, so it
  // stays with the screens behind it.
  ArchiveProgressNotice(QWidget* owner, const QString& what)
      : QWidget(owner ? owner->window() : mainForm(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmArchiveProgress"));
    resize(420, 96);
    QLabel* text = makeLabel(QStringLiteral("ProgressLbl"), what, 15, this);
    text->adjustSize();
    text->move(20, 18);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ArchiveProgressBar"));
    bar_->setRange(0, 100);
    bar_->setGeometry(20, 52, 380, 22);
    applyUiFont(this, chooseUiFontFamily());
    CenterOnScreen(this);
    show();
    raise();
    // Runs the event loop once so the notice is painted before the blocking write begins.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void report(double done) {
    // The share is truncated to a percentage, so 0.257 gives 25. A report with an unchanged
    // percentage skips the bar update but still lets the screens repaint.
    const int v = static_cast<int>(done * 100);
    if (v != bar_->value()) bar_->setValue(v);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

 protected:
  // Paints a white body inside a one-pixel gray frame.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  QProgressBar* bar_;
};

void log(const QString& buKbn, const std::string& text) {
  WriteOperationLog(text, buKbn.toStdString(), "log.txt");
}

// Answer-file mode passes only the archive name, so written stays true and buKbn is empty.
// RestartCopy is "[code]" followed by the kind name read for that code.
void showFinalScreen(QWidget* launcher, const QString& fileName, bool written = true,
                     const QString& buKbn = {}) {
  TfrmKTTF0020 done(launcher);
  done.FileName = fileName;
  done.ArchivesWritten = written;
  done.RestartCopy = QStringLiteral("[%1]%2").arg(buKbn, QString::fromStdString(readPart(buKbn.toStdString(), PartText::KindName)));
  done.exec();
}

}  // namespace

QString WriteAnswerArchive(QWidget* owner, const QString& buKbn) {
  ArchiveOutcome r;
  {
    // The notice lives only in this block, so it is closed before any error box appears.
    ArchiveProgressNotice notice(owner, QStringLiteral("答案ファイルを作成しています。しばらくお待ちください。"));
    r = writeAnswerArchiveFile(archivePassword(), [&](double d) { notice.report(d); });
  }
  if (!r.ok) {
    log(buKbn, "KTTF0010：E11圧縮エラー " + r.error);
    ShowMessageCode(owner, nullptr, QStringLiteral("E11圧縮エラー"), QString::fromStdString(r.error));
    // An empty name is how callers recognise that the answer archive failed.
    return {};
  }
  log(buKbn, "KTTF0010：答案ファイル作成 " + r.name.filename().string());
  return QString::fromStdString(r.name.string());
}

bool WriteBackupArchive(QWidget* owner, const QString& buKbn) {
  ArchiveOutcome r;
  {
    ArchiveProgressNotice notice(owner, QStringLiteral("バックアップを作成しています。しばらくお待ちください。"));
    r = writeBackupArchiveFile(archivePassword(), [&](double d) { notice.report(d); });
  }
  if (!r.ok) {
    log(buKbn, "KTTF0010：E11受験者用フォルダーのバックアップに失敗しました。 " + r.error);
    ShowMessageCode(owner, nullptr, QStringLiteral("E11受験者用フォルダーのバックアップに失敗しました。"),
                    QString::fromStdString(r.error));
    return false;
  }
  log(buKbn, "KTTF0010：バックアップ作成 " + r.name.filename().string());
  return true;
}

void CleanUpAnswerFiles() { removeAnswerFiles(); }

void finishExamAfterLastPart(QWidget* launcher, const QString& buKbn) {
  // The backup is attempted even when the answer archive failed. Each failure has already been
  // reported to the user.
  const QString name = WriteAnswerArchive(launcher, buKbn);
  const bool backup = WriteBackupArchive(launcher, buKbn);
  // Without both archives the answers stay, so that a restart of this copy can try again.
  const bool written = !name.isEmpty() && backup;
  if (written) CleanUpAnswerFiles();
  showFinalScreen(launcher, name, written, buKbn);
}

// The confirmation screen is destroyed at the end of its block, before anything is written.
bool runAnswerFileModeFlow(QWidget* launcher) {
  // A fixed part code, used for the log lines of answer-file mode.
  const QString buKbn = QStringLiteral("99");
  for (;;) {
    {
      TfrmKTTF0010 confirm(launcher);
      if (confirm.exec() != mrOk) return false;
    }
    const QString name = WriteAnswerArchive(launcher, buKbn);
    // After a failure the loop shows the confirmation screen again and the answer files stay. When
    // the answer archive fails, the backup is skipped by the short-circuit.
    if (name.isEmpty() || !WriteBackupArchive(launcher, buKbn)) continue;
    CleanUpAnswerFiles();
    showFinalScreen(launcher, name);
    return true;
  }
}

}  // namespace kt
