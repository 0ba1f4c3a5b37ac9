/*
 * Runs the practical exam's frameless side panel. Pane widgets are built from the DockModel held
 * in model_. Icon clicks, title drags, splitter drags and timers become Steps through layout
 * command functions, and StepRunner feeds them one at a time to carryOutStep. Each step updates
 * model_ through runSteps, and applyPanelModel then pushes the result to the widgets and to
 * GeometryAgreement. Start-up goes from showEvent to FormShow and then, on a later event-loop
 * turn, to FormActivate, with phase_ recording the progress. Every way of ending the exam runs
 * through ConfirmExamEnd before finishClose.
 */
#include "practical/panel/side_panel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "ui/message_dialog.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "platform/cpu_sampler.h"
#include "platform/office.h"
#include "platform/platform.h"
#include "practical/panel/cpu_check_timer.h"
#include "practical/viewer/detached_sample_window.h"
#include "practical/panel/frameless_window.h"
#include "practical/panel/geometry_agreement.h"
#include "practical/panel/icon_paint.h"
#include "practical/office/office_placement.h"
#include "practical/panel/panel_rules.h"
#include "practical/panel/panel_widgets.h"
#include "practical/panel/scroll_keeper.h"
#include "practical/panel/step_runner.h"
#include "practical/viewer/sample_viewer.h"
#include "practical/layout/window_rules.h"
#include "questions/question_structure.h"
#include "screens/exam_clock_driver.h"
#include "screens/modal_run.h"
#include "screens/question_bar.h"
#include "screens/program_end.h"
#include "screens/question_browser.h"
#include "screens/screen_parts.h"
#include "screens/test_title.h"
#include "widgets/caption_label.h"
#include "widgets/rounded_button.h"
#include "widgets/splitter_bar.h"

namespace kt::practical {

namespace {

// Each colour constant becomes a QColor only through colorFromBgr.
constexpr quint32 kPanelGrey = 4539717;     // 0x454545
constexpr quint32 kTitleBlue = 11957550;
constexpr quint32 kPaneTitleBlue = 15123357;
constexpr quint32 kEndOrange = 26367;
// Silver is the track behind the clock's progress bar.
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Rect and QRect hold the same four fields, so these only repack them.
QRect toQRect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }
Rect fromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Icons are made empty and square; their pictures come later from PaintIcon.
QLabel* makeIcon(const QString& name, const QString& hint, int size, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setToolTip(hint);
  l->setCursor(Qt::PointingHandCursor);
  l->resize(size, size);
  return l;
}

// Only panes that get a plain PanelBox use this; any pane not listed is grey.
QColor paneColour(Pane p) {
  switch (p) {
    case Pane::MidashiTopPnl: return colorFromBgr(kTitleBlue);
    case Pane::MondaiTitlePnl:
    case Pane::ShiagariTitlePnl: return colorFromBgr(kPaneTitleBlue);
    case Pane::MidashiPnl:
    case Pane::MondaiPnl:
    case Pane::MondaiNaiyoPnl:
    case Pane::MondaiBtnTitlePnl:
    case Pane::ShiagariPnl: return Qt::white;
    default: return colorFromBgr(kPanelGrey);
  }
}

}  // namespace

void setPracticalTestTerminator(std::function<void()> terminate) { setProgramEnd(std::move(terminate)); }

// The panel lives in its own block, so its destructor has stopped the clock and the hook and
// deleted the detached window before endProgramNow is reached.
void runPracticalTestScreen(QWidget* launcher, const QString& buKbn, const PracticalDeps& deps) {
  bool terminate = false;
  {
    TfrmKTMainZ panel(buKbn, deps, launcher);
    panel.runModal();
    terminate = panel.terminateRequested();
  }
  if (terminate) endProgramNow();
}

// --- creation -------------------------------------------------------------------

TfrmKTMainZ::TfrmKTMainZ(const QString& buKbn, const PracticalDeps& deps, QWidget* parent)
    : TfrmKTForm(parent), BuKbn(buKbn), deps_(deps) {
  setObjectName(QStringLiteral("frmKTMainZ"));
  setWindowTitle(QStringLiteral("実技試験"));
  // In debug runs the panel is not kept above other windows.
  debugFlg_ = QCoreApplication::arguments().contains(QStringLiteral("-debug"));
  // A normal window without a frame: the window manager keeps it exactly where
  // it is put (also slightly off screen), and its move and resize work.
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (!debugFlg_) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  // Closing this window does not quit the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The DPI is rounded to a whole number. Without a primary screen, dpi_ keeps its member default.
  if (QScreen* s = QGuiApplication::primaryScreen()) dpi_ = static_cast<int>(nearest(s->logicalDotsPerInchX()));
  d_ = DpiSizes::at(dpi_);
  // model_ must exist before buildControls, which reads its pane tree.
  model_ = PanelWindow::created(d_);
  keys_ = iniKeySource(part());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colorFromBgr(kPanelGrey));
  setPalette(pal);
  setAutoFillBackground(true);

  // Without injected window or automation objects, this panel owns fallbacks and points deps_ at
  // them. They are made before office_, which takes references to them.
  if (!deps_.windows) {
    ownWindows_ = makeNoOfficeWindows();
    deps_.windows = ownWindows_.get();
  }
  if (!deps_.automation) {
    ownAutomation_ = makeNoOfficeAutomation();
    deps_.automation = ownAutomation_.get();
  }
  // The widgets must exist before wireCommands attaches watches to them.
  buildControls();
  applyUiFont();
  wireCommands();
  office_ = std::make_unique<OfficeControl>(BuKbn, *this, *deps_.windows, *deps_.automation);

  // The first callback tells StepRunner whether to wait. Only during a title drag does it start
  // the frameless move, and it holds the following steps while that move is active; moveEnded in
  // the size-move-finished handler lets them go on.
  steps_ = std::make_unique<StepRunner>(
      [this] {
        // The drag's move returns when the drag ends: the steps after it wait for that.
        if (!titleDragging_) return false;
        frameless_->startMove();
        return frameless_->active();
      },
      [this](const Step& s, bool fromResizeHandler) { carryOutStep(s, fromResizeHandler); });
  // GeometryAgreement is given the model's rect as the target, a gate that is open only while the
  // panel is open and no frameless move is running, and a way to take the window's real geometry
  // back.
  geometry_ = new GeometryAgreement(
      this, [this] { return toQRect(model_.bounds); },
      [this] { return !isClosed() && !frameless_->active(); }, [this](bool clamp) { takeWindowGeometry(clamp); });

  // The hit test is given whether the point is over a splitter bar, so that a press on the bars
  // can be kept from becoming a border resize.
  frameless_ = new FramelessWindow(this, [this](QPoint p) {
    QWidget* under = childAt(p);
    const bool overSplitter = under && (under == panes_[static_cast<int>(Pane::MSSlr)] ||
                                        under == panes_[static_cast<int>(Pane::SubSlr)]);
    return panelHitTest({p.x(), p.y()}, {width(), height()}, model_.border, overSplitter);
  });
  connect(frameless_, &FramelessWindow::sizeMoveStarted, this, [this] {
    resizeFlg_ = true;
    office_->enterSizeMove();
  });
  connect(frameless_, &FramelessWindow::sizeMoveFinished, this, [this] {
    resizeFlg_ = false;
    office_->exitSizeMove();
    // Once the move or resize ends, the final window rect is taken into the model and clamped.
    takeWindowGeometry(true);
    steps_->moveEnded();
  });
  applyPanelModel();
}

