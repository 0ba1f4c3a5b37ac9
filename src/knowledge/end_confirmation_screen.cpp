/*
 * A modal dialog that asks whether to end a knowledge part and lists the answer status of each
 * question, taken from answerSheetStatusLines. ShikenTimeOutFlg selects between two modes. The
 * normal mode has Yes and No, and a double click on a line returns mrYes with ClickIndex. The
 * time-out mode has only the end button and a link that offers a time extension, and Escape or
 * closing the window does nothing. The widgets are built in the constructor, and the text is
 * filled in on the first show by FormShow. FormShow sizes the dialog for the message and then
 * calls placeControls.
 */
#include "knowledge/end_confirmation_screen.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "knowledge/answer_sheet.h"
#include "questions/question_list.h"
#include "widgets/rounded_button.h"

namespace kt {

namespace {

// Height of the blue title band, the side margin, and the memo's height at design size (two
// lines).
constexpr int kBand = 38;
constexpr int kMargin = 16;
constexpr int kMemoHeight = 44;

// Lines drawn by the dialog itself: the selected or focused line on blue, the
// text 5 pixels in, and the width of the widest line (+10) scrollable sideways.
class StatusLineDelegate : public QStyledItemDelegate {
 public:
  // Every line gets the same fixed height, chosen by the dialog from the list's font.
  StatusLineDelegate(QListWidget* list, int itemHeight) : QStyledItemDelegate(list), list_(list), height_(itemHeight) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    p->save();
    // The base colour is filled first, so an unselected line paints over whatever was drawn there
    // before.
    p->fillRect(r, list_->palette().color(QPalette::Base));
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    if (selected || focused) {
      p->fillRect(r, QColor(51, 153, 255));
      QPen pen(Qt::black, 1, Qt::DotLine);
      p->setPen(pen);
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->setFont(list_->font());
    p->setPen(selected ? Qt::white : Qt::black);
    const QFontMetrics fm(list_->font());
    // The baseline sits 1 pixel below the line's top plus the ascent.
    p->drawText(QPoint(r.left() + 5, r.top() + 1 + fm.ascent()), index.data().toString());
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const QFontMetrics fm(list_->font());
    // The width is the text's width plus 10, so the horizontal scroll bar reaches the end of the
    // widest line.
    return {fm.horizontalAdvance(index.data().toString()) + 10, height_};
  }

