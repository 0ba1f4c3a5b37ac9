/*
 * Builds the modal "答案ファイルの確認" screen. It has a title band, a checklist panel whose boxes must all
 * be ticked, a scroll box with one row per part, and a bottom panel with hints plus the back and
 * create buttons. FormShow runs once, on the first non-spontaneous show. It names the checks after
 * the parts, hides and ticks the checks of absent part kinds, and sizes the fixed panels.
 * fillPartRows then reads the PartRows and sets the rows, the scroll box, the bottom panel and the
 * window's size and position. The refresh icon blinks a notice in the first practical row through
 * DrawItemTimer, then refills every row. OkBtnClick closes with mrOk only after all checks pass.
 */
#include "submission/submission_confirm_screen.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>

#include <cmath>

#include "foundation/exam_settings.h"
#include "screens/header_band.h"
#include "foundation/exam_folder.h"
#include "ui/image_util.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "screens/screen_parts.h"
#include "submission/answer_files.h"
#include "submission/answer_notices.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

constexpr int kWidth = 883;
constexpr int kDesignHeight = 565;
constexpr int kItemHeight = 20;
constexpr int kBorder = 2;       // frame of the row cells
constexpr int kNameWidth = 200;  // name cell of a row
constexpr int kRowsLeft = 20;

QString q(const std::string& s) { return QString::fromStdString(s); }

QCheckBox* makeCheck(const QString& name, QWidget* parent) {
  auto* c = new QCheckBox(parent);
  c->setObjectName(name);
  QFont f = c->font();
  f.setPixelSize(15);
  c->setFont(f);
  c->setCursor(Qt::PointingHandCursor);
  return c;
}

void setRed(QLabel* l) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(255, 0, 0));
  l->setPalette(p);
}

// The bottom edge in the parent's coordinates.
int bottomOf(const QWidget* w) { return w->y() + w->height(); }

}  // namespace

