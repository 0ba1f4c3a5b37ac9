/*
 * Implements the proctor's time extension as three modal dialogs on a shared base that draws the
 * title band, places text and lines buttons up along the bottom edge. ExtendExamTime runs them in
 * order: consent, then minutes, then confirmation, stopping at the first one not closed with OK.
 * Their shared state is the part's setup.ini [試験時間] add, read through currentAdd. TfrmKTTP0200
 * writes it only after its limit check passes, and the run reports success only when the value
 * differs from the one read before the first dialog.
 */
#include "flow/time_extension.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

#include "flow/time_extension_rules.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/message_dialog.h"
#include "foundation/operation_log.h"
#include "widgets/numeric_edit.h"
#include "widgets/rounded_button.h"
#include "screens/screen_parts.h"

namespace kt {
namespace {

// Height of the title band and left margin of the body text, shared by all three dialogs.
constexpr int kBand = 38;
constexpr int kLeft = 20;

const QString kWarning = QStringLiteral(
    "※試験監督の同意なく試験時間を延長した場合は、不正とみなされま\n"
    "\u3000すのでご注意ください。（操作は記録されております。）");

std::string setupIni(const QString& buKbn) { return partFile(buKbn.toStdString(), "setup.ini"); }

// A missing add key reads as 0, meaning no extension.
int currentAdd(const QString& buKbn) { return readIniInt(setupIni(buKbn), "試験時間", "add", 0); }

}  // namespace

TimeExtensionDialog::TimeExtensionDialog(const QString& buKbn, const QString& name, const QString& title, int width,
                                         int height, QWidget* parent)
    : TfrmKTForm(parent), BuKbn(buKbn) {
  setFramed(true);
  setObjectName(name);
  // Topmost from creation: changing the flag later would recreate the window.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setModal(true);
  resize(width, height);
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("TitlePnl"));
  band->setProperty("ktPanel", true);
  band->setAutoFillBackground(true);
  band->setPalette(QPalette(QColor(46, 117, 182)));
  // The band is inset by one pixel on each side, leaving the dialog's outer pixel uncovered.
  band->setGeometry(1, 1, width - 2, kBand);
  auto* titleLbl = new QLabel(title, band);
  titleLbl->setObjectName(QStringLiteral("TitleLbl"));
  QFont f = titleLbl->font();
  f.setPixelSize(15);
  f.setBold(true);
  titleLbl->setFont(f);
  QPalette lp = titleLbl->palette();
  lp.setColor(QPalette::WindowText, Qt::white);
  titleLbl->setPalette(lp);
  titleLbl->setGeometry(12, 0, width - 26, kBand);
  installTitleDrag(band, this);
}

void TimeExtensionDialog::showLogged(const char* logLine) {
  WriteOperationLog(logLine, BuKbn.toStdString(), "log.txt");
  CenterOnScreen(this);
}

// Every button is 100 by 28; the primary one is filled blue with white text and the others are
// white.
TplButton* TimeExtensionDialog::addButton(const QString& name, const QString& caption, int result, bool primary) {
  TplButton* b = makeDialogButton(name, caption, result, QSize(100, 28), this);
  if (primary) {
    b->setColor(QColor(47, 85, 152));
    b->setFontColor(Qt::white);
  } else {
    b->setColor(Qt::white);
  }
  return b;
}

// The first button in the list ends up rightmost, 14 px from the right edge and 12 px above the
// bottom, and each later one goes 10 px to the left of the one before it. For example, at width
// 540 with 100 px buttons, the first sits at x 426 and the next at x 316.
void TimeExtensionDialog::placeButtons(std::initializer_list<TplButton*> rightToLeft) {
  int right = width() - 14;
  for (TplButton* b : rightToLeft) {
    b->move(right - b->width(), height() - b->height() - 12);
    right = b->x() - 10;
  }
}

// Red warning text is 13 px and normal text is 14 px; labels take no focus, so Tab moves only
// between the field and the buttons.
QLabel* TimeExtensionDialog::addText(const QString& name, const QString& text, int top, bool red) {
  QLabel* l = makeLabel(name, text, red ? 13 : 14, this, red ? std::optional<QColor>(Qt::red) : std::nullopt);
  l->setFocusPolicy(Qt::NoFocus);
  l->move(kLeft, top);
  return l;
}

// --- KTTP0220 ---------------------------------------------------------------

TfrmKTTP0220::TfrmKTTP0220(const QString& buKbn, QWidget* parent)
    : TimeExtensionDialog(buKbn, QStringLiteral("frmKTTP0220"), QStringLiteral("試験時間の延長（1/3）"), 540, 196, parent) {
  addText(QStringLiteral("Memo1"),
          QStringLiteral("試験時間を延長する場合は試験監督の同意のもと、［次へ］ボタンを\nクリックしてください。"), 54);
  addText(QStringLiteral("Memo2"), kWarning, 104, true);
  CancelBtn = addButton(QStringLiteral("CancelBtn"), QStringLiteral("戻る"), mrCancel, false);
  OkBtn = addButton(QStringLiteral("OkBtn"), QStringLiteral("次へ"), mrOk, true);
  placeButtons({CancelBtn, OkBtn});
  applyUiFont();
}

// Only a show made by the program logs and moves focus; spontaneous show events from the window
// system skip both.
void TfrmKTTP0220::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    showLogged("KTTP0220：試験時間延長(1/3)：表示処理");
    OkBtn->setFocus();
  }
  TimeExtensionDialog::showEvent(e);
}