// detached_ is checked first because it may already be gone.
TfrmKTMainZ::~TfrmKTMainZ() {
  if (clock_) clock_->stopForGood();
  if (office_) office_->stopHook();
  if (detached_) delete detached_.data();
}

TfrmKTSM0010* TfrmKTMainZ::detachedWindow() const { return detached_; }

void TfrmKTMainZ::log(const std::string& text) const { WriteOperationLog(text, part(), "log.txt"); }

Rect TfrmKTMainZ::workArea() const {
  QScreen* s = QGuiApplication::primaryScreen();
  // With no primary screen, a fixed 1920 by 1080 area is used.
  return s ? fromQRect(s->availableGeometry()) : Rect{0, 0, 1920, 1080};
}

void TfrmKTMainZ::buildControls() {
  const DockModel& m = model_.panes;
  for (int i = 0; i < kPaneCount; ++i) {
    const auto p = static_cast<Pane>(i);
    const Pane parentPane = m.parent(p);
    // A pane's parent must come earlier in Pane order, because its widget is looked up in panes_
    // while panes_ is still being filled.
    QWidget* parent = parentPane == kRoot ? static_cast<QWidget*>(this) : panes_[static_cast<int>(parentPane)];
    const QString name = QString::fromUtf8(paneName(p).data(), static_cast<int>(paneName(p).size()));
    QWidget* w = nullptr;
    switch (p) {
      case Pane::QuestionBrowser:
        browser_ = new QuestionBrowser(parent);
        w = browser_;
        break;
      case Pane::ShiagariBtnTitlePnl:
        // The docked viewer is created at this pane. MihonScBox later takes the viewer's scroll
        // box, so it must follow ShiagariBtnTitlePnl in Pane order.
        viewer_ = new SampleViewer(SampleViewer::Kind::Docked, BuKbn, dpi_, parent);
        w = viewer_->buttonRow();
        break;
      case Pane::MihonScBox: w = viewer_->scrollBox(); break;
      case Pane::MSSlr:
      case Pane::SubSlr: {
        auto* s = new SplitterBar(name, colorFromBgr(kPanelGrey), parent);
        connect(s, &SplitterBar::pressed, this, [this, p] { splitterPressed(p); });
        connect(s, &SplitterBar::dragged, this, [this, p](QPoint d) { splitterDragged(p, d); });
        connect(s, &SplitterBar::released, this, [this, p] { splitterReleased(p); });
        w = s;
        break;
      }
      default: w = new PanelBox(name, paneColour(p), parent); break;
    }
    // Widgets that already have a name, such as the viewer's parts, keep it.
    if (w->objectName().isEmpty()) w->setObjectName(name);
    // Every pane takes exactly the size the layout gives it, down to nothing.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    panes_[i] = w;
  }
  auto pane = [this](Pane p) { return panes_[static_cast<int>(p)]; };

  // Title bar.
  QWidget* top = pane(Pane::MidashiTopPnl);
  auto* title = new TplLabel(top);
  title->setObjectName(QStringLiteral("TitleLbl"));
  title->setTransparent(true);
  {
    QFont f = title->font();
    f.setPixelSize(scaleDpi(14, dpi_));
    title->setFont(f);
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(p);
  }
  titleLbl_ = title;
  printImg_ = makeIcon(QStringLiteral("PrintImg"), {}, d_.icon20, top);

  // Header: clock, layout icons, end button.
  QWidget* head = pane(Pane::MidashiPnl);
  timeProgress1Pnl_ = new PanelBox(QStringLiteral("TimeProgress1Pnl"), kSilver, head);
  // The green bar sits inside the silver track; the clock driver sizes both.
  timeProgress2Pnl_ = new PanelBox(QStringLiteral("TimeProgress2Pnl"), colorFromBgr(kClockGreen), timeProgress1Pnl_);
  // The placeholder text is replaced once the clock driver runs.
  timeProgressLbl_ = new QLabel(QStringLiteral("99/99分"), head);
  timeProgressLbl_->setObjectName(QStringLiteral("TimeProgressLbl"));
  {
    QFont f = timeProgressLbl_->font();
    f.setPixelSize(scaleDpi(16, dpi_));
    timeProgressLbl_->setFont(f);
  }
  const int s24 = d_.icon24;
  leftIconImg_ = makeIcon(QStringLiteral("LeftIconImg"), QStringLiteral("ウィンドウの推奨配置（左）"), s24, head);
  bottomIconImg_ = makeIcon(QStringLiteral("BottomIconImg"), QStringLiteral("ウィンドウの推奨配置（下）"), s24, head);
  windowImg_ = makeIcon(QStringLiteral("WindowImg"), {}, s24, head);
  folderImg_ = makeIcon(QStringLiteral("FolderImg"), QStringLiteral("実技用フォルダーを表示"), s24, head);
  saveImg_ = makeIcon(QStringLiteral("SaveImg"), QStringLiteral("ウィンドウ配置の保存"), s24, head);
  loadImg_ = makeIcon(QStringLiteral("LoadImg"), QStringLiteral("ウィンドウ配置の読込"), s24, head);
  // Save and load have watches and handlers but start hidden.
  saveImg_->hide();
  loadImg_->hide();
  endBtn_ = makeRoundButton(QStringLiteral("EndBtn"), QStringLiteral("試験終了"), QStringLiteral("試験の終了"),
                            colorFromBgr(kEndOrange), Qt::white, head);
  endBtn_->setFocusPolicy(Qt::NoFocus);
  // This second button has the same look as the end button and takes focus when the end button is
  // pressed.
  noVisibledBtn_ = makeRoundButton(QStringLiteral("NoVisibledBtn"), QStringLiteral("試験終了"),
                                   QStringLiteral("試験の終了"), colorFromBgr(kEndOrange), Qt::white, head);

  // Question pane caption and buttons.
  QWidget* mtitle = pane(Pane::MondaiTitlePnl);
  auto* ml = new TplLabel(QStringLiteral("問題"), mtitle);
  ml->setObjectName(QStringLiteral("MondaiTitleLbl"));
  ml->setTransparent(true);
  mondaiTitleLbl_ = ml;
  toiMimMaxImg_ = makeIcon(QStringLiteral("ToiMimMaxImg"), {}, d_.icon20, mtitle);
  QWidget* bar = pane(Pane::MondaiBtnTitlePnl);
  qbar_ = makeQuestionBar(browser_, bar, kPanelZoomLog, part());
  const QuestionButtonRow row = questionButtonRow(d_);
  // The zoom icons, mode list and step buttons get fixed places from the DPI sizes; only the
  // header and captions move on each layout.
  qbar_.zoom->minusImg()->setGeometry(toQRect(row.minus));
  qbar_.zoom->hundredImg()->setGeometry(toQRect(row.hundred));
  qbar_.zoom->plusImg()->setGeometry(toQRect(row.plus));
  qbar_.printCmb->setGeometry(toQRect(row.printCmb));
  qbar_.backBtn->setGeometry(toQRect(row.backBtn));
  qbar_.nextBtn->setGeometry(toQRect(row.nextBtn));

  // Sample pane caption.
  QWidget* stitle = pane(Pane::ShiagariTitlePnl);
  auto* sl = new TplLabel(viewer_->paneTitle(), stitle);
  sl->setObjectName(QStringLiteral("ShiagariTitleLbl"));
  sl->setTransparent(true);
  shiagariTitleLbl_ = sl;
  shiagariOutBtn_ = makeIcon(QStringLiteral("ShiagariOutBtn"), {}, d_.icon20, stitle);
  tateImg_ = makeIcon(QStringLiteral("TateImg"), QStringLiteral("ウィンドウを切り離し、左右に配置"), d_.icon20, stitle);
  yokoImg_ = makeIcon(QStringLiteral("YokoImg"), QStringLiteral("ウィンドウを切り離し、上下に配置"), d_.icon20, stitle);
  shiagariMimMaxImg_ = makeIcon(QStringLiteral("ShiagariMimMaxImg"), {}, d_.icon20, stitle);
  for (QLabel* l : {static_cast<QLabel*>(ml), static_cast<QLabel*>(sl)}) {
    QFont f = l->font();
    f.setPixelSize(scaleDpi(13, dpi_));
    l->setFont(f);
  }

  previewTimer_ = new QTimer(this);
  previewTimer_->setObjectName(QStringLiteral("PreviewTimer"));
  // The preview check runs every 500 ms while the timer is active.
  previewTimer_->setInterval(500);
  connect(previewTimer_, &QTimer::timeout, this, &TfrmKTMainZ::previewTick);
  scroll_ = new ScrollKeeper(browser_, this);

  // The wheel over the picture goes to the viewer, one line per notch.
  QWidget* box = viewer_->scrollBox();
  box->installEventFilter(this);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) area->viewport()->installEventFilter(this);
  // Children added to the scroll box after this point get no filter.
  for (QWidget* c : box->findChildren<QWidget*>()) c->installEventFilter(this);
}

