/*
 * Lays out the title page of a part on a page inside a scroll box, built on a fixed design size.
 * buildControls creates every widget once, in the constructor. Each show that the window system
 * did not cause logs the arrival, then fillScreen reads the texts and pictures and moves rows down
 * wherever a picture is taller than the design allows, and focus goes back to a hidden edit. The
 * event filter on that edit turns the first Enter into a move of focus to the start button. The
 * start and back buttons write a log line and then hand control to the StepHost.
 */
#include "registration/part_start_screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>

#include <algorithm>

#include "foundation/exam_settings.h"
#include "screens/step_host.h"
#include "foundation/exam_folder.h"
#include "ui/image_util.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "registration/candidate_info.h"
#include "registration/part_start_info.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

// The log lines of this screen carry the tag of the candidate screen.
const char* kTag = "KTTP0020：試験開始表示画面：";

// QString::fromStdString reads the bytes as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Design tops of the rows. fillScreen uses them as minimums and moves a row down when what stands
// above it is taller.
constexpr int kNameTop = 28;
constexpr int kKyuImgTop = 71;
constexpr int kKyuLblTop = 96;
constexpr int kBuNameTop = 187;
constexpr int kTimeTop = 243;
constexpr int kHonbunTop = 344;
constexpr int kStartTop = 420;

// The label spans the whole page width, so its centred text stays centred whatever its length.
QLabel* centredRow(const QString& name, int pixelSize, int top, QWidget* page) {
  QLabel* l = makeLabel(name, {}, pixelSize, page);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  l->setGeometry(0, top, page->width(), l->height());
  return l;
}

}  // namespace

TfrmKTTP0060::TfrmKTTP0060(StepHost* host, const QString& buKbn, QWidget* parent)
    : TfrmKTForm(parent), BuKbn(buKbn), host_(host) {
  setObjectName(QStringLiteral("frmKTTP0060"));
  resize(kDesignWidth, kDesignHeight);
  buildControls();
  applyUiFont();
}

void TfrmKTTP0060::buildControls() {
  page_ = new QWidget;
  page_->setObjectName(QStringLiteral("MainPage"));
  page_->resize(kDesignWidth, kDesignHeight);
  // The scroll box fills the form. fillScreen can make the page taller than the design, and the
  // page then scrolls.
  ScrollBox1 = makeScrollBox(QStringLiteral("ScrollBox1"), this, page_);
  ScrollBox1->setGeometry(rect());

  // Each of the maker, the exam name and the level has a text label and a picture box; fillScreen
  // shows one of the pair and hides the other.
  MakerLbl = makeLabel(QStringLiteral("MakerLbl"), QStringLiteral("LibreOffice"), 21, page_);
  MakerImg = new PictureBox(page_);
  MakerImg->setObjectName(QStringLiteral("MakerImg"));

  ShikenNameLbl = makeLabel(QStringLiteral("ShikenNameLbl"), {}, 40, page_);
  QFont bold = ShikenNameLbl->font();
  bold.setBold(true);
  ShikenNameLbl->setFont(bold);
  ShikenNameLbl->move(0, 28);
  // fillScreen turns this black panel into a 4-pixel underline that reaches 6 pixels past each end
  // of the text name.
  ShikenNamePnl = makePanel(QStringLiteral("ShikenNamePnl"), Qt::black, page_);
  ShikenImg = new PictureBox(page_);
  ShikenImg->setObjectName(QStringLiteral("ShikenImg"));
  ShikenImg->move(0, 28);

  KyuLblLbl = makeLabel(QStringLiteral("KyuLblLbl"), {}, 35, page_);
  KyuLblLbl->move(0, 96);
  KyuImg = new PictureBox(page_);
  KyuImg->setObjectName(QStringLiteral("KyuImg"));
  KyuImg->move(0, 71);

  VerLbl = centredRow(QStringLiteral("VerLbl"), 27, 150, page_);
  BuNameLbl = centredRow(QStringLiteral("BuNameLbl"), 32, 187, page_);
  ShikenTimeLbl = centredRow(QStringLiteral("ShikenTimeLbl"), 32, 243, page_);
  HonbunLbl = makeLabel(QStringLiteral("HonbunLbl"), {}, 15, page_);
  HonbunLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  {
    QPalette pal = HonbunLbl->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    HonbunLbl->setPalette(pal);
  }

  // Under the start button, so it is never seen; it only holds the first focus.
  FocusOnlyEdt = new QLineEdit(page_);
  FocusOnlyEdt->setObjectName(QStringLiteral("FocusOnlyEdt"));
  FocusOnlyEdt->setReadOnly(true);
  FocusOnlyEdt->setGeometry((kDesignWidth - 20) / 2, 428, 20, 18);
  // Lets eventFilter catch Enter before the edit sees it.
  FocusOnlyEdt->installEventFilter(this);

  StartBtn = new TplButton(page_);
  StartBtn->setObjectName(QStringLiteral("StartBtn"));
  StartBtn->setButtonStyle(TplButton::bsRoundRect);
  StartBtn->setGradation(false);
  StartBtn->setColor(QColor(255, 102, 0));
  StartBtn->setFontColor(Qt::white);
  StartBtn->setCursor(Qt::PointingHandCursor);
  {
    QFont f = StartBtn->font();
    f.setPixelSize(16);
    StartBtn->setFont(f);
  }
  // The button is centred on the design width: nearest((915 − 129) / 2) = 393.
  StartBtn->setGeometry(static_cast<int>(nearest((kDesignWidth - 129) / 2.0)), 420, 129, 34);
  connect(StartBtn, &TplButton::clicked, this, [this] { StartBtnClick(); });

  BackBtn = makeStepButton(QStringLiteral("BackBtn"), QStringLiteral("≪"), QStringLiteral("前へ"), page_);
  // Keeps the back button at the bottom-left corner, 14 pixels above the page's bottom edge.
  BackBtn->move(20, kDesignHeight - BackBtn->height() - 14);
  connect(BackBtn, &TplButton::clicked, this, [this] { BackBtnClick(); });

  // The launcher focuses the screen when it brings it to the front: the focus-only edit gets it.
  setFocusProxy(FocusOnlyEdt);
  setTabOrder(FocusOnlyEdt, StartBtn);
  setTabOrder(StartBtn, BackBtn);
}

