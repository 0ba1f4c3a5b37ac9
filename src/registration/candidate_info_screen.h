#pragma once
// KTTP0020: the exam information and the candidate record, in one of three
// situations: part 1 (check and enter), another part (check), answer-file mode
// ("99", check before the archive is written).
#include <QString>

#include <vector>

#include "ui/base_screen.h"
#include "registration/candidate_info.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace kt {

class FramedPanel;
class PictureBox;
class StepHost;
class TplButton;

class TfrmKTTP0020 : public TfrmKTForm {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 806;
  static constexpr int kDesignHeight = 565;

  // host: the launcher's hidden buttons; buKbn: "1".."9", or "99" in answer-file mode.
  TfrmKTTP0020(StepHost* host, const QString& buKbn, QWidget* parent = nullptr);

  // Part number; the launcher may change it before the screen is shown.
  const QString BuKbn;  // part number, fixed for the screen's life

  // Validates, stores and moves on through the launcher; false when the
  // candidate has to correct something or the record could not be written.
  bool NextBtnClick();
  // Stores the input as it stands, without validation (leaving the program on this
  // step). Before the screen was first shown there is no input: nothing is written.
  bool PubSetLastInputIni();
  // Rebuilds the exam-time text (the time may have been extended meanwhile).
  void PubSetShikenTime();

  bool answerFileMode() const { return BuKbn == QStringLiteral("99"); }

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildControls();
  void buildYearAndMonthLists();
  void loadStoredRecord();
  void showExamInformation();
  void applySituation();
  void rebuildDayList();
  void layoutRows();
  CandidateInput currentInput() const;
  bool store();

  StepHost* host_;
  bool loaded_ = false;  // the stored record has been loaded into the controls
  std::vector<ListItem> YearCD, MonthCD, DayCD;  // parallel to the drop-downs' items

  QScrollArea* MainScBox = nullptr;
  QWidget* page_ = nullptr;
  QLabel* TitleLbl = nullptr;
  QWidget* TitleLinePnl = nullptr;
  QLabel* MidashiTitle1Lbl = nullptr;
  QLabel* MidashiTitle2Lbl = nullptr;
  QLabel* Label4 = nullptr;
  FramedPanel* ShikenInfoMidashiPnl = nullptr;
  FramedPanel* ShikenInfoPnl = nullptr;
  QLabel* IinkaiNameLbl = nullptr;
  QLabel* ShikenNameLbl = nullptr;
  PictureBox* ShikenImg = nullptr;
  PictureBox* KyuImg = nullptr;
  QLabel* KyuVersionNameLbl = nullptr;
  FramedPanel* TimeMidashiBackPnl = nullptr;
  FramedPanel* TimeBackPnl = nullptr;
  QLabel* BuNameTimeLbl = nullptr;
  QWidget* InputPnl = nullptr;
  QLineEdit* KaiCdEdt = nullptr;
  QLineEdit* JubanEdt = nullptr;
  QLineEdit* SeiEdt = nullptr;
  QLineEdit* MeiEdt = nullptr;
  QComboBox* YearCmb = nullptr;
  QComboBox* MonthCmb = nullptr;
  QComboBox* DayCmb = nullptr;
  QRadioButton* ManRdo = nullptr;
  QRadioButton* WoManRdo = nullptr;
  TplButton* NextBtn = nullptr;
};

}  // namespace kt