void TfrmKTMainZ::wireCommands() {
  // Each command is a plain function from a CommandContext to Steps. The context is read fresh at
  // click time, so it reflects the layout as it is then.
  auto on = [this](QWidget* w, Steps (*command)(const CommandContext&)) {
    auto* watch = new PointerWatch(w);
    connect(watch, &PointerWatch::clicked, this, [this, command] { runCommand(command(commandContext())); });
  };
  on(leftIconImg_, &leftIconClick);
  on(bottomIconImg_, &bottomIconClick);
  on(toiMimMaxImg_, &questionIconClick);
  on(shiagariMimMaxImg_, &sampleIconClick);
  on(shiagariOutBtn_, &detachClick);
  on(tateImg_, &leftRightClick);
  on(yokoImg_, &topBottomClick);
  on(printImg_, &foldClick);
  on(windowImg_, &modeSwitchClick);
  connect(new PointerWatch(folderImg_), &PointerWatch::clicked, this, &TfrmKTMainZ::FolderImgClick);
  connect(new PointerWatch(saveImg_), &PointerWatch::clicked, this, &TfrmKTMainZ::SaveLayout);
  connect(new PointerWatch(loadImg_), &PointerWatch::clicked, this, &TfrmKTMainZ::LoadLayout);

  // The title bar and its label share the press, drag, release and click handling.
  for (QWidget* w : {panes_[static_cast<int>(Pane::MidashiTopPnl)], static_cast<QWidget*>(titleLbl_)}) {
    auto* watch = new PointerWatch(w);
    connect(watch, &PointerWatch::pressed, this, &TfrmKTMainZ::titlePressed);
    connect(watch, &PointerWatch::dragStarted, this, &TfrmKTMainZ::titleDragStarted);
    connect(watch, &PointerWatch::released, this, &TfrmKTMainZ::titleReleased);
    connect(watch, &PointerWatch::clicked, this, [this] {
      // A title click runs its command only while the panel is placed automatically.
      if (model_.windowAutoFlg) runCommand(titleClick(commandContext()));
    });
  }
  for (QWidget* w : {panes_[static_cast<int>(Pane::MidashiTopPnl)], static_cast<QWidget*>(titleLbl_),
                     static_cast<QWidget*>(printImg_)}) {
    // Each control has one watch, made above with its clicks.
    auto* watch = w->findChild<PointerWatch*>(QString(), Qt::FindDirectChildrenOnly);
    connect(watch, &PointerWatch::entered, this,
            [this] { runCommand(previewStart(commandContext(), previewTimer_->isActive())); });
  }

  connect(endBtn_, &TplButton::clicked, this, &TfrmKTMainZ::EndBtnClick);
  connect(noVisibledBtn_, &TplButton::clicked, this, &TfrmKTMainZ::EndBtnClick);
  // The chosen text is mapped back to a display mode, and unknown text is ignored. nav_ is null
  // until FormShow has run.
  connect(qbar_.printCmb, &QComboBox::activated, this, [this](int index) {
    if (!nav_) return;
    if (auto mode = displayModeFromText(qbar_.printCmb->itemText(index).toStdString()))
      applyNavigation(nav_->selectMode(*mode));
  });
  connect(qbar_.backBtn, &TplButton::clicked, this, [this] {
    if (nav_) applyNavigation(nav_->press(NavButton::Back));
  });
  connect(qbar_.nextBtn, &TplButton::clicked, this, [this] {
    if (nav_) applyNavigation(nav_->press(NavButton::Next));
  });
}

