/*
 * Builds the detached figure and sample window: a title band holding the dock-back icon and two
 * hidden arrangement icons, above a pane that holds a detached SampleViewer. placeChildren fits
 * the band, the pane, and the viewer's button row and scroll box inside the border, and runs again
 * on every resize and size set. Position and fit mode are read from the part's setup.ini. The
 * dock-back icon writes the docked state and the panel's size there before calling back into the
 * panel. A left press on the title band starts a move, and the FramelessWindow answers hit tests
 * on the border.
 */
#include "practical/viewer/detached_sample_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>

#include "foundation/ini_store.h"
#include "foundation/exam_folder.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "practical/panel/frameless_window.h"
#include "practical/panel/icon_paint.h"
#include "practical/viewer/sample_viewer.h"
#include "practical/viewer/viewer_math.h"
#include "practical/layout/window_rules.h"
#include "screens/question_browser.h"
#include "widgets/caption_label.h"
#include "widgets/rounded_button.h"

namespace kt::practical {

namespace {
constexpr quint32 kFrameColour = 4539717;     // 0x454545
constexpr quint32 kTitleColour = 15123357;    // the pane-title blue

// Sets only the Window role, so it takes effect only on widgets that also have
// setAutoFillBackground(true), as both users here do.
QPalette filled(const QColor& c) {
  QPalette p;
  p.setColor(QPalette::Window, c);
  return p;
}
}  // namespace

TfrmKTSM0010::TfrmKTSM0010(const QString& buKbn, int dpi, QWidget* panel, std::function<void()> dockBack,
                           std::function<Size()> panelSize)
    : KtDialog(panel), buKbn_(buKbn), d_(DpiSizes::at(dpi)), dockBack_(std::move(dockBack)),
      panelSize_(std::move(panelSize)) {
  setObjectName(QStringLiteral("frmKTSM0010"));
  // A tool window of the panel: above the panel, no task-bar entry, no frame of the window manager.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("図・仕上り見本"));
  setAutoFillBackground(true);
  setPalette(filled(colorFromBgr(kFrameColour)));
  // SetSelfSize applies the same minimum, so a stored size can never shrink the window below subW
  // by subH.
  setMinimumSize(d_.subW, d_.subH);

  ShiagariTitlePnl = new QWidget(this);
  ShiagariTitlePnl->setObjectName(QStringLiteral("ShiagariTitlePnl"));
  ShiagariTitlePnl->setAutoFillBackground(true);
  ShiagariTitlePnl->setPalette(filled(colorFromBgr(kTitleColour)));
  ShiagariTitleLbl = new TplLabel(QStringLiteral("図・仕上り見本"), ShiagariTitlePnl);
  ShiagariTitleLbl->setObjectName(QStringLiteral("ShiagariTitleLbl"));
  ShiagariTitleLbl->setTransparent(true);
  ShiagariTitleLbl->move(9, 4);
  auto* mimMax = new ClickImage(ShiagariTitlePnl);
  mimMax->setToolTip(QStringLiteral("ウィンドウを格納"));
  mimMax->setCursor(Qt::PointingHandCursor);
  connect(mimMax, &ClickImage::clicked, this, [this] { onDockBack(); });
  ShiagariMimMaxImg = mimMax;
  ShiagariMimMaxImg->setObjectName(QStringLiteral("ShiagariMimMaxImg"));
  TateImg = new QLabel(ShiagariTitlePnl);
  TateImg->setObjectName(QStringLiteral("TateImg"));
  YokoImg = new QLabel(ShiagariTitlePnl);
  YokoImg->setObjectName(QStringLiteral("YokoImg"));
  // All three icons share one square size, because placeChildren places them using only
  // ShiagariMimMaxImg's width.
  for (QLabel* icon : {ShiagariMimMaxImg, TateImg, YokoImg}) icon->setFixedSize(d_.icon20, d_.icon20);
  TateImg->hide();
  YokoImg->hide();

  ShiagariPnl = new QWidget(this);
  ShiagariPnl->setObjectName(QStringLiteral("ShiagariPnl"));
  // The viewer creates its button row and scroll box as children of ShiagariPnl but leaves their
  // geometry to placeChildren.
  viewer_ = new SampleViewer(SampleViewer::Kind::Detached, buKbn_, dpi, ShiagariPnl);

  // The lambda reads width() and height() on each call, so the hit test follows every later
  // resize.
  frame_ = new FramelessWindow(this, [this](QPoint p) {
    return detachedHitTest({p.x(), p.y()}, {width(), height()}, kBorder);
  });
  // A press on the title band or its label starts the move at once, as the
  // system move of a title drag does (the press is theirs, so the frame's
  // corner rules never make a drag there a resize).
  ShiagariTitlePnl->installEventFilter(this);
  ShiagariTitleLbl->installEventFilter(this);

  // The border is counted on both sides: a pane of shiW by shiH gives a window of shiW + 10 by
  // shiH + 10.
  resize(d_.shiW + 2 * kBorder, d_.shiH + 2 * kBorder);
  placeChildren();
}

TfrmKTSM0010::~TfrmKTSM0010() = default;

const QString& TfrmKTSM0010::buKbn() const { return buKbn_; }
SampleViewer& TfrmKTSM0010::viewer() { return *viewer_; }

void TfrmKTSM0010::placeChildren() {
  // For example, a window 400 wide gives an inner width of 390.
  const int inner = width() - 2 * kBorder;
  const int titleH = d_.titleH;
  ShiagariTitlePnl->setGeometry(kBorder, kBorder, inner, titleH);
  const DetachedTitleIcons icons = detachedTitleIcons(width(), ShiagariMimMaxImg->width());
  ShiagariMimMaxImg->move(icons.mimMax, 2);
  YokoImg->move(icons.yoko, 2);
  TateImg->move(icons.tate, 2);
  // The pane fills everything below the title band inside the border; max(0) keeps its height from
  // going negative when the window is shorter than the two borders plus titleH.
  ShiagariPnl->setGeometry(kBorder, kBorder + titleH, inner, std::max(0, height() - 2 * kBorder - titleH));
  QWidget* row = viewer_->buttonRow();
  // The row keeps the height the viewer gave it, and the scroll box gets whatever height is left.
  row->setGeometry(0, 0, ShiagariPnl->width(), row->height());
  viewer_->scrollBox()->setGeometry(0, row->height(), ShiagariPnl->width(),
                                    std::max(0, ShiagariPnl->height() - row->height()));
}

void TfrmKTSM0010::resizeEvent(QResizeEvent* e) {
  KtDialog::resizeEvent(e);
  placeChildren();
  // The mode is read from setup.ini on every resize, so a change saved by the viewer takes effect
  // without notice; modes other than WINDOW and PAGE keep the picture at its current size.
  const std::string mode = ReadIni(partFile(buKbn_.toStdString(), "setup.ini"), "図・仕上り見本", "表示方法");
  if (mode == "WINDOW" || mode == "PAGE") viewer_->fitZSImage();
}

void TfrmKTSM0010::showEvent(QShowEvent* e) {
  KtDialog::showEvent(e);
  // Only a show called by the program runs InitialDisplay; a spontaneous show from the window
  // manager (such as a restore) keeps the current state.
  if (!e->spontaneous()) InitialDisplay();
}

void TfrmKTSM0010::closeEvent(QCloseEvent* e) {
  // Only the panel's layout hides this window; a close from the window
  // manager (Alt+F4) would strand the viewer off screen while the state says detached.
  if (e->spontaneous()) e->ignore();
  else KtDialog::closeEvent(e);
}

bool TfrmKTSM0010::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == ShiagariTitlePnl || watched == ShiagariTitleLbl) && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    // Returning true consumes the press, so neither the band nor the label also handles it.
    frame_->startMove(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    return true;
  }
  return KtDialog::eventFilter(watched, e);
}

