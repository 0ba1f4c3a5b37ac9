#pragma once
// KTKT0020: before a practical part ends, the candidate sees which files of
// the practical folder count as answers, ticks two statements, closes every
// open file and lets the office application be closed.
#include <QString>

#include "foundation/base_screen.h"
#include "screens/part_hooks.h"

namespace kt {

class Platform;

class TfrmKTKT0020 : public TfrmKTForm {
  Q_OBJECT
 public:
  TfrmKTKT0020(const QString& buKbn, bool shikenTimeOutFlg, Platform& platform, CloseOfficeFn closeOffice,
               ExtendExamTimeFn extendExamTime, QWidget* owner);
};

// KTKT0020 shown modally over owner; true for mrOk (the part is to end).
bool runAnswerStatusScreen(QWidget* owner, const QString& buKbn, bool timeOut, Platform& platform,
                           CloseOfficeFn closeOffice, ExtendExamTimeFn extendExamTime);

}  // namespace kt
