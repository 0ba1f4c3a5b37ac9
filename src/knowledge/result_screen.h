#pragma once
// KTMT0020: the result of a sample exam's knowledge part, shown by the launcher
// after the test screen closes: correct answer, given answer and result per
// sub-question, and the number of correct answers.
#include <QAbstractScrollArea>
#include <QString>
#include <vector>

#include "ui/base_screen.h"
#include "knowledge/scoring.h"

class QLabel;

namespace kt {

class PictureBox;
class StepHost;
class TplButton;

// The result table: two fixed rows and a fixed first column, each cell drawn
// with its fill and etched edges.
class TMeisaiGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TMeisaiGrid(QWidget* parent = nullptr);
  void setTable(const ResultTable& table, const std::vector<int>& colWidths, const std::vector<int>& rowHeights);
  const ResultTable& table() const { return table_; }
  int colWidth(int c) const { return colWidths_.at(c); }
  int rowHeight(int r) const { return rowHeights_.at(r); }
  // Width that shows every column beside a vertical scroll bar.
  int fullWidth() const;
  int fullHeight() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The bars change the viewport: the ranges follow it, not only the frame.
  bool viewportEvent(QEvent* e) override;

 private:
  void updateScrollRanges();
  int colX(int c) const;
  int rowY(int r) const;

  ResultTable table_;
  std::vector<int> colWidths_{100};
  std::vector<int> rowHeights_{20, 20};
};

class TfrmKTMT0020 : public TfrmKTForm {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 1040;
  static constexpr int kDesignHeight = 600;

  TfrmKTMT0020(StepHost* host, const QString& buKbn, QWidget* parent = nullptr);

  const QString BuKbn;  // part number, fixed for the screen's life
  QString SelectName;  // choice letters, filled at show time

  void NextBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FormShow();
  void drawHeader(int dpi);
  void score(int dpi);
  void layoutBody();

  StepHost* host_;
  bool shown_ = false;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* IinkaiNameLbl;
  PictureBox* ShikenImg;
  QLabel* ShikenNameLbl;
  QLabel* BuVersionNameLbl;
  QLabel* SeitoSuLbl;
  TMeisaiGrid* Meisai;
  TplButton* NextBtn;
};

// The result screen for the launcher (it embeds, places and shows it).
QWidget* createKnowledgeResultScreen(StepHost* host, QWidget* parent, const QString& buKbn);

}  // namespace kt
