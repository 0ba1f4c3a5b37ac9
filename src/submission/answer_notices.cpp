/*
 * Builds the small modal notices of the answer-file checks. NoticeScreen lays out a blue title
 * band, one label per line and either one "閉じる" button or a "はい" / "いいえ" pair, and sizes the
 * dialog from its widest line. The three notice classes only pass a name, a title, their lines and
 * whether to ask. The result of exec() is the result value carried by the button pressed.
 */
#include "submission/answer_notices.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

#include "ui/base_screen.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

constexpr int kBand = 38;

TplButton* noticeButton(const QString& name, const QString& caption, int result, QWidget* parent) {
  return makeDialogButton(name, caption, result, QSize(100, 30), parent);
}

}  // namespace

NoticeScreen::NoticeScreen(const QString& name, const QString& title, const std::vector<Line>& lines, bool ask,
                           QWidget* owner)
    : KtDialog(owner ? owner : mainForm()) {
  setUpTopmostModal(name);

  // The width starts at 420 and grows to the widest line plus 50: a line measured at 500 pixels
  // gives 550. The band, the button positions and the final resize all follow this width, so each
  // label is measured with adjustSize before it is compared.
  int width = 420;
  std::vector<QLabel*> labels;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Label names count from Label2, so the first line is Label2.
    QLabel* l = makeLabel(QStringLiteral("Label%1").arg(i + 2), lines[i].text, 15, this);
    if (lines[i].red) l->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    l->adjustSize();
    width = std::max(width, l->width() + 50);
    labels.push_back(l);
  }
  // The band is inset one pixel on each side, so it is width - 2 wide and leaves a frame around
  // it.
  auto* band = makePanel(QStringLiteral("Panel1"), QColor(46, 117, 182), this);
  band->setGeometry(1, 1, width - 2, kBand);
  QLabel* caption = makeLabel(QStringLiteral("TitleLbl"), title, 15, band);
  caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  caption->adjustSize();
  // Centres the caption vertically in the 38-pixel band.
  caption->move(12, (kBand - caption->height()) / 2);

  int y = kBand + 18;
  for (QLabel* l : labels) {
    l->move(25, y);
    y += l->height() + 4;
  }
  // Lines stack 4 pixels apart from 18 below the band. The buttons sit 14 below the last line, and
  // the height adds the 30-pixel button and a 14-pixel margin.
  y += 14;
  if (ask) {
    auto* yes = noticeButton(QStringLiteral("YesBtn"), QStringLiteral("はい"), mrOk, this);
    yes->setColor(QColor(255, 102, 0));
    yes->setFontColor(Qt::white);
    auto* no = noticeButton(QStringLiteral("NoBtn"), QStringLiteral("いいえ"), mrCancel, this);
    no->setColor(Qt::white);
    // The buttons are right-aligned 15 pixels from the edge, with "はい" 10 pixels left of "いいえ".
    no->move(width - no->width() - 15, y);
    yes->move(no->x() - yes->width() - 10, y);
  } else {
    auto* close = noticeButton(QStringLiteral("CloseBtn"), QStringLiteral("閉じる"), mrOk, this);
    close->setColor(Qt::white);
    close->move(width - close->width() - 15, y);
  }
  resize(width, y + 30 + 14);
  installTitleDrag(band, this);
  const QString family = chooseUiFontFamily();
  applyUiFont(this, family);
}

void NoticeScreen::showEvent(QShowEvent* e) {
  // Centres only on shows the program asks for, not on spontaneous ones sent by the window system.
  if (!e->spontaneous()) CenterOnScreen(this);
  QDialog::showEvent(e);
}

TfrmKTZK0010::TfrmKTZK0010(QWidget* owner)
    : NoticeScreen(QStringLiteral("frmKTZK0010"), QStringLiteral("ファイルの保存確認"),
                   {{QStringLiteral("開いているファイルがあります。")},
                    {QStringLiteral("開いているファイルはすべて閉じてください。")}},
                   false, owner) {}

TfrmKTZK0020::TfrmKTZK0020(QWidget* owner)
    : NoticeScreen(QStringLiteral("frmKTZK0020"), QStringLiteral("採点対象のファイルチェック"),
                   {{QStringLiteral("実技試験で作成したファイルが「実技用」フォルダーに保存されてい")},
                    {QStringLiteral("ないため、採点対象ファイルがありません。")},
                    {QString()},
                    {QStringLiteral("このまま次へ進みますか？")},
                    {QStringLiteral("（実技試験は採点対象ファイルなしとして採点されます。）"), true}},
                   true, owner) {}

TfrmKTZK0030::TfrmKTZK0030(QWidget* owner)
    : NoticeScreen(QStringLiteral("frmKTZK0030"), QStringLiteral("未チェックの項目"),
                   {{QStringLiteral("未チェックの項目があります。")},
                    {QStringLiteral("チェックボックスの内容を確認し、全てチェックしてください。")}},
                   false, owner) {}

}  // namespace kt
