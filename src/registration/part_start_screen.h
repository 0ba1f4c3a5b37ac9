#pragma once
// KTTP0060: the title page of a part, with its start button. The first Enter
// only arms the start button; the test starts on the second.
#include <QString>

#include "ui/base_screen.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace kt {

class PictureBox;
class StepHost;
class TplButton;

class TfrmKTTP0060 : public TfrmKTForm {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 915;
  static constexpr int kDesignHeight = 562;

  TfrmKTTP0060(StepHost* host, const QString& buKbn, QWidget* parent = nullptr);

  const QString BuKbn;  // part number, fixed for the screen's life

  void StartBtnClick();
  void BackBtnClick();
  // Rebuilds the time text (after the proctor extended the time on this screen).
  void DrawShikenTime();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildControls();
  void fillScreen();

  StepHost* host_;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* page_ = nullptr;
  QLabel* MakerLbl = nullptr;
  PictureBox* MakerImg = nullptr;
  QLabel* ShikenNameLbl = nullptr;
  QWidget* ShikenNamePnl = nullptr;
  PictureBox* ShikenImg = nullptr;
  QLabel* KyuLblLbl = nullptr;
  PictureBox* KyuImg = nullptr;
  QLabel* VerLbl = nullptr;
  QLabel* BuNameLbl = nullptr;
  QLabel* ShikenTimeLbl = nullptr;
  QLabel* HonbunLbl = nullptr;
  TplButton* StartBtn = nullptr;
  QLineEdit* FocusOnlyEdt = nullptr;
  TplButton* BackBtn = nullptr;
};

}  // namespace kt