// --- modal run, start-up ------------------------------------------------------------

void TfrmKTMainZ::runModal() { runUntilClosed(*this); }

// Only the first show runs the start-up. FormActivate is put off to a later event-loop turn and is
// skipped when FormShow failed.
void TfrmKTMainZ::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  if (phase_ != Phase::Created) return;
  phase_ = Phase::Starting;
  FormShow();
  if (phase_ != Phase::Terminating) QTimer::singleShot(0, this, &TfrmKTMainZ::FormActivate);
}

void TfrmKTMainZ::failStart() {
  // Missing exam files are reported and the close is put off to a later event-loop turn, so the
  // show in progress is not cut short.
  ShowMessageCode(this, nullptr, QString::fromUtf8(kExamFilesMissingMessage.data(),
                                                   static_cast<int>(kExamFilesMissingMessage.size())));
  phase_ = Phase::Terminating;
  QTimer::singleShot(0, this, &TfrmKTMainZ::finishClose);
}

void TfrmKTMainZ::FormShow() {
  const std::string p = part();
  // The part is marked as started before anything else is read.
  writePart(p, PartText::Started, "1");
  const std::string kind = readPart(p, PartText::KindName);
  setWindowTitle(QStringLiteral("[") + BuKbn + QStringLiteral("]") + QString::fromStdString(kind));
  titleLbl_->setText(QString::fromStdString(testScreenTitle(readTitleFacts(), "実技試験")));

  clock_ = new ExamClockDriver(p, ClockScreen::Practical, timeProgressLbl_, timeProgress1Pnl_, timeProgress2Pnl_, this);
  // A preset time, when one is set, replaces the clock's current time.
  if (clockNow_) clock_->clock().setNow(clockNow_);
  clock_->onTimeUp = [this](const ClockTick&) { shikenTimeUp(); };
  clock_->offerTimeExtension = [this] { return deps_.offerTimeExtension ? deps_.offerTimeExtension(this, BuKbn) : false; };
  recordFirstTestStart(clock_->clock().now());

  const std::vector<DisplayMode> modes = readDisplayModes(p);
  qbar_.printCmb->clear();
  for (DisplayMode m : modes) {
    const std::string_view t = displayModeText(m);
    qbar_.printCmb->addItem(QString::fromUtf8(t.data(), static_cast<int>(t.size())));
    // Each item added becomes current, so the last mode ends up selected. With no modes, the list
    // is left empty.
    qbar_.printCmb->setCurrentIndex(qbar_.printCmb->count() - 1);
  }
  nav_ = std::make_unique<CounterNavigation>(p, modes, readQuestionStructure(p));
  NavigationEffects fx = nav_->start();
  // On failure, the clock, folder and detached window are never set up; phase_ becomes
  // Terminating, so showEvent does not go on to FormActivate.
  if (fx.examFilesMissing) {
    failStart();
    return;
  }
  clock_->prepare();
  applyNavigation(fx);

  const std::filesystem::path practical = ExamFolder::root() / "実技用";
  std::error_code ec;
  // Errors from creating the folder are dropped through ec, and the folder is opened whether or
  // not creation worked.
  if (!std::filesystem::exists(practical, ec)) std::filesystem::create_directories(practical, ec);
  if (deps_.platform) deps_.platform->openFolder(practical.string());

  detached_ = new TfrmKTSM0010(
      BuKbn, dpi_, this, [this] { SetScreenAlignStart(false); }, [this] { return Size{width(), height()}; });
  detached_->hide();
  detached_->PutSetZuShiagariFileCmb();
  detached_->InitialDisplay();

  // Every start begins in the recommended left, side-by-side layout; the
  // layout itself is applied once the sample pane is ready.
  Steps reset = startupLayout();
  Steps apply;
  for (Step& s : reset)
    if (s.kind == Step::Kind::Apply) apply.push_back(s);
  std::erase_if(reset, [](const Step& s) { return s.kind == Step::Kind::Apply; });
  runCommand(reset);

  viewer_->setUpDocked();
  shiagariTitleLbl_->setText(viewer_->paneTitle());
  for (auto [icon, id] : {std::pair{leftIconImg_, "01"}, {bottomIconImg_, "02"}, {tateImg_, "07"}, {yokoImg_, "08"},
                          {folderImg_, "25"}, {shiagariOutBtn_, "26"}})
    PaintIcon(icon, id, d_);
  PaintIcon(qbar_.zoom->minusImg(), "14", d_);
  PaintIcon(qbar_.zoom->plusImg(), "15", d_);
  PaintIcon(qbar_.zoom->hundredImg(), "16", d_);

  // phase_ is LaidOut before the held Apply steps run.
  phase_ = Phase::LaidOut;
  runCommand(apply);

  // Time-up handling is armed only when the TimeControl system flag is set.
  shikenTimeOutFlg_ = readSystem(SystemFlag::TimeControl);
  office_->startHook();
}

