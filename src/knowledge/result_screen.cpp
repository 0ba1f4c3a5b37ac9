/*
 * Shows the result screen of a part's knowledge answers: a header with committee, exam and
 * part/version text, the number of correct answers, and a scrollable grid with one row per
 * sub-question. TMeisaiGrid keeps a ResultTable with its column widths and row heights, all set
 * together by setTable. It derives its scroll ranges from their sums and the viewport, and paints
 * in clipped regions so the first column and the two heading rows stay fixed. TfrmKTMT0020 builds
 * its widgets in the constructor. On its first non-spontaneous show it runs drawHeader and then
 * score, which fills the grid, may widen the window and lays the body out again. layoutBody also
 * reruns on every resize.
 */
#include "knowledge/result_screen.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QScreen>

#include <algorithm>
#include <numeric>

#include "foundation/exam_settings.h"
#include "screens/header_band.h"
#include "screens/step_host.h"
#include "foundation/exam_folder.h"
#include "ui/image_util.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "screens/screen_parts.h"
#include "widgets/rounded_button.h"

namespace kt {
namespace {

const QColor kHeaderFill(180, 199, 231);
// Shadow colour of the etched edges; white is the highlight colour.
const QColor kShadow(160, 160, 160);

QString q(const std::string& s) { return QString::fromStdString(s); }

// Form layout in pixels: every box starts at x 20, the information box covers y 80 to 140, the
// count box y 150 to 186, and the grid starts at y 200.
constexpr int kLeft = 20;
constexpr int kInfoTop = 80;
constexpr int kInfoHeight = 60;
constexpr int kCountTop = 150;
constexpr int kCountHeight = 36;
constexpr int kHeadingWidth = 120;
constexpr int kGridTop = 200;
// Used as the height of every grid row and as the vertical arrow step, so one step moves one row.
constexpr int kDefaultRowHeight = 20;

// Etched edge (sunken outer, raised inner) on the named sides of r.
void drawEtchedEdges(QPainter& p, const QRect& r, unsigned sides) {
  // A 1-pixel-thick rect gets only the outer line on each side; the inner lines are skipped by the
  // height and width checks below.
  if (r.width() <= 0 || r.height() <= 0) return;
  auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
    p.setPen(c);
    p.drawLine(x1, y1, x2, y2);
  };
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  if (sides & kEdgeTop) {
    line(kShadow, l, t, rt, t);
    if (r.height() > 1) line(Qt::white, l, t + 1, rt, t + 1);
  }
  if (sides & kEdgeLeft) {
    line(kShadow, l, t, l, b);
    // The inner left line starts at t + 1 so it does not overwrite the top shadow at the corner.
    if (r.width() > 1) line(Qt::white, l + 1, t + 1, l + 1, b);
  }
  if (sides & kEdgeBottom) {
    // Bottom and right reverse the colours of top and left: white outside, shadow one pixel
    // inside.
    line(Qt::white, l, b, rt, b);
    if (r.height() > 1) line(kShadow, l + 1, b - 1, rt, b - 1);
  }
  if (sides & kEdgeRight) {
    line(Qt::white, rt, t, rt, b);
    if (r.width() > 1) line(kShadow, rt - 1, t + 1, rt - 1, b);
  }
}

// Fills the cell, draws its edges, then draws black centred single-line text; a zero-sized rect
// draws nothing, so a row of height 0 disappears.
void drawCell(QPainter& p, const QRect& r, bool headerFill, unsigned edges, const QString& text) {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.fillRect(r, headerFill ? kHeaderFill : QColor(Qt::white));
  drawEtchedEdges(p, r, edges);
  if (text.isEmpty()) return;
  p.setPen(Qt::black);
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
}

}  // namespace

// --- TMeisaiGrid --------------------------------------------------------------

TMeisaiGrid::TMeisaiGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(true);
  viewport()->setPalette(QPalette(Qt::white));
  // Two rows of one column match the ResultTable defaults (colCount 1, rowCount 2) and the default
  // widths {100} and heights {20, 20}.
  table_.cells.assign(2, std::vector<std::string>(1));
}

