#pragma once
// The two screens of the office control: KTTP0230, the version notice, and
// KTZE0010, the end confirmation that closes the office.
#include <QString>

#include "foundation/base_screen.h"
#include "platform/office.h"

namespace kt::practical {

class TfrmKTTP0230 : public TfrmKTForm {
  Q_OBJECT
 public:
  TfrmKTTP0230(const QString& buKbn, QWidget* owner);
};

class TfrmKTZE0010 : public TfrmKTForm {
  Q_OBJECT
 public:
  TfrmKTZE0010(const QString& buKbn, OfficeWindows& windows, OfficeAutomation& automation, QWidget* owner);
  // True when nothing (more) is left to close.
  bool CloseOfficeApplication();
};

// KTZE0010 shown modally over owner; true for mrOk.
bool runOfficeEndConfirmation(QWidget* owner, const QString& buKbn, OfficeWindows& windows,
                              OfficeAutomation& automation);

}  // namespace kt::practical