void TfrmKTTP0060::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // A show caused by the window system keeps the current layout and focus; only arrivals from the
  // launcher fill the screen again.
  if (e->spontaneous()) return;
  WriteOperationLog(std::string(kTag) + "表示", BuKbn.toStdString(), "log.txt");
  fillScreen();
  // Every arrival on this screen needs two Enters to start: the first arms the button.
  FocusOnlyEdt->setFocusPolicy(Qt::StrongFocus);
  FocusOnlyEdt->setFocus(Qt::OtherFocusReason);
}

void TfrmKTTP0060::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  // The check covers a resize that arrives before buildControls has created the scroll box.
  if (ScrollBox1) ScrollBox1->setGeometry(rect());
}

bool TfrmKTTP0060::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FocusOnlyEdt && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // With click focus only, Tab and Shift+Tab no longer stop on the hidden edit once the button
      // is armed.
      FocusOnlyEdt->setFocusPolicy(Qt::ClickFocus);  // out of the tab order
      // The start button now has the focus, so the second Enter reaches it and not the edit.
      StartBtn->setFocus(Qt::TabFocusReason);
      // Consumes the key so the edit never sees the first Enter.
      return true;
    }
    // Other keys reach the read-only edit, which ignores them (Tab still moves on).
  }
  return TfrmKTForm::eventFilter(watched, e);
}

