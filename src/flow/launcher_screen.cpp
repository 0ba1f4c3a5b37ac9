/*
 * Runs one copy of the exam program as a full-screen window that hosts the step screens. The
 * constructor reads the part and flags from the start arguments and builds the header band, the
 * bottom band and hidden navigation buttons. The first show defers FirstActivation, which either
 * enters answer-file mode or runs the part start check, then creates the embedded step screens and
 * sets the stage in PrintKbn. The next and back buttons ask launcherNext or launcherBack for a
 * StageMove, which applyStageMove carries out. StartBtnClick frees the step screens and runs the
 * part's test, then shows a result screen or calls HandOver, which starts the next part's copy or
 * finishes the exam. The window accepts a close only after closeLauncher has set the Closing
 * phase.
 */
#include "flow/launcher_screen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <stdexcept>

#include "flow/exam_flow.h"
#include "flow/exam_services.h"
#include "screens/header_band.h"
#include "screens/question_browser.h"
#include "flow/step_header_view.h"
#include "flow/time_over_dialog.h"
#include "foundation/exam_settings.h"
#include "foundation/exam_folder.h"
#include "ui/image_util.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "platform/platform.h"
#include "registration/candidate_info_screen.h"
#include "registration/exit_confirm_screen.h"
#include "registration/part_start_screen.h"
#include "registration/precaution_screen.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

// Builds a captioned button with a tooltip that stays hidden until something shows it. The three
// buttons built with it are wired to the StepHost handlers, so hosted step screens can drive the
// launcher through them.
TplButton* hiddenButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* b = new TplButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->captionA().setCaption(caption);
  b->setToolTip(hint);
  b->hide();
  return b;
}

}  // namespace

// Logs the start, takes the part, debug and next flags from the start arguments, and builds the
// top band. That band holds the logo, the close image and a step header that stays hidden until
// the first activation. Then come the bottom band, the buttons and the shortcut, and the window
// covers the primary screen.
TfrmKTBG0010::TfrmKTBG0010(Platform& platform, ExamServices& services, const std::string& programFileName,
                           const std::vector<std::string>& args, QWidget* parent)
    : TfrmKTForm(parent), platform_(platform), services_(services) {
  setObjectName(QStringLiteral("frmKTBG0010"));
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  WriteOperationLog("KTBG0010：受験プログラムを開始", "", "log.txt");

  const StartArgs a = parseStartArgs(programFileName, args);
  BuKbn = QString::fromStdString(a.buKbn);
  DebugFlg = a.debug;
  NextFlg = a.next;
  // TyuiFlg records whether this part has a precautions step. It later decides whether the
  // precautions screen is created and whether next and back pass through it.
  TyuiFlg = partHasPrecautions(a.buKbn);

  midashiAlignPnl_ = new QWidget(this);
  midashiAlignPnl_->setObjectName(QStringLiteral("MidashiAlignPnl"));
  logoPnl_ = new QWidget(midashiAlignPnl_);
  logoPnl_->setObjectName(QStringLiteral("LogoPnl"));
  logoImg_ = new QLabel(logoPnl_);
  logoImg_->setObjectName(QStringLiteral("LogoImg"));
  closePnl_ = new QWidget(midashiAlignPnl_);
  closePnl_->setObjectName(QStringLiteral("ClosePnl"));
  closeImg_ = new QLabel(closePnl_);
  closeImg_->setObjectName(QStringLiteral("CloseImg"));
  closeImg_->setToolTip(QStringLiteral("受験プログラムの終了"));
  // The close image is a label rather than a button, so its clicks arrive through
  // installClickHandler.
  installClickHandler(closeImg_, [this] { CloseImgClick(); });
  header_ = new StepHeaderPanel(midashiAlignPnl_);
  header_->hide();

  bottomPnl_ = makeBottomBand(this);

  nextBtn_ = hiddenButton(this, "NextBtn", QStringLiteral("≫"), QStringLiteral("次へ"));
  backBtn_ = hiddenButton(this, "BackBtn", QStringLiteral("≪"), QStringLiteral("前へ"));
  startBtn_ = hiddenButton(this, "StartBtn", QStringLiteral("試験開始"), QString());
  connect(nextBtn_, &TplButton::clicked, this, &TfrmKTBG0010::NextBtnClick);
  connect(backBtn_, &TplButton::clicked, this, &TfrmKTBG0010::BackBtnClick);
  connect(startBtn_, &TplButton::clicked, this, &TfrmKTBG0010::StartBtnClick);

  // Works across the whole application, but ShortCutSCTExecute acts only on the part start stage.
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
  shortcut->setObjectName(QStringLiteral("ShortCutSCT"));
  shortcut->setContext(Qt::ApplicationShortcut);
  connect(shortcut, &QShortcut::activated, this, &TfrmKTBG0010::ShortCutSCTExecute);

  // Outside debug mode the window stays above others. StartBtnClick drops this flag while a
  // practical test runs and sets it again afterwards.
  if (!DebugFlg) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());
  applyUiFont();
  layoutBands();
}

