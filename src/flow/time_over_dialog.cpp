/*
 * Implements the notice shown once a part's time has run out: a framed, topmost window whose title
 * and message follow the part's kind, read again on every show. OK closes it with mrOk, and the
 * header's empty reject keeps Esc and the window's close from dismissing it. Ctrl+Shift+T,
 * honoured only while the TimeControl system flag is set, runs the injected extension callback
 * over the notice and closes it with mrCancel when an extension changed the time.
 */
#include "flow/time_over_dialog.h"

#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/operation_log.h"
#include "widgets/rounded_button.h"

namespace kt {

QString timeOverTitle(bool knowledge) {
  return knowledge ? QStringLiteral("試験時間経過による知識試験終了") : QStringLiteral("試験時間経過による実技試験終了");
}

QString timeOverMessage(bool knowledge) {
  return knowledge ? QStringLiteral("試験時間経過により、知識試験は終了しています。")
                   : QStringLiteral("試験時間経過により、実技試験は終了しています。");
}

TfrmKTTP0240::TfrmKTTP0240(const QString& buKbn, std::function<bool(QWidget*, const QString&)> extendTime,
                           QWidget* parent)
    : TfrmKTForm(parent), BuKbn(buKbn), extendTime_(std::move(extendTime)) {
  setObjectName(QStringLiteral("frmKTTP0240"));
  // The flag is set in the constructor, before the window is first shown.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(439, 150);
  setStyleSheet(QStringLiteral("#frmKTTP0240 { background: white; border: 1px solid gray; }"));
  auto* titlePnl = new QWidget(this);
  titlePnl->setObjectName(QStringLiteral("TitlePnl"));
  // The band is 437 wide inside the 439-wide window, leaving the one-pixel border from the style
  // sheet visible on each side.
  titlePnl->setGeometry(1, 1, 437, 38);
  titlePnl->setAutoFillBackground(true);
  titlePnl->setPalette(QPalette(QColor(46, 117, 182)));
  titleLbl_ = new QLabel(titlePnl);
  titleLbl_->setObjectName(QStringLiteral("TitleLbl"));
  titleLbl_->setStyleSheet(QStringLiteral("color: white;"));
  titleLbl_->setGeometry(12, 0, 420, 38);
  QFont tf = titleLbl_->font();
  tf.setPixelSize(15);
  titleLbl_->setFont(tf);
  installTitleDrag(titlePnl, this);

  mesLbl_ = new QLabel(this);
  mesLbl_->setObjectName(QStringLiteral("MesLbl"));
  mesLbl_->setGeometry(20, 52, 400, 40);
  mesLbl_->setWordWrap(true);

  cancelBtn_ = new TplButton(this);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  cancelBtn_->captionA().setCaption(QStringLiteral("ＯＫ"));
  cancelBtn_->setButtonStyle(TplButton::bsRoundRect);
  cancelBtn_->setDialogResult(mrOk);
  cancelBtn_->setGeometry(155, 104, 129, 34);
  // The click calls done directly, because reject is disabled for this window.
  connect(cancelBtn_, &TplButton::clicked, this, [this] { done(mrOk); });

  // A window-wide shortcut by default, so it works whichever child has focus.
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
  shortcut->setObjectName(QStringLiteral("ShortCutSCT"));
  connect(shortcut, &QShortcut::activated, this, &TfrmKTTP0240::ShortCutSCTExecute);
  applyUiFont();
}

// Unlike the extension dialogs, this runs on every show, spontaneous ones included, so the log
// line is written and the kind is read again each time.
void TfrmKTTP0240::showEvent(QShowEvent* e) {
  WriteOperationLog("KTTP0220：開始", BuKbn.toStdString(), "log.txt");
  const bool knowledge = readPartKind(BuKbn.toStdString()) == PartKind::Knowledge;
  titleLbl_->setText(timeOverTitle(knowledge));
  mesLbl_->setText(timeOverMessage(knowledge));
  CenterOnScreen(this);
  TfrmKTForm::showEvent(e);
  // Focus is set after the base show so that it lands on the now-visible button.
  cancelBtn_->setFocus();
}

void TfrmKTTP0240::ShortCutSCTExecute() {
  if (!readSystem(SystemFlag::TimeControl)) return;
  // With more time set the part may go on: the notice closes without OK.
  if (extendTime_ && extendTime_(this, BuKbn)) done(mrCancel);
}

}  // namespace kt
