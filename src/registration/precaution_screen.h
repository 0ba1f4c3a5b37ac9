#pragma once
// KTTP0030: the precaution pages as a step of the launcher. Next on the last
// page leads on to the part start screen, back on the first page returns to
// the candidate information; the page position survives hiding.
#include "screens/precaution_page_view.h"

namespace kt {

class StepHost;

class TfrmKTTP0030 : public PrecautionPagesScreen {
  Q_OBJECT
 public:
  TfrmKTTP0030(StepHost* host, const QString& buKbn, QWidget* parent = nullptr);

  void NextBtnClick();
  void BackBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  StepHost* host_;
};

}  // namespace kt
