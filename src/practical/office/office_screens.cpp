/*
 * Builds the two modal office screens in code: a title band, text labels with #Office# and
 * #Version# placeholders, and buttons laid out from the right edge. On the first show the
 * placeholders are filled from the system settings. fitToTexts then widens the screen and moves
 * the band and buttons again before the screen is centred. KTZE0010's OK button runs
 * CloseOfficeApplication until it reports nothing left, or up to kMaxCloseCalls times, then ends
 * with mrOk; runOfficeEndConfirmation reports whether that happened.
 */
#include "practical/office/office_screens.h"

#include <QLabel>
#include <QShowEvent>

#include <algorithm>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "practical/office/office_rules.h"
#include "widgets/rounded_button.h"
#include "screens/screen_parts.h"

namespace kt::practical {

namespace {

// The title band's height in pixels. Texts are placed at offsets below it and fitToTexts restores
// it.
constexpr int kBand = 38;
constexpr int kLeft = 20;


// Read from the settings at every call, so each screen shows the current office name.
QString displayName() { return QString::fromStdString(officeDisplayName(readSystem(SystemText::OfficeApp))); }

// The coloured title band with its white label; dragging it moves the screen.
QLabel* addTitleBand(QWidget* screen, const QString& bandName, const QString& labelName, const QString& title) {
  auto* band = new QWidget(screen);
  band->setObjectName(bandName);
  band->setProperty("ktPanel", true);
  band->setAutoFillBackground(true);
  band->setPalette(QPalette(QColor(46, 117, 182)));
  // The band sits one pixel in from the screen's left, right and top edges.
  band->setGeometry(1, 1, screen->width() - 2, kBand);
  auto* label = new QLabel(title, band);
  label->setObjectName(labelName);
  QFont f = label->font();
  f.setPixelSize(15);
  f.setBold(true);
  label->setFont(f);
  QPalette lp = label->palette();
  lp.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(lp);
  label->setGeometry(12, 0, screen->width() - 26, kBand);
  installTitleDrag(band, screen);
  return label;
}

QLabel* addText(QWidget* screen, const QString& name, const QString& text, int top, bool red) {
  // Red only for the warning lines; other texts keep the label's default colour.
  QLabel* l = makeLabel(name, text, 14, screen, red ? std::optional<QColor>(Qt::red) : std::nullopt);
  l->setFocusPolicy(Qt::NoFocus);
  l->move(kLeft, top);
  return l;
}

TplButton* addButton(QWidget* screen, const QString& name, const QString& caption, int result, bool primary) {
  TplButton* b = makeDialogButton(name, caption, result, QSize(100, 28), screen);
  // The primary button is orange with white text; any other button is white.
  if (primary) {
    b->setColor(QColor(255, 102, 0));
    b->setFontColor(Qt::white);
  } else {
    b->setColor(Qt::white);
  }
  return b;
}

// Every line of a memo with all occurrences of a placeholder replaced.
void replaceIn(QLabel* memo, const QString& placeholder, const QString& value) {
  QString text = memo->text();
  // QString::replace changes every occurrence, so a placeholder used twice in one text is filled
  // both times.
  text.replace(placeholder, value);
  memo->setText(text);
  // Resizing to the new text is what lets fitToTexts measure the filled-in width.
  memo->adjustSize();
}

// Wide enough for every text once the placeholders are filled in; the band
// and the buttons follow the right edge.
void fitToTexts(QWidget* screen, std::initializer_list<TplButton*> rightToLeft) {
  int right = 0;
  // Only direct children are measured, so the band's label does not count. A label at x 20 and 400
  // wide gives right 420, and the screen becomes at least 440 wide.
  for (QLabel* l : screen->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    l->adjustSize();
    right = std::max(right, l->geometry().right() + 1);
  }
  // The screen only ever grows; its height is left as it is.
  screen->resize(std::max(screen->width(), right + kLeft), screen->height());
  // Both screens name their band Panel1, which is how it is found here.
  if (auto* band = screen->findChild<QWidget*>(QStringLiteral("Panel1"))) {
    band->resize(screen->width() - 2, kBand);
    for (QLabel* l : band->findChildren<QLabel*>()) l->resize(band->width() - 24, kBand);
  }
  // The first button listed ends 14 px from the right edge, and each next one sits 10 px to the
  // left of the previous one, all 12 px above the bottom. A 500-wide screen puts a 100-wide
  // CancelBtn at x 386.
  int x = screen->width() - 14;
  for (TplButton* b : rightToLeft) {
    b->move(x - b->width(), screen->height() - b->height() - 12);
    x = b->x() - 10;
  }
}

}  // namespace

// --- KTTP0230 ---------------------------------------------------------------

TfrmKTTP0230::TfrmKTTP0230(const QString& buKbn, QWidget* owner) : TfrmKTForm(owner), buKbn_(buKbn) {
  setUpTopmostModal(QStringLiteral("frmKTTP0230"));
  resize(500, 206);
  MidashiTitle = addTitleBand(this, QStringLiteral("Panel1"), QStringLiteral("MidashiTitle"),
                              QStringLiteral("#Office#のバージョン確認"));
  Message1Mem = addText(this, QStringLiteral("Message1Mem"),
                        QStringLiteral("起動した#Office#のバージョンが異なります。\n"
                                       "ファイルを#Office##Version#で開き直してください。"),
                        kBand + 18, false);
  Message2Mem = addText(this, QStringLiteral("Message2Mem"),
                        QStringLiteral("※［OK］ボタンをクリックすると現在起動中の\n\u3000#Office#が終了します。"),
                        kBand + 72, true);
  CancelBtn = addButton(this, QStringLiteral("CancelBtn"), QStringLiteral("ＯＫ"), mrCancel, false);
  applyUiFont();
  // This first fit still measures the placeholders; showEvent fits again once they are filled.
  fitToTexts(this, {CancelBtn});
}

void TfrmKTTP0230::showEvent(QShowEvent* e) {
  // Placeholders are filled, and the screen refitted and centred, on the first show only.
  if (!shown_) {
    shown_ = true;
    const QString office = displayName();
    const QString version = QString::fromStdString(
        officeVersionShown(readSystem(SystemText::OfficeVersionCheck), readSystem(SystemText::Version)));
    // The title label is not resized to its text; fitToTexts gives it the band's width instead.
    MidashiTitle->setText(MidashiTitle->text().replace(QStringLiteral("#Office#"), office));
    replaceIn(Message1Mem, QStringLiteral("#Office#"), office);
    replaceIn(Message1Mem, QStringLiteral("#Version#"), version);
    replaceIn(Message2Mem, QStringLiteral("#Office#"), office);
    fitToTexts(this, {CancelBtn});
    CenterOnScreen(this);
    // The single button takes the focus, so a key press answers the notice.
    CancelBtn->setFocus();
  }
  TfrmKTForm::showEvent(e);
}

// --- KTZE0010 ---------------------------------------------------------------

TfrmKTZE0010::TfrmKTZE0010(const QString& buKbn, OfficeWindows& windows, OfficeAutomation& automation,
                           QWidget* owner)
    : TfrmKTForm(owner), buKbn_(buKbn), windows_(windows), automation_(automation) {
  setUpTopmostModal(QStringLiteral("frmKTZE0010"));
  resize(520, 196);
  addTitleBand(this, QStringLiteral("Panel1"), QStringLiteral("TitleLbl"), QStringLiteral("実技試験の終了"));
  addText(this, QStringLiteral("MidashiLbl"), QStringLiteral("実技試験を終了してよろしいですか？"), kBand + 18,
          false);
  NaiyoMem = addText(this, QStringLiteral("NaiyoMem"),
                     QStringLiteral("[はい]ボタンをクリックすると、#Office#が自動終了し、実技試験\nが終了します。"),
                     kBand + 48, true);
  CancelBtn = addButton(this, QStringLiteral("CancelBtn"), QStringLiteral("いいえ"), mrCancel, false);
  // mrNone leaves closing the screen to OkBtnClick, which ends with done(mrOk) after the close
  // rounds.
  OkBtn = addButton(this, QStringLiteral("OkBtn"), QStringLiteral("はい"), mrNone, true);
  connect(OkBtn, &TplButton::clicked, this, &TfrmKTZE0010::OkBtnClick);
  ShikenName.clear();
  applyUiFont();
  fitToTexts(this, {CancelBtn, OkBtn});
}

void TfrmKTZE0010::showEvent(QShowEvent* e) {
  if (!shown_) {
    shown_ = true;
    // ShikenName stays empty until the screen is first shown.
    ShikenName = displayName();
    replaceIn(NaiyoMem, QStringLiteral("#Office#"), ShikenName);
    fitToTexts(this, {CancelBtn, OkBtn});
    CenterOnScreen(this);
  }
  TfrmKTForm::showEvent(e);
}

bool TfrmKTZE0010::CloseOfficeApplication() {
  const std::string app = readSystem(SystemText::OfficeApp);
  // An office left with no document shows its start centre: still an office to close.
  const bool windowExists =
      windows_.anyWindowOfClass(readSystem(SystemText::OfficeClass)) || windows_.anyWindowOfClass(kOfficeStartCenterClass);
  // Without such a window, every application but the presentation module reports nothing left at
  // once.
  if (!closeNeedsAutomation(windowExists, app)) return true;
  const OfficeApp module = officeAppFromSetting(app);
  // An office that cannot be reached counts as nothing left, which ends the rounds.
  if (!automation_.reachable(module)) return true;
  // The round's own result decides whether OkBtnClick runs another.
  return automation_.closeRound(module);
}

void TfrmKTZE0010::OkBtnClick() {
  // A second click while the office is being closed must not start another run.
  if (closing_) return;
  closing_ = true;
  // mrOk follows even when every round returned false.
  for (int i = 0; i < kMaxCloseCalls; ++i)
    if (CloseOfficeApplication()) break;
  done(mrOk);
}

bool runOfficeEndConfirmation(QWidget* owner, const QString& buKbn, OfficeWindows& windows,
                              OfficeAutomation& automation) {
  // The screen lives only for this call; exec blocks until it closes.
  TfrmKTZE0010 screen(buKbn, windows, automation, owner);
  return screen.exec() == mrOk;
}

}  // namespace kt::practical
