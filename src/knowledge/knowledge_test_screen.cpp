/*
 * Builds and runs the screen on which a knowledge part is taken: a title band with clock and end
 * button, a question tree, a page browser and an answer sheet, divided by two drag bars.
 * runKnowledgeTestScreen runs the screen modally and ends the program afterwards when the start
 * failed. The first showEvent runs FormShow, which creates the clock and calls startDisplay to
 * read the part and build ListNavigation and the sheet plan; FormActivate then starts the clock on
 * a later event-loop turn. Navigation results go through applyNavigation and answers through
 * SetuClick into a.csv. Closing by end button, window manager or time-up goes through requestClose
 * and FormCloseQuery, which opens TfrmKTMT0010 and acts on its result using the shared phase_,
 * ShikenTimeOutFlg and priKTMT0010Form.
 */
#include "knowledge/knowledge_test_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "foundation/exam_settings.h"
#include "screens/exam_clock_driver.h"
#include "screens/modal_run.h"
#include "screens/question_bar.h"
#include "screens/precaution_background.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "knowledge/answer_sheet_view.h"
#include "knowledge/end_confirmation_screen.h"
#include "screens/program_end.h"
#include "screens/question_browser.h"
#include "screens/screen_parts.h"
#include "screens/test_title.h"
#include "knowledge/test_screen_rules.h"
#include "widgets/rounded_button.h"
#include "widgets/splitter_bar.h"

namespace kt {

namespace {

// Colours shared by the panels, headings and buttons below; kBtnShadow is also the selection fill
// of the question tree.
const QColor kTitleBlue(46, 117, 182);
const QColor kHeadingBlue(157, 195, 230);
const QColor kFrameGrey(69, 69, 69);
const QColor kEndOrange(255, 102, 0);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kBtnShadow(160, 160, 160);

QLabel* makeHeading(const QString& name, const QString& text, QWidget* parent) {
  QLabel* l = makeLabel(name, text, 14, parent, Qt::black);
  // Without auto-fill the label does not paint its Window role, so the heading blue set next would
  // not show.
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, kHeadingBlue);
  l->setPalette(p);
  l->setFixedHeight(24);
  l->setContentsMargins(6, 0, 6, 0);
  return l;
}

// A 5-pixel bar the candidate drags sideways.
SplitterBar* makeSplitter(const QString& name, QWidget* parent) {
  auto* s = new SplitterBar(name, kFrameGrey, parent);
  s->setFixedWidth(5);
  s->setCursor(Qt::SplitHCursor);
  return s;
}

// The fixed size keeps the layouts from stretching or squeezing the rounded button.
TplButton* makeButton(const QString& name, const QString& caption, const QString& hint, const QColor& colour,
                      const QColor& fontColour, QSize size, QWidget* parent) {
  TplButton* b = makeRoundButton(name, caption, hint, colour, fontColour, parent);
  b->setFixedSize(size);
  return b;
}

// The question list draws a selected node on clBtnShadow and keeps the
// answered colour of its text, selected or not.
class QuestionTreeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Copies the item's foreground (red or black from repaintQuestionTree; black when unset) into
  // Text and HighlightedText, and sets the highlight to kBtnShadow, so a selected node keeps its
  // answered colour.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant fg = index.data(Qt::ForegroundRole);
    const QColor text = fg.isValid() ? fg.value<QBrush>().color() : QColor(Qt::black);
    // All three groups are set so the colours stay the same when the list loses focus or is
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      option->palette.setColor(group, QPalette::Highlight, kBtnShadow);
      option->palette.setColor(group, QPalette::HighlightedText, text);
      option->palette.setColor(group, QPalette::Text, text);
    }
  }
};

}  // namespace

// Passes the callable on to setProgramEnd unchanged.
void setKnowledgeTestTerminator(std::function<void()> terminate) { setProgramEnd(std::move(terminate)); }