TfrmKTTF0010::TfrmKTTF0010(QWidget* owner) : TfrmKTForm(owner ? owner : mainForm()) {
  setFramed(true);
  setObjectName(QStringLiteral("frmKTTF0010"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setModal(true);
  resize(kWidth, kDesignHeight);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  // The same white palette is used again for rowsPage_, so the rows' background matches the
  // window.
  setPalette(pal);

  TopPnl = makePanel(QStringLiteral("TopPnl"), QColor(46, 117, 182), this);
  TopPnl->setGeometry(1, 1, kWidth - 2, 40);
  QLabel* title = makeLabel(QStringLiteral("Label1"), QStringLiteral("答案ファイルの確認"), 17, TopPnl);
  title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  title->adjustSize();
  title->move(12, (40 - title->height()) / 2);
  installTitleDrag(TopPnl, this);

  ChkPnl = makePanel(QStringLiteral("ChkPnl"), Qt::white, this);
  ChkPnl->setGeometry(1, 41, kWidth - 2, 200);
  QLabel* l2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("解答提出のための「答案ファイル」を以下の内容で作成します。"),
                         16, ChkPnl);
  l2->adjustSize();
  l2->move(20, 12);
  ZTChkPnl = new FramedPanel(QColor(251, 229, 214), QColor(251, 229, 214), ChkPnl);
  ZTChkPnl->setObjectName(QStringLiteral("ZTChkPnl"));
  // This height is only a start value; FormShow resizes the panel to end below the last visible
  // check.
  ZTChkPnl->setGeometry(20, 40, kWidth - 2 - 40, 160);
  QLabel* l3 = makeLabel(QStringLiteral("Label3"),
                         QStringLiteral("以下の内容を確認・チェック後、［答案ファイル作成］ボタンをクリックしてください。"), 15,
                         ZTChkPnl);
  setRed(l3);
  l3->adjustSize();
  l3->move(15, 10);
  TishikiLbl = makeLabel(QStringLiteral("TishikiLbl"), QString(), 15, ZTChkPnl);
  TishikiLbl->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Tishiki1Chk = makeCheck(QStringLiteral("Tishiki1Chk"), ZTChkPnl);
  ZitugiLbl = makeLabel(QStringLiteral("ZitugiLbl"), QString(), 15, ZTChkPnl);
  ZitugiLbl->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Zitugi1Chk = makeCheck(QStringLiteral("Zitugi1Chk"), ZTChkPnl);
  Zitugi2Chk = makeCheck(QStringLiteral("Zitugi2Chk"), ZTChkPnl);

  // Rows of the parts; more parts than the screen holds scroll.
  rowsBox_ = new QScrollArea(this);
  rowsBox_->setObjectName(QStringLiteral("BuScrollBox"));
  rowsBox_->setFrameShape(QFrame::NoFrame);
  rowsBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rowsPage_ = new QWidget;
  rowsPage_->setAutoFillBackground(true);
  rowsPage_->setPalette(pal);
  rowsBox_->setWidget(rowsPage_);
  // With widgetResizable off, the page keeps the size fillPartRows gives it, so rows taller than
  // the box scroll instead of being squeezed.
  rowsBox_->setWidgetResizable(false);

  BottomPnl = makePanel(QStringLiteral("BottomPnl"), Qt::white, this);
  ZitugiLblPnl = makePanel(QStringLiteral("ZitugiLblPnl"), Qt::white, BottomPnl);
  ZitugiLblPnl->setGeometry(0, 0, kWidth - 2, 96);
  Zitugi1Lbl = makeLabel(QStringLiteral("Zitugi1Lbl"), QString(), 15, ZitugiLblPnl);
  Zitugi1Lbl->move(20, 10);
  const struct {
    const char *mark, *image, *text;
    int y;
  } hints[] = {{"①", "ZitugiSImg", "から「実技用」フォルダーを開き、正しいファイルを格納する。", 36},
               {"②", "UpdateSImg", "から表示を更新し、表示内容を再確認する。", 64}};
  // The y value decides which member receives the image, so the folder hint must stay at 36. Both
  // icons are sized and painted later, in paintIcons.
  for (const auto& h : hints) {
    QLabel* mark = makeLabel(QString(), QString::fromUtf8(h.mark), 15, ZitugiLblPnl);
    mark->adjustSize();
    mark->move(34, h.y + 2);
    QLabel* img = new QLabel(ZitugiLblPnl);
    img->setObjectName(QString::fromLatin1(h.image));
    img->setGeometry(56, h.y, 42, 24);
    QLabel* text = makeLabel(QString(), QString::fromUtf8(h.text), 15, ZitugiLblPnl);
    text->adjustSize();
    text->move(104, h.y + 2);
    (h.y == 36 ? ZitugiSImg : UpdateSImg) = img;
  }
  installClickHandler(ZitugiSImg, [this] { ZitugiLImgClick(); });
  installClickHandler(UpdateSImg, [this] { UpdateLImgClick(); });

  BackBtn = makeStepButton(QStringLiteral("BackBtn"), QStringLiteral("≪"), QStringLiteral("前へ"), BottomPnl);
  BackBtn->resize(60, 40);
  OkBtn = new TplButton(BottomPnl);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setButtonStyle(TplButton::bsRoundRect);
  OkBtn->setGradation(false);
  OkBtn->setColor(QColor(47, 85, 152));
  OkBtn->setFontColor(Qt::white);
  OkBtn->captionA().setCaption(QStringLiteral("答案ファイル作成"));
  OkBtn->setCursor(Qt::PointingHandCursor);
  {
    QFont f = OkBtn->font();
    f.setPixelSize(17);
    f.setBold(true);
    OkBtn->setFont(f);
  }
  OkBtn->resize(220, 40);
  connect(OkBtn, &TplButton::clicked, this, &TfrmKTTF0010::OkBtnClick);
  connect(BackBtn, &TplButton::clicked, this, &TfrmKTTF0010::BackBtnClick);

  // The timer ticks every 500 ms. Each tick stops it and restarts it only when another tick is
  // wanted.
  DrawItemTimer.setInterval(500);
  DrawItemTimer.setSingleShot(false);
  connect(&DrawItemTimer, &QTimer::timeout, this, &TfrmKTTF0010::DrawItemTimerTimer);
  applyUiFont();
}

// Rows are created lazily. Asking for index 3 while one row exists creates rows 2 to 4, numbered
// from 1 in their object names. Each new row also adds a ListBoxColor entry, so the two vectors
// stay the same length. Rows are never removed; fillPartRows hides the surplus.
TfrmKTTF0010::RowWidgets& TfrmKTTF0010::rowWidgets(int index) {
  while (static_cast<int>(rows_.size()) <= index) {
    const int i = static_cast<int>(rows_.size()) + 1;
    RowWidgets w;
    w.pnl = makePanel(QStringLiteral("Bu%1Pnl").arg(i), Qt::white, rowsPage_);
    w.midashi = new FramedPanel(QColor(180, 199, 231), QColor(218, 227, 243), w.pnl);
    w.midashi->setObjectName(QStringLiteral("Midashi%1Pnl").arg(i));
    w.name = makeLabel(QStringLiteral("ShikenName%1Lbl").arg(i), QString(), 20, w.midashi);
    w.name->setAlignment(Qt::AlignCenter);
    w.content = new FramedPanel(Qt::white, QColor(218, 227, 243), w.pnl);
    w.content->setObjectName(QStringLiteral("Content%1Pnl").arg(i));
    w.message = makeLabel(QStringLiteral("TishikiMes%1Lbl").arg(i), QString(), 17, w.content);
    w.list = new QListWidget(w.content);
    w.list->setObjectName(QStringLiteral("Bu%1List").arg(i));
    w.list->setFrameShape(QFrame::NoFrame);
    w.list->setUniformItemSizes(true);
    w.list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette lp = w.list->palette();
    lp.setColor(QPalette::Highlight, QColor(51, 153, 255));
    w.list->setPalette(lp);
    rows_.push_back(w);
    ListBoxColor.emplace_back();
    // Rows created after the constructor's applyUiFont get the UI font here.
    kt::applyUiFont(w.pnl, chooseUiFontFamily());
  }
  return rows_[static_cast<std::size_t>(index)];
}

void TfrmKTTF0010::setListLines(int index, const std::vector<PartRowLine>& lines, int pointSize) {
  QListWidget* list = rowWidgets(index).list;
  list->clear();
  QFont f = list->font();
  f.setPointSize(pointSize);
  list->setFont(f);
  // ListBoxColor holds each line's colour in the same order as the list items.
  auto& colours = ListBoxColor[static_cast<std::size_t>(index)];
  colours.clear();
  for (const PartRowLine& line : lines) {
    auto* item = new QListWidgetItem(q(line.text), list);
    // Every item is kItemHeight tall, matching the height partRowHeight assumes.
    item->setSizeHint(QSize(0, kItemHeight));
    const QColor c = line.red ? QColor(255, 0, 0) : QColor(Qt::black);
    item->setForeground(c);
    colours.push_back(c);
  }
}

void TfrmKTTF0010::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // shown_ keeps the layout to one run per dialog; spontaneous shows are ignored.
  if (e->spontaneous() || shown_) return;
  shown_ = true;
  FormShow();
}

