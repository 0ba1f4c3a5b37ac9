#pragma once
// The two screens of the office control: KTTP0230, the version notice, and
// KTZE0010, the end confirmation that closes the office.
#include <QString>

#include "ui/base_screen.h"
#include "platform/office.h"

class QLabel;

namespace kt {
class TplButton;
}

namespace kt::practical {

class TfrmKTTP0230 : public TfrmKTForm {
  Q_OBJECT
 public:
  TfrmKTTP0230(const QString& buKbn, QWidget* owner);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString buKbn_;
  QLabel* MidashiTitle;
  QLabel* Message1Mem;
  QLabel* Message2Mem;
  TplButton* CancelBtn;
  bool shown_ = false;
};

class TfrmKTZE0010 : public TfrmKTForm {
  Q_OBJECT
 public:
  TfrmKTZE0010(const QString& buKbn, OfficeWindows& windows, OfficeAutomation& automation, QWidget* owner);
  // True when nothing (more) is left to close.
  bool CloseOfficeApplication();
  // Closes the office in up to 11 rounds, then ends with mrOk.
  void OkBtnClick();

  QString ShikenName;
  // Rounds OkBtnClick may run; the office gets this many chances to close.
  static constexpr int kMaxCloseCalls = 11;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString buKbn_;
  OfficeWindows& windows_;
  OfficeAutomation& automation_;
  QLabel* NaiyoMem;
  TplButton* OkBtn;
  TplButton* CancelBtn;
  bool shown_ = false;
  bool closing_ = false;
};

// KTZE0010 shown modally over owner; true for mrOk.
bool runOfficeEndConfirmation(QWidget* owner, const QString& buKbn, OfficeWindows& windows,
                              OfficeAutomation& automation);

}  // namespace kt::practical