void runKnowledgeTestScreen(QWidget* launcher, const QString& buKbn, ExtendExamTimeFn offerTimeExtension) {
  bool terminate = false;
  {
    // The screen lives in its own block so it is destroyed, with its clock stopped by the
    // destructor, before endProgramNow runs; the flag is copied out before the block ends.
    TfrmKTMainT screen(buKbn, launcher);
    // Set before runModal because FormShow wires this hook into the clock when the screen is first
    // shown.
    screen.offerTimeExtension = std::move(offerTimeExtension);
    screen.runModal();
    terminate = screen.terminateRequested();
  }
  if (terminate) endProgramNow();
}

// --- screen ---------------------------------------------------------------------

TfrmKTMainT::TfrmKTMainT(const QString& buKbn, QWidget* parent) : TfrmKTForm(parent), BuKbn(buKbn) {
  setObjectName(QStringLiteral("frmKTMainT"));
  setWindowTitle(QStringLiteral("知識試験"));
  WriteOperationLog("KTMainT：知識試験：開始", "", "log.txt");
  // Read from the process arguments; without "-debug" the window also stays on top.
  DebugFlg = QCoreApplication::arguments().contains(QStringLiteral("-debug"));
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (!DebugFlg) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  // Closing this screen never ends the program; the launcher goes on.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Without a primary screen DPI stays 96 and the geometry is left as it is.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    DPI = static_cast<int>(s->logicalDotsPerInchX());
    setGeometry(s->geometry());
  }
  // The page's minimum width, scaled from 100 px at 96 DPI: at 144 DPI, 144 * 100 / 96 = 150. The
  // splitter clamps receive it.
  MondaiMimSize = static_cast<int>(nearest(DPI * 100.0 / 96.0));
  // One empty answer per panel until FormShow replaces the vector with the loaded record.
  answers_.assign(kAnswerPanelCount, std::string());
  buildControls();
  applyUiFont();
  // The question list keeps its own font.
  QFont tf = tree_->font();
  // The named family comes first; the family from chooseUiFontFamily serves where the first is
  // missing.
  tf.setFamilies({QStringLiteral("メイリオ"), chooseUiFontFamily()});
  tf.setPixelSize(13);
  tree_->setFont(tf);
}

TfrmKTMainT::~TfrmKTMainT() {
  // clock_ exists only once FormShow has run; stopping it here also covers a screen destroyed
  // without finishClose.
  if (clock_) clock_->stopForGood();
}

