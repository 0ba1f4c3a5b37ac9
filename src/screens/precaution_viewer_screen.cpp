/*
 * Viewer form of the precaution page screen: a topmost window owned by the background screen, with
 * step buttons for paging and a centred close button. Each show that comes from the program
 * recounts the pages and reloads the current one. Closing goes through the background screen.
 */
#include "screens/precaution_viewer_screen.h"

#include <QShowEvent>

#include "foundation/numbers.h"
#include "widgets/rounded_button.h"

namespace kt {

TfrmKTTP0040::TfrmKTTP0040(const QString& buKbn, QWidget* parentForm)
    : PrecautionPagesScreen(buKbn, nullptr), ParentForm(parentForm) {
  setObjectName(QStringLiteral("frmKTTP0040"));
  // Topmost, over the topmost background screen.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (parentForm) makeOwnedWindow(this, parentForm);

  CloseBtn = new TplButton(page_);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->setButtonStyle(TplButton::bsRoundRect);
  CloseBtn->captionA().setCaption(QStringLiteral("閉じる"));
  CloseBtn->setCursor(Qt::PointingHandCursor);
  QFont f = CloseBtn->font();
  f.setPixelSize(16);
  CloseBtn->setFont(f);
  // Centred at (806 - 129) / 2 = 338.5 after nearest rounding, and 4 px above the top of the step
  // buttons.
  CloseBtn->setGeometry(static_cast<int>(nearest((kDesignWidth - 129) / 2.0)), NextBtn->y() - 4, 129, 34);

  connect(NextBtn, &TplButton::clicked, this, [this] { NextBtnClick(); });
  connect(BackBtn, &TplButton::clicked, this, [this] { BackBtnClick(); });
  connect(CloseBtn, &TplButton::clicked, this, [this] { CloseBtnClick(); });
  applyUiFont();
}

void TfrmKTTP0040::showEvent(QShowEvent* e) {
  PrecautionPagesScreen::showEvent(e);
  // Spontaneous shows, such as a restore by the window system, leave the page as it is.
  if (e->spontaneous()) return;
  countPages();
  // With a single page, both step buttons are hidden.
  const bool paging = MaxIndexNo > 1;
  BackBtn->setVisible(paging);
  NextBtn->setVisible(paging);
  showCurrentPage();
}

void TfrmKTTP0040::NextBtnClick() {
  // The guards at both ends keep IndexNo within 1..MaxIndexNo and log only real steps.
  if (IndexNo >= MaxIndexNo) return;
  writeLog("次頁ボタン押下");
  ++IndexNo;
  showCurrentPage();
}

void TfrmKTTP0040::BackBtnClick() {
  if (IndexNo <= 1) return;
  writeLog("前頁ボタン押下");
  --IndexNo;
  showCurrentPage();
}

void TfrmKTTP0040::CloseBtnClick() {
  // ParentForm is a QPointer, so the click does nothing once the background screen is gone.
  if (ParentForm) ParentForm->close();
}

}  // namespace kt