TfrmKTBG0010::~TfrmKTBG0010() = default;

int TfrmKTBG0010::dpi() const { return screenDpi(this); }

void TfrmKTBG0010::layoutBands() {
  // Until the step header is shown, the top band keeps a fixed height of 145. After that it takes
  // the height the header's layout computed, and max keeps it from going negative.
  const int bandHeight = header_->isVisible() ? header_->layout().bandHeight : 145;
  midashiAlignPnl_->setGeometry(0, 0, width(), std::max(bandHeight, 0));
  placeBottomBand(bottomPnl_, this);
  closePnl_->move(width() - closePnl_->width() - 5, 5);
}

void TfrmKTBG0010::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  layoutBands();
}

void TfrmKTBG0010::placeInContent(QWidget* screen) {
  if (!screen) return;
  // Centres the screen horizontally: on a 1920-wide launcher, a 600-wide screen gets left = 660. A
  // screen taller than the room between the bands is cut to that room and placed right under the
  // top band. Otherwise it is centred vertically between the header's bottom edge and the bottom
  // band.
  const int left = static_cast<int>(nearest((width() - screen->width()) / 2.0));
  const int bandHeight = midashiAlignPnl_->height();
  const int free = height() - kBottomBandHeight - bandHeight;
  if (free < screen->height()) {
    screen->setGeometry(left, bandHeight, screen->width(), free);
  } else {
    const int b = header_->y() + header_->height();
    const int bottomTop = height() - kBottomBandHeight;
    screen->move(left, b + static_cast<int>(nearest((bottomTop - b - screen->height()) / 2.0)));
  }
}

void TfrmKTBG0010::embed(QWidget* screen) {
  // Step screens live inside the launcher: they stay above it and need no window of their own.
  screen->setParent(this);
  screen->setWindowFlags(Qt::Widget);
  // Stays hidden until setAlpha brings it to the front.
  screen->hide();
}

void TfrmKTBG0010::setAlpha(QWidget* screen, int alpha) {
  if (!screen) return;
  // A screen puts the focus on its own first control when it is shown.
  screen->setVisible(alpha == 255);
  if (alpha == 255) screen->raise();
}

void TfrmKTBG0010::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // Only the first show starts up, moving the phase from Created to StartingUp. FirstActivation
  // then runs from a zero timer, once control is back in the event loop, so its dialogs and any
  // early close happen after the window is shown.
  if (phase_ != Phase::Created) return;
  phase_ = Phase::StartingUp;
  WriteOperationLog("KTBG0010：受験プログラム表示処理", BuKbn.toStdString(), "log.txt");
  QTimer::singleShot(0, this, &TfrmKTBG0010::FirstActivation);
}