// paintEvent indexes colWidths_ and rowHeights_ by the table's counts and always reads rows 0 and
// 1. The vectors must therefore hold colCount and at least two rowCount entries.
void TMeisaiGrid::setTable(const ResultTable& table, const std::vector<int>& colWidths,
                           const std::vector<int>& rowHeights) {
  table_ = table;
  colWidths_ = colWidths;
  rowHeights_ = rowHeights;
  updateScrollRanges();
  viewport()->update();
}

int TMeisaiGrid::fullWidth() const {
  const int columns = std::accumulate(colWidths_.begin(), colWidths_.end(), 0);
  // Columns plus a vertical scroll bar plus 3 pixels for the frame. For example, seven columns at
  // 96 dpi give 100 + 6 × 99 = 694 plus the bar.
  return columns + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 3;
}

int TMeisaiGrid::fullHeight() const {
  // Counts no horizontal bar; layoutBody adds one when it has to cut the width.
  return std::accumulate(rowHeights_.begin(), rowHeights_.end(), 0) + 2 * frameWidth() + 1;
}

void TMeisaiGrid::updateScrollRanges() {
  const int columns = std::accumulate(colWidths_.begin(), colWidths_.end(), 0);
  const int rows = std::accumulate(rowHeights_.begin(), rowHeights_.end(), 0);
  const QSize vp = viewport()->size();
  // The range is the content size minus the viewport, clamped at 0 so content that fits does not
  // scroll. Rows totalling 240 in a 200-high viewport give 0 to 40.
  horizontalScrollBar()->setRange(0, std::max(0, columns - vp.width()));
  horizontalScrollBar()->setPageStep(vp.width());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, std::max(0, rows - vp.height()));
  verticalScrollBar()->setPageStep(vp.height());
  verticalScrollBar()->setSingleStep(kDefaultRowHeight);
}

void TMeisaiGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  updateScrollRanges();
}

bool TMeisaiGrid::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Resize) updateScrollRanges();
  return QAbstractScrollArea::viewportEvent(e);
}

// The first column and the two heading rows stay in place; the rest scrolls.
int TMeisaiGrid::colX(int c) const {
  // Sum of the widths before column c, so c must not exceed the number of widths. With widths 100,
  // 99, 99 and a scroll value of 30, colX(2) = 199 − 30 = 169, while colX(0) stays 0.
  const int x = std::accumulate(colWidths_.begin(), colWidths_.begin() + c, 0);
  return c >= 1 ? x - horizontalScrollBar()->value() : x;
}

int TMeisaiGrid::rowY(int r) const {
  const int y = std::accumulate(rowHeights_.begin(), rowHeights_.begin() + r, 0);
  // Rows 0 and 1 ignore the vertical scroll value, the same way column 0 ignores the horizontal
  // one.
  return r >= 2 ? y - verticalScrollBar()->value() : y;
}

void TMeisaiGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  QFont f = font();
  // The pixel size is fixed at 13 whatever the dpi.
  f.setPixelSize(13);
  p.setFont(f);
  const int cols = table_.colCount, rows = table_.rowCount;
  const int fixedW = colWidths_[0];
  // With the flat layout row 0 has height 0, so the fixed band is just row 1.
  const int fixedH = rowHeights_[0] + rowHeights_[1];
  const QRect vp = viewport()->rect();
  auto cellRect = [&](int c, int r) { return QRect(colX(c), rowY(r), colWidths_[c], rowHeights_[r]); };
  auto plain = [&](int c, int r) {
    // The cell text is read only when the look shows it; the corner cells have none.
    const CellLook look = resultCellLook(c, r, cols, rows);
    drawCell(p, cellRect(c, r), look.headerFill, look.edges, look.showText ? q(table_.at(c, r)) : QString());
  };

  // Answers.
  p.setClipRect(QRect(fixedW, fixedH, vp.width(), vp.height()));
  // The clip keeps scrolled answer cells out of the fixed column and the fixed heading rows.
  for (int r = 2; r < rows; ++r)
    for (int c = 1; c < cols; ++c) plain(c, r);
  // Sub-question numbers.
  p.setClipRect(QRect(0, fixedH, fixedW, vp.height()));
  for (int r = 2; r < rows; ++r) plain(0, r);
  // Headings: one question name across the three columns of its group.
  p.setClipRect(QRect(fixedW, 0, vp.width(), fixedH));
  // Groups start at columns 1, 4 and 7 and so on; a group is drawn only when all three of its
  // columns exist, as one cell across them. With 7 columns, first takes the values 1 and 4.
  for (int first = 1; first + 2 < cols; first += 3) {
    unsigned edges = 0;
    // The union of the three cells' edges gives the span a left edge from its first column and a
    // right edge when its last column ends the table.
    for (int c = first; c <= first + 2; ++c) edges |= resultCellLook(c, 0, cols, rows).edges;
    const QRect span(colX(first), rowY(0), colX(first + 2) + colWidths_[first + 2] - colX(first), rowHeights_[0]);
    drawCell(p, span, true, edges, q(table_.at(first, 0)));
  }
  // Row 1 (正答, 解答, 結果) shares the heading clip, so it scrolls only sideways.
  for (int c = 1; c < cols; ++c) plain(c, 1);
  // The corner covers both heading rows.
  p.setClipRect(QRect(0, 0, fixedW, fixedH));
  {
    const CellLook look = resultCellLook(0, 0, cols, rows);
    QRect r = cellRect(0, 0);
    // Adding row 0's height again covers both heading rows only when they are equally high, as
    // with the default of 20 each.
    if (look.extendDown) r.setHeight(r.height() + rowHeights_[0]);
    drawCell(p, r, look.headerFill, look.edges, QString());
  }
  // Painted after the corner, so row 1 of column 0 shows its own fill and left edge over the lower
  // half of the extended corner.
  plain(0, 1);
}

// --- TfrmKTMT0020 -------------------------------------------------------------

TfrmKTMT0020::TfrmKTMT0020(StepHost* host, const QString& buKbn, QWidget* parent)
    : TfrmKTForm(parent), BuKbn(buKbn), host_(host) {
  setObjectName(QStringLiteral("frmKTMT0020"));
  setWindowTitle(QStringLiteral("知識試験結果"));
  resize(kDesignWidth, kDesignHeight);
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  SelectName.clear();

  Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("知識試験結果"), 27, this);
  Label1->move(kLeft, 8);
  Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("試験結果を確認後、[≫]ボタンをクリックしてください。"),
                     14, this);
  Label2->move(kLeft, 50);

  auto* infoHeading = makeHeadingPanel(QStringLiteral("ShikenInfoMidashiPnl"), QStringLiteral("Label6"),
                                       QStringLiteral("試験情報"), this);
  infoHeading->setGeometry(kLeft, kInfoTop, kHeadingWidth, kInfoHeight);
  auto* info = makeValuePanel(QStringLiteral("ShikenInfoPnl"), this);
  info->setGeometry(kLeft + kHeadingWidth, kInfoTop, kDesignWidth - 2 * kLeft - kHeadingWidth, kInfoHeight);
  // The name label, the picture and the part/version label all sit near y 28 in the information
  // panel; drawHeader later moves them along x so they form one line.
  IinkaiNameLbl = makeLabel(QStringLiteral("IinkaiNameLbl"), {}, 13, info);
  IinkaiNameLbl->move(10, 6);
  ShikenImg = new PictureBox(info);
  ShikenImg->setObjectName(QStringLiteral("ShikenImg"));
  ShikenImg->setGeometry(8, 29, 546, 25);
  ShikenNameLbl = makeLabel(QStringLiteral("ShikenNameLbl"), {}, 16, info);
  ShikenNameLbl->move(10, 28);
  BuVersionNameLbl = makeLabel(QStringLiteral("BuVersionNameLbl"), {}, 16, info);
  BuVersionNameLbl->move(10, 28);

  auto* countHeading =
      makeHeadingPanel(QStringLiteral("SeitoSuMidashiPnl"), QStringLiteral("Label3"), QStringLiteral("正解数"), this);
  countHeading->setGeometry(kLeft, kCountTop, kHeadingWidth, kCountHeight);
  auto* count = makeValuePanel(QStringLiteral("SeitoSuPnl"), this);
  count->setGeometry(kLeft + kHeadingWidth, kCountTop, 200, kCountHeight);
  SeitoSuLbl = makeLabel(QStringLiteral("SeitoSuLbl"), {}, 18, count);
  SeitoSuLbl->setAlignment(Qt::AlignCenter);
  SeitoSuLbl->setGeometry(2, 2, 196, kCountHeight - 4);

  // The grid gets only its position here; layoutBody sets its size from the table.
  Meisai = new TMeisaiGrid(this);
  Meisai->setObjectName(QStringLiteral("Meisai"));
  Meisai->move(kLeft, kGridTop);

  NextBtn = makeStepButton(QStringLiteral("NextBtn"), QStringLiteral("≫"), QStringLiteral("次へ"), this);
  NextBtn->setGradation(false);
  NextBtn->setColor(QColor(47, 85, 152));
  NextBtn->setFontColor(Qt::white);
  connect(NextBtn, &TplButton::clicked, this, &TfrmKTMT0020::NextBtnClick);
  applyUiFont();
  // Needs NextBtn to exist, because the button's size decides where the grid ends.
  layoutBody();
}

