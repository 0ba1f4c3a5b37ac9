/*
 * Runs the scoring-data tool the first time this screen is shown, then reads the tool's report
 * every 300 ms. On success it writes "E" to the scoring-pending system entry, asks the host for
 * the next step and hides. On a failure report, or if the tool cannot be started, it shows an
 * error text and an end button that calls Terminate.
 */
#include "flow/scoring_data_step.h"

#include <QCoreApplication>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

#include "foundation/exam_settings.h"
#include "screens/step_host.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/operation_log.h"
#include "platform/platform.h"
#include "widgets/rounded_button.h"

namespace kt {

TfrmKTRK0010::TfrmKTRK0010(StepHost* host, Platform& platform, QWidget* parent)
    : TfrmKTForm(parent), host_(host), platform_(platform) {
  setObjectName(QStringLiteral("frmKTRK0010"));
  resize(kDesignWidth, kDesignHeight);
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  // Application::Terminate: leave at once, without the launcher's close check.
  Terminate = [] { QCoreApplication::exit(0); };

  RenMesLbl = new QLabel(QStringLiteral("試験用データ展開中．．．"), this);
  RenMesLbl->setObjectName(QStringLiteral("RenMesLbl"));
  QFont f = RenMesLbl->font();
  f.setPixelSize(17);
  RenMesLbl->setFont(f);
  RenMesLbl->setAlignment(Qt::AlignCenter);
  RenMesLbl->setGeometry(0, 20, kDesignWidth, 60);

  EndBtn = new TplButton(this);
  EndBtn->setObjectName(QStringLiteral("EndBtn"));
  EndBtn->setButtonStyle(TplButton::bsRoundRect);
  EndBtn->captionA().setCaption(QStringLiteral("終了"));
  EndBtn->setToolTip(QStringLiteral("前へ"));
  EndBtn->setCursor(Qt::PointingHandCursor);
  EndBtn->setGeometry((kDesignWidth - 80) / 2, 100, 80, 26);
  EndBtn->hide();
  connect(EndBtn, &TplButton::clicked, this, &TfrmKTRK0010::EndBtnClick);

  CheckTimer = new QTimer(this);
  CheckTimer->setObjectName(QStringLiteral("CheckTimer"));
  CheckTimer->setInterval(300);
  connect(CheckTimer, &QTimer::timeout, this, &TfrmKTRK0010::CheckTimerTimer);
  applyUiFont();
}

void TfrmKTRK0010::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // The tool runs once per screen, however often the launcher shows it.
  if (e->spontaneous() || started_) return;
  started_ = true;
  EndBtn->hide();
  CheckTimer->start();
  // A report left from an earlier run must not end this one early.
  WriteIni(kScoringStatusIni, "Information", "status", false, "");
  const fs::path tool = ExamFolder::resolve(kScoringToolPath);
  std::string error;
  if (!platform_.startDetached(tool.string(), {}, &error)) {
    // A tool that cannot be started would never report: say so instead of waiting forever.
    WriteOperationLog("KTRK0010：E11連携ツールを起動できませんでした：" + tool.string() + "：" + error, "",
                      "Error.log");
    CheckTimer->stop();
    showError();
  }
}

void TfrmKTRK0010::CheckTimerTimer() {
  // The timer stops while the report is read and restarts only when the status is neither value,
  // so reads never overlap. The label toggles on each read, which makes the message blink.
  CheckTimer->stop();
  RenMesLbl->setVisible(!RenMesLbl->isVisible());
  const std::string status = ReadIni(kScoringStatusIni, "Information", "status");
  if (status == "1") {
    writeSystem(SystemText::ScoringPending, "E", false);
    // The host may be null. The screen hides after asking for the next step either way.
    if (host_) host_->NextBtnClick();
    hide();
  } else if (status == "E") {
    showError();
  } else {
    CheckTimer->start();
  }
}

void TfrmKTRK0010::showError() {
  RenMesLbl->setText(QStringLiteral("正常にデータが展開できませんでした。\n試験監督者に展開エラーの旨をお知らせください。"));
  RenMesLbl->setVisible(true);
  EndBtn->show();
  EndBtn->setFocus();
}

void TfrmKTRK0010::EndBtnClick() {
  // An empty Terminate makes the button do nothing.
  if (Terminate) Terminate();
}

QWidget* createScoringDataStepScreen(StepHost* host, Platform& platform, QWidget* parent) {
  return new TfrmKTRK0010(host, platform, parent);
}

}  // namespace kt
