/*
 * Runs KTKT0020. The constructor builds the controls. The first show paints the icons, fills the
 * list, applies the time-over variant and lays everything out. The refresh icon blanks the list
 * and blinks a notice on a 300 ms timer before refilling. The end button checks the candidates
 * afresh and shows the right notice. Once nothing blocks it, the button asks the closeOffice_
 * callback to close the office, writes the part's end mark and closes with mrOk. At time-over the
 * cancel button is hidden and escape or window close is refused, so only the end button or a
 * resuming extension closes the screen.
 */
#include "submission/answer_status_screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "ui/image_util.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/scope_guard.h"
#include "platform/platform.h"
#include "screens/header_band.h"
#include "screens/screen_parts.h"
#include "submission/answer_files.h"
#include "submission/answer_notices.h"
#include "submission/answer_status_rules.h"
#include "widgets/rounded_button.h"

namespace kt {

namespace {

constexpr int kBand = 38;
constexpr int kMargin = 20;
constexpr int kItemHeight = 22;
const QString kRefreshNotice = QStringLiteral("表示を更新中です．．．");

// Lines drawn by the screen: the line's own colour (red for an open file), on
// blue when selected or focused, 5 pixels in; the widest line + 10 scrolls.
class KaitoLineDelegate : public QStyledItemDelegate {
 public:
  // colours_ refers to the screen's ListBoxColor, so each refill is seen without resetting the
  // delegate. fillList keeps it row-aligned with the items.
  KaitoLineDelegate(QListWidget* list, const std::vector<QColor>& colours)
      : QStyledItemDelegate(list), list_(list), colours_(colours) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    p->save();
    // Fills the base colour first so each row is drawn opaque. A selected or focused row then gets
    // blue with a dotted frame.
    p->fillRect(r, list_->palette().color(QPalette::Base));
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
      p->fillRect(r, QColor(51, 153, 255));
      p->setPen(QPen(Qt::black, 1, Qt::DotLine));
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    const auto row = static_cast<std::size_t>(index.row());
    // Rows without a colour, such as the refresh notice while ListBoxColor is empty, are drawn
    // black.
    p->setPen(row < colours_.size() ? colours_[row] : QColor(Qt::black));
    p->setFont(list_->font());
    const QFontMetrics fm(list_->font());
    // The text baseline lies 1 pixel below the row top plus the font ascent, 5 pixels in from the
    // left.
    p->drawText(QPoint(r.left() + 5, r.top() + 1 + fm.ascent()), index.data().toString());
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const QFontMetrics fm(list_->font());
    // Every row is 22 pixels high. The extra 10 pixels of width give the horizontal scroll some
    // room past the text's end.
    return {fm.horizontalAdvance(index.data().toString()) + 10, kItemHeight};
  }

 private:
  QListWidget* list_;
  const std::vector<QColor>& colours_;
};

QLabel* label(const QString& name, const QString& text, int pixelSize, QWidget* parent,
             const QColor& colour = Qt::black) {
  return makeLabel(name, text, pixelSize, parent, colour);
}

QCheckBox* check(const QString& name, const QString& text, QWidget* parent) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  QFont f = c->font();
  f.setPixelSize(15);
  c->setFont(f);
  return c;
}

// Read again on each call, so both the list and the end check use the current start time.
std::string startTime() { return ReadIni(systemFile("shiken.ini"), "試験情報", "試験時間"); }

}  // namespace