void TfrmKTMT0020::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // The launcher shows the screen once; hiding and showing it again keeps the result.
  if (e->spontaneous() || shown_) return;
  // The flag is set before FormShow runs, so a show event raised during FormShow does not run it
  // again.
  shown_ = true;
  FormShow();
}

void TfrmKTMT0020::FormShow() {
  // One dpi value is used for both the header pictures and the column widths, so both scale alike.
  const int dpi = screenDpi(this);
  WriteOperationLog("KTMT0020：サンプル問題結果画面：表示開始", BuKbn.toStdString(), "log.txt");
  drawHeader(dpi);
  score(dpi);
  // Brings the screen above its siblings inside the launcher.
  raise();
}

void TfrmKTMT0020::drawHeader(int dpi) {
  const std::string bu = BuKbn.toStdString();
  const std::string sys = systemFile("system.ini");
  SelectName.clear();
  // choiceLetters always gives at least five entries, so SelectName has at least five characters.
  for (const std::string& l : choiceLetters(readPart(bu, PartText::ChoiceNames)))
    SelectName += q(l);
  IinkaiNameLbl->setText(q(readSystem(SystemText::CommitteeName)));
  IinkaiNameLbl->adjustSize();

  const QString version = q(versionText());
  // Fits the image into the box with one scale that keeps the aspect ratio, then scales by dpi /
  // 96. An 878×40 image in a 439×20 box at 192 dpi gives s = 0.5 and a size of 878×40.
  auto drawnSize = [dpi](const QImage& img, double boxW, double boxH) {
    const double s = std::min(boxW / img.width(), boxH / img.height());
    return QSize(static_cast<int>(nearest(img.width() * s * dpi / 96.0)),
                 static_cast<int>(nearest(img.height() * s * dpi / 96.0)));
  };
  const QImage shiken = loadExamImage(QStringLiteral("system/Image/ShikenImage") + q(readSystem(SystemText::ExamImageExt)));
  ShikenNameLbl->clear();
  // With an exam picture, both pictures are drawn on a canvas the size of ShikenImg (546×25): the
  // exam picture at x 2, and the level picture 12 pixels after it. The name label then goes 10
  // pixels after the last picture drawn.
  if (!shiken.isNull()) {
    // Both pictures go into the one picture control, side by side.
    QPixmap canvas(ShikenImg->size());
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    const QSize examSize = drawnSize(shiken, 439, 20);
    p.drawPixmap(2, 0, drawnPicture(shiken, examSize, true));
    int x = 2;
    int lastWidth = examSize.width();
    const std::string kyuExt = readSystem(SystemText::LevelInfoImageExt);
    if (kyuExt.empty()) {
      ShikenNameLbl->setText(q(readSystem(SystemText::LevelName)));
    } else {
      const QImage kyu = loadExamImage(QStringLiteral("system/Image/KyuInfoImage") + q(kyuExt));
      // If the level picture fails to load, x stays 2 and the name label stays empty after the
      // clear above.
      if (!kyu.isNull()) {
        x = examSize.width() + 12;
        const QSize kyuSize = drawnSize(kyu, 100, 20);
        p.drawPixmap(x, 0, drawnPicture(kyu, kyuSize, true));
        lastWidth = kyuSize.width();
      }
    }
    p.end();
    ShikenImg->setPicture(canvas, QPoint(0, 0));
    ShikenImg->show();
    ShikenNameLbl->move(x + lastWidth + ShikenImg->x() + 10, ShikenNameLbl->y());
    BuVersionNameLbl->setText(q(readPart(bu, PartText::KindName)) + version);
  } else {
    // Without an exam picture, the booklet name stands at x 10 and the version follows it alone.
    ShikenImg->hide();
    ShikenNameLbl->setText(q(readSystem(SystemText::BookletName)));
    ShikenNameLbl->move(10, ShikenNameLbl->y());
    BuVersionNameLbl->setText(version);
  }
  ShikenNameLbl->adjustSize();
  // The part and version follow whatever stands before them on the line.
  const int after = ShikenNameLbl->x() + (ShikenNameLbl->text().isEmpty() ? 0 : ShikenNameLbl->width() + 10);
  BuVersionNameLbl->adjustSize();
  BuVersionNameLbl->move(after, BuVersionNameLbl->y());
}

