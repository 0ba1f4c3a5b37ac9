/*
 * Turns message codes into message boxes. decodeMessageCode supplies the caption, icon, text,
 * buttons and default button, and buildMessageBox makes a top-most QMessageBox centred over the
 * asking window. ShowMessageCode sends status-bar codes to the status bar, hands the box to a
 * registered responder, or runs it modally and maps the clicked button to a kId result.
 */
#include "ui/message_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QStatusBar>

#include <memory>

#include "ui/base_screen.h"
#include "foundation/message_code.h"

namespace kt {
namespace {

MessageBoxResponder& responder() {
  static MessageBoxResponder r;
  return r;
}

QMessageBox::Icon toQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    default: return QMessageBox::NoIcon;
  }
}

QList<QMessageBox::StandardButton> buttonsOf(MessageButtons b) {
  switch (b) {
    case MessageButtons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case MessageButtons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
  }
}

int resultOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Cancel: return kIdCancel;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    default: return kIdCancel;  // closed without a button, like Esc
  }
}

}  // namespace

QMessageBox* buildMessageBox(QWidget* screen, const QString& message, const QString& detail) {
  const MessageBoxSpec spec = decodeMessageCode(message.toStdString(), detail.toStdString());
  // A status-bar code gets no box, and the caller decides where its text goes.
  if (spec.statusBarMode) return nullptr;
  QWidget* owner = screen ? screen->window() : mainForm();
  auto* box = new QMessageBox(owner);
  box->setWindowTitle(QString::fromStdString(spec.caption));
  box->setIcon(toQtIcon(spec.icon));
  // CRLF line breaks become LF before the text is shown.
  box->setText(QString::fromStdString(spec.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  box->setTextFormat(Qt::PlainText);
  const auto buttons = buttonsOf(spec.buttons);
  for (auto b : buttons) box->addButton(b);
  // defaultButton counts from 1, so 2 with YesNo makes No the default.
  box->setDefaultButton(buttons.at(spec.defaultButton - 1));
  box->setWindowFlag(Qt::WindowStaysOnTopHint, true);  // the box comes to the front
  // Over the screen that asked, or the middle of the screen: never where the
  // window system happens to put a box whose owner it does not know.
  box->adjustSize();
  // An owner at (100,100) of size 570×328 has its centre at (384,263), so a 300×120 box moves to
  // (234,203). A missing or hidden owner falls back to the primary screen's available area.
  QRect over = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
  if (over.isEmpty())
    if (QScreen* s = QGuiApplication::primaryScreen()) over = s->availableGeometry();
  if (!over.isEmpty()) box->move(over.center() - QPoint(box->width() / 2, box->height() / 2));
  return box;
}

int ShowMessageCode(QWidget* screen, QStatusBar* statusBar, const QString& message, const QString& detail) {
  // The box is deleted when this function returns, whichever way it returns.
  std::unique_ptr<QMessageBox> box(buildMessageBox(screen, message, detail));
  if (!box) {
    // A status-bar code returns 0. Its text reaches the status bar only when one is given.
    if (statusBar) statusBar->showMessage(message);
    return 0;
  }
  if (responder()) return responder()(*box);
  box->exec();
  QAbstractButton* clicked = box->clickedButton();
  // A box closed without a button counts as Cancel.
  return resultOf(clicked ? box->standardButton(clicked) : QMessageBox::Cancel);
}

void setMessageBoxResponder(MessageBoxResponder r) { responder() = std::move(r); }

}  // namespace kt
