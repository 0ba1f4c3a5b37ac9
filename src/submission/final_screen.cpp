/*
 * Builds and shows the modal "試験の終了" dialog: a title band, a read-only message, two heading/value
 * rows for the archive's folder and file name, and one button that closes with mrOk. The caller
 * sets FileName, ArchivesWritten and RestartCopy before showing it. showEvent splits FileName into
 * folder and name, fills the rows, and on failure switches to the failure text and layout through
 * showFailure. The content panel is disabled after filling, so only the button takes input; the
 * palette set in the constructor keeps the disabled text black on white.
 */
#include "submission/final_screen.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShowEvent>

#include <filesystem>

#include "foundation/numbers.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

// Design size of the dialog. The title band takes the top kBand pixels, and kHeadingWidth is the
// width of both row headings.
constexpr int kWidth = 780;
constexpr int kHeight = 330;
constexpr int kBand = 40;
constexpr int kHeadingWidth = 160;

}  // namespace

// A null owner falls back to mainForm(), so the dialog always has a parent window.
TfrmKTTF0020::TfrmKTTF0020(QWidget* owner) : TfrmKTForm(owner ? owner : mainForm()) {
  setFramed(true);
  setObjectName(QStringLiteral("frmKTTF0020"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setModal(true);
  resize(kWidth, kHeight);

  QWidget* band = makePanel(QStringLiteral("TopPnl"), QColor(46, 117, 182), this);
  band->setGeometry(1, 1, kWidth - 2, kBand);
  QLabel* title = makeLabel(QStringLiteral("Label1"), QStringLiteral("試験の終了"), 17, band);
  title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  title->adjustSize();
  title->move(12, (kBand - title->height()) / 2);
  installTitleDrag(band, this);

  // Everything but the button is for reading only.
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("ContentPnl"));
  // The content leaves 70 px at the bottom for the button: 330 - 40 - 70 = 220 px tall.
  content_->setGeometry(1, kBand + 1, kWidth - 2, kHeight - kBand - 70);
  // Disabled but fully legible.
  QPalette cp = content_->palette();
  cp.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
  cp.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  cp.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
  cp.setColor(QPalette::Base, Qt::white);
  content_->setPalette(cp);
  auto* memo = new QPlainTextEdit(content_);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setPlainText(QStringLiteral("すべての試験が終了しました。\n試験監督者の指示に従い、作成された答案ファイルを提出してください。"));
  QFont mf = memo->font();
  mf.setPixelSize(17);
  memo->setFont(mf);
  memo->setGeometry(30, 16, kWidth - 60, 60);
  // The memo holds two 17 px lines in 60 px with no scroll bar. Longer text is cut off, not
  // scrolled, which is why showFailure makes it taller.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_ = memo;

  const int rowWidth = kWidth - 60;
  FramedPanel* pathHead = makeHeadingPanel(QStringLiteral("PathHeadPnl"), QStringLiteral("PathHeadLbl"),
                                           QStringLiteral("作成場所"), content_);
  pathHead->setGeometry(30, 90, kHeadingWidth, 64);
  TouanFilePathPnl = makeValuePanel(QStringLiteral("TouanFilePathPnl"), content_);
  // The value panel starts 2 px left of the heading's right edge so both frames share one border
  // line. Its width is 720 - 160 + 2 = 562, so it ends at 30 + 158 + 562 = 750, the memo's right
  // edge.
  TouanFilePathPnl->setGeometry(30 + kHeadingWidth - 2, 90, rowWidth - kHeadingWidth + 2, 64);
  TouanFilePathLbl = makeLabel(QStringLiteral("TouanFilePathLbl"), QString(), 15, TouanFilePathPnl);
  TouanFilePathLbl->setWordWrap(true);
  FramedPanel* nameHead = makeHeadingPanel(QStringLiteral("NameHeadPnl"), QStringLiteral("NameHeadLbl"),
                                           QStringLiteral("答案ファイル名"), content_);
  nameHead->setGeometry(30, 152, kHeadingWidth, 64);
  FramedPanel* namePnl = makeValuePanel(QStringLiteral("TouanFileNamePnl"), content_);
  namePnl->setGeometry(30 + kHeadingWidth - 2, 152, rowWidth - kHeadingWidth + 2, 64);
  TouanFileNameLbl = makeLabel(QStringLiteral("TouanFileNameLbl"), QString(), 15, namePnl);
  TouanFileNameLbl->setWordWrap(true);
  // The name label is placed here because its panel's size is fixed. The path label is sized in
  // showEvent once its text is known.
  TouanFileNameLbl->setGeometry(12, 2, namePnl->width() - 24, namePnl->height() - 4);
  TouanFileNameLbl->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  // Both panels of each row are kept together so showFailure can hide or move a whole row.
  pathRow_[0] = pathHead;
  pathRow_[1] = TouanFilePathPnl;
  nameRow_[0] = nameHead;
  nameRow_[1] = namePnl;

  OkBtn = new TplButton(this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setButtonStyle(TplButton::bsRoundRect);
  OkBtn->setGradation(false);
  OkBtn->setColor(QColor(47, 85, 152));
  OkBtn->setFontColor(Qt::white);
  OkBtn->captionA().setCaption(QStringLiteral("終了する"));
  OkBtn->setDialogResult(mrOk);
  OkBtn->setCursor(Qt::PointingHandCursor);
  QFont bf = OkBtn->font();
  bf.setPixelSize(16);
  bf.setBold(true);
  OkBtn->setFont(bf);
  OkBtn->setGeometry((kWidth - 160) / 2, kHeight - 58, 160, 40);
  applyUiFont();
}

// The answers are still in the exam folder; the proctor frees what stopped the
// archive (mostly disk space) and starts the part's copy again, which offers to
// write the archives anew. The written answer archive, if any, stays in its row.
void TfrmKTTF0020::showFailure() {
  // An empty FileName means the answer archive itself failed. Otherwise the answer archive exists
  // and the backup could not be written.
  const QString what = FileName.isEmpty() ? QStringLiteral("答案ファイルを作成できませんでした。")
                                          : QStringLiteral("受験者用フォルダーのバックアップを作成できませんでした。");
  static_cast<QPlainTextEdit*>(memo_)->setPlainText(
      what + QStringLiteral("\n解答は試験フォルダーに残っています。\n"
                            "試験監督者は、ディスクの空きなど原因を取り除いてから、\n"
                            "受験プログラム「%1」を起動し直し、\n答案ファイルを作成し直してください。")
                 .arg(RestartCopy));
  // Five lines and more: the screen grows, the name row moves below the text.
  constexpr int kGrow = 40;
  // A second call only replaces the text; the layout grows once, to 370 px.
  if (height() == kHeight + kGrow) return;  // shown before
  resize(width(), kHeight + kGrow);
  content_->resize(content_->width(), content_->height() + kGrow);
  OkBtn->move(OkBtn->x(), kHeight + kGrow - 58);
  // The memo now reaches 6 px above where the name row will sit: 152 + 40 - 16 - 6 = 170 px tall.
  memo_->setGeometry(memo_->x(), memo_->y(), memo_->width(), nameRow_[0]->y() + kGrow - memo_->y() - 6);
  // The path row is always hidden on failure. The name row moves down and stays visible only when
  // the answer archive was written.
  for (QWidget* w : pathRow_) w->hide();
  for (QWidget* w : nameRow_) {
    w->move(w->x(), w->y() + kGrow);
    w->setVisible(!FileName.isEmpty());
  }
}

void TfrmKTTF0020::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // Show events from the window system, such as a restore, skip the refill and relayout.
  if (e->spontaneous()) return;
  const std::filesystem::path p(FileName.toStdString());
  // Trailing slashes are dropped, but a lone "/" is kept because the size must stay above 1.
  std::string folder = p.parent_path().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  TouanFilePathLbl->setText(QString::fromStdString(folder));
  TouanFilePathLbl->setFixedWidth(TouanFilePathPnl->width() - 24);
  TouanFilePathLbl->adjustSize();
  // The label is centred vertically in the 64 px panel. For example, a 40 px label sits at (64 -
  // 40) / 2 = 12.
  TouanFilePathLbl->move(12, static_cast<int>(nearest((TouanFilePathPnl->height() - TouanFilePathLbl->height()) / 2.0)));
  TouanFileNameLbl->setText(QString::fromStdString(p.filename().string()));
  // This runs after both labels are filled, so the name row that showFailure may keep already
  // shows the file name.
  if (!ArchivesWritten) showFailure();
  content_->setEnabled(false);
  CenterOnScreen(this);
  ForceForeground(this);
}

}  // namespace kt
