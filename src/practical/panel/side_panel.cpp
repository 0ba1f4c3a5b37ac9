#include "practical/panel/side_panel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMoveEvent>
#include <QPolygon>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWebEnginePage>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/message_dialog.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "platform/cpu_sampler.h"
#include "platform/office.h"
#include "platform/platform.h"
#include "practical/panel/cpu_check_timer.h"
#include "practical/viewer/detached_sample_window.h"
#include "practical/panel/frameless_window.h"
#include "practical/panel/icon_paint.h"
#include "practical/office/office_placement.h"
#include "practical/panel/panel_rules.h"
#include "practical/panel/panel_widgets.h"
#include "practical/viewer/sample_viewer.h"
#include "practical/layout/window_rules.h"
#include "questions/question_structure.h"
#include "screens/exam_clock_driver.h"
#include "screens/program_end.h"
#include "screens/question_browser.h"
#include "screens/screen_parts.h"
#include "screens/test_title.h"
#include "widgets/caption_label.h"
#include "widgets/rounded_button.h"

namespace kt::practical {

namespace {

constexpr quint32 kPanelGrey = 4539717;     // 0x454545
constexpr quint32 kTitleBlue = 11957550;
constexpr quint32 kPaneTitleBlue = 15123357;
constexpr quint32 kEndOrange = 26367;
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGray(0x80, 0x80, 0x80);

QRect toQRect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }
Rect fromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QLabel* makeIcon(const QString& name, const QString& hint, int size, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setToolTip(hint);
  l->setCursor(Qt::PointingHandCursor);
  l->resize(size, size);
  return l;
}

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

// The splitter's neighbour on its docking side: the pane it resizes.
std::optional<Pane> splitterTarget(const DockModel& m, Pane splitter) {
  const Rect r = m.rect(splitter);
  const Dock dk = m.dock(splitter);
  for (int i = 0; i < kPaneCount; ++i) {
    const auto p = static_cast<Pane>(i);
    if (p == splitter || m.parent(p) != m.parent(splitter) || !m.visible(p)) continue;
    const Rect o = m.rect(p);
    if ((dk == Dock::Bottom && o.top == r.bottom()) || (dk == Dock::Top && o.bottom() == r.top) ||
        (dk == Dock::Left && o.right() == r.left) || (dk == Dock::Right && o.left == r.right()))
      return p;
  }
  return std::nullopt;
}

int splitterNewSize(Dock dk, int start, QPoint delta) {
  switch (dk) {
    case Dock::Bottom: return start - delta.y();
    case Dock::Top: return start + delta.y();
    case Dock::Left: return start + delta.x();
    case Dock::Right: return start - delta.x();
    default: return start;
  }
}

}  // namespace

void setPracticalTestTerminator(std::function<void()> terminate) { setProgramEnd(std::move(terminate)); }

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
  DebugFlg = QCoreApplication::arguments().contains(QStringLiteral("-debug"));
  // A normal window without a frame: the window manager keeps it exactly where
  // it is put (also slightly off screen), and its move and resize work.
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (!DebugFlg) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setAttribute(Qt::WA_QuitOnClose, false);
  if (QScreen* s = QGuiApplication::primaryScreen()) DPI = static_cast<int>(nearest(s->logicalDotsPerInchX()));
  d_ = DpiSizes::at(DPI);
  model_ = PanelWindow::created(d_);
  keys_ = iniKeySource(part());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colorFromBgr(kPanelGrey));
  setPalette(pal);
  setAutoFillBackground(true);

  if (!deps_.windows) {
    ownWindows_ = makeNoOfficeWindows();
    deps_.windows = ownWindows_.get();
  }
  if (!deps_.automation) {
    ownAutomation_ = makeNoOfficeAutomation();
    deps_.automation = ownAutomation_.get();
  }
  buildControls();
  applyUiFont();
  wireCommands();
  office_ = std::make_unique<OfficeControl>(BuKbn, *this, *deps_.windows, *deps_.automation);

  frameless_ = new FramelessWindow(this, [this](QPoint p) {
    QWidget* under = childAt(p);
    const bool overSplitter = under && (under == panes_[static_cast<int>(Pane::MSSlr)] ||
                                        under == panes_[static_cast<int>(Pane::SubSlr)]);
    return panelHitTest({p.x(), p.y()}, {width(), height()}, model_.border, overSplitter);
  });
  connect(frameless_, &FramelessWindow::sizeMoveStarted, this, [this] {
    ResizeFlg = true;
    office_->enterSizeMove();
  });
  connect(frameless_, &FramelessWindow::sizeMoveFinished, this, [this] {
    ResizeFlg = false;
    office_->exitSizeMove();
    takeWindowGeometry(true);
    if (waitingForMove_) {
      waitingForMove_ = false;
      continueSteps();
    }
  });
  applyPanelModel();
}

