#pragma once
// The answer column of the knowledge test screen: the scroll box
// KaitoScrollBox holding the 100 answer panels KaitoPanel1 … KaitoPanel100.
// Each panel is either a question's header row (caption and choice letters)
// or a sub-question's answer row (caption and up to five radio buttons that
// form one exclusive group: an answer can be changed, never withdrawn).
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "knowledge/answer_sheet.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace kt {

class KaitoPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 193;
  static constexpr int kHeight = 26;
  static constexpr int kRowHeight = 25;
  // Left edges of the radio buttons and of the letters above them.
  static constexpr std::array<int, kMaxChoices> kRadioLeft{80, 104, 128, 152, 176};
  static constexpr std::array<int, kMaxChoices> kLetterLeft{77, 102, 126, 150, 174};
  static constexpr int kRadioSize = 17;

  KaitoPanel(int tag, QWidget* parent);
  int tag() const { return tag_; }

  void configure(const AnswerPanelInfo& plan, const std::array<std::string, kMaxChoices>& letters);
  // Sets the row's radio button k (1 … 5); 0 clears the row.
  void setChoice(int k);
  int choice() const;
  QRadioButton* radio(int k) const { return radios_[static_cast<std::size_t>(k - 1)]; }

 signals:
  // The candidate clicked radio button k of this row.
  void choiceClicked(int panel, int k);

 private:
  int tag_;
  QWidget* toiPanel_;
  QLabel* toiLbl_;
  std::array<QLabel*, kMaxChoices> letters_{};
  QWidget* setuPanel_;
  QLabel* setuLbl_;
  std::array<QRadioButton*, kMaxChoices> radios_{};
  QButtonGroup* group_;
};

class AnswerSheetView : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kScrollStep = 32;

  explicit AnswerSheetView(QWidget* parent = nullptr);

  // BuildAnswerSheet: configures every panel and restores the recorded choices.
  void build(const AnswerSheetLayout& plan, const std::vector<std::string>& answers);
  // ShowAnswerPanels: shows exactly these panels, stacked from the top.
  void showPanels(const std::vector<int>& panels);
  // Vertical position = row × panel height.
  void scrollToRow(int row);
  // The column ends at the last radio button any sub-question uses.
  int columnWidth() const;
  // Height of the stacked shown panels.
  int rangeHeight() const { return range_; }

  KaitoPanel* panel(int n) const { return panels_[static_cast<std::size_t>(n - 1)]; }

 signals:
  void choiceClicked(int panel, int k);

 private:
  QWidget* content_;
  std::array<KaitoPanel*, kAnswerPanelCount> panels_{};
  int widest_ = 0;
  int range_ = 0;
};

}  // namespace kt
