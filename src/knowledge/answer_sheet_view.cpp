/*
 * Draws an AnswerSheetLayout as Qt widgets. AnswerSheetView creates all 100 KaitoPanel rows once,
 * build configures every row from the plan and restores the recorded choices, and showPanels then
 * stacks only the panels a mode selects. Each KaitoPanel holds two overlapping sub-panels, a
 * header row and an answer row, and configure shows one of them. Only a user's click on a radio
 * button is passed on, as choiceClicked(panel number, k) through the view's own signal; setting a
 * choice from code emits nothing, because only idClicked is connected.
 */
#include "knowledge/answer_sheet_view.h"

#include <algorithm>

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include "screens/screen_parts.h"

namespace kt {

namespace {

// The sheet's labels prefer the sheet's own face where it is installed.
QLabel* sheetLabel(const QString& name, int pixelSize, const QColor& colour, QWidget* parent) {
  QLabel* l = makeLabel(name, QString(), pixelSize, parent, colour);
  QFont f = l->font();
  f.setFamilies({QStringLiteral("HGｺﾞｼｯｸM"), f.family()});
  l->setFont(f);
  return l;
}

}  // namespace

// tag is the panel number (1 … 100), used in object names and in choiceClicked so the view knows
// which row was clicked.
KaitoPanel::KaitoPanel(int tag, QWidget* parent) : QWidget(parent), tag_(tag) {
  const QString n = QString::number(tag);
  setObjectName(QStringLiteral("KaitoPanel") + n);
  setProperty("ktPanel", true);
  setProperty("Tag", tag);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  setPalette(p);
  setFixedSize(kWidth, kHeight);

  // Both sub-panels cover the same strip at the top of the panel; configure hides one of them.
  toiPanel_ = makePanel(QStringLiteral("ToiPanel") + n, QColor(0xA6, 0xA6, 0xA6), this);
  toiPanel_->setGeometry(0, 0, kWidth, kRowHeight);
  toiLbl_ = sheetLabel(QStringLiteral("ToiLbl") + n, 16, Qt::white, toiPanel_);
  toiLbl_->setGeometry(0, 0, kLetterLeft[0], kRowHeight);
  for (int k = 1; k <= kMaxChoices; ++k) {
    QLabel* l = sheetLabel(QStringLiteral("Setu%1Lbl").arg(k) + n, 16, Qt::white, toiPanel_);
    l->setAlignment(Qt::AlignCenter);
    // The last letter ends at the panel's edge, not past it.
    const int left = kLetterLeft[static_cast<std::size_t>(k - 1)];
    // For the fifth letter: left 174, width min(22, 193 − 174) = 19.
    l->setGeometry(left, 0, std::min(22, kWidth - left), kRowHeight);
    letters_[static_cast<std::size_t>(k - 1)] = l;
  }

  setuPanel_ = makePanel(QStringLiteral("SetuPanel") + n, Qt::white, this);
  setuPanel_->setGeometry(0, 0, kWidth, kRowHeight);
  setuLbl_ = sheetLabel(QStringLiteral("SetuLbl") + n, 13, Qt::black, setuPanel_);
  // The caption runs from x = 8 up to the first radio button: 80 − 8 = 72 pixels.
  setuLbl_->setGeometry(8, 0, kRadioLeft[0] - 8, kRowHeight);
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  for (int k = 1; k <= kMaxChoices; ++k) {
    auto* r = new QRadioButton(setuPanel_);
    r->setObjectName(QStringLiteral("Setu%1RBtn").arg(k) + n);
    r->setProperty("Tag", k);
    // Centred vertically: (25 − 17) / 2 = 4.
    r->setGeometry(kRadioLeft[static_cast<std::size_t>(k - 1)], (kRowHeight - kRadioSize) / 2, kRadioSize, kRadioSize);
    // The button id equals the choice number, so checkedId gives the choice directly.
    group_->addButton(r, k);
    radios_[static_cast<std::size_t>(k - 1)] = r;
  }
  // Only a click by the candidate counts; restoring a choice is no answer.
  connect(group_, &QButtonGroup::idClicked, this, [this](int k) { emit choiceClicked(tag_, k); });
}

// Unused panels keep whatever they showed before but are hidden. Header rows show only the first
// lettersShown letters, and answer rows only the first `choices` radio buttons.
void KaitoPanel::configure(const AnswerPanelInfo& plan, const std::array<std::string, kMaxChoices>& letters) {
  switch (plan.kind) {
    case PanelKind::Header:
      setuPanel_->hide();
      toiPanel_->show();
      toiLbl_->setText(QString::fromStdString(plan.caption));
      for (int k = 1; k <= kMaxChoices; ++k) {
        QLabel* l = letters_[static_cast<std::size_t>(k - 1)];
        l->setText(QString::fromStdString(letters[static_cast<std::size_t>(k - 1)]));
        l->setVisible(k <= plan.lettersShown);
      }
      break;
    case PanelKind::Answer:
      toiPanel_->hide();
      setuPanel_->show();
      setuLbl_->setText(QString::fromStdString(plan.caption));
      for (int k = 1; k <= kMaxChoices; ++k) radio(k)->setVisible(k <= plan.choices);
      break;
    case PanelKind::Unused:
      break;
  }
  setVisible(plan.kind != PanelKind::Unused);
}

// Any k outside 1 … 5, not only 0, clears the row.
void KaitoPanel::setChoice(int k) {
  if (k >= 1 && k <= kMaxChoices) {
    radio(k)->setChecked(true);
    return;
  }
  // An exclusive group never clears itself.
  group_->setExclusive(false);
  for (QRadioButton* r : radios_) r->setChecked(false);
  group_->setExclusive(true);
}

// checkedId is -1 when nothing is checked; that is turned into 0.
int KaitoPanel::choice() const { return group_->checkedId() > 0 ? group_->checkedId() : 0; }

// The content widget is not resized with the viewport, so the height that build and showPanels
// give it sets the scroll range.
AnswerSheetView::AnswerSheetView(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("KaitoScrollBox"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  verticalScrollBar()->setSingleStep(kScrollStep);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("KaitoScrollBoxContent"));
  for (int n = 1; n <= kAnswerPanelCount; ++n) {
    auto* p = new KaitoPanel(n, content_);
    p->hide();
    connect(p, &KaitoPanel::choiceClicked, this, &AnswerSheetView::choiceClicked);
    panels_[static_cast<std::size_t>(n - 1)] = p;
  }
  content_->resize(KaitoPanel::kWidth, 0);
  setWidget(content_);
}

// Every panel, unused ones included, is reconfigured so nothing left over from an earlier part
// stays visible. Answers missing from the vector restore as unanswered. The height covers all used
// panels until showPanels narrows it.
void AnswerSheetView::build(const AnswerSheetLayout& plan, const std::vector<std::string>& answers) {
  for (int n = 1; n <= kAnswerPanelCount; ++n) {
    const AnswerPanelInfo& s = plan.panel(n);
    panel(n)->configure(s, plan.letters);
    if (s.kind == PanelKind::Answer) {
      const auto a = static_cast<std::size_t>(s.answer);
      panel(n)->setChoice(a <= answers.size() ? restoredChoice(answers[a - 1]) : 0);
    }
  }
  widest_ = plan.widest;
  range_ = KaitoPanel::kHeight * plan.usedPanels;
  content_->resize(KaitoPanel::kWidth, range_);
}

// Positions follow the order in `shown`, not the panel number: shown {4, 5, 6} puts panel 4 at y =
// 0, 5 at 26 and 6 at 52, giving a range of 78.
void AnswerSheetView::showPanels(const std::vector<int>& shown) {
  for (KaitoPanel* p : panels_) p->hide();
  int m = 0;
  for (int n : shown) {
    KaitoPanel* p = panel(n);
    p->move(0, m * KaitoPanel::kHeight);
    p->show();
    ++m;
  }
  range_ = m * KaitoPanel::kHeight;
  content_->resize(KaitoPanel::kWidth, range_);
}

// row counts stacked positions: row 3 scrolls to 78 pixels.
void AnswerSheetView::scrollToRow(int row) { verticalScrollBar()->setValue(row * KaitoPanel::kHeight); }

// With widest = 3: 128 + 17 = 145; with no choices at all, the column ends where the first radio
// button would start (80).
int AnswerSheetView::columnWidth() const {
  if (widest_ < 1) return KaitoPanel::kRadioLeft[0];
  return KaitoPanel::kRadioLeft[static_cast<std::size_t>(widest_ - 1)] + KaitoPanel::kRadioSize;
}

}  // namespace kt
