/*
 * Builds and drives the KTTP0020 screen: a scrolling page holding the exam information, the exam
 * time and five candidate rows, placed by fixed geometry. Every show that is not spontaneous
 * rebuilds the year and month lists, loads the stored record from shiken.ini, draws the exam name
 * and level, and adapts the titles to the situation that BuKbn selects. Changing the year or month
 * rebuilds the day list. Enter in any input presses the next button, which validates, stores
 * through candidate_info and then hands control to the host. YearCD, MonthCD and DayCD stay
 * parallel to the drop-down items so that selected indices map back to stored codes.
 */
#include "registration/candidate_info_screen.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <exception>

#include "foundation/exam_settings.h"
#include "screens/step_host.h"
#include "foundation/exam_folder.h"
#include "ui/image_util.h"
#include "foundation/ini_store.h"
#include "ui/message_dialog.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

const char* kTag = "KTTP0020：情報の確認と入力ページ：";

// Geometry of the design page.
constexpr int kLeft = 20;
constexpr int kHeadingWidth = 150;
// 806 - 2*20 - 150 = 616, so the heading and value panels together span the page between its two
// margins.
constexpr int kValueWidth = TfrmKTTP0020::kDesignWidth - 2 * kLeft - kHeadingWidth;
constexpr int kInfoTop = 96;
constexpr int kInfoHeight = 56;
constexpr int kTimeHeight = 48;
constexpr int kRowHeight = 42;
constexpr int kRowGap = 4;
constexpr int kRowsTop = 28;

// These convert between QString and the UTF-8 std::string used by the ini and candidate functions.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

// The drop-downs draw every item 20 pixels high.
class FixedHeightItems : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    return {QStyledItemDelegate::sizeHint(o, i).width(), 20};
  }
};

QComboBox* makeDropDown(const QString& name, int width, QWidget* parent) {
  auto* cmb = new QComboBox(parent);
  cmb->setObjectName(name);
  cmb->setItemDelegate(new FixedHeightItems(cmb));
  // The drop-downs accept no input method.
  cmb->setAttribute(Qt::WA_InputMethodEnabled, false);
  cmb->setMaxVisibleItems(15);
  QFont f = cmb->font();
  f.setPixelSize(14);
  cmb->setFont(f);
  cmb->resize(width, 26);
  return cmb;
}

QLineEdit* makeEdit(const QString& name, int width, QWidget* parent) {
  auto* edt = new QLineEdit(parent);
  edt->setObjectName(name);
  QFont f = edt->font();
  f.setPixelSize(15);
  edt->setFont(f);
  edt->resize(width, 26);
  return edt;
}

void fill(QComboBox* cmb, const std::vector<ListItem>& items) {
  // Signals are blocked so that clear and addItem do not fire currentIndexChanged and rebuild the
  // day list part-way through. The list always ends with nothing selected.
  const QSignalBlocker block(cmb);
  cmb->clear();
  for (const auto& it : items) cmb->addItem(q(it.text));
  cmb->setCurrentIndex(-1);
}

// Returns -1 for a code that is not in the list, and setCurrentIndex(-1) then leaves the drop-down
// with no selection.
int indexOfCode(const std::vector<ListItem>& items, const std::string& code) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].code == code) return static_cast<int>(i);
  return -1;
}

// Centres the widget vertically in its row: a 26-pixel edit in a 42-pixel row lands at y 8.
void placeInRow(QWidget* w, int x, int rowHeight = kRowHeight) { w->move(x, (rowHeight - w->height()) / 2); }

}  // namespace

TfrmKTTP0020::TfrmKTTP0020(StepHost* host, const QString& buKbn, QWidget* parent)
    : TfrmKTForm(parent), BuKbn(buKbn), host_(host) {
  setObjectName(QStringLiteral("frmKTTP0020"));
  resize(kDesignWidth, kDesignHeight);
  buildControls();
  applyUiFont();
}