// The root is vertical: the 65 px title panel (blue band plus a button row), then the dark frame
// holding the 180 px question panel, a drag bar, and the page with the answer column beside a
// second drag bar.
void TfrmKTMainT::buildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  // Title area: the title band, then the precautions button, the clock and the end button.
  midashiPnl_ = makePanel(QStringLiteral("MidashiPnl"), Qt::white, this);
  midashiPnl_->setFixedHeight(65);
  root->addWidget(midashiPnl_);
  auto* ml = new QVBoxLayout(midashiPnl_);
  ml->setContentsMargins(0, 0, 0, 0);
  ml->setSpacing(0);
  QWidget* topPnl = makePanel(QStringLiteral("MidashiTopPnl"), kTitleBlue, midashiPnl_);
  topPnl->setFixedHeight(24);
  ml->addWidget(topPnl);
  auto* tl = new QHBoxLayout(topPnl);
  tl->setContentsMargins(8, 0, 8, 0);
  titleLbl_ = makeLabel(QStringLiteral("TitleLbl"), QString(), 16, topPnl, Qt::white);
  tl->addWidget(titleLbl_);
  tl->addStretch(1);
  QWidget* clientPnl = makePanel(QStringLiteral("MidashiClientPnl"), Qt::white, midashiPnl_);
  ml->addWidget(clientPnl, 1);
  auto* cl = new QHBoxLayout(clientPnl);
  cl->setContentsMargins(8, 5, 8, 5);
  cl->setSpacing(10);
  tyuiBtn_ = makeButton(QStringLiteral("TyuiBtn"), QStringLiteral("注意事項"), QStringLiteral("注意事項を表示"),
                        kTitleBlue, Qt::white, QSize(100, 28), clientPnl);
  cl->addWidget(tyuiBtn_);
  cl->addStretch(1);
  timeProgress1Pnl_ = makePanel(QStringLiteral("TimeProgress1Pnl"), kSilver, clientPnl);
  timeProgress1Pnl_->setFixedSize(129, 24);
  timeProgress2Pnl_ = makePanel(QStringLiteral("TimeProgress2Pnl"), colorFromBgr(kClockGreen), timeProgress1Pnl_);
  // The inner panel starts with zero width inside the 129 px grey panel; both panels are handed to
  // ExamClockDriver in FormShow.
  timeProgress2Pnl_->setGeometry(0, 0, 0, 24);
  cl->addWidget(timeProgress1Pnl_);
  timeProgressLbl_ = makeLabel(QStringLiteral("TimeProgressLbl"), QStringLiteral("99/99分"), 16, clientPnl, Qt::black);
  timeProgressLbl_->setMinimumWidth(80);
  cl->addWidget(timeProgressLbl_);
  endBtn_ = makeButton(QStringLiteral("EndBtn"), QStringLiteral("試験終了"), QStringLiteral("試験の終了"), kEndOrange,
                       Qt::white, QSize(100, 28), clientPnl);
  cl->addWidget(endBtn_);

  // Question list | page | answer column, on the dark frame.
  QWidget* panel2 = makePanel(QStringLiteral("Panel2"), kFrameGrey, this);
  root->addWidget(panel2, 1);
  auto* pl = new QHBoxLayout(panel2);
  pl->setContentsMargins(5, 5, 5, 5);
  pl->setSpacing(0);

  selectPnl_ = makePanel(QStringLiteral("SelectPnl"), Qt::white, panel2);
  selectPnl_->setFixedWidth(180);
  auto* sl = new QVBoxLayout(selectPnl_);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->setSpacing(0);
  questionLbl_ = makeHeading(QStringLiteral("QuestionLbl"), QStringLiteral("問題選択"), selectPnl_);
  sl->addWidget(questionLbl_);
  tree_ = new QTreeWidget(selectPnl_);
  tree_->setObjectName(QStringLiteral("QuestionTree"));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setIndentation(19);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->setItemDelegate(new QuestionTreeDelegate(tree_));
  sl->addWidget(tree_, 1);
  pl->addWidget(selectPnl_);

  mmSpr_ = makeSplitter(QStringLiteral("MMSpr"), panel2);
  pl->addWidget(mmSpr_);

  mainKaitoPnl_ = makePanel(QStringLiteral("MainKaitoPnl"), kFrameGrey, panel2);
  mainKaitoPnl_->setMinimumWidth(1);
  pl->addWidget(mainKaitoPnl_, 1);
  auto* mkl = new QHBoxLayout(mainKaitoPnl_);
  mkl->setContentsMargins(0, 0, 0, 0);
  mkl->setSpacing(0);

  mainPnl_ = makePanel(QStringLiteral("MainPnl"), Qt::white, mainKaitoPnl_);
  // The page may become as narrow as its minimum; the bar above it is clipped.
  mainPnl_->setMinimumWidth(1);
  mkl->addWidget(mainPnl_, 1);
  auto* mpl = new QVBoxLayout(mainPnl_);
  mpl->setContentsMargins(0, 0, 0, 0);
  mpl->setSpacing(0);
  QWidget* bar = makePanel(QStringLiteral("MondaiBarPnl"), kHeadingBlue, mainPnl_);
  bar->setFixedHeight(30);
  bar->setMinimumWidth(1);
  auto* bl = new QHBoxLayout(bar);
  bl->setContentsMargins(6, 2, 6, 2);
  bl->setSpacing(6);
  bl->addWidget(makeLabel(QStringLiteral("Label3"), QStringLiteral("問題"), 14, bar, Qt::black));
  browser_ = new QuestionBrowser(mainPnl_);
  // The bar supplies the zoom images, the display-mode combo and the back/next buttons added to
  // the band below; the part number and zoom log key go with it.
  qbar_ = makeQuestionBar(browser_, bar, kTestScreenZoomLog, BuKbn.toStdString());
  bl->addWidget(qbar_.zoom->minusImg());
  bl->addWidget(qbar_.zoom->hundredImg());
  bl->addWidget(qbar_.zoom->plusImg());
  bl->addWidget(qbar_.printCmb);
  for (TplButton* b : {qbar_.backBtn, qbar_.nextBtn}) {
    b->setFixedSize(40, 24);
    bl->addWidget(b);
  }
  bl->addStretch(1);
  mpl->addWidget(bar);
  mpl->addWidget(browser_, 1);

  mkSpr_ = makeSplitter(QStringLiteral("MKSpr"), mainKaitoPnl_);
  mkl->addWidget(mkSpr_);

  kaitoPnl_ = makePanel(QStringLiteral("KaitoPnl"), Qt::white, mainKaitoPnl_);
  kaitoPnl_->setFixedWidth(KaitoPanel::kWidth);
  auto* kl = new QVBoxLayout(kaitoPnl_);
  kl->setContentsMargins(0, 0, 0, 0);
  kl->setSpacing(0);
  kl->addWidget(makeHeading(QStringLiteral("Label4"), QStringLiteral("解答欄"), kaitoPnl_));
  sheet_ = new AnswerSheetView(kaitoPnl_);
  kl->addWidget(sheet_, 1);
  mkl->addWidget(kaitoPnl_);

  connect(endBtn_, &TplButton::clicked, this, &TfrmKTMainT::EndBtnClick);
  connect(tyuiBtn_, &TplButton::clicked, this, &TfrmKTMainT::TyuiBtnClick);
  connect(qbar_.printCmb, &QComboBox::activated, this, &TfrmKTMainT::PrintCmbSelect);
  connect(qbar_.backBtn, &TplButton::clicked, this, [this] {
    // nav_ is null until startDisplay succeeds, so clicks before the display is ready do nothing.
    if (nav_) applyNavigation(nav_->press(NavButton::Back));
  });
  connect(qbar_.nextBtn, &TplButton::clicked, this, [this] {
    if (nav_) applyNavigation(nav_->press(NavButton::Next));
  });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // syncingTree_ is set while code itself changes the current item, so only user selections
    // reach selectNode; items_ is in node order, so its index is the node number.
    if (!item || syncingTree_ || !nav_) return;
    applyNavigation(nav_->selectNode(static_cast<int>(items_.indexOf(item))));
  });
  connect(sheet_, &AnswerSheetView::choiceClicked, this, &TfrmKTMainT::SetuClick);
  // The width at press time is kept; each drag offset is added to it rather than to the live
  // width, so offsets do not accumulate.
  connect(mmSpr_, &SplitterBar::pressed, this, [this] { dragStartWidth_ = selectPnl_->width(); });
  connect(mmSpr_, &SplitterBar::dragged, this, [this](QPoint d) { MMSprCanResize(dragStartWidth_ + d.x()); });
  connect(mkSpr_, &SplitterBar::pressed, this, [this] { dragStartWidth_ = kaitoPnl_->width(); });
  // The answer column sits right of its bar, so the offset is subtracted: a column of 300 dragged
  // 40 px right asks for 260.
  connect(mkSpr_, &SplitterBar::dragged, this, [this](QPoint d) { MKSprCanResize(dragStartWidth_ - d.x()); });
  for (SplitterBar* s : {mmSpr_, mkSpr_})
    connect(s, &SplitterBar::released, this, [this] { browser_->fitWheelOverlay(); });
}