TfrmKTMainZ::~TfrmKTMainZ() {
  if (clock_) clock_->stopForGood();
  if (office_) office_->stopHook();
  if (priKTSM0010Form) delete priKTSM0010Form.data();
}

void TfrmKTMainZ::log(const std::string& text) const { WriteOperationLog(text, part(), "log.txt"); }

Rect TfrmKTMainZ::workArea() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? fromQRect(s->availableGeometry()) : Rect{0, 0, 1920, 1080};
}

void TfrmKTMainZ::buildControls() {
  const DockModel& m = model_.panes;
  for (int i = 0; i < kPaneCount; ++i) {
    const auto p = static_cast<Pane>(i);
    const Pane parentPane = m.parent(p);
    QWidget* parent = parentPane == kRoot ? static_cast<QWidget*>(this) : panes_[static_cast<int>(parentPane)];
    const QString name = QString::fromUtf8(paneName(p).data(), static_cast<int>(paneName(p).size()));
    QWidget* w = nullptr;
    switch (p) {
      case Pane::QuestionBrowser:
        browser_ = new QuestionBrowser(parent);
        w = browser_;
        break;
      case Pane::ShiagariBtnTitlePnl:
        viewer_ = new SampleViewer(SampleViewer::Kind::Docked, BuKbn, DPI, parent);
        w = viewer_->buttonRow();
        break;
      case Pane::MihonScBox: w = viewer_->scrollBox(); break;
      case Pane::MSSlr:
      case Pane::SubSlr: {
        auto* s = new PanelSplitter(name, colorFromBgr(kPanelGrey), parent);
        connect(s, &PanelSplitter::pressed, this, [this, p] { splitterPressed(p); });
        connect(s, &PanelSplitter::dragged, this, [this, p](QPoint d) { splitterDragged(p, d); });
        connect(s, &PanelSplitter::released, this, [this, p] { splitterReleased(p); });
        w = s;
        break;
      }
      default: w = new PanelBox(name, paneColour(p), parent); break;
    }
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
    f.setPixelSize(scaleDpi(14, DPI));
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
  timeProgress2Pnl_ = new PanelBox(QStringLiteral("TimeProgress2Pnl"), colorFromBgr(kClockGreen), timeProgress1Pnl_);
  timeProgressLbl_ = new QLabel(QStringLiteral("99/99分"), head);
  timeProgressLbl_->setObjectName(QStringLiteral("TimeProgressLbl"));
  {
    QFont f = timeProgressLbl_->font();
    f.setPixelSize(scaleDpi(16, DPI));
    timeProgressLbl_->setFont(f);
  }
  const int s24 = d_.icon24;
  leftIconImg_ = makeIcon(QStringLiteral("LeftIconImg"), QStringLiteral("ウィンドウの推奨配置（左）"), s24, head);
  bottomIconImg_ = makeIcon(QStringLiteral("BottomIconImg"), QStringLiteral("ウィンドウの推奨配置（下）"), s24, head);
  windowImg_ = makeIcon(QStringLiteral("WindowImg"), {}, s24, head);
  folderImg_ = makeIcon(QStringLiteral("FolderImg"), QStringLiteral("実技用フォルダーを表示"), s24, head);
  saveImg_ = makeIcon(QStringLiteral("SaveImg"), QStringLiteral("ウィンドウ配置の保存"), s24, head);
  loadImg_ = makeIcon(QStringLiteral("LoadImg"), QStringLiteral("ウィンドウ配置の読込"), s24, head);
  saveImg_->hide();
  loadImg_->hide();
  endBtn_ = makeRoundButton(QStringLiteral("EndBtn"), QStringLiteral("試験終了"), QStringLiteral("試験の終了"),
                            colorFromBgr(kEndOrange), Qt::white, head);
  endBtn_->setFocusPolicy(Qt::NoFocus);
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
  zoom_ = new ZoomImages(browser_, bar, kPanelZoomLog, part());
  printCmb_ = new QComboBox(bar);
  printCmb_->setObjectName(QStringLiteral("PrintCmb"));
  printCmb_->setToolTip(QStringLiteral("問題表示の切り替え"));
  backBtn_ = makeRoundButton(QStringLiteral("BackBtn"), QStringLiteral("<"), QStringLiteral("前へ"), kSilver, Qt::black, bar);
  nextBtn_ = makeRoundButton(QStringLiteral("NextBtn"), QStringLiteral(">"), QStringLiteral("次へ"), kSilver, Qt::black, bar);
  const QuestionButtonRow row = questionButtonRow(d_);
  zoom_->minusImg()->setGeometry(toQRect(row.minus));
  zoom_->hundredImg()->setGeometry(toQRect(row.hundred));
  zoom_->plusImg()->setGeometry(toQRect(row.plus));
  printCmb_->setGeometry(toQRect(row.printCmb));
  backBtn_->setGeometry(toQRect(row.backBtn));
  nextBtn_->setGeometry(toQRect(row.nextBtn));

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
    f.setPixelSize(scaleDpi(13, DPI));
    l->setFont(f);
  }

  previewTimer_ = new QTimer(this);
  previewTimer_->setObjectName(QStringLiteral("PreviewTimer"));
  previewTimer_->setInterval(500);
  connect(previewTimer_, &QTimer::timeout, this, &TfrmKTMainZ::previewTick);
  geometryTimer_ = new QTimer(this);
  geometryTimer_->setSingleShot(true);
  geometryTimer_->setInterval(50);
  connect(geometryTimer_, &QTimer::timeout, this, &TfrmKTMainZ::checkWindowGeometry);
  errDialogCheckTimer_ = new QTimer(this);
  errDialogCheckTimer_->setObjectName(QStringLiteral("ErrDialogCheckTimer"));
  errDialogCheckTimer_->setInterval(2000);
  connect(errDialogCheckTimer_, &QTimer::timeout, errDialogCheckTimer_, &QTimer::stop);

  // The wheel over the picture goes to the viewer, one line per notch.
  QWidget* box = viewer_->scrollBox();
  box->installEventFilter(this);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) area->viewport()->installEventFilter(this);
  for (QWidget* c : box->findChildren<QWidget*>()) c->installEventFilter(this);
}