void TfrmKTTP0020::buildControls() {
  // page_ is the scrolled content. layoutRows may make it taller than the design height, and
  // scrolling then reaches the lower rows.
  page_ = new QWidget;
  page_->setObjectName(QStringLiteral("MainPage"));
  page_->resize(kDesignWidth, kDesignHeight);
  MainScBox = makeScrollBox(QStringLiteral("MainScBox"), this, page_);
  MainScBox->setGeometry(rect());

  TitleLbl = makeLabel(QStringLiteral("TitleLbl"), {}, 29, page_);
  QFont bold = TitleLbl->font();
  bold.setBold(true);
  TitleLbl->setFont(bold);
  TitleLbl->move(kLeft, 14);
  TitleLinePnl = makePanel(QStringLiteral("TitleLinePnl"), QColor(0xC0, 0xC0, 0xC0), page_);
  TitleLinePnl->setGeometry(0, 10, 2, 48);
  MidashiTitle1Lbl = makeLabel(QStringLiteral("MidashiTitle1Lbl"), {}, 16, page_);
  MidashiTitle2Lbl = makeLabel(QStringLiteral("MidashiTitle2Lbl"), {}, 16, page_);

  Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("１．試験情報"), 16, page_);
  Label4->setFont([&] { QFont f = Label4->font(); f.setBold(true); return f; }());
  Label4->adjustSize();
  Label4->move(kLeft, 70);

  ShikenInfoMidashiPnl = makeHeadingPanel(QStringLiteral("ShikenInfoMidashiPnl"), QStringLiteral("Label6"),
                                          QStringLiteral("試験情報"), page_);
  ShikenInfoMidashiPnl->setGeometry(kLeft, kInfoTop, kHeadingWidth, kInfoHeight);
  ShikenInfoPnl = makeValuePanel(QStringLiteral("ShikenInfoPnl"), page_);
  ShikenInfoPnl->setGeometry(kLeft + kHeadingWidth, kInfoTop, kValueWidth, kInfoHeight);
  IinkaiNameLbl = makeLabel(QStringLiteral("IinkaiNameLbl"), {}, 13, ShikenInfoPnl);
  IinkaiNameLbl->move(10, 5);
  ShikenNameLbl = makeLabel(QStringLiteral("ShikenNameLbl"), {}, 16, ShikenInfoPnl);
  ShikenNameLbl->move(10, 26);
  ShikenImg = new PictureBox(ShikenInfoPnl);
  ShikenImg->setObjectName(QStringLiteral("ShikenImg"));
  ShikenImg->setGeometry(8, 29, 443, 20);
  KyuImg = new PictureBox(ShikenInfoPnl);
  KyuImg->setObjectName(QStringLiteral("KyuImg"));
  KyuImg->setGeometry(460, 29, 107, 20);
  KyuVersionNameLbl = makeLabel(QStringLiteral("KyuVersionNameLbl"), {}, 16, ShikenInfoPnl);
  KyuVersionNameLbl->move(460, 26);

  TimeMidashiBackPnl = makeHeadingPanel(QStringLiteral("TimeMidashiBackPnl"), QStringLiteral("Label7"),
                                        QStringLiteral("試験時間"), page_);
  TimeBackPnl = makeValuePanel(QStringLiteral("TimeBackPnl"), page_);
  BuNameTimeLbl = makeLabel(QStringLiteral("BuNameTimeLbl"), {}, 16, TimeBackPnl);
  BuNameTimeLbl->move(10, 14);

  InputPnl = new QWidget(page_);
  InputPnl->setObjectName(QStringLiteral("InputPnl"));
  InputPnl->setProperty("ktPanel", true);
  auto* label5 = makeLabel(QStringLiteral("Label5"), QStringLiteral("２．受験者情報（すべて必須入力）"), 16, InputPnl);
  label5->setFont([&] { QFont f = label5->font(); f.setBold(true); return f; }());
  label5->adjustSize();
  label5->move(0, 0);

  struct Row {
    const char* heading;
    const char* headingLabel;
    const char* caption;
  };
  const Row rows[] = {{"KaiCdMidashiPnl", "KaiCdMidashiLbl", "会場コード (団体ID)"},
                      {"JubanMidashiPnl", "JubanMidashiLbl", "受験番号"},
                      {"NameMidashiPnl", "NameMidashiLbl", "氏名"},
                      {"BirthMidashiPnl", "BirthMidashiLbl", "生年月日"},
                      {"SexMidashiPnl", "SexMidashiLbl", "性別"}};
  const char* valueNames[] = {"KaiCdPnl", "JubanPnl", "NamePnl", "BirthPnl", "SexPnl"};
  FramedPanel* values[5];
  for (int i = 0; i < 5; ++i) {
    // Rows step by 46 from y 28: 28, 74, 120, 166, 212.
    const int y = kRowsTop + i * (kRowHeight + kRowGap);
    auto* h = makeHeadingPanel(rows[i].heading, rows[i].headingLabel, QString::fromUtf8(rows[i].caption), InputPnl);
    h->setGeometry(0, y, kHeadingWidth, kRowHeight);
    values[i] = makeValuePanel(valueNames[i], InputPnl);
    values[i]->setGeometry(kHeadingWidth, y, kValueWidth, kRowHeight);
  }
  // 28 + 5*46 - 4 = 254, the bottom of the last row with no trailing gap.
  InputPnl->resize(kHeadingWidth + kValueWidth, kRowsTop + 5 * (kRowHeight + kRowGap) - kRowGap);

  // Venue code and candidate number are half-width digits: no input method.
  KaiCdEdt = makeEdit(QStringLiteral("KaiCdEdt"), 90, values[0]);
  // Five characters matches the length that validateCandidate demands.
  KaiCdEdt->setMaxLength(5);
  JubanEdt = makeEdit(QStringLiteral("JubanEdt"), 160, values[1]);
  for (QLineEdit* e : {KaiCdEdt, JubanEdt}) {
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
  }
  placeInRow(KaiCdEdt, 12);
  placeInRow(JubanEdt, 12);

  auto* seiLbl = makeLabel(QStringLiteral("SeiLbl"), QStringLiteral("姓"), 14, values[2]);
  placeInRow(seiLbl, 12);
  SeiEdt = makeEdit(QStringLiteral("SeiEdt"), 150, values[2]);
  placeInRow(SeiEdt, 34);
  auto* meiLbl = makeLabel(QStringLiteral("MeiLbl"), QStringLiteral("名"), 14, values[2]);
  placeInRow(meiLbl, 200);
  MeiEdt = makeEdit(QStringLiteral("MeiEdt"), 150, values[2]);
  placeInRow(MeiEdt, 222);

  YearCmb = makeDropDown(QStringLiteral("YearCmb"), 170, values[3]);
  placeInRow(YearCmb, 12);
  MonthCmb = makeDropDown(QStringLiteral("MonthCmb"), 80, values[3]);
  placeInRow(MonthCmb, 192);
  DayCmb = makeDropDown(QStringLiteral("DayCmb"), 80, values[3]);
  placeInRow(DayCmb, 282);
  for (QComboBox* c : {YearCmb, MonthCmb}) {
    // The number of days depends on both the month and the year, because of February in leap
    // years.
    connect(c, &QComboBox::currentIndexChanged, this, [this] { rebuildDayList(); });
  }

  ManRdo = new QRadioButton(QStringLiteral("男"), values[4]);
  ManRdo->setObjectName(QStringLiteral("ManRdo"));
  WoManRdo = new QRadioButton(QStringLiteral("女"), values[4]);
  WoManRdo->setObjectName(QStringLiteral("WoManRdo"));
  // Neither may be chosen (a record without 性別), which a Qt exclusive pair cannot show.
  for (QRadioButton* r : {ManRdo, WoManRdo}) {
    r->setAutoExclusive(false);
    QFont f = r->font();
    f.setPixelSize(15);
    r->setFont(f);
    r->adjustSize();
    r->resize(r->width() + 10, r->height());
  }
  // Checking one button clears the other, so at most one is ever on. Because the pair is not
  // auto-exclusive, clicking the checked button clears it.
  connect(ManRdo, &QRadioButton::toggled, this, [this](bool on) { if (on) WoManRdo->setChecked(false); });
  connect(WoManRdo, &QRadioButton::toggled, this, [this](bool on) { if (on) ManRdo->setChecked(false); });
  placeInRow(ManRdo, 14);
  placeInRow(WoManRdo, 84);

  NextBtn = makeStepButton(QStringLiteral("NextBtn"), QStringLiteral("≫"), QStringLiteral("次へ"), page_);
  connect(NextBtn, &TplButton::clicked, this, [this] { NextBtnClick(); });

  setTabOrder(KaiCdEdt, JubanEdt);
  setTabOrder(JubanEdt, SeiEdt);
  setTabOrder(SeiEdt, MeiEdt);
  setTabOrder(MeiEdt, YearCmb);
  setTabOrder(YearCmb, MonthCmb);
  setTabOrder(MonthCmb, DayCmb);
  setTabOrder(DayCmb, ManRdo);
  setTabOrder(ManRdo, WoManRdo);
  setTabOrder(WoManRdo, NextBtn);

  // The launcher focuses the screen when it brings it to the front: the venue code gets it.
  setFocusProxy(KaiCdEdt);

  // Enter in any of these controls is caught by eventFilter.
  for (QWidget* w : std::initializer_list<QWidget*>{KaiCdEdt, JubanEdt, SeiEdt, MeiEdt, YearCmb, MonthCmb, DayCmb,
                                                    ManRdo, WoManRdo})
    w->installEventFilter(this);
}

