#pragma once
// KTTP0040: the precaution pages opened again from the knowledge test, over the
// background screen that created it. It only pages and closes; closing closes
// the background screen, which returns to the test.
#include <QPointer>

#include "screens/precaution_page_view.h"

namespace kt {

class TfrmKTTP0040 : public PrecautionPagesScreen {
  Q_OBJECT
 public:
  // parentForm: the background screen; it owns this window and is closed by CloseBtn.
  TfrmKTTP0040(const QString& buKbn, QWidget* parentForm);

  QPointer<QWidget> ParentForm;

  void NextBtnClick();
  void BackBtnClick();
  void CloseBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TplButton* CloseBtn = nullptr;
};

}  // namespace kt