 private:
  QListWidget* list_;
  int height_;
};

// Both dialog buttons share the 80 × 28 size.
TplButton* makeButton(const QString& name, const QString& caption, int result, QWidget* parent) {
  return makeDialogButton(name, caption, result, QSize(80, 28), parent);
}

}  // namespace

TfrmKTMT0010::TfrmKTMT0010(QWidget* owner, AnswerStatusSource source, const QString& buKbn, bool timeOut,
                           ExtendExamTimeFn offerTimeExtension)
    : TfrmKTForm(owner),
      ShikenTimeOutFlg(timeOut),
      BuKbn(buKbn),
      offerTimeExtension(std::move(offerTimeExtension)),
      source_(std::move(source)) {
  setUpTopmostModal(QStringLiteral("frmKTMT0010"));
  setWindowTitle(QStringLiteral("知識試験の終了"));

  panel1_ = new QWidget(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setProperty("ktPanel", true);
  panel1_->setAutoFillBackground(true);
  QPalette bp = panel1_->palette();
  bp.setColor(QPalette::Window, QColor(46, 117, 182));
  panel1_->setPalette(bp);
  titleLbl_ = new QLabel(QStringLiteral("知識試験の終了"), panel1_);
  titleLbl_->setObjectName(QStringLiteral("TitleLbl"));
  {
    QFont f = titleLbl_->font();
    f.setPixelSize(17);
    titleLbl_->setFont(f);
    QPalette lp = titleLbl_->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    titleLbl_->setPalette(lp);
  }

  midashiMem_ = new QLabel(this);
  midashiMem_->setObjectName(QStringLiteral("MidashiMem"));
  midashiMem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  midashiMem_->setTextInteractionFlags(Qt::NoTextInteraction);
  midashiMem_->setWordWrap(true);
  {
    QFont f = midashiMem_->font();
    f.setPixelSize(16);
    midashiMem_->setFont(f);
  }

  kaitoBox_ = new QListWidget(this);
  kaitoBox_->setObjectName(QStringLiteral("kaitoBox"));
  kaitoBox_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  kaitoBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  kaitoBox_->setUniformItemSizes(true);

  // EndBtn is given mrOk and CancelBtn mrCancel.
  endBtn_ = makeButton(QStringLiteral("EndBtn"), QStringLiteral("はい"), mrOk, this);
  endBtn_->setColor(QColor(255, 102, 0));
  endBtn_->setFontColor(Qt::white);
  cancelBtn_ = makeButton(QStringLiteral("CancelBtn"), QStringLiteral("いいえ"), mrCancel, this);
  cancelBtn_->setColor(Qt::white);

  shikenTimeLbl_ = new QLabel(QStringLiteral("試験監督者の指示により、試験時間を延長する場合はこちら"), this);
  shikenTimeLbl_->setObjectName(QStringLiteral("ShikenTimeLbl"));
  {
    QFont f = shikenTimeLbl_->font();
    f.setPixelSize(16);
    f.setUnderline(true);
    shikenTimeLbl_->setFont(f);
    QPalette lp = shikenTimeLbl_->palette();
    lp.setColor(QPalette::WindowText, Qt::red);
    shikenTimeLbl_->setPalette(lp);
  }
  shikenTimeLbl_->setCursor(Qt::PointingHandCursor);
  installClickHandler(shikenTimeLbl_, [this] { ShikenTimeLblClick(); });
  // Hidden until FormShow shows it in time-out mode.
  shikenTimeLbl_->hide();

  connect(kaitoBox_, &QListWidget::itemDoubleClicked, this, [this] { KaitoBoxDblClick(); });
  installTitleDrag(panel1_, this);
  applyUiFont();
  // The list keeps its own font, whatever the screens use.
  QFont lf = kaitoBox_->font();
  lf.setFamilies({QStringLiteral("メイリオ"), chooseUiFontFamily()});
  lf.setPixelSize(15);
  kaitoBox_->setFont(lf);
  // The line height is 18 when the font actually resolves to 游ゴシック, and 20 otherwise.
  const int itemHeight = QFontInfo(lf).family() == QStringLiteral("游ゴシック") ? 18 : 20;
  kaitoBox_->setItemDelegate(new StatusLineDelegate(kaitoBox_, itemHeight));
  // These sizes hold only until FormShow resizes the dialog for its mode and message.
  resize(kWidth, kHeight);
  placeControls();
}

// From the top come the band, the memo and then the list. From the bottom come the buttons, 12
// pixels above the edge, and in time-out mode the link above them. With h = 300, the buttons start
// at 260 and the list ends at 250 when there is no link.
void TfrmKTMT0010::placeControls() {
  const int w = width(), h = height();
  panel1_->setGeometry(1, 1, w - 2, kBand);
  titleLbl_->adjustSize();
  titleLbl_->setGeometry(12, (kBand - titleLbl_->height()) / 2, std::min(titleLbl_->width(), w - 24),
                         titleLbl_->height());
  midashiMem_->setGeometry(kMargin, kBand + 10, w - 2 * kMargin, memoHeight(w));
  const int buttonTop = h - 28 - 12;
  const int listTop = midashiMem_->geometry().bottom() + 6;
  int listBottom = buttonTop - 10;
  if (ShikenTimeOutFlg) {
    // The link has a row of its own above the button: nothing may lie on the button.
    shikenTimeLbl_->adjustSize();
    shikenTimeLbl_->resize(std::min(shikenTimeLbl_->width(), w - 2 * kMargin), shikenTimeLbl_->height());
    // With a link 20 pixels high, the link starts 26 pixels above the buttons and the list ends 6
    // pixels above it.
    const int linkTop = buttonTop - 6 - shikenTimeLbl_->height();
    shikenTimeLbl_->move(kMargin, linkTop);
    listBottom = linkTop - 6;
  }
  // Clamped to 0 so a tall memo cannot give the list a negative height.
  kaitoBox_->setGeometry(kMargin, listTop, w - 2 * kMargin, std::max(0, listBottom - listTop));
  // Buttons line up on the list's right edge.
  const int listRight = kaitoBox_->geometry().right() + 1;
  if (ShikenTimeOutFlg) {
    // In time-out mode the end button stands alone at that edge, 100 pixels wide.
    endBtn_->resize(100, 28);
    endBtn_->move(listRight - endBtn_->width(), buttonTop);
  } else {
    cancelBtn_->move(listRight - cancelBtn_->width(), buttonTop);
    // In normal mode Cancel sits at the edge and End sits 10 pixels to its left.
    endBtn_->move(cancelBtn_->x() - endBtn_->width() - 10, buttonTop);
  }
}

// The height is measured with word wrap at the memo's width, never less than kMemoHeight.
int TfrmKTMT0010::memoHeight(int dialogWidth) const {
  // Two lines at design size; a long part name wraps onto more instead of being cut.
  return std::max(kMemoHeight, midashiMem_->heightForWidth(dialogWidth - 2 * kMargin));
}

// The time-out width is set first, so the memo's height is measured at the final width. The height
// then grows by whatever the memo needs beyond 44: a memo 66 high adds 22 pixels.
void TfrmKTMT0010::FormShow() {
  const std::string part = BuKbn.toStdString();
  const QString partName = QString::fromStdString(readPart(part, PartText::KindName));
  if (ShikenTimeOutFlg) {
    resize(kTimeOverWidth, kTimeOverHeight);
    midashiMem_->setText(QStringLiteral("試験終了時間になりました。解答状況は以下のとおりです。\n［試験終了］ボタンをクリックして") +
                         partName + QStringLiteral("を終了してください。"));
    endBtn_->captionA().setCaption(QStringLiteral("試験終了"));
    cancelBtn_->hide();
    shikenTimeLbl_->show();
    titleLbl_->setText(partName + QStringLiteral("の終了（試験時間終了）"));
  } else {
    midashiMem_->setText(QStringLiteral("解答状況は以下のとおりです。\n") + partName +
                         QStringLiteral("を終了してよろしいですか？"));
    titleLbl_->setText(partName + QStringLiteral("の終了"));
  }
  const int base = ShikenTimeOutFlg ? kTimeOverHeight : kHeight;
  resize(width(), base + memoHeight(width()) - kMemoHeight);
  placeControls();
  // The layout and names decide how each question is named in its status line.
  const QuestionLayout layout = readQuestionLayout();
  const QuestionNames names = readQuestionNames(part, source_.structure);
  kaitoBox_->clear();
  for (const std::string& line : answerSheetStatusLines(source_.structure, source_.answers, layout, names))
    kaitoBox_->addItem(QString::fromStdString(line));
  CenterOnScreen(this);
}

// filled_ makes FormShow run only on the first show, but the time-out dialog is forced to the
// foreground on every show.
void TfrmKTMT0010::showEvent(QShowEvent* e) {
  if (!filled_) {
    filled_ = true;
    FormShow();
  }
  TfrmKTForm::showEvent(e);
  if (ShikenTimeOutFlg) ForceForeground(this);
}

// Normal mode only: the dialog closes with mrYes and the selected row, which is one line per
// question.
void TfrmKTMT0010::KaitoBoxDblClick() {
  if (ShikenTimeOutFlg) return;
  ClickIndex = kaitoBox_->currentRow();
  done(mrYes);
}

// Without a callback the link does nothing. When the extension is granted, the dialog closes with
// mrCancel, as No does.
void TfrmKTMT0010::ShikenTimeLblClick() {
  if (!offerTimeExtension) return;
  if (offerTimeExtension(this, BuKbn)) done(mrCancel);
}

// Otherwise Escape answers the same as No.
void TfrmKTMT0010::reject() {
  // At time-out only the end button or an extension closes the dialog.
  if (ShikenTimeOutFlg) return;
  done(mrCancel);
}

// At time-out the window's close is refused until done() has set a result; after that it goes
// through.
void TfrmKTMT0010::closeEvent(QCloseEvent* e) {
  if (ShikenTimeOutFlg && result() == mrNone) {
    e->ignore();
    return;
  }
  TfrmKTForm::closeEvent(e);
}


}  // namespace kt