void TfrmKTBG0010::FirstActivation() {
  // Runs once, and only while the phase is StartingUp.
  if (phase_ != Phase::StartingUp) return;
  const ExamFacts facts = readExamFacts();
  const auto part = toInt32(BuKbn.toStdString());
  if (!part) {
    // Nothing can be shown for a part that is not a number: report it like any
    // other unexpected error, then leave rather than stay on an empty screen.
    phase_ = Phase::Running;
    reportUncaughtError(QStringLiteral("'%1' は整数ではありません。").arg(BuKbn));
    closeLauncher();
    return;
  }
  bool closeAfterStartup = false;
  // A part number above the exam's part count puts this copy into answer-file mode, and the part
  // start check is skipped. For example, with facts.parts 2 and part 3, BuKbn becomes
  // kAnswerFilePart.
  bool answerFileMode = facts.parts < *part;
  if (answerFileMode) {
    BuKbn = QString::fromLatin1(kAnswerFilePart);
  } else {
    PartStartUi ui;
    ui.showMessage = [this](const std::string& m, const std::string& d) {
      ShowMessageCode(this, nullptr, QString::fromStdString(m), QString::fromStdString(d));
    };
    ui.showTimeOver = [this] {
      TfrmKTTP0240 notice(BuKbn, [this](QWidget* owner, const QString& bu) { return services_.offerTimeExtension(owner, bu); },
                          this);
      return notice.exec();
    };
    ui.log = [this](const std::string& line) { WriteOperationLog(line, BuKbn.toStdString(), "log.txt"); };
    // The check gets its dialogs and its log through the callbacks above. Refuse closes at once,
    // and GoThenClose finishes the start-up and closes at its end. WriteArchives switches to
    // answer-file mode, and any other result starts normally.
    const PartStartResult r = runPartStartCheck(BuKbn.toStdString(), ui);
    if (r == PartStartResult::Refuse) {
      phase_ = Phase::Running;
      closeLauncher();
      return;
    }
    closeAfterStartup = r == PartStartResult::GoThenClose;
    if (r == PartStartResult::WriteArchives) {
      // The exam is over but its archives are not written: answer-file mode writes them.
      answerFileMode = true;
      BuKbn = QString::fromLatin1(kAnswerFilePart);
    }
  }

  header_->show();
  // Answer-file mode and a pending scoring-data step exclude each other: the
  // archive of an exam needs no scoring data.
  const bool scoringPending = facts.scoringPending && !answerFileMode;
  // With scoring data pending, the header is drawn with part 0 before any screen is built.
  if (scoringPending) {
    DrawStepHeader(0);
  }
  // Screens are built only while no stage has been set yet.
  if (PrintKbn == kStageNone) {
    drawHeaderImages();
    if (answerFileMode) {
      // In answer-file mode only the candidate screen exists and it is in front at once. During
      // start-up, closeExplorerWindows then closes only the practical folder's windows.
      PriFrmKTTP0020 = new TfrmKTTP0020(this, BuKbn, this);
      embed(PriFrmKTTP0020);
      placeInContent(PriFrmKTTP0020);
      setAlpha(PriFrmKTTP0020, 255);
      PrintKbn = kStageAnswerFile;
      closeExplorerWindows();
    } else {
      // The scoring step is created only when it is pending. From the next flag, the precautions
      // flag and whether a scoring screen exists, initialScreens decides which screens to create,
      // which one is in front, the starting stage and whether to warm the page engine.
      QWidget* scoring = scoringPending ? services_.createScoringDataStep(this, this) : nullptr;
      const InitialScreens init = initialScreens(NextFlg, TyuiFlg, scoring != nullptr);
      PriFrmKTTP0020 = new TfrmKTTP0020(this, BuKbn, this);
      embed(PriFrmKTTP0020);
      if (init.createPrecautions) {
        PriFrmKTTP0030 = new TfrmKTTP0030(this, BuKbn, this);
        embed(PriFrmKTTP0030);
      }
      PriFrmKTTP0060 = new TfrmKTTP0060(this, BuKbn, this);
      embed(PriFrmKTTP0060);
      // Only the screen in front is shown; the others do their "on show" work when
      // they first come to the front (showing and at once hiding a page view
      // while its engine starts up is not safe).
      for (QWidget* w : {static_cast<QWidget*>(PriFrmKTTP0020), static_cast<QWidget*>(PriFrmKTTP0030),
                         static_cast<QWidget*>(PriFrmKTTP0060)})
        placeInContent(w);
      setAlpha(PriFrmKTTP0020, init.candidateAlpha);
      setAlpha(PriFrmKTTP0030, init.precautionsAlpha);
      setAlpha(PriFrmKTTP0060, init.partStartAlpha);
      PrintKbn = init.stage;
      // After the first screen has painted: the engine's start would delay it.
      if (init.warmEngine) QTimer::singleShot(0, this, [this] { warmPageEngine(this); });
      if (scoring) {
        // The scoring step goes in front of the other screens. The close image stays hidden until
        // a stage move with showCloseImage brings it back. The scoring screen sits 5 pixels under
        // the header instead of going through placeInContent.
        closeImg_->hide();
        PriFrmKTRK0010 = scoring;
        embed(scoring);
        scoring->move(static_cast<int>(nearest((width() - scoring->width()) / 2.0)), header_->y() + header_->height() + 5);
        setAlpha(scoring, 255);
        PrintKbn = kStageScoringData;
      }
    }
  }
  // Redraws with the final stage. The phase becomes Running unless something already set it to
  // Closing, and startupFinished is emitted before any deferred close.
  DrawStepHeader();
  if (phase_ == Phase::StartingUp) phase_ = Phase::Running;
  emit startupFinished();
  if (closeAfterStartup) closeLauncher();
}