// Every log line carries the part number and goes to log.txt.
void TfrmKTMainT::log(const std::string& text) const { WriteOperationLog(text, part(), "log.txt"); }

void TfrmKTMainT::runModal() { runUntilClosed(*this); }

void TfrmKTMainT::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // The show sequence runs once, also when the screen returns after a time-out.
  if (phase_ != Phase::Created) return;
  phase_ = Phase::Starting;
  FormShow();
  // Activation is queued only when FormShow reached Shown; a failed start leaves Terminating and
  // the clock never starts.
  if (phase_ == Phase::Shown) QTimer::singleShot(0, this, &TfrmKTMainT::FormActivate);
}

// The missing-files message is shown but not logged. finishClose is queued so it runs after
// showEvent returns, turns Terminating into Terminated, and runKnowledgeTestScreen then ends the
// program.
void TfrmKTMainT::failStart(const std::string& message, const std::string& detail) {
  if (message != kExamFilesMissingMessage) {
    log("KTMainT：知識試験：" + message + (detail.empty() ? "" : "＞" + detail));
  }
  ShowMessageCode(this, nullptr, QString::fromStdString(message), QString::fromStdString(detail));
  phase_ = Phase::Terminating;
  QTimer::singleShot(0, this, &TfrmKTMainT::finishClose);
}

