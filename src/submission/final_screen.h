#pragma once
// KTTF0020 "試験の終了": where the answer archive was written. Only its
// "終了する" button acts.
#include <QString>

#include "foundation/base_screen.h"

class QLabel;

namespace kt {

class TplButton;

class TfrmKTTF0020 : public TfrmKTForm {
  Q_OBJECT
 public:
  explicit TfrmKTTF0020(QWidget* owner = nullptr);
  QString FileName;  // full path of the answer archive

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QWidget* content_;
  QWidget* TouanFilePathPnl;
  QLabel* TouanFilePathLbl;
  QLabel* TouanFileNameLbl;
  TplButton* OkBtn;
};

}  // namespace kt