TfrmKTKT0020::TfrmKTKT0020(const QString& buKbn, bool shikenTimeOutFlg, Platform& platform, CloseOfficeFn closeOffice,
                           ExtendExamTimeFn offerTimeExtension, QWidget* owner)
    : TfrmKTForm(owner ? owner : mainForm()),
      BuKbn(buKbn),
      ShikenTimeOutFlg(shikenTimeOutFlg),
      platform_(platform),
      closeOffice_(std::move(closeOffice)),
      extendExamTime_(std::move(offerTimeExtension)) {
  setUpTopmostModal(QStringLiteral("frmKTKT0020"));
  setWindowTitle(QStringLiteral("解答状況の確認"));
  // Read from the command line once, at construction.
  DebugFlg = QCoreApplication::arguments().contains(QStringLiteral("-debug"));

  Panel1 = makePanel(QStringLiteral("Panel1"), QColor(46, 117, 182), this);
  TitleLbl = label(QStringLiteral("TitleLbl"), QStringLiteral("解答状況の確認"), 17, Panel1, Qt::white);
  Midashi1Lbl = label(QStringLiteral("Midashi1Lbl"), QStringLiteral("解答状況は以下のとおりでよろしいですか？"), 16, this);
  Panel3 = makePanel(QStringLiteral("Panel3"), QColor(251, 229, 214), this);
  MIdashi2Lbl = label(QStringLiteral("MIdashi2Lbl"),
                      QStringLiteral("以下の内容を確認・チェック後、[はい]ボタンをクリックしてください。"), 15, Panel3,
                      Qt::red);
  CloseFileChk = check(QStringLiteral("CloseFileChk"),
                       QStringLiteral("\u3000解答したファイルが、以下（「実技用フォルダー」）にすべて表示されている。"),
                       Panel3);
  FilePrintChk = check(QStringLiteral("FilePrintChk"),
                       QStringLiteral("\u3000以下に表示されているファイルの更新日時が、最後に保存した日時となっている。"),
                       Panel3);
  Label4 = label(QStringLiteral("Label4"), QStringLiteral("■「実技用」フォルダーに保存されているファイル（採点対象ファイル）"),
                 15, this);

  KaitoFileLBox = new QListWidget(this);
  KaitoFileLBox->setObjectName(QStringLiteral("KaitoFileLBox"));
  KaitoFileLBox->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  KaitoFileLBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  KaitoFileLBox->setUniformItemSizes(true);

  Label5 = label(QStringLiteral("Label5"), QStringLiteral("※「実技用」フォルダーに、解答したファイルが正しく表示されていない場合"),
                 14, this);
  Label6 = label(QStringLiteral("Label6"), QStringLiteral("①"), 15, this);
  ZitugiSImg = new PictureBox(this);
  ZitugiSImg->setObjectName(QStringLiteral("ZitugiSImg"));
  Label8 = label(QStringLiteral("Label8"), QStringLiteral("から「実技用」フォルダーを開き、正しいファイルを格納する。"), 15,
                 this);
  Label7 = label(QStringLiteral("Label7"), QStringLiteral("②"), 15, this);
  UpdateSImg = new PictureBox(this);
  UpdateSImg->setObjectName(QStringLiteral("UpdateSImg"));
  Label9 = label(QStringLiteral("Label9"), QStringLiteral("から表示を更新し、表示内容を再確認する。"), 15, this);
  // The two icons act as buttons: one opens the practical folder, the other refreshes the list.
  installClickHandler(ZitugiSImg, [this] { ZitugiLImgClick(); });
  installClickHandler(UpdateSImg, [this] { UpdateLImgClick(); });

  ShikenTimeOverLbl = label(QStringLiteral("ShikenTimeOverLbl"),
                            QStringLiteral("試験監督者の指示により、試験時間を延長する場合はこちら"), 15, this, Qt::red);
  ShikenTimeOverLbl->setCursor(Qt::PointingHandCursor);
  installClickHandler(ShikenTimeOverLbl, [this] { ShikenTimeOverLblClick(); });

  // mrNone leaves closing to EndBtnClick, which calls done(mrOk) only when the part is to end.
  EndBtn = makeDialogButton(QStringLiteral("EndBtn"), QStringLiteral("はい"), mrNone, QSize(100, 30), this);
  EndBtn->setColor(QColor(255, 102, 0));
  EndBtn->setFontColor(Qt::white);
  CancelBtn = makeDialogButton(QStringLiteral("CancelBtn"), QStringLiteral("いいえ"), mrCancel, QSize(100, 30), this);
  CancelBtn->setColor(Qt::white);
  connect(EndBtn, &TplButton::clicked, this, &TfrmKTKT0020::EndBtnClick);

  DrawKaitoFileTimer.setObjectName(QStringLiteral("DrawKaitoFileTimer"));
  DrawKaitoFileTimer.setParent(this);
  DrawKaitoFileTimer.setInterval(300);
  connect(&DrawKaitoFileTimer, &QTimer::timeout, this, &TfrmKTKT0020::DrawKaitoFileTimerTimer);

  installTitleDrag(Panel1, this);
  applyUiFont();
  // Text sizes are measured with the screen's font.
  for (QLabel* l : findChildren<QLabel*>()) l->adjustSize();
  for (QCheckBox* c : {CloseFileChk, FilePrintChk}) c->adjustSize();
  {
    QFont f = ShikenTimeOverLbl->font();
    f.setUnderline(true);
    ShikenTimeOverLbl->setFont(f);
    ShikenTimeOverLbl->adjustSize();
  }
  // The list keeps its own font whatever the screens use.
  QFont lf = KaitoFileLBox->font();
  const QString meiryo = QStringLiteral("メイリオ");
  // Uses メイリオ when it is installed, otherwise the family chosen for the screens.
  lf.setFamily(QFontDatabase::families().contains(meiryo) ? meiryo : chooseUiFontFamily());
  lf.setPixelSize(17);
  KaitoFileLBox->setFont(lf);
  KaitoFileLBox->setItemDelegate(new KaitoLineDelegate(KaitoFileLBox, ListBoxColor));
  // Hidden until applyVariant shows it at time-over.
  ShikenTimeOverLbl->hide();
  resize(kWidth, kHeight);
  placeControls();
}

