#pragma once
// KTMainZ: the slim side panel beside the office application during a
// practical part: title bar, clock and layout icons, the question pane and the
// figure and sample pane, arranged with the office window by the layout model.
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/base_screen.h"
#include "practical/layout/dpi_sizes.h"
#include "practical/layout/layout_commands.h"
#include "practical/layout/layout_engine.h"
#include "practical/office/office_control.h"
#include "practical/panel/panel_rules.h"
#include "questions/question_navigation.h"
#include "screens/exam_clock.h"
#include "screens/question_bar.h"
#include "screens/part_hooks.h"

class QComboBox;
class QLabel;
class QTimer;
class QWidget;

namespace kt {
class Platform;
class OfficeWindows;
class OfficeAutomation;
class CpuSampler;
class ExamClockDriver;
class QuestionBrowser;
class TplButton;
class TplLabel;
class ZoomImages;
}  // namespace kt

namespace kt::practical {

struct PracticalDeps {
  Platform* platform = nullptr;
  OfficeWindows* windows = nullptr;
  OfficeAutomation* automation = nullptr;
  ExtendExamTimeFn offerTimeExtension;
  ConfirmAnswersFn confirmAnswers;  // KTKT0020
};

// The launcher's entry: shows KTMainZ for the part modally and returns when it
// closes. When the part cannot be shown the message has been shown and the
// program ends here.
void runPracticalTestScreen(QWidget* launcher, const QString& buKbn, const PracticalDeps& deps);
// What ending the program means; tests replace it (empty: the default).
void setPracticalTestTerminator(std::function<void()> terminate);

class CpuCheckTimer;
class FramelessWindow;
class GeometryAgreement;
class ScrollKeeper;
class StepRunner;
class PanelBox;
class PointerWatch;
class SampleViewer;
class TfrmKTSM0010;

class TfrmKTMainZ : public TfrmKTForm, public OfficePanel {
  Q_OBJECT
 public:
  TfrmKTMainZ(const QString& buKbn, const PracticalDeps& deps, QWidget* parent = nullptr);
  ~TfrmKTMainZ() override;

  // The life cycle: shown and laid out, running once first activated; a
  // start that cannot show the part terminates the program once closed.
  enum class Phase { Created, Starting, LaidOut, Running, Terminating, Closed, Terminated };
  Phase phase() const { return phase_; }

  // The clock's time source (tests); empty: the PC's clock. Before the show.
  void setClockNow(ClockNow now) { clockNow_ = std::move(now); }

  // Shows the panel and returns once it has closed.
  void runModal();
  bool isClosed() const { return phase_ == Phase::Closed || phase_ == Phase::Terminated; }
  bool terminateRequested() const { return phase_ == Phase::Terminating || phase_ == Phase::Terminated; }
  // The time-out is watched (off while the end is being confirmed).
  bool timeOutWatched() const { return shikenTimeOutFlg_; }
  // The candidate moves or sizes the panel, or drags a splitter.
  bool resizing() const { return resizeFlg_; }
  TfrmKTSM0010* detachedWindow() const;

  // The end of the test, by the candidate (false) or at time-out (true): true
  // when the part is to end.
  bool ConfirmExamEnd(bool HidePanel);
  // The answer-file status screen is open.
  bool answerStatusOpen() const { return answerStatusOpen_; }
  void EndBtnClick();
  void FolderImgClick();
  // The detached window docks back (and the layout load): keys taken over,
  // layout applied, picture shown again.
  void SetScreenAlignStart(bool SizeReadFlg);
  void SaveLayout();
  void LoadLayout();

  // Carries out a command's steps in their order; a move of the panel handed
  // to the window manager (the title bar's drag) holds them until the release.
  void runCommand(const Steps& steps);
  CommandContext commandContext() const;

  ExamClockDriver* clockDriver() const { return clock_; }
  QuestionBrowser* browser() const { return browser_; }
  QTimer* previewTimer() const { return previewTimer_; }
  OfficeControl* officeControl() const { return office_.get(); }
  SampleViewer* sampleViewer() const { return viewer_; }
  QWidget* paneWidget(Pane p) const { return panes_[static_cast<int>(p)]; }
  bool windowAutoFlg() const { return model_.windowAutoFlg; }
  const CounterNavigation* navigation() const { return nav_.get(); }