void TfrmKTTF0010::FormShow() {
  const int parts = readPartCount();
  bool anyKnowledge = false, anyPractical = false;
  for (int i = 1; i <= parts; ++i) {
    const PartKind kind = readPartKind(i);
    const QString name = q(readPart(std::to_string(i), PartText::KindName));
    anyKnowledge = anyKnowledge || kind == PartKind::Knowledge;
    anyPractical = anyPractical || kind == PartKind::Practical;
    // Part 1's name labels the knowledge check and part 2's name labels the practical checks,
    // whatever their kinds; later parts name no check.
    if (i == 1) {
      TishikiLbl->setText(name);
      Tishiki1Chk->setText(QStringLiteral("　以下の［%1］欄に、「受験済み」と表示されている。").arg(name));
    } else if (i == 2) {
      ZitugiLbl->setText(name);
      Zitugi1Chk->setText(QStringLiteral("　解答したファイルが、以下の［%1］欄にすべて表示されている。").arg(name));
      Zitugi2Chk->setText(
          QStringLiteral("　以下の［%1］欄に表示されているファイルの更新日時が、最後に保存した日時となっている。").arg(name));
      Zitugi1Lbl->setText(QStringLiteral("※［%1］欄に、解答したファイルが正しく表示されていない場合").arg(name));
    }
  }
  for (QWidget* w : std::initializer_list<QWidget*>{TishikiLbl, Tishiki1Chk, ZitugiLbl, Zitugi1Chk, Zitugi2Chk,
                                                    Zitugi1Lbl})
    w->adjustSize();
  TishikiLbl->move(15, 38);
  Tishiki1Chk->move(30, 60);
  ZitugiLbl->move(15, 90);
  Zitugi1Chk->move(30, 112);
  Zitugi2Chk->move(30, 138);
  QWidget* lastChk = Zitugi2Chk;
  // Without a knowledge part its check is hidden and ticked, so OkBtnClick does not stop on it,
  // and the practical block moves up into its place.
  if (!anyKnowledge) {
    TishikiLbl->hide();
    Tishiki1Chk->hide();
    Tishiki1Chk->setChecked(true);
    ZitugiLbl->move(TishikiLbl->pos());
    Zitugi1Chk->move(Tishiki1Chk->pos());
    // The second practical check goes 6 px below the first one's new position.
    Zitugi2Chk->move(Zitugi1Chk->x(), bottomOf(Zitugi1Chk) + 6);
  }
  if (!anyPractical) {
    ZitugiLbl->hide();
    Zitugi1Chk->hide();
    Zitugi2Chk->hide();
    // Hidden practical checks are ticked as well, and the panel now ends at the knowledge check.
    Zitugi1Chk->setChecked(true);
    Zitugi2Chk->setChecked(true);
    lastChk = Tishiki1Chk;
  }
  // ZTChkPnl ends 12 px below the last check, and ChkPnl adds its 40 px offset plus 30. For
  // example, a 20 px check at 138 gives 170 and 40 + 158 + 30 = 228.
  ZTChkPnl->resize(ZTChkPnl->width(), bottomOf(lastChk) + 12);
  ChkPnl->resize(ChkPnl->width(), ZTChkPnl->y() + bottomOf(lastChk) + 30);

  // With practical parts, the 96 px hint panel sits above the buttons at 104; without them the
  // buttons move up to 20.
  if (anyPractical) {
    ZitugiLblPnl->show();
    BackBtn->move(20, 104);
    OkBtn->move(kWidth - 2 - 20 - OkBtn->width(), 104);
    BottomPnl->resize(kWidth - 2, bottomOf(OkBtn) + 14);
  } else {
    ZitugiLblPnl->hide();
    BackBtn->move(20, 20);
    OkBtn->move(kWidth - 2 - 20 - OkBtn->width(), 20);
    BottomPnl->resize(kWidth - 2, bottomOf(BackBtn) + 10);
  }
  // This first size excludes the rows; fillPartRows resizes the window again once the rows are in.
  resize(kWidth, TopPnl->height() + ChkPnl->height() + BottomPnl->height() + 2);
  fillPartRows();
  paintIcons();
  ForceForeground(this);
}