// Lays the heading out from the top down and the buttons and hints from the bottom up. The list
// takes the space left between them. It can run any number of times after sizes or the variant
// change.
void TfrmKTKT0020::placeControls() {
  const int w = width(), h = height();
  Panel1->setGeometry(1, 1, w - 2, kBand);
  TitleLbl->move(12, (kBand - TitleLbl->height()) / 2);
  Midashi1Lbl->move(kMargin, kBand + 14);
  const int boxTop = Midashi1Lbl->y() + Midashi1Lbl->height() + 8;
  MIdashi2Lbl->move(12, 8);
  CloseFileChk->move(12, MIdashi2Lbl->y() + MIdashi2Lbl->height() + 8);
  FilePrintChk->move(12, CloseFileChk->y() + CloseFileChk->height() + 4);
  // Panel3 is at least as wide as its widest child plus 12 pixels on the left and 8 on the right,
  // even if that goes past the window margin.
  const int boxInner = std::max({MIdashi2Lbl->width(), CloseFileChk->width(), FilePrintChk->width()}) + 12 + 8;
  Panel3->setGeometry(kMargin, boxTop, std::max(w - 2 * kMargin, boxInner),
                      FilePrintChk->y() + FilePrintChk->height() + 8);
  Label4->move(kMargin, Panel3->y() + Panel3->height() + 12);
  const int listTop = Label4->y() + Label4->height() + 4;

  // From the bottom up: buttons, the time-over link, the two hints, the note.
  const int buttonTop = h - EndBtn->height() - 14;
  // At time-over the end button takes the right corner 10 pixels in, and the extension link sits
  // on the left, centred on the button. Otherwise "いいえ" is at the right margin with "はい" 10 pixels
  // to its left.
  if (ShikenTimeOutFlg) {
    EndBtn->move(w - 10 - EndBtn->width(), buttonTop);
    ShikenTimeOverLbl->move(kMargin, buttonTop + (EndBtn->height() - ShikenTimeOverLbl->height()) / 2);
  } else {
    CancelBtn->move(w - kMargin - CancelBtn->width(), buttonTop);
    EndBtn->move(CancelBtn->x() - 10 - EndBtn->width(), buttonTop);
  }
  const int hintRow = std::max(ZitugiSImg->height(), Label8->height());
  // Each hint row is as tall as its icon or text, whichever is taller. Hint ② sits 12 pixels above
  // the buttons and hint ① 4 pixels above that.
  const int hint2Top = buttonTop - 12 - hintRow;
  const int hint1Top = hint2Top - 4 - hintRow;
  const struct {
    QLabel* mark;
    PictureBox* icon;
    QLabel* text;
    int top;
  } hints[] = {{Label6, ZitugiSImg, Label8, hint1Top}, {Label7, UpdateSImg, Label9, hint2Top}};
  for (const auto& r : hints) {
    r.mark->move(kMargin + 14, r.top + (hintRow - r.mark->height()) / 2);
    r.icon->move(r.mark->x() + r.mark->width() + 4, r.top + (hintRow - r.icon->height()) / 2);
    r.text->move(r.icon->x() + r.icon->width() + 6, r.top + (hintRow - r.text->height()) / 2);
  }
  Label5->move(kMargin, hint1Top - 6 - Label5->height());
  // Clamped at 0 so an overfull layout gives an empty list rather than a negative height.
  KaitoFileLBox->setGeometry(kMargin, listTop, w - 2 * kMargin, std::max(0, Label5->y() - 8 - listTop));
}

