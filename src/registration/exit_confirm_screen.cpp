/*
 * Builds a fixed-size modal confirmation dialog with a coloured title band holding a bold white
 * caption, and below it a white body with the question and two answer buttons laid out from the
 * bottom-right corner. The buttons carry mrOk and mrCancel as their results. done() turns every
 * way of closing into one of those two values, keeps it for ModalResult() and passes Accepted or
 * Rejected on to QDialog. Each show that the window system did not cause centres the dialog on the
 * screen.
 */
#include "registration/exit_confirm_screen.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

#include "ui/base_screen.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

constexpr int kWidth = 439;
constexpr int kHeight = 116;
// Height of the title band. The body panel gets the rest: 116 − 38 − 2 = 76 pixels once the frame
// is taken off.
constexpr int kBand = 38;

TplButton* makeAnswerButton(const QString& name, const QString& caption, int result, QWidget* parent) {
  return makeDialogButton(name, caption, result, QSize(100, 28), parent);
}

}  // namespace

TfrmKTED0010::TfrmKTED0010(QWidget* parent) : KtDialog(parent) {
  setUpTopmostModal(QStringLiteral("frmKTED0010"));
  resize(kWidth, kHeight);

  // Inside the 1-pixel frame.
  Panel1 = makePanel(QStringLiteral("Panel1"), QColor(46, 117, 182), this);
  Panel1->setGeometry(1, 1, kWidth - 2, kBand);
  Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("受験プログラムの終了"), 15, Panel1);
  {
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(lp);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    Label1->adjustSize();
    // Centres the caption vertically in the band at (38 − label height) / 2.
    Label1->move(12, (kBand - Label1->height()) / 2);
  }

  Panel2 = makePanel(QStringLiteral("Panel2"), Qt::white, this);
  Panel2->setGeometry(1, 1 + kBand, kWidth - 2, kHeight - kBand - 2);
  Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("受験プログラムを終了しますか？"), 14, Panel2);
  Label2->move(20, 10);

  EndBtn = makeAnswerButton(QStringLiteral("EndBtn"), QStringLiteral("はい"), mrOk, Panel2);
  EndBtn->setColor(QColor(47, 85, 152));
  EndBtn->setFontColor(Qt::white);
  CancelBtn = makeAnswerButton(QStringLiteral("CancelBtn"), QStringLiteral("いいえ"), mrCancel, Panel2);
  CancelBtn->setColor(Qt::white);
  // Both buttons share one top, 10 pixels above the body's bottom; for a 28-pixel button that is
  // 76 − 28 − 10 = 38.
  const int top = Panel2->height() - EndBtn->height() - 10;
  // CancelBtn must be placed first, because EndBtn's x is worked out from it: 437 − 100 − 14 = 323
  // for Cancel, then 323 − 100 − 10 = 213 for End.
  CancelBtn->move(Panel2->width() - CancelBtn->width() - 14, top);
  EndBtn->move(CancelBtn->x() - EndBtn->width() - 10, top);

  installTitleDrag(Panel1, this);
  // This dialog chooses its font itself (it is no TfrmKTForm).
  const QString family = chooseUiFontFamily();
  QFont f = font();
  f.setFamily(family);
  setFont(f);
  applyUiFont(this, family);
}

void TfrmKTED0010::done(int r) {
  // QDialog::Accepted and mrOk both mean yes; Rejected, mrCancel and any other code mean no.
  const bool yes = r == QDialog::Accepted || r == mrOk;
  // Stored before QDialog::done so ModalResult() already holds the answer when exec() returns.
  modalResult_ = yes ? mrOk : mrCancel;
  QDialog::done(yes ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmKTED0010::showEvent(QShowEvent* e) {
  // Spontaneous shows come from the window system, such as a restore after minimising, so a dialog
  // the user has moved is not put back in the centre.
  if (!e->spontaneous()) CenterOnScreen(this);
  QDialog::showEvent(e);
}

}  // namespace kt
