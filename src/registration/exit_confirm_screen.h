#pragma once
// KTED0010: "受験プログラムを終了しますか？" before the program is left.
// exec() gives QDialog::Accepted for "はい" and QDialog::Rejected for "いいえ"
// (Escape and closing the window count as "いいえ"); ModalResult() gives 1 or 2.
#include "ui/base_screen.h"

class QLabel;

namespace kt {

class TplButton;

class TfrmKTED0010 : public KtDialog {
  Q_OBJECT
 public:
  explicit TfrmKTED0010(QWidget* parent = nullptr);

  // mrOk (1) for "はい", mrCancel (2) otherwise.
  int ModalResult() const { return modalResult_; }

  void done(int r) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* Label2 = nullptr;
  TplButton* EndBtn = nullptr;
  TplButton* CancelBtn = nullptr;
  int modalResult_ = 2;
};

}  // namespace kt