void TfrmKTTF0010::paintIcons() {
  const int dpi = screenDpi(this);
  // The icons scale from 42 × 24 at 96 dpi. For example, 144 dpi gives 63 × 36.
  const QSize size(static_cast<int>(nearest(dpi * 42 / 96.0)), static_cast<int>(nearest(dpi * 24 / 96.0)));
  ZitugiSImg->resize(size);
  UpdateSImg->resize(size);
  ZitugiSImg->setPixmap(drawnPicture(loadExamImage(QStringLiteral("system/Image/ZitugiFolder.png")), size, false));
  UpdateSImg->setPixmap(drawnPicture(loadExamImage(QStringLiteral("system/Image/UpdateFile.png")), size, false));
}

void TfrmKTTF0010::showRow(RowWidgets& w, const PartRow& row, int index) {
  w.name->setText(q(row.name));
  w.message->setText(q(row.message));
  w.message->adjustSize();
  w.message->move(15, 10);
  // Warning rows use 9 pt so four red lines fit; every other row uses 13 pt.
  setListLines(index, row.lines, row.warningFont ? 9 : 13);
  w.list->setVisible(row.listVisible);
}

void TfrmKTTF0010::fillPartRows() {
  // Stopping the timer and resetting refreshRow_ keeps a pending refresh tick from touching the
  // new rows.
  DrawItemTimer.stop();
  refreshRow_ = -1;
  const std::vector<PartRow> rows = readPartRows();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  std::vector<int> heights;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    showRow(rowWidgets(static_cast<int>(i)), rows[i], static_cast<int>(i));
    heights.push_back(partRowHeight(rows[i], kItemHeight, kBorder, scrollBar));
  }
  // Rows left from an earlier fill with more parts are hidden, not deleted.
  for (std::size_t i = rows.size(); i < rows_.size(); ++i) rows_[i].pnl->hide();

  const int fixed = TopPnl->height() + ChkPnl->height() + BottomPnl->height() + 2;
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The old height decides which area the window is centred in below.
  const int before = height();
  int textHeight = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RowWidgets& w = rows_[i];
    // The minimum height is the taller of the name label plus borders and the bottom of a
    // non-empty message. It is passed as minRowHeight so a shrunk row still shows its text.
    textHeight = std::max(textHeight, w.name->sizeHint().height() + 2 * kBorder);
    if (!w.message->text().isEmpty()) textHeight = std::max(textHeight, w.message->y() + w.message->height() + kBorder);
  }
  const int total = fitPartRows(fixed, rows, heights, kBorder, work.height(), textHeight);

  const int rowWidth = kWidth - 2 - 2 * kRowsLeft;
  int y = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Each row starts one border up, so neighbours draw a single line between them.
    if (i > 0) y -= kBorder;  // rows share their border line
    RowWidgets& w = rows_[i];
    w.pnl->setGeometry(0, y, rowWidth, heights[i]);
    w.midashi->setGeometry(0, 0, kNameWidth, heights[i]);
    w.name->setGeometry(kBorder, static_cast<int>(nearest((heights[i] - w.name->sizeHint().height()) / 2.0)),
                        kNameWidth - 2 * kBorder, w.name->sizeHint().height());
    // The content cell overlaps the name cell by one border, just as rows overlap each other.
    w.content->setGeometry(kNameWidth - kBorder, 0, rowWidth - kNameWidth + kBorder, heights[i]);
    w.list->setGeometry(kBorder, kBorder, w.content->width() - 2 * kBorder, heights[i] - 2 * kBorder);
    w.pnl->show();
    y += heights[i];
  }
  rowsPage_->resize(rowWidth, std::max(y, 0));
  // The visible height is the rows' height, capped by what the work area leaves after the fixed
  // panels, and never negative.
  const int rowsHeight = std::max(0, std::min(y, total - fixed));
  // When the rows are taller than the box, the scroll bar is forced on and the box widens by its
  // width, so the rows keep their full width.
  rowsBox_->setVerticalScrollBarPolicy(rowsHeight < y ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  rowsBox_->setGeometry(1 + kRowsLeft, TopPnl->height() + 1 + ChkPnl->height(),
                        rowWidth + (rowsHeight < y ? rowsBox_->verticalScrollBar()->sizeHint().width() : 0), rowsHeight);
  BottomPnl->setGeometry(1, rowsBox_->y() + rowsHeight, kWidth - 2, BottomPnl->height());

  const int h = fixed + rowsHeight;
  resize(kWidth, h);
  const QRect full = screen ? screen->geometry() : work;
  // A window whose height changed is centred in the work area; otherwise it is centred in the full
  // screen. Horizontally it is always centred on the full screen.
  const int top = h != before ? work.top() + static_cast<int>(std::lround((work.height() - h) / 2.0))
                              : full.top() + static_cast<int>(std::lround((full.height() - h) / 2.0));
  move(full.left() + static_cast<int>(std::lround((full.width() - kWidth) / 2.0)), top);
}