void TfrmKTSM0010::PutSetZuShiagariFileCmb() { viewer_->makeZSFileList(); }

void TfrmKTSM0010::InitialDisplay() {
  // "07" paints TateImg and "08" paints YokoImg; the second character of the id picks the target.
  for (const char* id : {"07", "08"}) PaintIcon(id[1] == '7' ? TateImg : YokoImg, id, d_);
  viewer_->setUpDetached();
  PaintIcon(ShiagariMimMaxImg, "09", d_);
  placeChildren();
  ShiagariTitleLbl->setText(viewer_->paneTitle());
}

void TfrmKTSM0010::SetDrawZSImage() { viewer_->takeOverStoredState(); }

void TfrmKTSM0010::SetSelfPosition(const Rect& panel, const Rect& workArea) {
  const std::string ini = partFile(buKbn_.toStdString(), "setup.ini");
  const std::optional<Rect> r = detachedSelfPosition(parsePosition(ReadIni(ini, "画面情報", "位置")),
                                                     parseArrangement(ReadIni(ini, "画面情報", "仕上り見本縦横")), panel,
                                                     workArea, d_, kFrameX, kFrameY);
  // When detachedSelfPosition yields no rectangle, the window keeps its current geometry.
  if (r) SetSelfSize(*r);
}

void TfrmKTSM0010::SetSelfSize(const Rect& r) {
  setGeometry(r.left, r.top, std::max(r.width, minimumWidth()), std::max(r.height, minimumHeight()));
  placeChildren();
}

TfrmKTSM0010::SelfSize TfrmKTSM0010::GetSelfSize() const {
  const QRect g = geometry();
  // window is the outer geometry, border included; pane is only the area below the title band.
  return {{g.x(), g.y(), g.width(), g.height()}, {ShiagariPnl->width(), ShiagariPnl->height()}};
}

void TfrmKTSM0010::onDockBack() {
  WriteOperationLog("KTSM0010：ウィンドウを格納アイコンをクリック", buKbn_.toStdString(), "log.txt");
  const std::string ini = partFile(buKbn_.toStdString(), "setup.ini");
  // Without a panelSize callback, both stored sizes are written as 0.
  const Size panel = panelSize_ ? panelSize_() : Size{};
  // The keys are written before dockBack, because the panel's SetScreenAlignStart takes them over
  // when it re-applies the layout.
  WriteIni(ini, "画面情報", "仕上り見本縦横", false, "0");
  WriteIni(ini, "画面情報", "仕上り見本状況", false, "1");
  WriteIni(ini, "画面情報", "移動後メイン横幅", false, std::to_string(panel.width));
  WriteIni(ini, "画面情報", "移動後メイン縦幅", false, std::to_string(panel.height));
  if (dockBack_) dockBack_();
}

}  // namespace kt::practical
