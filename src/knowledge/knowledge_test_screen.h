#pragma once
// KTMainT: the screen on which a knowledge part is taken. The question list on
// the left chooses the page in the middle, the answer sheet on the right
// records every answer in a.csv at once, and the exam clock in the title area
// counts the part's minutes. The test ends through the end-of-test
// confirmation, by the candidate or at time-out.
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/exam_clock.h"
#include "screens/question_bar.h"
#include "screens/part_hooks.h"
#include "ui/base_screen.h"
#include "knowledge/answer_sheet.h"
#include "questions/question_navigation.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kt {

class AnswerSheetView;
class ExamClockDriver;
class QuestionBrowser;
class SplitterBar;
class TfrmKTBG0020;
class TfrmKTMT0010;
class TplButton;

// The launcher's entry: shows KTMainT for the part modally and returns when it
// closes. When the part cannot be shown (its files are missing or unusable)
// the message has been shown and the program ends here.
void runKnowledgeTestScreen(QWidget* launcher, const QString& buKbn, ExtendExamTimeFn offerTimeExtension);
// What ending the program means; tests replace it (empty: the default).
void setKnowledgeTestTerminator(std::function<void()> terminate);

class TfrmKTMainT : public TfrmKTForm {
  Q_OBJECT
 public:
  explicit TfrmKTMainT(const QString& buKbn, QWidget* parent = nullptr);
  ~TfrmKTMainT() override;

  const QString BuKbn;  // part number, fixed for the screen's life
  bool DebugFlg = false;
  bool ShikenTimeOutFlg = false;
  // The screen's life, in order: built; show sequence under way; shown with
  // its display ready (ShowFlg); first activation handled, clock running
  // (FirstFlg cleared); closed for good. A failed start goes from Starting to
  // Terminating and ends Terminated (the program ends with it).
  enum class Phase { Created, Starting, Shown, Running, Closed, Terminating, Terminated };
  Phase phase() const { return phase_; }
  QPointer<TfrmKTMT0010> priKTMT0010Form;
  QPointer<TfrmKTBG0020> priKTBG0020Form;
  int DPI = 96;
  int SelectPnlMimWidth = 0;
  int KaitoPnlMimWidth = 0;
  int MondaiMimSize = 100;
  ExtendExamTimeFn offerTimeExtension;
  // The clock's time source (tests); empty: the PC's clock.
  ClockNow clockNow;

  // Shows the screen and returns once it has closed. Hidden at time-out it
  // keeps running until the end confirmation decides.
  void runModal();
  bool isClosed() const { return phase_ == Phase::Closed || phase_ == Phase::Terminated; }
  // The part could not be shown and the program must end.
  bool terminateRequested() const { return phase_ == Phase::Terminating || phase_ == Phase::Terminated; }

  // Answers are recorded only while the clock runs and no end confirmation is open.
  bool recordingAllowed() const;
  const std::vector<int>& SetumonSuList() const { return structure_.setumonSuList; }
  const std::vector<std::string>& AnsChoiceList() const { return answers_; }
  const AnswerSheetLayout& answerSheetLayout() const { return plan_; }

  ExamClockDriver* clockDriver() const { return clock_; }
  ListNavigation* navigation() const { return nav_.get(); }
  QTreeWidget* questionTree() const { return tree_; }
  AnswerSheetView* answerSheet() const { return sheet_; }
  QuestionBrowser* browser() const { return browser_; }
  QWidget* selectPnl() const { return selectPnl_; }
  QWidget* kaitoPnl() const { return kaitoPnl_; }
  QWidget* mainKaitoPnl() const { return mainKaitoPnl_; }
  // Splitters: the wanted width is corrected, then applied.
  void MMSprCanResize(int newWidth);
  void MKSprCanResize(int newWidth);

  void EndBtnClick();
  void TyuiBtnClick();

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

 private:
  void buildControls();
  void FormShow();
  bool startDisplay();
  void FormActivate();
  bool FormCloseQuery();
  void requestClose();
  void finishClose();
  void failStart(const std::string& message, const std::string& detail);

  void SetuClick(int panel, int choice);
  void shikenTimeUp();
  void applyNavigation(const NavigationEffects& fx);
  void ShowAnswerPanels();
  void BuildQuestionTree();
  void repaintQuestionTree();
  void PrintCmbSelect(int index);
  void log(const std::string& text) const;

  std::string part() const { return BuKbn.toStdString(); }

  // Controls.
  QWidget* midashiPnl_ = nullptr;
  QLabel* titleLbl_ = nullptr;
  TplButton* tyuiBtn_ = nullptr;
  QWidget* timeProgress1Pnl_ = nullptr;
  QWidget* timeProgress2Pnl_ = nullptr;
  QLabel* timeProgressLbl_ = nullptr;
  TplButton* endBtn_ = nullptr;
  QWidget* selectPnl_ = nullptr;
  QLabel* questionLbl_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  SplitterBar* mmSpr_ = nullptr;
  QWidget* mainKaitoPnl_ = nullptr;
  QWidget* mainPnl_ = nullptr;
  QuestionBar qbar_;
  QuestionBrowser* browser_ = nullptr;
  SplitterBar* mkSpr_ = nullptr;
  QWidget* kaitoPnl_ = nullptr;
  AnswerSheetView* sheet_ = nullptr;
  ExamClockDriver* clock_ = nullptr;

  // Test state.
  QuestionStructure structure_;
  std::unique_ptr<ListNavigation> nav_;
  std::optional<NavigationEffects> startEffects_;
  AnswerSheetLayout plan_;
  std::vector<std::string> answers_;
  bool recordDirty_ = false;  // the last write of a.csv failed
  QList<QTreeWidgetItem*> items_;
  bool syncingTree_ = false;
  Phase phase_ = Phase::Created;
  bool confirming_ = false;  // the end confirmation is open: a second request waits
  int dragStartWidth_ = 0;
};

}  // namespace kt