void TfrmKTBG0010::drawHeaderImages() {
  const int d = dpi();
  const QImage close = loadExamImage(QStringLiteral("system/Image/CloseBtn.png"));
  // The close image is drawn at a quarter of its file size, scaled by dpi/96. For example, a
  // 160-pixel image at 144 dpi gives 160*144/96/4 = 60 pixels, and the panel adds 2 pixels on each
  // side.
  const QSize closeSize(static_cast<int>(nearest(close.width() * d / 96.0 / 4)),
                        static_cast<int>(nearest(close.height() * d / 96.0 / 4)));
  closeImg_->setPixmap(drawnPicture(close, closeSize, true));
  closeImg_->setGeometry(2, 2, closeSize.width(), closeSize.height());
  closePnl_->resize(closeSize.width() + 4, closeSize.height() + 4);
  closePnl_->move(width() - closePnl_->width() - 5, 5);
  drawLogo(logoImg_, logoPnl_, d);
}

void TfrmKTBG0010::DrawStepHeader(std::optional<int> part) {
  // Rebuilds the header from the exam facts on every call, using each part's precaution flag and
  // name. The current part defaults to BuKbn, or 0 if that is not a number, and the stage comes
  // from PrintKbn. The space left free is the logo's right edge plus 5 on the left and the close
  // panel's width plus 10 on the right.
  const ExamFacts facts = readExamFacts();
  StepHeaderInput in;
  in.parts = facts.parts;
  for (int i = 1; i <= facts.parts; ++i) {
    in.precautions.push_back(partHasPrecautions(std::to_string(i)));
    in.partNames.push_back(partKindName(i));
  }
  in.p = part.value_or(toInt32Def(BuKbn.toStdString(), 0));
  in.s = PrintKbn;
  in.dpi = dpi();
  in.reserveLeft = logoPnl_->geometry().right() + 1 + 5;
  in.reserveRight = closePnl_->width() + 5 + 5;
  header_->rebuild(in, width());
  // The band's own controls stay above the header, whatever its width.
  logoPnl_->raise();
  closePnl_->raise();
  // The header height may have changed, so the band and every existing step screen are placed
  // again. placeInContent skips screens that are null.
  layoutBands();
  for (QWidget* w : {static_cast<QWidget*>(PriFrmKTTP0020), static_cast<QWidget*>(PriFrmKTTP0030),
                     static_cast<QWidget*>(PriFrmKTTP0060), static_cast<QWidget*>(PriFrmKTMT0020)})
    placeInContent(w);
}

// launcherNext decides from the stage and from whether a precautions screen exists. applyStageMove
// then carries the result out.
void TfrmKTBG0010::NextBtnClick() { applyStageMove(launcherNext(PrintKbn, TyuiFlg && PriFrmKTTP0030)); }

void TfrmKTBG0010::BackBtnClick() {
  applyStageMove(launcherBack(PrintKbn, TyuiFlg && PriFrmKTTP0030));
  update();
}

QWidget* TfrmKTBG0010::stepScreen(StepScreen s) const {
  switch (s) {
    case StepScreen::ScoringData: return PriFrmKTRK0010;
    case StepScreen::Candidate: return PriFrmKTTP0020;
    case StepScreen::Precautions: return PriFrmKTTP0030;
    case StepScreen::PartStart: return PriFrmKTTP0060;
    case StepScreen::Result: return PriFrmKTMT0020;
    default: return nullptr;
  }
}