void TfrmKTMainZ::FormActivate() {
  // This runs only after a complete FormShow, and only once.
  if (phase_ != Phase::LaidOut) return;
  log("KTMainZ：実技試験を開始");
  phase_ = Phase::Running;
  actTestStart();
  // The CPU sampler is made only if none was set up before.
  if (!cpuSampler_) cpuSampler_ = makeLinuxCpuSampler();
  cpuTimer_ = new CpuCheckTimer(*cpuSampler_, part(), this);
  cpuTimer_->start();
  emit testStarted();
}

void TfrmKTMainZ::actTestStart() { clock_->start(); }

void TfrmKTMainZ::applyNavigation(const NavigationEffects& fx) {
  for (const std::string& line : fx.logLines) log(line);
  if (fx.buttonsEnabled) showStepButtons(qbar_, *fx.buttonsEnabled);
  // Of all the pages the effects name, only the last is loaded.
  if (auto page = fx.lastPage()) browser_->navigate(*page);
}

// --- the end ------------------------------------------------------------------------

void TfrmKTMainZ::shikenTimeUp() {
  // The flag stops a second time-up while the confirm dialog is open. If the user declines, the
  // total time is reloaded and handling is armed again.
  if (!shikenTimeOutFlg_) return;
  shikenTimeOutFlg_ = false;
  if (ConfirmExamEnd(true)) {
    finishClose();
    return;
  }
  clock_->clock().reloadTotal();
  shikenTimeOutFlg_ = true;
}

void TfrmKTMainZ::EndBtnClick() {
  if (isClosed()) return;
  // Focus goes to the second end button.
  noVisibledBtn_->setFocus();
  log("KTMainZ：試験終了ボタンをクリック");
  // Time-up handling is off while the user decides, so a time-up during the dialog is ignored.
  shikenTimeOutFlg_ = false;
  if (ConfirmExamEnd(false)) finishClose();
  else shikenTimeOutFlg_ = true;
}

bool TfrmKTMainZ::ConfirmExamEnd(bool HidePanel) {
  // The mode is read before anything is hidden or stopped.
  const Mode mode = parseMode(keys_.read(IniFile::Setup, key::kSection, key::kMode));
  if (HidePanel) hide();
  // The answerStatusOpen_ flag prevents a second dialog on top of one that is already open.
  if (answerStatusOpen_) return false;
  // The Office move and size hook is stopped while the dialog is open. With no confirmAnswers
  // callback the answer is no.
  office_->DllMoveSizeStop();
  answerStatusOpen_ = true;
  QPointer<TfrmKTMainZ> self(this);
  const bool ok = deps_.confirmAnswers ? deps_.confirmAnswers(this, BuKbn, HidePanel) : false;
  // The dialog may destroy the panel. If it did, the result is returned without touching members.
  if (!self) return ok;
  answerStatusOpen_ = false;
  if (ok) return true;
  if (HidePanel) {
    // After a declined time-up, the clock is resumed and enabled again, and the panel reappears.
    if (clock_->resume()) show();
    clock_->enable();
  }
  // Only the side-by-side mode restarts the hook and places the Office window again.
  if (mode == Mode::SideBySide) {
    office_->DllMoveSizeStart();
    arrangeOffice();
  }
  if (HidePanel) show();
  return false;
}