void TfrmKTTP0020::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // Shown again by the launcher after a step back, not merely re-exposed.
  if (e->spontaneous()) return;
  WriteOperationLog(std::string(kTag) + "表示", s(BuKbn), "log.txt");
  // The lists must be filled first, because loadStoredRecord looks up the stored codes in YearCD,
  // MonthCD and DayCD.
  buildYearAndMonthLists();
  loadStoredRecord();
  // The flag is set only after loading, so PubSetLastInputIni writes nothing until the controls
  // hold the stored record.
  loaded_ = true;
  KaiCdEdt->setFocus(Qt::OtherFocusReason);
}

void TfrmKTTP0020::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  if (MainScBox) MainScBox->setGeometry(rect());
}

bool TfrmKTTP0020::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Return or Enter is consumed and acts as the next button, so the control itself never
    // receives it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      NextBtn->click();
      return true;
    }
  }
  return TfrmKTForm::eventFilter(watched, e);
}

void TfrmKTTP0020::buildYearAndMonthLists() {
  std::vector<std::string> problems;
  // Each skipped setting goes to Error.log as its own line, while the list keeps every usable
  // year.
  YearCD = folderYearItems(QDate::currentDate().year(), &problems);
  for (const auto& p : problems)
    WriteOperationLog("KTTP0020：生年月日の年の一覧に使えない設定を読み飛ばしました：" + p, "", "Error.log");
  MonthCD = buildMonthItems();
  fill(YearCmb, YearCD);
  fill(MonthCmb, MonthCD);
}