void TfrmKTKT0020::paintIcons() {
  const int dpi = screenDpi(this);
  // The icons are 42×24 at 96 dpi and scale with the screen: at 144 dpi they are 63×36. They are
  // sized here before placeControls centres the hint rows on them.
  const QSize size(static_cast<int>(nearest(dpi * 42 / 96.0)), static_cast<int>(nearest(dpi * 24 / 96.0)));
  ZitugiSImg->resize(size);
  UpdateSImg->resize(size);
  ZitugiSImg->setPicture(drawnPicture(loadExamImage(QStringLiteral("system/Image/ZitugiFolder.png")), size, false), {});
  UpdateSImg->setPicture(drawnPicture(loadExamImage(QStringLiteral("system/Image/UpdateFile.png")), size, false), {});
}

void TfrmKTKT0020::fillList() {
  KaitoFileLBox->clear();
  ListBoxColor.clear();
  // The listing holds the open files plus the files saved after the start, so it can be shorter
  // than the candidates the end button checks.
  const auto listing = answerFileListing(ExamFolder::root(), BuKbn.toStdString(), startTime());
  for (const AnswerStatusLine& line : answerStatusLines(listing)) {
    ListBoxColor.push_back(line.open ? QColor(Qt::red) : QColor(Qt::black));
    KaitoFileLBox->addItem(QString::fromStdString(line.text));
  }
}

// Without time-over it only keeps the link hidden. At time-over it swaps the texts and caption,
// hides "いいえ" and shows the link. A first layout gives the check box's right edge. The window is
// then narrowed or widened to that edge plus 10, about 20 + 12 + box width + 10, and laid out
// again for the new width.
void TfrmKTKT0020::applyVariant() {
  if (!ShikenTimeOutFlg) {
    ShikenTimeOverLbl->hide();
    return;
  }
  TitleLbl->setText(QStringLiteral("解答状況の確認（試験時間終了）"));
  Midashi1Lbl->setText(QStringLiteral("試験終了時間になりました。解答状況は以下のとおりです。"));
  MIdashi2Lbl->setText(QStringLiteral("以下の内容を確認・チェック後、［試験終了］ボタンをクリックしてください。"));
  for (QLabel* l : {TitleLbl, Midashi1Lbl, MIdashi2Lbl}) l->adjustSize();
  EndBtn->captionA().setCaption(QStringLiteral("試験終了"));
  EndBtn->resize(90, EndBtn->height());
  CancelBtn->hide();
  ShikenTimeOverLbl->show();
  placeControls();
  const int checkRight = Panel3->x() + FilePrintChk->x() + FilePrintChk->width();
  resize(checkRight + 10, height());
  placeControls();
}

// The icons are sized and the variant applied before the final layout, since hint and button
// positions depend on both.
void TfrmKTKT0020::FormShow() {
  paintIcons();
  fillList();
  applyVariant();
  placeControls();
  CenterOnScreen(this);
}

void TfrmKTKT0020::showEvent(QShowEvent* e) {
  // Only the first show builds the content; later shows keep the list as it stands.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  TfrmKTForm::showEvent(e);
  ForceForeground(this);
}

void TfrmKTKT0020::ZitugiLImgClick() {
  const fs::path folder = ExamFolder::root() / kPracticalFolder;
  std::error_code ec;
  // Opens the folder only when it exists as a directory. The error_code form keeps a failing check
  // from throwing.
  if (fs::is_directory(folder, ec)) platform_.openFolder(folder.string());
}

void TfrmKTKT0020::UpdateLImgClick() {
  // Starts the refresh: the list holds only the notice and has no colours, and the tick count
  // restarts at 0. A click during a blink simply starts the count again.
  KaitoFileLBox->clear();
  ListBoxColor.clear();
  KaitoFileLBox->addItem(kRefreshNotice);
  DrawKaitoCnt = 0;
  DrawKaitoFileTimer.start();
}