void TfrmKTMainZ::closeEvent(QCloseEvent* e) {
  if (isClosed()) {
    e->accept();
    return;
  }
  // A close from outside (a stray Alt+F4) takes the end button's road: the
  // part ends only once the answer files are confirmed.
  e->ignore();
  QTimer::singleShot(0, this, &TfrmKTMainZ::EndBtnClick);
}

void TfrmKTMainZ::finishClose() {
  if (isClosed()) return;
  // A start failure ends as Terminated and any other end as Closed, and isClosed then turns away
  // later calls.
  phase_ = phase_ == Phase::Terminating ? Phase::Terminated : Phase::Closed;
  if (clock_) clock_->stopForGood();
  previewTimer_->stop();
  if (detached_) detached_->hide();
  hide();
  emit closed();
}

void TfrmKTMainZ::FolderImgClick() {
  log("KTMainZ：実技用フォルダーを表示アイコンをクリック");
  const std::filesystem::path practical = ExamFolder::root() / "実技用";
  std::error_code ec;
  // The folder is opened only if it exists as a directory.
  if (std::filesystem::is_directory(practical, ec) && deps_.platform) deps_.platform->openFolder(practical.string());
}

// --- layout commands ----------------------------------------------------------------

CommandContext TfrmKTMainZ::commandContext() const {
  CommandContext c = readCommandContext(keys_, model_, d_, workArea());
  const QRect h = qbar_.zoom->hundredImg()->geometry();
  // The context also gets the right edges of the two 100% icons. shiagari100Right keeps the value
  // that was read if the viewer has no such icon.
  c.mondai100Right = h.x() + h.width();
  if (auto* s = viewer_->buttonRow()->findChild<QWidget*>(QStringLiteral("Shiagari100Img")))
    c.shiagari100Right = s->x() + s->width();
  return c;
}

void TfrmKTMainZ::runCommand(const Steps& steps) { steps_->run(steps); }

void TfrmKTMainZ::carryOutStep(const Step& s, bool fromResizeHandler) {
  // Each step goes through runSteps on its own, and its kind decides which widgets are then
  // refreshed.
  const StepOutcome out = runSteps(keys_, {s}, model_, d_, workArea());
  for (const std::string& line : out.logLines) log(line);
  switch (s.kind) {
    case Step::Kind::Apply:
      for (const LayoutEffects& fx : out.layouts) applyLayoutEffects(fx);
      applyPanelModel(fromResizeHandler);
      paintStateIcons();
      refitSample();
      break;
    case Step::Kind::SetPaneWidth:
    case Step::Kind::SetPaneHeight:
    case Step::Kind::SetPanelBounds: applyPanelModel(fromResizeHandler); break;
    case Step::Kind::Do:
      for (Effect e : out.effects) carryOut(e);
      break;
    default: break;
  }
}

void TfrmKTMainZ::applyLayoutEffects(const LayoutEffects& fx) {
  // Layout effects for the detached window are dropped until that window exists.
  if (!detached_) return;
  if (fx.detachedSelfSize) detached_->SetSelfSize(*fx.detachedSelfSize);
  if (fx.detached == DetachedShow::Show) detached_->show();
  else if (fx.detached == DetachedShow::Hide) detached_->hide();
}

void TfrmKTMainZ::carryOut(Effect e) {
  switch (e) {
    case Effect::ArrangeOfficeWindow: arrangeOffice(); break;
    case Effect::SaveQuestionScroll: scroll_->save(ScrollKeeper::Slot::Move); break;
    case Effect::RestoreQuestionScroll: scroll_->restore(ScrollKeeper::Slot::Move); break;
    case Effect::SavePreviewScroll: scroll_->save(ScrollKeeper::Slot::Preview); break;
    case Effect::RestorePreviewScroll: scroll_->restore(ScrollKeeper::Slot::Preview); break;
    case Effect::DetachedSetSelfPosition:
      if (detached_) detached_->SetSelfPosition(model_.bounds, workArea());
      break;
    case Effect::DetachedSetDrawZSImage:
      if (detached_) detached_->SetDrawZSImage();
      break;
    case Effect::HookStart: office_->DllMoveSizeStart(); break;
    case Effect::HookStop: office_->DllMoveSizeStop(); break;
    case Effect::SetWindowAutoFlg:
    // runSteps has already changed the flag; here the position is only clamped under the new
    // setting.
    case Effect::ClearWindowAutoFlg: clampPosition(); break;
    case Effect::StartPreviewTimer: previewTimer_->start(); break;
    case Effect::StopPreviewTimer: previewTimer_->stop(); break;
    case Effect::ForceForeground: ForceForeground(this); break;
    // The system move is started by StepRunner's wait callback, not here.
    case Effect::SystemMoveDrag: break;
    case Effect::SetResizeFlg: resizeFlg_ = true; break;
    case Effect::ClearResizeFlg: resizeFlg_ = false; break;
    case Effect::ApplyWindowRegion: geometry_->applyLimitsAndRegion(model_); break;
    case Effect::RefitSample: refitSample(); break;
    case Effect::RepaintSplitter:
      panes_[static_cast<int>(Pane::MSSlr)]->update();
      panes_[static_cast<int>(Pane::SubSlr)]->update();
      break;
    case Effect::SplitterDefault:
      // This reapplies the last size of a splitter drag in progress, and does nothing when there
      // is no drag or no size yet.
      if (splitterDrag_ && splitterSize_ >= 0) {
        splitterDrag_->resize(model_.panes, splitterSize_);
        applyPanelModel();
      }
      break;
  }
}

void TfrmKTMainZ::arrangeOffice() {
  if (office_) office_->ArrangeOfficeWindow();
}

void TfrmKTMainZ::refitSample() {
  if (viewer_) viewer_->fitZSImage();
}

