#pragma once
// KTKT0020: before a practical part ends, the candidate sees which files of
// the practical folder count as answers, ticks two statements, closes every
// open file and lets the office application be closed.
#include <QColor>
#include <QString>
#include <QTimer>

#include <vector>

#include "ui/base_screen.h"
#include "screens/part_hooks.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace kt {

class Platform;
class PictureBox;
class TplButton;

class TfrmKTKT0020 : public TfrmKTForm {
  Q_OBJECT
 public:
  static constexpr int kWidth = 771, kHeight = 536;

  TfrmKTKT0020(const QString& buKbn, bool shikenTimeOutFlg, Platform& platform, CloseOfficeFn closeOffice,
               ExtendExamTimeFn offerTimeExtension, QWidget* owner);

  QString BuKbn;
  bool ShikenTimeOutFlg = false;
  // "-debug" on the command line: no end mark is written.
  bool DebugFlg = false;
  int DrawKaitoCnt = 0;
  std::vector<QColor> ListBoxColor;

  void ZitugiLImgClick();
  void UpdateLImgClick();
  void DrawKaitoFileTimerTimer();
  void EndBtnClick();
  void ShikenTimeOverLblClick();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormShow();
  void fillList();
  void paintIcons();
  void applyVariant();
  void placeControls();

  Platform& platform_;
  CloseOfficeFn closeOffice_;
  ExtendExamTimeFn extendExamTime_;
  QWidget* Panel1;
  QLabel* TitleLbl;
  QLabel* Midashi1Lbl;
  QWidget* Panel3;
  QLabel* MIdashi2Lbl;
  QCheckBox* CloseFileChk;
  QCheckBox* FilePrintChk;
  QLabel* Label4;
  QListWidget* KaitoFileLBox;
  QLabel* Label5;
  QLabel* Label6;
  PictureBox* ZitugiSImg;
  QLabel* Label8;
  QLabel* Label7;
  PictureBox* UpdateSImg;
  QLabel* Label9;
  QLabel* ShikenTimeOverLbl;
  TplButton* EndBtn;
  TplButton* CancelBtn;
  QTimer DrawKaitoFileTimer;
  bool shown_ = false;
  bool ending_ = false;
};

// KTKT0020 shown modally over owner; true for mrOk (the part is to end).
bool runAnswerStatusScreen(QWidget* owner, const QString& buKbn, bool timeOut, Platform& platform,
                           CloseOfficeFn closeOffice, ExtendExamTimeFn offerTimeExtension);

}  // namespace kt