void TfrmKTTF0010::OkBtnClick() {
  // Any unticked check shows the TfrmKTZK0030 notice and keeps the screen open.
  if (!Tishiki1Chk->isChecked() || !Zitugi1Chk->isChecked() || !Zitugi2Chk->isChecked()) {
    TfrmKTZK0030 notice(this);
    notice.exec();
    return;
  }
  const AnswerCheck check = checkAnswerFiles();
  // An open answer file blocks creation with the TfrmKTZK0010 notice.
  if (!check.firstOpen.empty()) {
    TfrmKTZK0010 notice(this);
    notice.exec();
    return;
  }
  // When practical parts exist but none has a file saved after the start, the question is asked,
  // and only mrOk goes on.
  if (check.anyPractical && !check.anyAnswer) {
    TfrmKTZK0020 ask(this);
    if (ask.exec() != mrOk) return;
  }
  done(mrOk);
}

void TfrmKTTF0010::BackBtnClick() { done(mrCancel); }

void TfrmKTTF0010::ZitugiLImgClick() {
  // The practical folder opens in the desktop's file manager, but only if it exists as a
  // directory.
  const fs::path folder = ExamFolder::root() / kPracticalFolder;
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

// Only the first practical part's row shows the refresh notice. With no practical part, the click
// does nothing.
void TfrmKTTF0010::UpdateLImgClick() {
  const int parts = readPartCount();
  for (int i = 1; i <= parts; ++i) {
    if (readPartKind(i) != PartKind::Practical) continue;
    refreshRow_ = i - 1;
    setListLines(refreshRow_, {{kRefreshNotice, false}}, 13);
    rowWidgets(refreshRow_).list->show();
    DrawItemCnt = 0;
    DrawItemTimer.start();
    return;
  }
}

void TfrmKTTF0010::DrawItemTimerTimer() {
  DrawItemTimer.stop();
  if (refreshRow_ < 0) return;
  // The ticks alternate: tick 1 clears the notice, tick 2 shows it again, and so on until tick 5
  // clears it. Tick 6, about 3 s after the click, rereads every row through fillPartRows, and the
  // timer stays stopped.
  if (DrawItemCnt >= 5) {
    fillPartRows();
    return;
  }
  QListWidget* list = rowWidgets(refreshRow_).list;
  // A list with any line is cleared; an empty list gets the notice back.
  if (list->count() > 0) setListLines(refreshRow_, {}, 13);
  else setListLines(refreshRow_, {{kRefreshNotice, false}}, 13);
  ++DrawItemCnt;
  DrawItemTimer.start();
}

}  // namespace kt
