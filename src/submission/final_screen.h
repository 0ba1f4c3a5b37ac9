#pragma once
// KTTF0020 "試験の終了": where the answer archive was written. Only its
// "終了する" button acts.
#include <QString>

#include "ui/base_screen.h"

class QLabel;

namespace kt {

class TplButton;

class TfrmKTTF0020 : public TfrmKTForm {
  Q_OBJECT
 public:
  explicit TfrmKTTF0020(QWidget* owner = nullptr);
  QString FileName;  // full path of the answer archive; empty when it was not written
  // False when either archive could not be written: the screen then tells the
  // proctor so, and to start RestartCopy (the part's program copy) again,
  // which offers to write them anew.
  bool ArchivesWritten = true;
  QString RestartCopy;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void showFailure();

  QWidget* content_;
  QWidget* memo_;
  QWidget* pathRow_[2];
  QWidget* nameRow_[2];
  QWidget* TouanFilePathPnl;
  QLabel* TouanFilePathLbl;
  QLabel* TouanFileNameLbl;
  TplButton* OkBtn;
};

}  // namespace kt