void TfrmKTMainZ::paintStateIcons() {
  const IconIds& ids = model_.icons;
  PaintIcon(printImg_, ids.printImg, d_);
  PaintIcon(toiMimMaxImg_, ids.toiMimMax, d_);
  PaintIcon(shiagariMimMaxImg_, ids.shiagariMimMax, d_);
  PaintIcon(windowImg_, ids.windowImg, d_);
}

// --- geometry -----------------------------------------------------------------------

void TfrmKTMainZ::followOffice(WindowId w, const OfficeFollow& fx) {
  // A new panel model from Office replaces model_ in full before the Office window is placed.
  if (fx.panel) {
    model_ = *fx.panel;
    applyPanelModel();
  }
  office_->ArrangeOfficeWindow(w);
  if (fx.refitSample) refitSample();
}

void TfrmKTMainZ::applyPanelModel(bool fromResizeHandler) {
  const DockModel& m = model_.panes;
  const int b = model_.border;
  for (int i = 0; i < kPaneCount; ++i) {
    const auto p = static_cast<Pane>(i);
    QRect r = toQRect(m.rect(p));
    // Top-level panes are placed inside the window border.
    if (m.parent(p) == kRoot) r.translate(b, b);
    panes_[i]->setGeometry(r);
    panes_[i]->setVisible(m.visible(p));
  }
  for (Pane s : {Pane::MSSlr, Pane::SubSlr}) {
    const Dock dk = m.dock(s);
    // Splitters docked left or right resize horizontally; the others resize vertically.
    panes_[static_cast<int>(s)]->setCursor(dk == Dock::Left || dk == Dock::Right ? Qt::SplitHCursor
                                                                                 : Qt::SplitVCursor);
  }
  placeInnerControls();
  const QRect target = toQRect(model_.bounds);
  // The handler runs only when the size really changed. For example, a model at 400 by 900 after
  // an applied 400 by 900 gives no call, and a change to 420 by 900 gives one.
  const bool resized = target.size() != lastAppliedSize_;
  geometry_->apply(model_);
  lastAppliedSize_ = target.size();
  // The handler's own size change does not run it again.
  if (resized && laidOut() && !fromResizeHandler) panelResizedHandler();
}

void TfrmKTMainZ::placeInnerControls() {
  // The panes may have changed size since the last layout (splitter, border, refit).
  model_.placeCaptions(d_);
  const Captions& c = model_.captions;
  auto* title = static_cast<TplLabel*>(titleLbl_);
  title->setVertical(c.titleVertical);
  title->setAutoSize(c.titleAutoSize);
  // An auto-sized title is only moved and picks its own size.
  if (c.titleAutoSize) title->move(c.titleLabel.left, c.titleLabel.top);
  else title->setGeometry(toQRect(c.titleLabel));
  printImg_->move(c.printImg.x, c.printImg.y);

  auto caption = [](QLabel* label, QLabel* icon, const CaptionLayout& l) {
    static_cast<TplLabel*>(label)->setVertical(l.vertical);
    label->move(l.label.x, l.label.y);
    icon->move(l.icon.x, l.icon.y);
  };
  caption(mondaiTitleLbl_, toiMimMaxImg_, c.mondai);
  caption(shiagariTitleLbl_, shiagariMimMaxImg_, c.shiagari);
  tateImg_->move(c.tateImg.x, c.tateImg.y);
  yokoImg_->move(c.yokoImg.x, c.yokoImg.y);
  shiagariOutBtn_->move(c.outBtn.x, c.outBtn.y);
  shiagariOutBtn_->setVisible(model_.icons.outBtnVisible);
  tateImg_->setVisible(model_.icons.tateYokoVisible);
  yokoImg_->setVisible(model_.icons.tateYokoVisible);

  const HeaderLayout h = headerLayout(panes_[static_cast<int>(Pane::MidashiPnl)]->width(), d_);
  timeProgress1Pnl_->setGeometry(toQRect(h.timeTrack));
  // The bar keeps the width the clock gave it and takes only the track's height.
  timeProgress2Pnl_->resize(timeProgress2Pnl_->width(), h.timeTrack.height);
  timeProgressLbl_->setGeometry(toQRect(h.timeLabel));
  endBtn_->setGeometry(toQRect(h.endBtn));
  noVisibledBtn_->setGeometry(toQRect(h.noVisibledBtn));
  leftIconImg_->move(h.leftIcon.left, h.leftIcon.top);
  bottomIconImg_->move(h.bottomIcon.left, h.bottomIcon.top);
  windowImg_->move(h.windowIcon.left, h.windowIcon.top);
  folderImg_->move(h.folderIcon.left, h.folderIcon.top);
  saveImg_->move(h.saveIcon.left, h.saveIcon.top);
  loadImg_->move(h.loadIcon.left, h.loadIcon.top);
}

void TfrmKTMainZ::clampPosition() {
  // Clamping happens only while the panel is placed automatically. Only the left and top are
  // changed, and the window is asked to move only when one of them differs.
  if (!model_.windowAutoFlg) return;
  const Rect clamped = clampPanelBounds(model_, model_.bounds);
  if (clamped.left != model_.bounds.left || clamped.top != model_.bounds.top) {
    model_.bounds.left = clamped.left;
    model_.bounds.top = clamped.top;
    geometry_->request(toQRect(model_.bounds));
  }
}

void TfrmKTMainZ::takeWindowGeometry(bool clamp) {
  const QRect g = geometry();
  // When the window and model already agree, nothing is done.
  if (fromQRect(g) == model_.bounds) return;
  const bool sized = g.size() != QSize(model_.bounds.width, model_.bounds.height);
  // A size change rebuilds the pane layout; a move alone copies the position. For example, a model
  // at (10,10,400,900) and a window at (30,10,400,900) change only left, to 30.
  if (sized) {
    model_.setBounds(fromQRect(g));
    applyPanelModel();
  } else {
    model_.bounds.left = g.x();
    model_.bounds.top = g.y();
  }
  if (clamp) clampPosition();
}