bool TfrmKTMainT::startDisplay() {
  const std::string p = part();
  structure_ = readQuestionStructure(p);
  const std::vector<DisplayMode> modes = readDisplayModes(p);
  const QuestionLayout layout = readQuestionLayout();
  const QuestionNames names = readQuestionNames(p, structure_);
  nav_ = std::make_unique<ListNavigation>(p, modes, structure_, QuestionList(layout, structure_, names));
  qbar_.printCmb->clear();
  // Combo items follow the order of modes, so index 0 is the first mode and is selected once the
  // start succeeds.
  for (DisplayMode m : modes) qbar_.printCmb->addItem(QString::fromUtf8(displayModeText(m).data()));
  NavigationEffects fx = nav_->start();
  // Checked before the combo selection or the sheet check, so a part without files fails with only
  // that message.
  if (fx.examFilesMissing) {
    failStart(std::string(kExamFilesMissingMessage), {});
    return false;
  }
  // setCurrentIndex does not emit activated, so PrintCmbSelect is not called here.
  qbar_.printCmb->setCurrentIndex(0);
  // A structure the sheet cannot hold would lose or misplace answers: refuse it.
  const ChoiceCounts counts = readChoiceCounts(p, structure_);
  if (const SheetProblem problem = checkAnswerSheet(structure_, counts)) {
    failStart(problem.message, problem.detail);
    return false;
  }
  // The layout plan is built only for a structure checkAnswerSheet accepted.
  plan_ = buildAnswerSheetLayout(structure_, layout, names, counts,
                               readPart(p, PartText::ChoiceNames));
  // Kept until BuildQuestionTree, because applying them needs the tree items.
  startEffects_ = std::move(fx);
  return true;
}

