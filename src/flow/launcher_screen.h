#pragma once
// KTBG0010: the full-screen main window of every running copy. It lays the
// step screens over itself, moves the display stage, runs the part's test and
// hands the exam over to the next part's copy.
#include <QPointer>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "flow/exam_flow.h"
#include "screens/step_host.h"
#include "ui/base_screen.h"

class QLabel;

namespace kt {

class ExamServices;
class Platform;
class StepHeaderPanel;
class TplButton;
class TfrmKTTP0020;
class TfrmKTTP0030;
class TfrmKTTP0060;

class TfrmKTBG0010 : public TfrmKTForm, public StepHost {
  Q_OBJECT
 public:
  TfrmKTBG0010(Platform& platform, ExamServices& services, const std::string& programFileName,
               const std::vector<std::string>& args, QWidget* parent = nullptr);
  ~TfrmKTBG0010() override;

  QString BuKbn;
  int PrintKbn = 0;
  bool DebugFlg = false, NextFlg = false, TyuiFlg = false;
  // The launcher's life: built; shown, its first activation pending or under
  // way; running; closing (the only phase in which a close is accepted).
  enum class Phase { Created, StartingUp, Running, Closing };
  Phase phase() const { return phase_; }
  bool closing() const { return phase_ == Phase::Closing; }
  QPointer<TfrmKTTP0020> PriFrmKTTP0020;
  QPointer<TfrmKTTP0030> PriFrmKTTP0030;
  QPointer<TfrmKTTP0060> PriFrmKTTP0060;
  QPointer<QWidget> PriFrmKTRK0010;
  QPointer<QWidget> PriFrmKTMT0020;

  void NextBtnClick() override;
  void BackBtnClick() override;
  void StartBtnClick() override;
  void CloseImgClick();
  // part: the part the circles mark as current; by default this copy's.
  void DrawStepHeader(std::optional<int> part = std::nullopt);
  // Places a step screen in the content area between the header and bottom bands.
  void placeInContent(QWidget* screen);
  StepHeaderPanel* stepHeader() const { return header_; }

 signals:
  // The start-up work of the first activation has finished.
  void startupFinished();
  // The launcher closed: this copy of the program ends (also when it was hidden).
  void closed();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  Phase phase_ = Phase::Created;
  void FirstActivation();
  void ShortCutSCTExecute();
  void HandOver();
  void applyStageMove(const StageMove& m);
  void fadeBetween(QWidget* out, QWidget* in);
  QWidget* stepScreen(StepScreen s) const;
  void closeExplorerWindows();
  void drawHeaderImages();
  void layoutBands();
  void embed(QWidget* screen);
  void setAlpha(QWidget* screen, int alpha);
  void closeLauncher();
  int dpi() const;

  Platform& platform_;
  ExamServices& services_;
  QWidget* midashiAlignPnl_;
  QWidget* logoPnl_;
  QLabel* logoImg_;
  QWidget* closePnl_;
  QLabel* closeImg_;
  StepHeaderPanel* header_;
  QWidget* bottomPnl_;
  TplButton* nextBtn_;
  TplButton* backBtn_;
  TplButton* startBtn_;
};

}  // namespace kt