void TfrmKTMainZ::moveEvent(QMoveEvent* e) {
  TfrmKTForm::moveEvent(e);
  // Moves while hidden are ignored.
  if (isVisible()) geometry_->windowChanged();
}

void TfrmKTMainZ::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  if (!isVisible()) return;
  // The candidate sizing the panel: the panes follow at once. A size the model
  // already has is our own request (sized before it is moved), not theirs.
  const bool modelSize = e->size() == QSize(model_.bounds.width, model_.bounds.height);
  if (frameless_ && frameless_->active()) {
    // During a frameless move or resize the panes follow each new size at once; at other times
    // GeometryAgreement reconciles the window and the model.
    if (!modelSize) takeWindowGeometry(false);
  } else {
    geometry_->windowChanged();
  }
}

void TfrmKTMainZ::panelResizedHandler() {
  // The sample pane's display method is read from the part's setup.ini. The true flag reaches
  // applyPanelModel through carryOutStep, so the handler does not call itself again.
  const std::string fit = ReadIni(partFile(part(), "setup.ini"), "図・仕上り見本", "表示方法");
  steps_->run(panelResized(commandContext(), fit), true);
}

// --- title bar, preview, splitters --------------------------------------------------

void TfrmKTMainZ::titlePressed(Qt::MouseButton) { titleDown_ = !model_.windowAutoFlg; }

void TfrmKTMainZ::titleDragStarted() {
  if (!titleDown_) return;
  titleDown_ = false;
  // titleDragging_ is set only while this command is being started, so that StepRunner's wait
  // callback begins the system move for it.
  titleDragging_ = true;
  runCommand(titleMouseDown(commandContext()));
  titleDragging_ = false;
}

void TfrmKTMainZ::titleReleased(bool afterDrag) {
  // Overlapped, a press without a drag is a move that ended where it began.
  if (titleDown_ && !afterDrag) runCommand(titleMouseDown(commandContext()));
  titleDown_ = false;
}

void TfrmKTMainZ::previewTick() {
  // A resize counts whether the panel or the Office window is being resized.
  const bool resizing = resizeFlg_ || (office_ && office_->resizeFlg());
  const QPoint c = QCursor::pos();
  runCommand(practical::previewTick(commandContext(), {c.x(), c.y()}, resizing));
}

// Each drag measures from the pane sizes at the press.
void TfrmKTMainZ::splitterPressed(Pane splitter) { splitterDrag_ = SplitterDrag::start(model_.panes, splitter); }

void TfrmKTMainZ::splitterDragged(Pane splitter, QPoint delta) {
  if (!splitterDrag_) return;
  splitterSize_ = splitterDrag_->sizeFor({delta.x(), delta.y()});
  runCommand(splitterDragSteps(commandContext(), splitter, splitterSize_));
}

void TfrmKTMainZ::splitterReleased(Pane) {
  runCommand(practical::splitterReleased(commandContext()));
  splitterDrag_.reset();
  // The size -1 marks that no drag size is held.
  splitterSize_ = -1;
}

// --- detached window, saved layouts -----------------------------------------------------

void TfrmKTMainZ::SetScreenAlignStart(bool SizeReadFlg) {
  viewer_->takeOverStoredState();
  // The layout is reapplied as one Apply step that also repositions the window. SizeReadFlg
  // decides whether sizes come from the layout file.
  Step apply;
  apply.kind = Step::Kind::Apply;
  apply.fromLayoutFile = SizeReadFlg;
  apply.reposition = true;
  runCommand({apply});
  viewer_->showZSImage();
  viewer_->paintFitIcons();
}

void TfrmKTMainZ::SaveLayout() {
  DetachedSize det;
  // Without a detached window, its sizes are saved as their default values.
  if (detached_) {
    const TfrmKTSM0010::SelfSize s = detached_->GetSelfSize();
    det.window = s.window;
    det.pane = s.pane;
  }
  runCommand(saveLayoutSteps(commandContext(), det));
}

void TfrmKTMainZ::LoadLayout() { runCommand(loadLayoutSteps()); }

// --- wheel -------------------------------------------------------------------------------

bool TfrmKTMainZ::handleWheel(const QPoint& global, int delta) { return viewer_ && viewer_->wheelAt(global, delta); }

void TfrmKTMainZ::wheelEvent(QWheelEvent* e) {
  // The notification is always taken here.
  e->accept();
}

bool TfrmKTMainZ::eventFilter(QObject* watched, QEvent* e) {
  // Only the picture's wheel is taken here: the form also watches its own
  // window (KtDialog), whose wheel must go on to the control under the pointer.
  QWidget* box = viewer_ ? viewer_->scrollBox() : nullptr;
  auto* w = qobject_cast<QWidget*>(watched);
  // A wheel over the scroll box or anything inside it is taken here.
  if (e->type() == QEvent::Wheel && box && w && (w == box || box->isAncestorOf(w))) {
    auto* we = static_cast<QWheelEvent*>(e);
    // A purely horizontal wheel is swallowed without scrolling.
    if (we->angleDelta().y() == 0 && we->angleDelta().x() != 0) return true;
    handleWheel(we->globalPosition().toPoint(), we->angleDelta().y());
    // The event is consumed whether or not the viewer used it.
    return true;
  }
  return TfrmKTForm::eventFilter(watched, e);
}

}  // namespace kt::practical