void TfrmKTTP0020::rebuildDayList() {
  const int y = YearCmb->currentIndex();
  const int m = MonthCmb->currentIndex();
  // With no year or month selected, or an index outside the item vectors, the day list is emptied.
  if (y < 0 || m < 0 || y >= static_cast<int>(YearCD.size()) || m >= static_cast<int>(MonthCD.size())) {
    DayCD.clear();
    fill(DayCmb, DayCD);
    return;
  }
  // The day is read before the list is refilled, because fill clears the selection. keptDayIndex
  // then restores it: with day 31 selected, switching to April selects 30.
  const int d = DayCmb->currentIndex();
  // A code that is not a number turns into 0, which gives month 0 and therefore an empty day list.
  DayCD = buildDayItems(toInt32Def(YearCD[y].code, 0), toInt32Def(MonthCD[m].code, 0));
  fill(DayCmb, DayCD);
  DayCmb->setCurrentIndex(keptDayIndex(d, static_cast<int>(DayCD.size())));
}

void TfrmKTTP0020::loadStoredRecord() {
  const std::string shiken = systemFile("shiken.ini");
  auto get = [&](const char* key) { return ReadIni(shiken, "受験者情報", key); };
  KaiCdEdt->setText(q(get("会場コード")));
  JubanEdt->setText(q(get("受験番号")));
  SeiEdt->setText(q(get("姓")));
  MeiEdt->setText(q(get("名")));
  {
    // Year and month are set with their signals blocked, so the day list is built once, after both
    // are set, and the stored day can then be looked up in it.
    const QSignalBlocker by(YearCmb), bm(MonthCmb);
    YearCmb->setCurrentIndex(indexOfCode(YearCD, get("年")));
    MonthCmb->setCurrentIndex(indexOfCode(MonthCD, get("月")));
  }
  const std::string sex = get("性別");
  // Any stored value other than "1" or "2" leaves both buttons unchecked.
  ManRdo->setChecked(sex == "1");
  WoManRdo->setChecked(sex == "2");
  rebuildDayList();
  DayCmb->setCurrentIndex(indexOfCode(DayCD, get("日")));
  IinkaiNameLbl->setText(q(readSystem(SystemText::CommitteeName)));
  IinkaiNameLbl->adjustSize();
  showExamInformation();
  applySituation();
}