void TfrmKTMainT::FormShow() {
  const std::string p = part();
  log("KTMainT：知識試験：表示処理１");
  // The started flag is written before anything can fail.
  writePart(p, PartText::Started, "1", false);
  setWindowTitle(QStringLiteral("[") + BuKbn + QStringLiteral("]") +
                 QString::fromStdString(readPart(p, PartText::KindName)));
  titleLbl_->setText(QString::fromStdString(testScreenTitle(readTitleFacts(), readPart(p, PartText::KindName))));

  // Created before startDisplay, so a failed start still has a clock for finishClose and the
  // destructor to stop.
  clock_ = new ExamClockDriver(p, ClockScreen::Knowledge, timeProgressLbl_, timeProgress1Pnl_, timeProgress2Pnl_, this);
  // The test time source is set before recordFirstTestStart reads now().
  if (clockNow) clock_->clock().setNow(clockNow);
  clock_->onTimeUp = [this](const ClockTick&) { shikenTimeUp(); };
  // While the time-out flag is set the clock is not re-enabled after a tick.
  clock_->reenableAfterTick = [this] { return !ShikenTimeOutFlg; };
  // Without a hook the clock is told the time did not change.
  clock_->offerTimeExtension = [this] { return offerTimeExtension ? offerTimeExtension(this, BuKbn) : false; };
  recordFirstTestStart(clock_->clock().now());
  clock_->clock().prepare();

  log("KTMainT：知識試験：表示処理２");
  // On failure failStart has set Terminating and queued the close; the rest of the sequence is
  // skipped.
  if (!startDisplay()) return;

  log("KTMainT：知識試験：表示処理３");
  // The first start page is shown now; BuildQuestionTree applies the same effects later, which
  // navigate to their last page.
  if (!startEffects_->pages.empty()) browser_->navigate(startEffects_->pages.front());
  clock_->prepare();

  log("KTMainT：知識試験：表示処理４");
  answers_ = LoadAnswerRecord(p);

  log("KTMainT：知識試験：表示処理５");
  // Lead-in pages were found with the display start above.

  log("KTMainT：知識試験：表示処理６");
  // The sheet is built before the tree because applying the start effects there may show panels
  // and scroll the sheet.
  sheet_->build(plan_, answers_);
  BuildQuestionTree();
  for (char k : {'1', '2', '3'}) qbar_.zoom->DrawZoomIcon(k, DPI);
  // The precautions button appears only when the part has that page.
  tyuiBtn_->setVisible(pageExists({partFile(p, "html/c/index1.html"), ""}));
  ShowAnswerPanels();
  int kaitoWidth = sheet_->columnWidth();
  // Activating the layout gives the sheet its real height before it is compared with its content:
  // a column of 300 on a sheet 600 tall holding 900 of rows gets 300 plus the scroll bar extent.
  layout()->activate();
  if (sheet_->height() < sheet_->rangeHeight()) kaitoWidth += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  kaitoPnl_->setFixedWidth(kaitoWidth);
  // The widths at show time become the smallest the two drag bars may leave.
  SelectPnlMimWidth = selectPnl_->width();
  KaitoPnlMimWidth = kaitoWidth;
  sheet_->scrollToRow(0);
  phase_ = Phase::Shown;

  log("KTMainT：知識試験：表示処理７");
  // Topmost unless "-debug" was set at creation; the launcher steps back.
  if (QWidget* launcher = mainForm(); launcher && launcher != this) launcher->hide();
  log("KTMainT：知識試験：表示処理完了");
}

void TfrmKTMainT::FormActivate() {
  // A close between queuing and running leaves another phase, and then nothing starts.
  if (phase_ != Phase::Shown) return;
  log("KTMainT：知識試験：操作開始");
  phase_ = Phase::Running;
  clock_->start();
  emit testStarted();
}

// Items are created in node order and a child is attached to items_[node.parent], so each parent
// must come earlier in the list. syncingTree_ covers the currentItemChanged that adding the first
// item fires.
void TfrmKTMainT::BuildQuestionTree() {
  syncingTree_ = true;
  tree_->clear();
  items_.clear();
  const QuestionList& l = nav_->list();
  for (int n = 0; n < l.size(); ++n) {
    const QuestionNode& node = l.node(n);
    auto* item = node.parent < 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(items_[node.parent]);
    item->setText(0, QString::fromStdString(node.caption));
    item->setData(0, Qt::UserRole, node.selectedIndex);
    items_.push_back(item);
  }
  syncingTree_ = false;
  tree_->expandAll();
  // The start effects are applied once, here, then dropped.
  if (startEffects_) {
    applyNavigation(*startEffects_);
    startEffects_.reset();
  }
  questionLbl_->setText(QString::fromStdString(l.heading()));
  repaintQuestionTree();
}

void TfrmKTMainT::repaintQuestionTree() {
  if (!nav_) return;
  const QuestionList& l = nav_->list();
  // Unanswered nodes are red, answered black; the loop stops at the shorter of the list and
  // items_.
  for (int n = 0; n < l.size() && n < items_.size(); ++n)
    items_[n]->setForeground(0, l.answered(n, answers_) ? QColor(Qt::black) : QColor(Qt::red));
}