void TfrmKTBG0010::applyStageMove(const StageMove& m) {
  // Nothing, HandOver and the two answer-file moves return early. Only Switch hides one step
  // screen, shows another, sets the stage and redraws the header.
  switch (m.kind) {
    case StageMove::Kind::Nothing:
      return;
    case StageMove::Kind::HandOver:
      HandOver();
      return;
    case StageMove::Kind::AnswerFiles:
      // The launcher is hidden while answer-file mode runs. On success this copy closes; otherwise
      // BackBtnClick moves back a stage.
      hide();
      if (services_.runAnswerFileMode(this)) {
        closeExplorerWindows();
        closeLauncher();
      } else {
        BackBtnClick();
      }
      return;
    case StageMove::Kind::ShowAnswerFileEntry:
      show();
      setAlpha(PriFrmKTTP0020, 255);
      return;
    case StageMove::Kind::Switch:
      break;
  }
  // A fading switch goes through the connector animation. Without a fade, the candidate screen's
  // time is refreshed between hiding and showing when the move asks for it.
  if (m.fade) {
    fadeBetween(stepScreen(m.hide), stepScreen(m.show));
  } else {
    setAlpha(stepScreen(m.hide), 0);
    if (m.refreshCandidateTime && PriFrmKTTP0020) PriFrmKTTP0020->PubSetShikenTime();
    setAlpha(stepScreen(m.show), 255);
  }
  PrintKbn = m.stage;
  DrawStepHeader();
  if (m.showCloseImage) closeImg_->show();
}

void TfrmKTBG0010::fadeBetween(QWidget* out, QWidget* in) {
  // The first screen fades out while connector 1 fills to half, then the next
  // fades in while it fills to its end: two frames each way.
  const int w = header_->layout().connectors.empty() ? 0 : header_->layout().connectors[0].width;
  for (int alpha : {255, 0}) {
    header_->setConnectorFill(1, static_cast<int>(nearest(w / 2.0 / 255 * (255 - alpha))));
    if (alpha == 0) setAlpha(out, 0);
    platform_.pauseMs(1);
  }
  for (int alpha : {0, 255}) {
    header_->setConnectorFill(1, static_cast<int>(nearest(w / 2.0) + nearest(w / 2.0 / 255 * alpha)));
    if (alpha == 255) setAlpha(in, 255);
  }
  header_->setConnectorFill(1, w);
}

void TfrmKTBG0010::StartBtnClick() {
  const std::string part = BuKbn.toStdString();
  const bool knowledge = readPartKind(part) == PartKind::Knowledge;
  // The test screen is checked before anything changes, so a refusal leaves every step screen in
  // place.
  if (!services_.hasTestScreen(knowledge)) {
    // Nothing may change: the candidate stays on the part start screen.
    const QString what = knowledge ? QStringLiteral("知識試験") : QStringLiteral("実技試験");
    WriteOperationLog(("KTBG0010：" + what + "画面がないため試験を開始できません").toStdString(), part, "log.txt");
    ShowMessageCode(this, nullptr,
                    QStringLiteral("E11") + what +
                        QStringLiteral("はこのバージョンの受験プログラムでは実施できません。試験監督者に連絡してください。"));
    return;
  }
  // The start button that called us belongs to one of these screens: free them
  // once its handler has returned.
  for (QWidget* w : {static_cast<QWidget*>(PriFrmKTTP0020), static_cast<QWidget*>(PriFrmKTTP0030),
                     static_cast<QWidget*>(PriFrmKTTP0060)}) {
    if (!w) continue;
    w->hide();
    w->deleteLater();
  }
  PriFrmKTTP0020 = nullptr;
  PriFrmKTTP0030 = nullptr;
  PriFrmKTTP0060 = nullptr;
  // The step screens are now gone and only the test stage remains, so a later redraw places no
  // stale screens.
  PrintKbn = kStageTest;
  // A practical test runs with the launcher hidden and not kept on top, and it is kept on top
  // again afterwards outside debug mode. A knowledge test runs with the launcher shown, and the
  // launcher is shown again afterwards.
  if (!knowledge) {
    hide();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    services_.runPracticalTest(this, BuKbn);
    if (!DebugFlg) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  } else {
    services_.runKnowledgeTest(this, BuKbn);
    show();
  }
  if (!partEndedByTest(part, DebugFlg)) {
    // Archives and clean-up belong to a part its test screen ended; here the
    // copy closes and the part can be taken again from where it stood.
    WriteOperationLog("KTBG0010：試験が終了していないため次へ進みません", part, "log.txt");
    show();
    ShowMessageCode(this, nullptr,
                    QStringLiteral("E11試験が正常に終了しませんでした。受験プログラムを終了します。"
                                   "試験監督者に連絡してください。"));
    closeLauncher();
    return;
  }
  // The launcher stops on a result stage only for a knowledge part of a sample exam, and only when
  // a result screen is created. In every other case it hands over at once.
  if (knowledge && readExamFacts().sample) {
    if (QWidget* result = services_.createResultScreen(this, this, BuKbn)) {
      PrintKbn = kStageResult;
      DrawStepHeader();
      PriFrmKTMT0020 = result;
      embed(result);
      placeInContent(result);
      setAlpha(result, 255);
    }
  }
  if (PrintKbn != kStageResult) HandOver();
}