void TfrmKTMainZ::wireCommands() {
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

  for (QWidget* w : {panes_[static_cast<int>(Pane::MidashiTopPnl)], static_cast<QWidget*>(titleLbl_)}) {
    auto* watch = new PointerWatch(w);
    connect(watch, &PointerWatch::pressed, this, &TfrmKTMainZ::titlePressed);
    connect(watch, &PointerWatch::dragStarted, this, &TfrmKTMainZ::titleDragStarted);
    connect(watch, &PointerWatch::released, this, &TfrmKTMainZ::titleReleased);
    connect(watch, &PointerWatch::clicked, this, [this] {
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
  connect(printCmb_, &QComboBox::activated, this, [this](int index) {
    if (!nav_) return;
    if (auto mode = displayModeFromText(printCmb_->itemText(index).toStdString()))
      applyNavigation(nav_->selectMode(*mode));
  });
  connect(backBtn_, &TplButton::clicked, this, [this] {
    if (nav_) applyNavigation(nav_->press(NavButton::Back));
  });
  connect(nextBtn_, &TplButton::clicked, this, [this] {
    if (nav_) applyNavigation(nav_->press(NavButton::Next));
  });
}

// --- modal run, start-up ------------------------------------------------------------

void TfrmKTMainZ::runModal() {
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(this, &TfrmKTMainZ::closed, &loop, &QEventLoop::quit);
  show();
  if (!closed_) loop.exec(QEventLoop::DialogExec);
}

void TfrmKTMainZ::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  if (showRan_) return;
  showRan_ = true;
  FormShow();
  if (!terminate_) QTimer::singleShot(0, this, &TfrmKTMainZ::FormActivate);
}

void TfrmKTMainZ::failStart() {
  ShowMessageCode(this, nullptr, QString::fromUtf8(kExamFilesMissingMessage.data(),
                                                   static_cast<int>(kExamFilesMissingMessage.size())));
  terminate_ = true;
  QTimer::singleShot(0, this, &TfrmKTMainZ::finishClose);
}

void TfrmKTMainZ::FormShow() {
  const std::string p = part();
  WritePart(p, PartText::Started, "1");
  const std::string kind = ReadPart(p, PartText::KindName);
  setWindowTitle(QStringLiteral("[") + BuKbn + QStringLiteral("]") + QString::fromStdString(kind));
  titleLbl_->setText(QString::fromStdString(TestScreenTitle(ReadTitleFacts(), "実技試験")));

  clock_ = new ExamClockDriver(p, ClockScreen::Practical, timeProgressLbl_, timeProgress1Pnl_, timeProgress2Pnl_, this);
  if (clockNow) clock_->clock().setNow(clockNow);
  clock_->onTimeUp = [this](const ClockTick&) { ShikenTimeUp(); };
  clock_->offerTimeExtension = [this] { return deps_.offerTimeExtension ? deps_.offerTimeExtension(this, BuKbn) : false; };
  RecordFirstTestStart(clock_->clock().now());

  const std::vector<DisplayMode> modes = ReadDisplayModes(p);
  printCmb_->clear();
  for (DisplayMode m : modes) {
    const std::string_view t = displayModeText(m);
    printCmb_->addItem(QString::fromUtf8(t.data(), static_cast<int>(t.size())));
    printCmb_->setCurrentIndex(printCmb_->count() - 1);
  }
  nav_ = std::make_unique<CounterNavigation>(p, modes, ReadQuestionStructure(p));
  NavigationEffects fx = nav_->start();
  if (fx.examFilesMissing) {
    failStart();
    return;
  }
  clock_->prepare();
  applyNavigation(fx);

  const std::filesystem::path practical = ExamFolder::root() / "実技用";
  std::error_code ec;
  if (!std::filesystem::exists(practical, ec)) std::filesystem::create_directories(practical, ec);
  if (deps_.platform) deps_.platform->openFolder(practical.string());

  priKTSM0010Form = new TfrmKTSM0010(
      BuKbn, DPI, this, [this] { SetScreenAlignStart(false); }, [this] { return Size{width(), height()}; });
  priKTSM0010Form->hide();
  priKTSM0010Form->PutSetZuShiagariFileCmb();
  priKTSM0010Form->InitialDisplay();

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
  PaintIcon(zoom_->minusImg(), "14", d_);
  PaintIcon(zoom_->plusImg(), "15", d_);
  PaintIcon(zoom_->hundredImg(), "16", d_);

  ShowFlg = true;
  runCommand(apply);

  ShikenTimeOutFlg = ReadSystem(SystemFlag::TimeControl);
  office_->startHook();
}

void TfrmKTMainZ::FormActivate() {
  if (!FirstFlg || closed_ || terminate_) return;
  log("KTMainZ：実技試験を開始");
  FirstFlg = false;
  actTestStart();
  if (!cpuSampler_) cpuSampler_ = makeLinuxCpuSampler();
  cpuTimer_ = new CpuCheckTimer(*cpuSampler_, part(), this);
  cpuTimer_->start();
  emit testStarted();
}

void TfrmKTMainZ::actTestStart() { clock_->start(); }

void TfrmKTMainZ::applyNavigation(const NavigationEffects& fx) {
  for (const std::string& line : fx.logLines) log(line);
  if (fx.buttonsEnabled) {
    for (TplButton* b : {backBtn_, nextBtn_}) {
      b->setEnabled(*fx.buttonsEnabled);
      b->setColor(*fx.buttonsEnabled ? kSilver : kGray);
    }
  }
  if (auto page = fx.lastPage()) browser_->navigate(*page);
}

// --- the end ------------------------------------------------------------------------

void TfrmKTMainZ::ShikenTimeUp() {
  if (!ShikenTimeOutFlg) return;
  ShikenTimeOutFlg = false;
  if (ConfirmExamEnd(true)) {
    finishClose();
    return;
  }
  clock_->clock().reloadTotal();
  ShikenTimeOutFlg = true;
}

void TfrmKTMainZ::EndBtnClick() {
  if (closed_) return;
  noVisibledBtn_->setFocus();
  log("KTMainZ：試験終了ボタンをクリック");
  ShikenTimeOutFlg = false;
  if (ConfirmExamEnd(false)) finishClose();
  else ShikenTimeOutFlg = true;
}

bool TfrmKTMainZ::ConfirmExamEnd(bool HidePanel) {
  const std::string mode = keys_.read(IniFile::Setup, key::kSection, key::kMode);
  if (HidePanel) hide();
  if (answerStatusOpen_) return false;
  office_->DllMoveSizeStop();
  answerStatusOpen_ = true;
  QPointer<TfrmKTMainZ> self(this);
  const bool ok = deps_.confirmAnswers ? deps_.confirmAnswers(this, BuKbn, HidePanel) : false;
  if (!self) return ok;
  answerStatusOpen_ = false;
  if (ok) return true;
  if (HidePanel) {
    if (clock_->resume()) show();
    clock_->enable();
  }
  if (mode == "1") {
    office_->DllMoveSizeStart();
    arrangeOffice();
  }
  if (HidePanel) show();
  return false;
}

void TfrmKTMainZ::closeEvent(QCloseEvent* e) {
  if (closed_) {
    e->accept();
    return;
  }
  // A close from outside (a stray Alt+F4) takes the end button's road: the
  // part ends only once the answer files are confirmed.
  e->ignore();
  QTimer::singleShot(0, this, &TfrmKTMainZ::EndBtnClick);
}

void TfrmKTMainZ::finishClose() {
  if (closed_) return;
  closed_ = true;
  if (clock_) clock_->stopForGood();
  previewTimer_->stop();
  if (priKTSM0010Form) priKTSM0010Form->hide();
  hide();
  emit closed();
}

void TfrmKTMainZ::FolderImgClick() {
  log("KTMainZ：実技用フォルダーを表示アイコンをクリック");
  const std::filesystem::path practical = ExamFolder::root() / "実技用";
  std::error_code ec;
  if (std::filesystem::is_directory(practical, ec) && deps_.platform) deps_.platform->openFolder(practical.string());
}

// --- layout commands ----------------------------------------------------------------

CommandContext TfrmKTMainZ::commandContext() const {
  CommandContext c = readCommandContext(keys_, model_, d_, workArea());
  const QRect h = zoom_->hundredImg()->geometry();
  c.mondai100Right = h.x() + h.width();
  if (auto* s = viewer_->buttonRow()->findChild<QWidget*>(QStringLiteral("Shiagari100Img")))
    c.shiagari100Right = s->x() + s->width();
  return c;
}

void TfrmKTMainZ::runCommand(const Steps& steps) {
  pending_.insert(pending_.end(), steps.begin(), steps.end());
  continueSteps();
}

void TfrmKTMainZ::continueSteps() {
  while (!pending_.empty() && !waitingForMove_) {
    const Step s = pending_.front();
    pending_.pop_front();
    if (s.kind == Step::Kind::Do && s.effect == Effect::SystemMoveDrag) {
      // Returns when the drag ends: the steps after it wait for that.
      if (!titleDragging_) continue;
      frameless_->startMove();
      if (frameless_->active()) waitingForMove_ = true;
      continue;
    }
    const StepOutcome out = runSteps(keys_, {s}, model_, d_, workArea());
    for (const std::string& line : out.logLines) log(line);
    switch (s.kind) {
      case Step::Kind::Apply:
        for (const LayoutEffects& fx : out.layouts) applyLayoutEffects(fx);
        applyPanelModel();
        paintStateIcons();
        refitSample();
        break;
      case Step::Kind::SetPaneWidth:
      case Step::Kind::SetPaneHeight:
      case Step::Kind::SetPanelBounds: applyPanelModel(); break;
      case Step::Kind::Do:
        for (Effect e : out.effects) carryOut(e);
        break;
      default: break;
    }
  }
}

void TfrmKTMainZ::applyLayoutEffects(const LayoutEffects& fx) {
  if (!priKTSM0010Form) return;
  if (fx.detachedSelfSize) priKTSM0010Form->SetSelfSize(*fx.detachedSelfSize);
  if (fx.detached == DetachedShow::Show) priKTSM0010Form->show();
  else if (fx.detached == DetachedShow::Hide) priKTSM0010Form->hide();
}

void TfrmKTMainZ::carryOut(Effect e) {
  switch (e) {
    case Effect::ArrangeOfficeWindow: arrangeOffice(); break;
    case Effect::SaveQuestionScroll: saveQuestionScroll(&MovWBScY); break;
    case Effect::RestoreQuestionScroll: restoreQuestionScroll(&MovWBScY); break;
    case Effect::SavePreviewScroll: saveQuestionScroll(&PreWBScY); break;
    case Effect::RestorePreviewScroll: restoreQuestionScroll(&PreWBScY); break;
    case Effect::DetachedSetSelfPosition:
      if (priKTSM0010Form) priKTSM0010Form->SetSelfPosition(model_.bounds, workArea());
      break;
    case Effect::DetachedSetDrawZSImage:
      if (priKTSM0010Form) priKTSM0010Form->SetDrawZSImage();
      break;
    case Effect::HookStart: office_->DllMoveSizeStart(); break;
    case Effect::HookStop: office_->DllMoveSizeStop(); break;
    case Effect::SetWindowAutoFlg:
    case Effect::ClearWindowAutoFlg: clampPosition(); break;
    case Effect::StartPreviewTimer: previewTimer_->start(); break;
    case Effect::StopPreviewTimer: previewTimer_->stop(); break;
    case Effect::ForceForeground: ForceForeground(this); break;
    case Effect::SystemMoveDrag: break;
    case Effect::SetResizeFlg: ResizeFlg = true; break;
    case Effect::ClearResizeFlg: ResizeFlg = false; break;
    case Effect::ApplyWindowRegion: applyLimitsAndRegion(); break;
    case Effect::RefitSample: refitSample(); break;
    case Effect::RepaintSplitter:
      panes_[static_cast<int>(Pane::MSSlr)]->update();
      panes_[static_cast<int>(Pane::SubSlr)]->update();
      break;
    case Effect::SplitterDefault:
      if (splitterTarget_ && splitterSize_ >= 0) {
        const Pane t = *splitterTarget_;
        const Dock dk = model_.panes.dock(t);
        if (dk == Dock::Left || dk == Dock::Right) model_.panes.setWidth(t, splitterSize_);
        else model_.panes.setHeight(t, splitterSize_);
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

void TfrmKTMainZ::saveQuestionScroll(int* into) {
  if (!browser_->pageStarted()) return;
  ++scrollReads_;
  QPointer<TfrmKTMainZ> self(this);
  browser_->page()->runJavaScript(QStringLiteral("document.scrollingElement ? document.scrollingElement.scrollTop : 0"),
                                  [self, into](const QVariant& v) {
                                    if (!self) return;
                                    *into = v.toInt();
                                    if (--self->scrollReads_ == 0) {
                                      auto later = std::move(self->afterScrollRead_);
                                      self->afterScrollRead_.clear();
                                      for (auto& f : later) f();
                                    }
                                  });
}

void TfrmKTMainZ::restoreQuestionScroll(const int* from) {
  if (!browser_->pageStarted()) return;
  auto restore = [this, from] {
    browser_->page()->runJavaScript(
        QStringLiteral("if (document.scrollingElement) document.scrollingElement.scrollTop = %1;").arg(*from));
  };
  // The offset is read asynchronously: restore what was read, not what was before.
  if (scrollReads_ > 0) afterScrollRead_.push_back(restore);
  else restore();
}

// --- geometry -----------------------------------------------------------------------

void TfrmKTMainZ::applyPanelModel() {
  applyingModel_ = true;
  const DockModel& m = model_.panes;
  const int b = model_.border;
  for (int i = 0; i < kPaneCount; ++i) {
    const auto p = static_cast<Pane>(i);
    QRect r = toQRect(m.rect(p));
    if (m.parent(p) == kRoot) r.translate(b, b);
    panes_[i]->setGeometry(r);
    panes_[i]->setVisible(m.visible(p));
  }
  for (Pane s : {Pane::MSSlr, Pane::SubSlr}) {
    const Dock dk = m.dock(s);
    panes_[static_cast<int>(s)]->setCursor(dk == Dock::Left || dk == Dock::Right ? Qt::SplitHCursor
                                                                                 : Qt::SplitVCursor);
  }
  placeInnerControls();
  const QRect target = toQRect(model_.bounds);
  const bool resized = target.size() != lastAppliedSize_;
  if (geometry() != target) {
    // Limits that allow both sizes first: a limit the old size breaks would
    // make a resize of its own, at the old place, before the real one.
    const QSize now = size(), want = target.size();
    setMinimumSize(std::min({minimumWidth(), now.width(), want.width()}),
                   std::min({minimumHeight(), now.height(), want.height()}));
    setMaximumSize(std::max({maximumWidth(), now.width(), want.width()}),
                   std::max({maximumHeight(), now.height(), want.height()}));
    requestGeometry(target);
  }
  applyLimitsAndRegion();
  lastAppliedSize_ = target.size();
  applyingModel_ = false;
  if (resized && ShowFlg) panelResizedHandler();
}

void TfrmKTMainZ::placeInnerControls() {
  // The panes may have changed size since the last layout (splitter, border, refit).
  model_.placeCaptions(d_);
  const Captions& c = model_.captions;
  auto* title = static_cast<TplLabel*>(titleLbl_);
  title->setVertical(c.titleVertical);
  title->setAutoSize(c.titleAutoSize);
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

void TfrmKTMainZ::applyLimitsAndRegion() {
  // The tracking limits bind the window manager's moves and sizes; the layout's
  // own bounds may lie outside them and are kept exactly.
  const TrackLimits& l = model_.limits;
  const QSize size(model_.bounds.width, model_.bounds.height);
  const int maxW = l.maxW > 0 ? l.maxW : QWIDGETSIZE_MAX, maxH = l.maxH > 0 ? l.maxH : QWIDGETSIZE_MAX;
  setMinimumSize(std::min(l.minW, size.width()), std::min(l.minH, size.height()));
  setMaximumSize(std::max(maxW, size.width()), std::max(maxH, size.height()));
  if (model_.region.empty()) {
    clearMask();
    return;
  }
  QPolygon poly;
  for (const Point& p : model_.region) poly << QPoint(p.x, p.y);
  setMask(QRegion(poly, Qt::WindingFill));
}

void TfrmKTMainZ::clampPosition() {
  if (!model_.windowAutoFlg) return;
  const Rect clamped = clampPanelBounds(model_, model_.bounds);
  if (clamped.left != model_.bounds.left || clamped.top != model_.bounds.top) {
    model_.bounds.left = clamped.left;
    model_.bounds.top = clamped.top;
    requestGeometry(toQRect(model_.bounds));
  }
}

void TfrmKTMainZ::takeWindowGeometry(bool clamp) {
  const QRect g = geometry();
  if (fromQRect(g) == model_.bounds) return;
  const bool sized = g.size() != QSize(model_.bounds.width, model_.bounds.height);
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
  if (!applyingModel_ && isVisible()) geometryTimer_->start();
}

void TfrmKTMainZ::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  if (applyingModel_ || !isVisible()) return;
  // The candidate sizing the panel: the panes follow at once.
  if (frameless_ && frameless_->active()) takeWindowGeometry(false);
  else geometryTimer_->start();
}

void TfrmKTMainZ::requestGeometry(const QRect& target, bool retry) {
  geometryWatch_.requested(retry);
  sinceRequest_.restart();
  const QRect now = geometry();
  // A window that is sized and moved in one request is often pushed back
  // onto the screen by the window manager (openbox); the size first and then
  // the place are kept as asked far more often.
  if (now.topLeft() != target.topLeft() && now.size() != target.size()) {
    resize(target.size());
    move(target.topLeft());
  } else {
    setGeometry(target);
  }
  geometryTimer_->start();
}

void TfrmKTMainZ::checkWindowGeometry() {
  if (!isVisible() || closed_) return;
  if (frameless_->active()) return;  // taken over when the move or size ends
  const long long since = sinceRequest_.isValid() ? sinceRequest_.elapsed() : GeometryWatch::kSettleMs;
  switch (geometryWatch_.look(geometry() == toQRect(model_.bounds), since)) {
    case GeometryAction::Wait: geometryTimer_->start(); break;
    case GeometryAction::Done: break;
    case GeometryAction::AskAgain: requestGeometry(toQRect(model_.bounds), true); break;
    case GeometryAction::KeepManagers: takeWindowGeometry(false); break;
    // Side by side, the panel goes back to the clamped position.
    case GeometryAction::TakeOutsideChange: takeWindowGeometry(true); break;
  }
}

void TfrmKTMainZ::panelResizedHandler() {
  if (inResizeHandler_) return;
  inResizeHandler_ = true;
  const std::string fit = ReadIni(partFile(part(), "setup.ini"), "図・仕上り見本", "表示方法");
  runCommand(panelResized(commandContext(), fit));
  inResizeHandler_ = false;
}

// --- title bar, preview, splitters --------------------------------------------------

void TfrmKTMainZ::titlePressed(Qt::MouseButton) { titleDown_ = !model_.windowAutoFlg; }

void TfrmKTMainZ::titleDragStarted() {
  if (!titleDown_) return;
  titleDown_ = false;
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
  const bool resizing = ResizeFlg || (office_ && office_->resizeFlg());
  const QPoint c = QCursor::pos();
  runCommand(practical::previewTick(commandContext(), {c.x(), c.y()}, resizing));
}

void TfrmKTMainZ::splitterPressed(Pane splitter) {
  splitterTarget_ = splitterTarget(model_.panes, splitter);
  splitterStart_ = 0;
  if (!splitterTarget_) return;
  const Dock dk = model_.panes.dock(splitter);
  splitterStart_ = dk == Dock::Left || dk == Dock::Right ? model_.panes.width(*splitterTarget_)
                                                         : model_.panes.height(*splitterTarget_);
}

void TfrmKTMainZ::splitterDragged(Pane splitter, QPoint delta) {
  if (!splitterTarget_) return;
  splitterSize_ = std::max(0, splitterNewSize(model_.panes.dock(splitter), splitterStart_, delta));
  runCommand(splitterDrag(commandContext(), splitter, splitterSize_));
}

void TfrmKTMainZ::splitterReleased(Pane) {
  runCommand(practical::splitterReleased(commandContext()));
  splitterTarget_.reset();
  splitterSize_ = -1;
}

// --- detached window, saved layouts -----------------------------------------------------

void TfrmKTMainZ::SetScreenAlignStart(bool SizeReadFlg) {
  viewer_->takeOverStoredState();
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
  if (priKTSM0010Form) {
    const TfrmKTSM0010::SelfSize s = priKTSM0010Form->GetSelfSize();
    det.window = s.window;
    det.pane = s.pane;
  }
  runCommand(saveLayoutSteps(commandContext(), det));
}

void TfrmKTMainZ::LoadLayout() { runCommand(loadLayoutSteps(readLayoutConditions(keys_))); }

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
  if (e->type() == QEvent::Wheel && box && w && (w == box || box->isAncestorOf(w))) {
    auto* we = static_cast<QWheelEvent*>(e);
    if (we->angleDelta().y() == 0 && we->angleDelta().x() != 0) return true;
    handleWheel(we->globalPosition().toPoint(), we->angleDelta().y());
    return true;
  }
  return TfrmKTForm::eventFilter(watched, e);
}

}  // namespace kt::practical