void TfrmKTTP0060::fillScreen() {
  const std::string sys = systemFile("system.ini");
  const std::string part = BuKbn.toStdString();
  const int W = page_->width();
  // Pictures are scaled from 96 dpi: at 144 dpi a 200-pixel-wide image becomes nearest(200 × 144 /
  // 96) = 300.
  const int dpi = logicalDpiX();
  auto centreLeft = [W](int width) { return static_cast<int>(nearest((W - width) / 2.0)); };
  // A picture at its own size on this display, drawn at (2, 2) with white keyed out;
  // false when the extension is not set or the file cannot be read.
  auto drawInto = [&](PictureBox* box, const char* stem, SystemText extKey) {
    const std::string ext = readSystem(extKey);
    if (ext.empty()) return false;
    const QImage img = loadExamImage(QStringLiteral("system/Image/") + QLatin1String(stem) + q(ext));
    if (img.isNull()) return false;
    const QSize size(static_cast<int>(nearest(img.width() * dpi / 96.0)),
                     static_cast<int>(nearest(img.height() * dpi / 96.0)));
    box->setPicture(drawnPicture(img, size, true), QPoint(2, 2));
    // The box is 4 pixels larger than the picture, leaving a 2-pixel margin on each side around
    // the drawing at (2, 2).
    box->resize(size.width() + 4, size.height() + 4);
    return true;
  };

  const QString name = q(partKindName(part));
  StartBtn->captionA().setCaption(q(startButtonCaption(name.toStdString())));
  // The template joins its two lines with CR LF; QLabel gets a plain LF for each line break.
  HonbunLbl->setText(q(startInstruction(name.toStdString())).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  HonbunLbl->adjustSize();
  // Stretched to the page width, keeping the height from adjustSize, so each line is centred on
  // its own.
  HonbunLbl->setGeometry(0, HonbunLbl->y(), W, HonbunLbl->height());
  BuNameLbl->setText(name);
  DrawShikenTime();

  // Design tops are the places of pictures that fit the design; a taller picture
  // pushes what stands below it down instead of covering it.
  const bool makerImage = drawInto(MakerImg, "MakerImage", SystemText::MakerImageExt);
  const bool nameImage = drawInto(ShikenImg, "ShikenImage", SystemText::ExamImageExt);
  QWidget* maker = makerImage ? static_cast<QWidget*>(MakerImg) : MakerLbl;
  // Keeps the maker, whose bottom is later set at r, from rising above the page. With a name image
  // and a maker 40 pixels tall: 28 + max(0, 40 − 28) = 40, so the maker's top is 0. With a text
  // name, r lies 5 pixels lower, so the allowance drops by 5.
  const int nameTop = kNameTop + std::max(0, maker->height() - (nameImage ? 0 : 5) - kNameTop);

  int r, qLeft, nameBottom;
  if (nameImage) {
    ShikenImg->move(centreLeft(ShikenImg->width()), nameTop);
    ShikenImg->show();
    ShikenNameLbl->hide();
    ShikenNamePnl->hide();
    r = ShikenImg->y();
    qLeft = ShikenImg->x();
    nameBottom = ShikenImg->y() + ShikenImg->height();
  } else {
    ShikenImg->hide();
    ShikenNameLbl->setText(q(readSystem(SystemText::ExamName)));
    ShikenNameLbl->adjustSize();
    ShikenNameLbl->move(centreLeft(ShikenNameLbl->width()), nameTop);
    // The underline starts 2 pixels above the label's bottom, is 4 pixels tall, and reaches 6
    // pixels past each end of the text.
    ShikenNamePnl->setGeometry(ShikenNameLbl->x() - 6, ShikenNameLbl->y() + ShikenNameLbl->height() - 2,
                               ShikenNameLbl->width() + 12, 4);
    ShikenNameLbl->show();
    ShikenNamePnl->show();
    // The maker's bottom sits 5 pixels below the text label's top, so the two overlap slightly.
    r = ShikenNameLbl->y() + 5;
    qLeft = ShikenNamePnl->x();
    nameBottom = ShikenNamePnl->y() + ShikenNamePnl->height();
  }

  // The maker stands just above the left end of the exam name, image or text.
  maker->move(qLeft, r - maker->height());
  maker->show();
  (makerImage ? static_cast<QWidget*>(MakerLbl) : MakerImg)->hide();

  QWidget* level;
  if (drawInto(KyuImg, "KyuTopImage", SystemText::LevelTopImageExt)) {
    // Sits 2 pixels under the exam name, but never above its design top.
    KyuImg->move(centreLeft(KyuImg->width()), std::max(kKyuImgTop, nameBottom + 2));
    KyuImg->show();
    KyuLblLbl->hide();
    level = KyuImg;
  } else {
    KyuImg->hide();
    KyuLblLbl->setText(q(readSystem(SystemText::LevelName)));
    KyuLblLbl->adjustSize();
    KyuLblLbl->move(centreLeft(KyuLblLbl->width()), std::max(kKyuLblTop, nameBottom + 2));
    KyuLblLbl->show();
    level = KyuLblLbl;
  }

  VerLbl->setText(q(versionText()));
  // The version row sits directly under the level, whichever of the pair is shown.
  VerLbl->move(0, level->y() + level->height());

  // All rows below move by the same amount: a version row ending at 200 gives a shift of 13. A
  // version row ending above 187 gives 0, and the design positions stay.
  const int shift = std::max(0, VerLbl->y() + VerLbl->height() - kBuNameTop);
  BuNameLbl->move(0, kBuNameTop + shift);
  ShikenTimeLbl->move(0, kTimeTop + shift);
  HonbunLbl->move(0, kHonbunTop + shift);
  StartBtn->move(StartBtn->x(), kStartTop + shift);
  // The edit is centred on the button again: with a 34-pixel button and an 18-pixel edit it sits 8
  // pixels below the button's top, which matches the design's 420 → 428.
  FocusOnlyEdt->move(FocusOnlyEdt->x(), StartBtn->y() + (StartBtn->height() - FocusOnlyEdt->height()) / 2);
  // The page grows only when the start button would reach the bottom edge.
  page_->resize(W, std::max(kDesignHeight, StartBtn->y() + StartBtn->height() + 20));
  // Done after the page has its new height, so the back button follows the page's bottom.
  BackBtn->move(BackBtn->x(), page_->height() - BackBtn->height() - 14);
}

void TfrmKTTP0060::DrawShikenTime() {
  // The part text becomes a number with 0 as the fallback when it cannot be converted; partMinutes
  // gives the minute count that goes into the time template.
  ShikenTimeLbl->setText(q(shikenTimeLabel(partMinutes(toInt32Def(BuKbn.toStdString(), 0)))));
}

void TfrmKTTP0060::StartBtnClick() {
  WriteOperationLog(std::string(kTag) + "試験開始ボタン押下", BuKbn.toStdString(), "log.txt");
  // The launcher frees this screen while starting the test: nothing after this call.
  if (host_) host_->StartBtnClick();
}

void TfrmKTTP0060::BackBtnClick() {
  WriteOperationLog(std::string(kTag) + "戻るボタン押下", BuKbn.toStdString(), "log.txt");
  // The back line is logged before the host gets control, as on the start button.
  if (host_) host_->BackBtnClick();
}

}  // namespace kt