void TfrmKTTP0020::showExamInformation() {
  const std::string sys = systemFile("system.ini");
  ShikenNameLbl->clear();
  KyuVersionNameLbl->clear();
  const int dpi = logicalDpiX();
  // The image is fitted into its box while keeping its aspect ratio, then scaled for the screen
  // DPI. For example, an 878x40 image in a 439x20 box gives sc 0.5, which is 439x20 at 96 DPI and
  // 549x25 at 120 DPI.
  auto drawn = [dpi](const QImage& img, double box_w, double box_h) {
    const double sc = std::min(box_w / img.width(), box_h / img.height());
    return QSize(static_cast<int>(nearest(img.width() * sc * dpi / 96.0)),
                 static_cast<int>(nearest(img.height() * sc * dpi / 96.0)));
  };

  // This is the right edge of whichever is shown, the image or the name label; the level is placed
  // after it.
  int nameRight;
  const QImage shiken =
      loadExamImage(QStringLiteral("system/Image/ShikenImage") + q(readSystem(SystemText::ExamImageExt)));
  if (!shiken.isNull()) {
    const QSize size = drawn(shiken, 439, 20);
    ShikenImg->setPicture(drawnPicture(shiken, size, true), QPoint(2, 0));
    ShikenImg->resize(size.width() + 2, size.height());
    ShikenImg->show();
    ShikenNameLbl->hide();
    nameRight = ShikenImg->x() + ShikenImg->width();
  } else {
    ShikenImg->hide();
    ShikenNameLbl->setText(q(readSystem(SystemText::ExamName)));
    ShikenNameLbl->adjustSize();
    ShikenNameLbl->show();
    nameRight = ShikenNameLbl->x() + ShikenNameLbl->width();
  }

  // The level follows the exam name on its line.
  const int levelLeft = nameRight + 12;
  const QString v = q(versionText());
  const QImage kyu =
      loadExamImage(QStringLiteral("system/Image/KyuInfoImage") + q(readSystem(SystemText::LevelInfoImageExt)));
  // Without a level image, the label shows the level name and the version. With an image, the
  // label shows only the version, placed to the right of the image.
  if (kyu.isNull()) {
    KyuImg->hide();
    KyuVersionNameLbl->setText(q(readSystem(SystemText::LevelName)) + QStringLiteral(" ") + v);
    KyuVersionNameLbl->adjustSize();
    KyuVersionNameLbl->move(levelLeft, 26);
  } else {
    const QSize size = drawn(kyu, 100, 20);
    KyuImg->setPicture(drawnPicture(kyu, size, true), QPoint(2, 0));
    KyuImg->setGeometry(levelLeft, 29, size.width() + 7, size.height());
    KyuImg->show();
    KyuVersionNameLbl->setText(QStringLiteral(" ") + v);
    KyuVersionNameLbl->adjustSize();
    KyuVersionNameLbl->move(KyuImg->x() + KyuImg->width() + 5, 26);
  }
}

void TfrmKTTP0020::applySituation() {
  // The gap is wider in answer-file mode. It sets the space on both sides of the vertical title
  // line.
  int gap;
  if (!answerFileMode()) {
    BuNameTimeLbl->clear();
    // Only part "1" is titled as check and enter; the other parts only check.
    TitleLbl->setText(BuKbn == QStringLiteral("1") ? QStringLiteral("試験情報の確認と入力")
                                                    : QStringLiteral("試験情報の確認"));
    gap = 17;
    MidashiTitle1Lbl->setText(QStringLiteral("１の試験情報を確認後、２の受験者情報を入力してください。"));
    MidashiTitle2Lbl->setText(QStringLiteral("その後、[≫]ボタンをクリックしてください。"));
  } else {
    TitleLbl->setText(QStringLiteral("答案ファイル作成"));
    gap = 27;
    MidashiTitle1Lbl->setText(QStringLiteral("１の試験情報と２の受験者情報を確認してください。"));
    MidashiTitle2Lbl->setText(QStringLiteral("その後、[≫]ボタンをクリックしてください。"));
  }
  TitleLbl->adjustSize();
  MidashiTitle1Lbl->adjustSize();
  MidashiTitle2Lbl->adjustSize();
  // The vertical line follows the title's width and the instructions follow the line, so the title
  // text must be set and sized first.
  TitleLinePnl->move(TitleLbl->x() + TitleLbl->width() + gap, TitleLinePnl->y());
  const int instrLeft = TitleLinePnl->x() + TitleLinePnl->width() + gap;
  MidashiTitle1Lbl->move(instrLeft, 12);
  MidashiTitle2Lbl->move(instrLeft, 38);
  if (!answerFileMode()) PubSetShikenTime();
  layoutRows();
}