void TfrmKTMT0020::score(int dpi) {
  const std::string bu = BuKbn.toStdString();
  const KnowledgeScore s = scoreKnowledgePart(bu);
  std::vector<std::string> names;
  // Group names are numbered from 1, one per counted group.
  for (int g = 1; g <= static_cast<int>(s.groups.counts.size()); ++g) names.push_back(questionGroupName(bu, g));
  const ResultTable table = buildResultTable(s, names);
  std::vector<int> heights(static_cast<std::size_t>(table.rowCount), kDefaultRowHeight);
  // The flat layout has no question headings.
  if (readSystem(SystemFlag::FlatSubQuestions)) heights[0] = 0;
  // Widths come from the table's column count and the screen dpi; heights come from its row count.
  Meisai->setTable(table, resultColumnWidths(table.colCount, dpi), heights);
  SeitoSuLbl->setText(q(s.countText));
  // The whole grid in width when the launcher has room for it.
  const int needed = Meisai->fullWidth() + 2 * kLeft;
  // The window only grows here, up to the parent's width, or the screen's available width when
  // there is no parent. It is then centred horizontally in the parent.
  if (needed > width()) {
    const QWidget* room = parentWidget();
    const int available = room ? room->width() : screen()->availableGeometry().width();
    resize(std::min(needed, available), height());
    if (room) move((room->width() - width()) / 2, y());
  }
  // Still needed when no resize happened, because the grid's full size changed with the new table.
  layoutBody();
}

void TfrmKTMT0020::layoutBody() {
  // On a narrow screen the information box ends where the screen does.
  if (auto* info = findChild<QWidget*>(QStringLiteral("ShikenInfoPnl")))
    info->resize(std::min(kDesignWidth, width()) - 2 * kLeft - kHeadingWidth, kInfoHeight);
  // The button sits 20 pixels from the right edge and 14 from the bottom; the grid below depends
  // on its position.
  NextBtn->move(width() - kLeft - NextBtn->width(), height() - NextBtn->height() - 14);
  const int maxWidth = width() - 2 * kLeft;
  // The grid ends 10 pixels above the button; on a very short window the height clamps to 0.
  const int maxHeight = std::max(0, NextBtn->y() - 10 - kGridTop);
  const int gridWidth = std::min(Meisai->fullWidth(), maxWidth);
  int gridHeight = Meisai->fullHeight();
  // A horizontal bar takes its height from the rows: give it room of its own.
  if (gridWidth < Meisai->fullWidth()) gridHeight += Meisai->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Both sizes are capped, so the grid scrolls when the window cannot hold it.
  Meisai->setGeometry(kLeft, kGridTop, gridWidth, std::min(gridHeight, maxHeight));
}

void TfrmKTMT0020::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  layoutBody();
}

void TfrmKTMT0020::NextBtnClick() {
  WriteOperationLog("KTMT0020：サンプル問題結果画面：次へボタン押下", BuKbn.toStdString(), "log.txt");
  // Without a host the click only writes the log line.
  if (host_) host_->NextBtnClick();
}

QWidget* createKnowledgeResultScreen(StepHost* host, QWidget* parent, const QString& buKbn) {
  return new TfrmKTMT0020(host, buKbn, parent);
}

}  // namespace kt
