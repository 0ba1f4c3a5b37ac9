#pragma once
// KTMT0010: the end-of-test confirmation of the knowledge test. It lists per
// question how many sub-questions are answered and lets the candidate end the
// part (mrOk), go back (mrCancel) or jump to a question by double-clicking its
// line (mrYes, ClickIndex). At time-out it can only end the part or, on the
// proctor's instruction, extend the time (then mrCancel).
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "screens/part_hooks.h"
#include "ui/base_screen.h"
#include "questions/question_structure.h"

class QLabel;
class QListWidget;

namespace kt {

class TplButton;

// What the dialog reads from the test screen that owns it.
struct AnswerStatusSource {
  QuestionStructure structure;      // SetumonSuList
  std::vector<std::string> answers;  // AnsChoiceList
};

class TfrmKTMT0010 : public TfrmKTForm {
  Q_OBJECT
 public:
  static constexpr int kWidth = 433, kHeight = 246;
  static constexpr int kTimeOverWidth = 510, kTimeOverHeight = 280;

  // timeOut: the time-over variant. offerTimeExtension: the proctor's time
  // extension, true when add changed.
  TfrmKTMT0010(QWidget* owner, AnswerStatusSource source, const QString& buKbn, bool timeOut,
               ExtendExamTimeFn offerTimeExtension = {});

  const bool ShikenTimeOutFlg;
  const QString BuKbn;  // part number, fixed for the screen's life
  int ClickIndex = -1;
  const ExtendExamTimeFn offerTimeExtension;

  QListWidget* kaitoBox() const { return kaitoBox_; }
  // KaitoBoxDblClick.
  void KaitoBoxDblClick();
  // ShikenTimeLblClick.
  void ShikenTimeLblClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormShow();
  void placeControls();
  int memoHeight(int dialogWidth) const;

  AnswerStatusSource source_;
  QWidget* panel1_;
  QLabel* titleLbl_;
  QLabel* midashiMem_;
  QListWidget* kaitoBox_;
  TplButton* endBtn_;
  TplButton* cancelBtn_;
  QLabel* shikenTimeLbl_;
  bool filled_ = false;
};

}  // namespace kt
