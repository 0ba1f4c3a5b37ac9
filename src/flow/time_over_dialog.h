#pragma once
// KTTP0240: the notice that a part has already ended because its time ran out.
#include <QString>
#include <functional>

#include "ui/base_screen.h"

class QLabel;

namespace kt {

class TplButton;

class TfrmKTTP0240 : public TfrmKTForm {
  Q_OBJECT
 public:
  // extendTime runs the proctor's time extension for the part (Ctrl+Shift+T)
  // over the notice; it may be empty until that dialog exists.
  explicit TfrmKTTP0240(const QString& buKbn, std::function<bool(QWidget*, const QString&)> extendTime = {},
                        QWidget* parent = nullptr);
  const QString BuKbn;  // part number, fixed for the screen's life

 protected:
  void showEvent(QShowEvent* e) override;
  // A timed-out part must not carry on because the notice went away: closing the
  // window is refused; only OK, or an extension the proctor set, leave it.
  void reject() override {}

 private:
  void ShortCutSCTExecute();
  std::function<bool(QWidget*, const QString&)> extendTime_;
  QLabel* titleLbl_;
  QLabel* mesLbl_;
  TplButton* cancelBtn_;
};

// Title and message for the part's kind (試験区分 "1" = knowledge test).
QString timeOverTitle(bool knowledge);
QString timeOverMessage(bool knowledge);

}  // namespace kt