void TfrmKTKT0020::DrawKaitoFileTimerTimer() {
  // Each tick stops the timer, which is restarted only for a toggle. Tracing it: ticks 1, 3 and 5
  // clear the notice, ticks 2 and 4 show it again, and tick 6 fills the list and leaves the timer
  // off.
  DrawKaitoFileTimer.stop();
  if (blinkTick(DrawKaitoCnt) == BlinkStep::Fill) {
    fillList();
    return;
  }
  if (KaitoFileLBox->count() > 0)
    KaitoFileLBox->clear();
  else
    KaitoFileLBox->addItem(kRefreshNotice);
  DrawKaitoFileTimer.start();
}

void TfrmKTKT0020::EndBtnClick() {
  // The notices and the office close run their own loops; a second click meanwhile is not a second request.
  if (ending_) return;
  ending_ = true;
  // Clears the flag on every return path, including the early returns after a notice.
  const ScopeGuard release([this] { ending_ = false; });

  const std::string part = BuKbn.toStdString();
  // The candidates are read again on each click, so files saved or closed since the list was drawn
  // are judged as they are now.
  switch (endCheck(CloseFileChk->isChecked(), FilePrintChk->isChecked(),
                   answerFileCandidates(ExamFolder::root(), part), startTime())) {
    case EndCheck::Unticked: {
      TfrmKTZK0030 notice(this);
      notice.exec();
      return;
    }
    case EndCheck::OpenFile: {
      TfrmKTZK0010 notice(this);
      notice.exec();
      return;
    }
    case EndCheck::NoAnswerFile: {
      TfrmKTZK0020 question(this);
      // Anything but "はい" leaves the screen open for the candidate to add files.
      if (question.exec() != mrOk) return;
      break;
    }
    case EndCheck::CloseOffice:
      break;
  }
  // A missing callback or a failed close leaves the screen open and writes no end mark.
  if (!closeOffice_ || !closeOffice_(this, BuKbn)) return;
  const std::string mark =
      partEndMark(ShikenTimeOutFlg, DebugFlg, readSystem(SystemFlag::SampleExam));
  // An empty mark means there is nothing to write.
  if (!mark.empty()) {
    try {
      writePart(part, PartText::EndMark, mark);
    } catch (...) {
      // The part ends all the same; the launcher finds the mark missing.
    }
  }
  // mrOk makes runAnswerStatusScreen return true.
  done(mrOk);
}

void TfrmKTKT0020::ShikenTimeOverLblClick() {
  if (!extendExamTime_) return;
  // The times are read back after the extension. With now 50, all 45 and add 10, 50 < 55, so the
  // screen closes with mrCancel and the part goes on. With add 5, 50 < 50 fails and the screen
  // stays.
  const bool changed = extendExamTime_(this, BuKbn);
  const std::string setup = partFile(BuKbn.toStdString(), "setup.ini");
  if (extensionResumes(changed, readIniInt(setup, "試験時間", "now", 0), readIniInt(setup, "試験時間", "all", 0),
                       readIniInt(setup, "試験時間", "add", 0)))
    done(mrCancel);
}

void TfrmKTKT0020::reject() {
  // At time-over only the end button or an extension closes the screen.
  if (ShikenTimeOutFlg) return;
  done(mrCancel);
}

void TfrmKTKT0020::closeEvent(QCloseEvent* e) {
  // At time-over a window close before any result is set is refused.
  if (ShikenTimeOutFlg && result() == mrNone) {
    e->ignore();
    return;
  }
  TfrmKTForm::closeEvent(e);
}


bool runAnswerStatusScreen(QWidget* owner, const QString& buKbn, bool timeOut, Platform& platform,
                           CloseOfficeFn closeOffice, ExtendExamTimeFn offerTimeExtension) {
  TfrmKTKT0020 screen(buKbn, timeOut, platform, std::move(closeOffice), std::move(offerTimeExtension), owner);
  // Only mrOk, set by the end button after the office closes, counts as ending the part.
  return screen.exec() == mrOk;
}

}  // namespace kt