void TfrmKTBG0010::HandOver() {
  const int parts = readExamFacts().parts;
  const int part = toInt32Def(BuKbn.toStdString(), 0);
  // If nextUnfinishedPart finds a later part, that part's program copy in the exam folder is
  // started with -next, and this copy waits a second before closing. A missing or unstartable copy
  // shows E11 with the start error. With no part left, finishExam runs. Either way the launcher
  // closes at the end.
  if (const auto next = nextUnfinishedPart(part, parts)) {
    const fs::path copy = ExamFolder::root() / programCopyName(*next, partKindName(*next));
    std::error_code ec;
    std::string error;
    if (fs::is_regular_file(copy, ec) && platform_.startDetached(copy.string(), {"-next"}, &error)) {
      platform_.pauseMs(1000);
    } else {
      ShowMessageCode(this, nullptr, QStringLiteral("E11試験EXEが存在しません。"), QString::fromStdString(error));
    }
  } else {
    // The result screen goes before the final screen comes over it.
    if (PriFrmKTMT0020) setAlpha(PriFrmKTMT0020, 0);
    services_.finishExam(this, BuKbn);
    closeExplorerWindows();
  }
  closeLauncher();
}

void TfrmKTBG0010::closeExplorerWindows() {
  std::string full = ExamFolder::root().string();
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  const std::string name = fs::path(full).filename().string();
  // During the start-up of answer-file mode, only windows showing the practical folder are closed.
  // At any other time, windows titled with the exam folder's name or its full path are closed.
  if (PrintKbn == kStageAnswerFile && phase_ == Phase::StartingUp) {
    platform_.closeWindowsTitled({"実技用", (fs::path(full) / "実技用").string()});
    return;
  }
  platform_.closeWindowsTitled({name, full});
}

void TfrmKTBG0010::CloseImgClick() {
  WriteOperationLog("KTBG0010：受験プログラムを終了ボタンを押下", BuKbn.toStdString(), "log.txt");
  TfrmKTED0010 confirm(this);
  if (confirm.exec() != QDialog::Accepted) return;
  // Before closing from the candidate stage, the candidate screen's PubSetLastInputIni runs. A
  // cancelled confirmation changes nothing.
  if (PrintKbn == kStageCandidate && PriFrmKTTP0020) PriFrmKTTP0020->PubSetLastInputIni();
  closeLauncher();
}

void TfrmKTBG0010::ShortCutSCTExecute() {
  if (PrintKbn != kStagePartStart) return;
  // The part start screen redraws its time only when an extension was granted and the screen still
  // exists.
  if (services_.offerTimeExtension(nullptr, BuKbn) && PriFrmKTTP0060) PriFrmKTTP0060->DrawShikenTime();
}

void TfrmKTBG0010::closeLauncher() {
  // The phase must be set before close(), because closeEvent and reject refuse every close outside
  // Closing.
  phase_ = Phase::Closing;
  close();
}

void TfrmKTBG0010::reject() {
  // Escape and other reject paths do nothing until closeLauncher has run.
  if (closing()) TfrmKTForm::reject();
}

void TfrmKTBG0010::closeEvent(QCloseEvent* e) {
  // Any close that closeLauncher did not start is ignored. An accepted close logs and emits
  // closed, whether or not the window was visible.
  if (!closing()) {
    e->ignore();
    return;
  }
  WriteOperationLog("KTBG0010：受験プログラム終了", BuKbn.toStdString(), "log.txt");
  TfrmKTForm::closeEvent(e);
  e->accept();
  emit closed();
}

}  // namespace kt