// --- KTTP0200 ---------------------------------------------------------------

TfrmKTTP0200::TfrmKTTP0200(const QString& buKbn, QWidget* parent)
    : TimeExtensionDialog(buKbn, QStringLiteral("frmKTTP0200"), QStringLiteral("試験時間の延長（2/3）"), 540, 220, parent) {
  setWindowTitle(QStringLiteral("試験時間の延長"));
  addText(QStringLiteral("Label1"), QStringLiteral("延長する時間を入力し、［設定］ボタンをクリックしてください。"), 54);
  addText(QStringLiteral("Memo1"), kWarning, 82, true);
  TimeNEdt = new TNumEdit(this);
  TimeNEdt->setObjectName(QStringLiteral("TimeNEdt"));
  TimeNEdt->setMaxDegits(3);
  TimeNEdt->setFixDecimal(0);
  QFont f = TimeNEdt->font();
  f.setPixelSize(16);
  TimeNEdt->setFont(f);
  TimeNEdt->setGeometry(kLeft, 130, 64, 28);
  QLabel* unit = addText(QStringLiteral("Label2"), QStringLiteral("分延長"), 134);
  unit->move(TimeNEdt->x() + TimeNEdt->width() + 8, 134);
  // Enter in the field runs the same check as the 設定 button.
  connect(TimeNEdt, &QLineEdit::returnPressed, this, &TfrmKTTP0200::OkBtnClick);

  CancelBtn = addButton(QStringLiteral("CancelBtn"), QStringLiteral("戻る"), mrCancel, false);
  // The result is mrNone so that a click does not close the dialog by itself; OkBtnClick calls
  // done(mrOk) only once the minutes pass the limit.
  OkBtn = addButton(QStringLiteral("OkBtn"), QStringLiteral("設定"), mrNone, true);
  connect(OkBtn, &TplButton::clicked, this, &TfrmKTTP0200::OkBtnClick);
  placeButtons({CancelBtn, OkBtn});
  applyUiFont();
}

void TfrmKTTP0200::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    showLogged("KTTP0200：試験時間延長(2/3)：表示処理");
    // The field holds values scaled by kNumScale, so the current add is preloaded in that scale;
    // an add of 15 is shown as 15. Reopening therefore edits the existing extension.
    TimeNEdt->setValue(static_cast<qint64>(currentAdd(BuKbn)) * kNumScale);
    TimeNEdt->setFocus();
    // Everything is selected so that typing replaces the preloaded value.
    TimeNEdt->selectAll();
  }
  TimeExtensionDialog::showEvent(e);
}

void TfrmKTTP0200::OkBtnClick() {
  const int m = extensionMinutes(TimeNEdt->value());
  // The limit comes from the part's all minutes. For example, with all 90 the limit is 45, so 45
  // is accepted and 46 is refused.
  const int limit = extensionLimit(readIniInt(setupIni(BuKbn), "試験時間", "all", 0));
  // Only the upper bound is checked, so a negative value passes and is written.
  if (m > limit) {
    TimeNEdt->setFocus();
    ShowMessageCode(this, nullptr, QString::fromStdString(extensionTooLongMessage(limit)));
    return;
  }
  WriteOperationLog("KTTP0220：試験時間延長(2/3)：延長時間設定：" + std::to_string(m) + "分", BuKbn.toStdString(),
                    "log.txt");
  // The new value replaces add rather than being added to it.
  WriteIni(setupIni(BuKbn), "試験時間", "add", false, std::to_string(m));
  done(mrOk);
}

// --- KTTP0210 ---------------------------------------------------------------

TfrmKTTP0210::TfrmKTTP0210(const QString& buKbn, int oldAddTime, QWidget* parent)
    : TimeExtensionDialog(buKbn, QStringLiteral("frmKTTP0210"), QStringLiteral("試験時間の延長（3/3）"), 440, 140, parent),
      OldAddTime(oldAddTime) {
  setWindowTitle(QStringLiteral("試験時間の延長設定完了"));
  EntyoTimeLbl = addText(QStringLiteral("EntyoTimeLbl"), QString(), 60);
  OkBtn = addButton(QStringLiteral("OkBtn"), QStringLiteral("戻る"), mrOk, true);
  placeButtons({OkBtn});
  applyUiFont();
}

void TfrmKTTP0210::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) {
    showLogged("KTTP0210：試験時間延長(3/3)：表示処理");
    EntyoTimeLbl->setText(QString::fromStdString(extensionDoneText(currentAdd(BuKbn), OldAddTime)));
    EntyoTimeLbl->adjustSize();
    OkBtn->setFocus();
  }
  TimeExtensionDialog::showEvent(e);
}

// --- the operation ----------------------------------------------------------

bool ExtendExamTime(QWidget* owner, const QString& buKbn) {
  // Each dialog lives on this stack frame: it is released on every way out,
  // an exception included.
  const int old = currentAdd(buKbn);
  {
    // The inner scope destroys the consent dialog before the minutes dialog is created.
    TfrmKTTP0220 consent(buKbn, owner);
    if (consent.exec() != mrOk) return false;
  }
  TfrmKTTP0200 minutes(buKbn, owner);
  if (minutes.exec() != mrOk) return false;
  // If the value written equals the earlier one, for example when the same minutes are entered
  // again, the run reports no change and shows no confirmation.
  if (currentAdd(buKbn) == old) return false;
  TfrmKTTP0210 done(buKbn, old, owner);
  done.exec();
  return true;
}

}  // namespace kt