// Order matters: logs, step buttons, tree selection (under syncingTree_, so selectNode is not
// called back), focus only if the tree is visible, then page, answer panels and sheet row.
void TfrmKTMainT::applyNavigation(const NavigationEffects& fx) {
  for (const std::string& line : fx.logLines) log(line);
  if (fx.buttonsEnabled) showStepButtons(qbar_, *fx.buttonsEnabled);
  const int sel = nav_->state().selectedNode;
  if (sel >= 0 && sel < items_.size() && tree_->currentItem() != items_[sel]) {
    syncingTree_ = true;
    tree_->setCurrentItem(items_[sel]);
    syncingTree_ = false;
  }
  if (fx.focusList && tree_->isVisible()) tree_->setFocus();
  // Only the last page of the effects is shown; earlier ones are skipped.
  if (auto page = fx.lastPage()) browser_->navigate(*page);
  if (fx.showAnswerPanels) ShowAnswerPanels();
  if (fx.answerSheetRow) sheet_->scrollToRow(*fx.answerSheetRow);
}

void TfrmKTMainT::ShowAnswerPanels() {
  if (!nav_) return;
  const NavigationState& s = nav_->state();
  // The panels shown follow the display mode and the selected question and sub-question.
  sheet_->showPanels(shownPanels(plan_, s.mode, s.selectToiNo, s.selectSetuNo));
}

void TfrmKTMainT::PrintCmbSelect(int index) {
  if (!nav_) return;
  // The mode is taken from the item text, not its position; text that maps to no mode is ignored.
  const auto mode = displayModeFromText(qbar_.printCmb->itemText(index).toStdString());
  if (mode) applyNavigation(nav_->selectMode(*mode));
}

bool TfrmKTMainT::recordingAllowed() const {
  // Needs a running clock, no open end confirmation, no time-out and the Running phase.
  return clock_ && clock_->running() && !priKTMT0010Form && !ShikenTimeOutFlg && phase_ == Phase::Running;
}

void TfrmKTMainT::SetuClick(int panel, int choice) {
  // Panels are numbered from 1.
  if (panel < 1 || panel > kAnswerPanelCount) return;
  const AnswerPanelInfo& row = plan_.panel(panel);
  // Example: a click on panel 3 whose row has answer 2 puts back answers_[1]; rows of other kinds
  // are left untouched.
  if (!recordingAllowed()) {
    // The row goes back to what a.csv holds: nothing is shown that is not recorded.
    if (row.kind == PanelKind::Answer)
      sheet_->panel(panel)->setChoice(restoredChoice(answers_[static_cast<std::size_t>(row.answer - 1)]));
    return;
  }
  log("KTMainT：知識試験：設問ラジオボタン押下");
  try {
    // On success the dirty flag clears; on failure it stays set so FormCloseQuery tries a full
    // rewrite at the end.
    SaveAnswerRecord(part(), plan_, answers_, panel, choice);
    recordDirty_ = false;
  } catch (const std::exception& e) {
    // The answer stays on the sheet and goes to disk with the next write.
    recordDirty_ = true;
    reportUncaughtError(QString::fromUtf8(e.what()));
  }
  // The tree is repainted after a failed write too.
  repaintQuestionTree();
}

void TfrmKTMainT::shikenTimeUp() {
  // Hidden first, so the page cannot be used while the end is decided.
  hide();
  // The candidate's own end confirmation is open: it decides first.
  if (priKTMT0010Form) return;
  // The time-out flag makes FormCloseQuery open the time-out variant of the confirmation.
  ShikenTimeOutFlg = true;
  requestClose();
}

void TfrmKTMainT::EndBtnClick() { requestClose(); }

void TfrmKTMainT::closeEvent(QCloseEvent* e) {
  if (isClosed()) {
    e->accept();
    return;
  }
  // A close from outside (window manager) takes the same road as the end button.
  e->ignore();
  // Queued, so the confirmation runs after the close event has been handled.
  QTimer::singleShot(0, this, &TfrmKTMainT::requestClose);
}

void TfrmKTMainT::requestClose() {
  // confirming_ makes a time-up or second click during the open confirmation return at once.
  if (isClosed() || confirming_) return;
  confirming_ = true;
  const bool canClose = FormCloseQuery();
  confirming_ = false;
  if (canClose) finishClose();
}

