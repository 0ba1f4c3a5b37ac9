/*
 * Drives the inherited precaution page view as a step of the launcher. Next and Back step through
 * pages numbered 1 to MaxIndexNo, and they hand off to the StepHost only past the last page or
 * before the first. Each arrival counts the pages again and shows the page in IndexNo.
 */
#include "registration/precaution_screen.h"

#include <QShowEvent>

#include "screens/step_host.h"
#include "widgets/rounded_button.h"

namespace kt {

TfrmKTTP0030::TfrmKTTP0030(StepHost* host, const QString& buKbn, QWidget* parent)
    : PrecautionPagesScreen(buKbn, parent), host_(host) {
  setObjectName(QStringLiteral("frmKTTP0030"));
  setFocusProxy(NextBtn);  // the launcher focuses the screen when it brings it to the front
  connect(NextBtn, &TplButton::clicked, this, [this] { NextBtnClick(); });
  connect(BackBtn, &TplButton::clicked, this, [this] { BackBtnClick(); });
  applyUiFont();
}

void TfrmKTTP0030::showEvent(QShowEvent* e) {
  PrecautionPagesScreen::showEvent(e);
  if (e->spontaneous()) return;
  writeLog("表示");
  // The page count is computed again on every arrival; IndexNo itself is not reset.
  countPages();
  showCurrentPage();
  NextBtn->setFocus(Qt::OtherFocusReason);
}

void TfrmKTTP0030::NextBtnClick() {
  // On pages 1..MaxIndexNo − 1, Next only turns the page, and the log line tells a page step apart
  // from leaving the step.
  if (IndexNo < MaxIndexNo) {
    writeLog("次頁ボタン押下");
    ++IndexNo;
    showCurrentPage();
    return;
  }
  writeLog("次へボタン押下");
  if (host_) host_->NextBtnClick();
}

void TfrmKTTP0030::BackBtnClick() {
  // Page 1 is the lowest page, so a Back there leaves the step.
  if (IndexNo > 1) {
    writeLog("前頁ボタン押下");
    --IndexNo;
    showCurrentPage();
    return;
  }
  writeLog("前へボタン押下");
  if (host_) host_->BackBtnClick();
}

}  // namespace kt
