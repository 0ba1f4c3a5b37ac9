#pragma once
// KTTF0010 "答案ファイルの確認": one row per part (taken or not, the answer
// files of a practical part) and the confirmations the candidate ticks before
// the answer archive is written. exec() gives mrOk when the archive is to be
// written now, mrCancel for "≪".
#include <QPointer>
#include <QString>
#include <QTimer>
#include <vector>

#include "ui/base_screen.h"
#include "submission/part_rows.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QScrollArea;

namespace kt {

class FramedPanel;
class TplButton;

class TfrmKTTF0010 : public TfrmKTForm {
  Q_OBJECT
 public:
  explicit TfrmKTTF0010(QWidget* owner = nullptr);

  void OkBtnClick();
  void BackBtnClick();
  void ZitugiLImgClick();
  void UpdateLImgClick();
  void DrawItemTimerTimer();
  // Fills every part row from the exam folder and fits the screen to the work area.
  void fillPartRows();

  int DrawItemCnt = 0;
  std::vector<std::vector<QColor>> ListBoxColor;  // one colour per line, per part row
  QTimer DrawItemTimer;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct RowWidgets {
    QWidget* pnl = nullptr;
    FramedPanel* midashi = nullptr;
    QLabel* name = nullptr;
    FramedPanel* content = nullptr;
    QLabel* message = nullptr;
    QListWidget* list = nullptr;
  };
  void FormShow();
  void paintIcons();
  void showRow(RowWidgets& w, const PartRow& row, int index);
  void setListLines(int index, const std::vector<PartRowLine>& lines, int pointSize);
  RowWidgets& rowWidgets(int index);

  QWidget* TopPnl;
  QWidget* ChkPnl;
  FramedPanel* ZTChkPnl;
  QLabel* TishikiLbl;
  QCheckBox* Tishiki1Chk;
  QLabel* ZitugiLbl;
  QCheckBox* Zitugi1Chk;
  QCheckBox* Zitugi2Chk;
  QScrollArea* rowsBox_;
  QWidget* rowsPage_;
  QWidget* BottomPnl;
  QWidget* ZitugiLblPnl;
  QLabel* Zitugi1Lbl;
  QLabel* ZitugiSImg;
  QLabel* UpdateSImg;
  TplButton* BackBtn;
  TplButton* OkBtn;
  std::vector<RowWidgets> rows_;
  int refreshRow_ = -1;
  bool shown_ = false;
};

}  // namespace kt