  // The office control's view of the panel.
  QWidget* panelWidget() override { return this; }
  const DpiSizes& sizes() const override { return d_; }
  Rect workArea() const override;
  const PanelWindow& panelModel() const override { return model_; }
  void followOffice(WindowId w, const OfficeFollow& fx) override;

 signals:
  void closed();
  // The first activation has started the clock.
  void testStarted();

 public slots:
  // Escape does not end the test.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildControls();
  void wireCommands();
  void FormShow();
  void FormActivate();
  void failStart();
  void finishClose();
  void actTestStart();
  void shikenTimeUp();
  void applyNavigation(const NavigationEffects& fx);

  void carryOutStep(const Step& s, bool fromResizeHandler);
  void carryOut(Effect e);
  void applyLayoutEffects(const LayoutEffects& fx);
  void paintStateIcons();
  void placeInnerControls();
  // Puts the model on the widgets and the window; a size change runs the
  // panel's resize handler unless the handler's own steps made it.
  void applyPanelModel(bool fromResizeHandler = false);
  void refitSample();
  void clampPosition();
  // The window manager or the candidate moved or sized the window: the model follows.
  void takeWindowGeometry(bool clamp);
  void panelResizedHandler();
  void arrangeOffice();
  void splitterPressed(Pane splitter);
  void splitterDragged(Pane splitter, QPoint delta);
  void splitterReleased(Pane splitter);
  void previewTick();
  void titlePressed(Qt::MouseButton button);
  void titleDragStarted();
  void titleReleased(bool afterDrag);
  bool handleWheel(const QPoint& global, int delta);
  void log(const std::string& text) const;
  std::string part() const { return BuKbn.toStdString(); }
  bool laidOut() const { return phase_ == Phase::LaidOut || phase_ == Phase::Running || phase_ == Phase::Closed; }

  QString BuKbn;
  bool debugFlg_ = false;
  int dpi_ = 96;
  Phase phase_ = Phase::Created;
  bool shikenTimeOutFlg_ = false;
  bool resizeFlg_ = false;
  QPointer<TfrmKTSM0010> detached_;
  ClockNow clockNow_;
  PracticalDeps deps_;
  DpiSizes d_;
  PanelWindow model_;
  KeySource keys_;

  QWidget* panes_[kPaneCount] = {};
  QLabel* titleLbl_ = nullptr;
  QLabel* printImg_ = nullptr;
  QLabel* timeProgressLbl_ = nullptr;
  QWidget* timeProgress1Pnl_ = nullptr;
  QWidget* timeProgress2Pnl_ = nullptr;
  QLabel* leftIconImg_ = nullptr;
  QLabel* bottomIconImg_ = nullptr;
  QLabel* windowImg_ = nullptr;
  QLabel* folderImg_ = nullptr;
  QLabel* saveImg_ = nullptr;
  QLabel* loadImg_ = nullptr;
  TplButton* endBtn_ = nullptr;
  TplButton* noVisibledBtn_ = nullptr;
  QLabel* mondaiTitleLbl_ = nullptr;
  QLabel* toiMimMaxImg_ = nullptr;
  QLabel* shiagariTitleLbl_ = nullptr;
  QLabel* shiagariOutBtn_ = nullptr;
  QLabel* tateImg_ = nullptr;
  QLabel* yokoImg_ = nullptr;
  QLabel* shiagariMimMaxImg_ = nullptr;
  QuestionBar qbar_;
  QuestionBrowser* browser_ = nullptr;
  SampleViewer* viewer_ = nullptr;
  QTimer* previewTimer_ = nullptr;
  GeometryAgreement* geometry_ = nullptr;
  ScrollKeeper* scroll_ = nullptr;
  std::unique_ptr<StepRunner> steps_;
  ExamClockDriver* clock_ = nullptr;
  CpuCheckTimer* cpuTimer_ = nullptr;
  std::unique_ptr<CpuSampler> cpuSampler_;
  std::unique_ptr<OfficeWindows> ownWindows_;
  std::unique_ptr<OfficeAutomation> ownAutomation_;
  std::unique_ptr<OfficeControl> office_;
  FramelessWindow* frameless_ = nullptr;
  std::unique_ptr<CounterNavigation> nav_;

  bool titleDown_ = false;       // a press on the title bar in overlapped mode
  bool titleDragging_ = false;   // the title bar is being dragged
  QSize lastAppliedSize_;
  int splitterSize_ = -1;
  std::optional<SplitterDrag> splitterDrag_;
  bool answerStatusOpen_ = false;
};

}  // namespace kt::practical