void TfrmKTTP0020::PubSetShikenTime() {
  if (answerFileMode()) return;
  const int parts = readPartCount();
  // CR LF becomes LF for the label's line breaks. With several parts the label moves up to y 5 to
  // make room for the extra lines.
  BuNameTimeLbl->setText(q(examTimeText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  BuNameTimeLbl->adjustSize();
  BuNameTimeLbl->move(10, parts > 1 ? 5 : 14);
  // The row height follows the label, so the rows are laid out again here.
  layoutRows();
}

void TfrmKTTP0020::layoutRows() {
  const int infoBottom = kInfoTop + kInfoHeight;
  int inputTop;
  // In answer-file mode the time row is hidden and the input panel sits 10 pixels below the
  // information row.
  if (answerFileMode()) {
    TimeMidashiBackPnl->hide();
    TimeBackPnl->hide();
    inputTop = infoBottom + 10;
  } else {
    // Many parts need more lines than the design row holds: the row grows.
    const int h = std::max(kTimeHeight, BuNameTimeLbl->y() + BuNameTimeLbl->height() + 5);
    TimeMidashiBackPnl->setGeometry(kLeft, infoBottom + 6, kHeadingWidth, h);
    TimeBackPnl->setGeometry(kLeft + kHeadingWidth, infoBottom + 6, kValueWidth, h);
    TimeMidashiBackPnl->show();
    TimeBackPnl->show();
    inputTop = TimeBackPnl->y() + TimeBackPnl->height() + 10;
  }
  InputPnl->move(kLeft, inputTop);
  // The button stays at y 525 or lower, 10 pixels below the input panel. The page grows to fit it,
  // and only then is there anything to scroll.
  const int nextTop = std::max(kDesignHeight - 26 - 14, InputPnl->y() + InputPnl->height() + 10);
  NextBtn->move(kDesignWidth - kLeft - NextBtn->width(), nextTop);
  page_->resize(kDesignWidth, std::max(kDesignHeight, nextTop + NextBtn->height() + 14));
}

CandidateInput TfrmKTTP0020::currentInput() const {
  CandidateInput in;
  in.kaiCd = s(KaiCdEdt->text());
  in.juban = s(JubanEdt->text());
  in.sei = s(SeiEdt->text());
  in.mei = s(MeiEdt->text());
  in.yearIndex = YearCmb->currentIndex();
  in.monthIndex = MonthCmb->currentIndex();
  // These indices point into YearCD, MonthCD and DayCD, which storeCandidateInput uses to find the
  // codes.
  in.dayIndex = DayCmb->currentIndex();
  in.man = ManRdo->isChecked();
  in.woman = WoManRdo->isChecked();
  return in;
}

bool TfrmKTTP0020::store() {
  try {
    storeCandidateInput(currentInput(), YearCD, MonthCD, DayCD);
    return true;
  } catch (const std::exception& err) {
    // The write error text goes into the message. Returning false keeps the candidate on this
    // screen.
    ShowMessageCode(this, nullptr, QStringLiteral("E11システム情報の書き込みに失敗しました。"),
                    QString::fromUtf8(err.what()));
    return false;
  }
}

bool TfrmKTTP0020::NextBtnClick() {
  WriteOperationLog(std::string(kTag) + "次へボタン押下", s(BuKbn), "log.txt");
  // Only the first failure is shown. Focus moves to its field, and a missing sex leaves focus
  // unchanged.
  if (const auto failure = validateCandidate(currentInput())) {
    ShowMessageCode(this, nullptr, q(failure->message));
    QWidget* focus = nullptr;
    switch (failure->focus) {
      case CandidateField::KaiCd: focus = KaiCdEdt; break;
      case CandidateField::Juban: focus = JubanEdt; break;
      case CandidateField::Sei: focus = SeiEdt; break;
      case CandidateField::Mei: focus = MeiEdt; break;
      case CandidateField::Year: focus = YearCmb; break;
      case CandidateField::Month: focus = MonthCmb; break;
      case CandidateField::Day: focus = DayCmb; break;
      default: break;
    }
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!store()) return false;
  // Without a host the record is still stored and true is returned, but no step follows.
  if (host_) host_->NextBtnClick();
  return true;
}

bool TfrmKTTP0020::PubSetLastInputIni() {
  // Empty controls must not overwrite the stored record.
  return loaded_ ? store() : true;
}

}  // namespace kt