void TfrmKTMainT::finishClose() {
  if (isClosed()) return;
  // A failed start ends as Terminated, which makes terminateRequested true; every other close ends
  // as Closed.
  phase_ = phase_ == Phase::Terminating ? Phase::Terminated : Phase::Closed;
  if (clock_) clock_->stopForGood();
  hide();
  emit closed();
}

bool TfrmKTMainT::FormCloseQuery() {
  // Before the display is ready, or once closed, the screen closes without a confirmation.
  if (phase_ != Phase::Shown && phase_ != Phase::Running) return true;
  const std::string p = part();
  log("KTMainT：知識試験：終了処理１");
  // The dialog gets copies of the structure and answers as they stand now.
  TfrmKTMT0010 dlg(this, AnswerStatusSource{structure_, answers_}, BuKbn, ShikenTimeOutFlg, offerTimeExtension);
  priKTMT0010Form = &dlg;
  log("KTMainT：知識試験：終了処理２");
  const int result = dlg.exec();

  bool canClose = false;
  if (result == mrOk) {
    log("KTMainT：知識試験：終了処理３");
    if (recordDirty_) {
      // The last answer did not reach the disk: one more try before the part ends.
      try {
        rewriteAnswerRecord(p, plan_, answers_);
        recordDirty_ = false;
      } catch (const std::exception& e) {
        reportUncaughtError(QString::fromUtf8(e.what()));
      }
    }
    // No mark is written when partEndMark returns an empty string.
    const std::string mark =
        partEndMark(ShikenTimeOutFlg, DebugFlg, readSystem(SystemFlag::SampleExam));
    if (!mark.empty()) {
      try {
        writePart(p, PartText::EndMark, mark, false);
      } catch (...) {
        // The screen closes anyway.
      }
    }
    canClose = true;
  } else if (result == mrYes) {
    log("KTMainT：知識試験：終了キャンセル＞画面スクロール処理");
    if (nav_->list().layout() == QuestionLayout::Grouped) {
      const std::vector<int>& questions = nav_->list().topLevel();
      // ClickIndex stays -1 unless a line was double-clicked, which falls outside the range and
      // does nothing.
      if (dlg.ClickIndex >= 0 && dlg.ClickIndex < static_cast<int>(questions.size()))
        applyNavigation(nav_->selectNode(questions[static_cast<std::size_t>(dlg.ClickIndex)]));
    }
  } else {
    log("KTMainT：知識試験：終了キャンセル");
    if (ShikenTimeOutFlg) {
      // Back after an extension at time-out: on only while time remains.
      if (clock_->resume()) show();
      clock_->enable();
    }
  }
  priKTMT0010Form = nullptr;
  // Whatever the result, the time-out flag is cleared and the clock re-enabled; on mrOk the screen
  // closes right after.
  if (ShikenTimeOutFlg) {
    ShikenTimeOutFlg = false;
    clock_->enable();
  }
  return canClose;
}

void TfrmKTMainT::TyuiBtnClick() {
  // The precautions screen runs modally; priKTBG0020Form points to it only while it is open.
  auto* screen = new TfrmKTBG0020(BuKbn, this);
  priKTBG0020Form = screen;
  log("KTMainT：知識試験：注意事項ボタンクリック");
  screen->exec();
  delete screen;
  priKTBG0020Form = nullptr;
}

void TfrmKTMainT::MMSprCanResize(int newWidth) {
  // The wanted width is corrected against the panel's show-time minimum, the current widths and
  // the page minimum before it is fixed.
  const int w = clampSelectWidth(newWidth, SelectPnlMimWidth, selectPnl_->width(), mainKaitoPnl_->width(),
                                 kaitoPnl_->width(), MondaiMimSize);
  selectPnl_->setFixedWidth(w);
  // Activating the layout makes the new width show during the drag.
  layout()->activate();
}

void TfrmKTMainT::MKSprCanResize(int newWidth) {
  // Same for the answer column, bounded by its show-time width and the page minimum.
  const int w = clampKaitoWidth(newWidth, KaitoPnlMimWidth, mainKaitoPnl_->width(), MondaiMimSize);
  kaitoPnl_->setFixedWidth(w);
  layout()->activate();
}

}  // namespace kt
