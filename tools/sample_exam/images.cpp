/*
 * Paints with Qt every picture the sample exam uses: launcher and title images, toolbar and viewer
 * icons, and the figures and finished-result samples of the practical part. Icons and buttons go
 * through drawn(), which scales the painter so shapes are given in a small unit grid and rendered
 * at a multiple of it. The other pictures are painted at pixel scale on an opaque canvas. The
 * sales table and chart read salesData, kMonthNames and kSalesTarget, so figures, samples and
 * question texts show the same numbers. salesRows builds cell rows that drawSheet paints, and
 * drawChart paints the column chart. Both entry points throw when a picture cannot be saved.
 */
#include "images.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "content.h"

namespace ktsample {

namespace fs = std::filesystem;

namespace {

// The palette shared by icons and figures; kBlue, kNavy and kLightBlue repeat colours of the HTML
// stylesheet.
const QColor kInk(0x45, 0x45, 0x45);
const QColor kBlue(0x2e, 0x75, 0xb6);
const QColor kNavy(0x1f, 0x38, 0x64);
const QColor kLightBlue(0xda, 0xe3, 0xf3);
const QColor kPaleGray(0xe6, 0xe6, 0xe6);
const QColor kOffGray(0x9a, 0x9a, 0x9a);
const QColor kFolder(0xf2, 0xc1, 0x4e);
const QColor kFolderEdge(0xc0, 0x8e, 0x25);
// Pictures drawn with white as colour key must not use pure white for
// anything that should stay visible.
const QColor kNearWhite(0xfc, 0xfc, 0xfc);

// The explicit length keeps the conversion exact for the UTF-8 Japanese texts from content.
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Rounds to the nearest whole pixel with a floor of 1, e.g. 13.6 becomes 14. This is used where
// the painter is not scaled.
QFont jpFont(double px, bool bold = false) {
  QFont f(QStringLiteral("Noto Sans CJK JP"));
  f.setPixelSize(std::max(1, static_cast<int>(px + 0.5)));
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// Fonts in a scaled painter: QFont only takes whole pixels, so small unit
// sizes go through a point size instead.
void setUnitFont(QPainter& p, double units, bool bold) {
  // Converts units to points at 96 per 72, so 8 units become 6.0 pt; the painter's scale then
  // enlarges the text together with the shapes.
  QFont f(QStringLiteral("Noto Sans CJK JP"));
  f.setPointSizeF(units * 72.0 / 96.0);
  f.setBold(bold);
  p.setFont(f);
}

// The format is passed explicitly, which lets a .bmp name receive BMP data and everything else
// PNG. A failed save throws runtime_error.
void save(const QImage& img, const fs::path& file, const char* format) {
  fs::create_directories(file.parent_path());
  if (!img.save(QString::fromStdString(file.string()), format))
    throw std::runtime_error("cannot write picture " + file.string());
}

// Round caps and joins keep line ends smooth at the enlarged icon sizes.
QPen pen(const QColor& c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A picture of w x h pixels drawn in a unitsW x unitsH coordinate system.
QImage drawn(int w, int h, double unitsW, double unitsH, bool whiteBackground, const std::function<void(QPainter&)>& draw) {
  // The premultiplied ARGB format allows the transparent fill used by icons; pictures that use
  // white as a colour key ask for a white fill instead.
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(whiteBackground ? Qt::white : Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // One unit maps to w/unitsW pixels, e.g. 48/24 = 2 for icons and 96/24 = 4 for the close button.
  p.scale(w / unitsW, h / unitsH);
  draw(p);
  return img;
}

// Icons are drawn at twice their largest display size at 96 dpi.
QImage icon24(const std::function<void(QPainter&)>& draw) { return drawn(48, 48, 24, 24, false, draw); }

// --- icon glyphs (24 x 24 units) -------------------------------------------

void triangle(QPainter& p, QPointF a, QPointF b, QPointF c) {
  // The thin outline in the fill colour softens the triangle's edges.
  p.setPen(pen(kInk, 1.0));
  p.setBrush(kInk);
  const QPointF pts[3] = {a, b, c};
  p.drawPolygon(pts, 3);
}

// The up form has its point at (12, 9) and the down form at (12, 15), both inside the 24-unit box.
void chevron(QPainter& p, bool up) {
  p.setPen(pen(kInk, 2.6));
  p.setBrush(Qt::NoBrush);
  if (up) {
    const QPointF pts[3] = {{6, 15}, {12, 9}, {18, 15}};
    p.drawPolyline(pts, 3);
  } else {
    const QPointF pts[3] = {{6, 9}, {12, 15}, {18, 9}};
    p.drawPolyline(pts, 3);
  }
}

// A 19 x 15 screen frame; `highlighted` is given in the same units and marks one pane, e.g. the
// left strip for LeftBtn and the bottom strip for BottomBtn.
void screenWith(QPainter& p, const QRectF& highlighted) {
  p.setPen(pen(kInk, 1.5));
  p.setBrush(kPaleGray);
  p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRect(highlighted);
}

void twoWindows(QPainter& p, const QRectF& a, const QRectF& b, const QColor& fillA, const QColor& fillB) {
  p.setPen(pen(kBlue, 1.5));
  p.setBrush(fillA);
  p.drawRect(a);
  p.setBrush(fillB);
  p.drawRect(b);
}

void arrow(QPainter& p, QPointF from, QPointF to) {
  p.setPen(pen(kInk, 2.4));
  p.setBrush(Qt::NoBrush);
  p.drawLine(from, to);
  // u is the unit direction and n its normal, so the two head strokes end 4.5 units back from `to`
  // and 4.5 units to each side.
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  const QPointF u = d / len, n(-u.y(), u.x());
  const QPointF pts[3] = {to - u * 4.5 + n * 4.5, to, to - u * 4.5 - n * 4.5};
  p.drawPolyline(pts, 3);
}

// The lens is centred at (10, 10) with radius 6.5 and the handle runs out to the corner. The blue
// bar is the minus sign, and with plus a vertical stroke crosses it.
void magnifier(QPainter& p, bool plus) {
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(kInk, 2.0));
  p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
  p.setPen(pen(kInk, 3.2));
  p.drawLine(QPointF(15, 15), QPointF(21, 21));
  p.setPen(pen(kBlue, 2.0));
  p.drawLine(QPointF(7, 10), QPointF(13, 10));
  if (plus) p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

// The off state leaves the background transparent; only the on state gets the rounded blue frame.
void toggleBackground(QPainter& p, bool on) {
  if (!on) return;
  p.setPen(pen(kBlue, 1.0));
  p.setBrush(kLightBlue);
  p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
}

// Two end bars with a double-headed arrow between them, blue when on and gray when off.
void fitWidth(QPainter& p, bool on) {
  toggleBackground(p, on);
  const QColor c = on ? kBlue : kOffGray;
  p.setPen(pen(c, 2.0));
  p.drawLine(QPointF(4, 5), QPointF(4, 19));
  p.drawLine(QPointF(20, 5), QPointF(20, 19));
  p.drawLine(QPointF(7, 12), QPointF(17, 12));
  const QPointF l[3] = {{9.5, 9.5}, {7, 12}, {9.5, 14.5}};
  const QPointF r[3] = {{14.5, 9.5}, {17, 12}, {14.5, 14.5}};
  p.drawPolyline(l, 3);
  p.drawPolyline(r, 3);
}

void fitPage(QPainter& p, bool on) {
  toggleBackground(p, on);
  const QColor c = on ? kBlue : kOffGray;
  p.setPen(pen(c, 1.6));
  p.setBrush(kNearWhite);
  p.drawRect(QRectF(8, 6, 8, 12));
  p.setPen(pen(c, 2.0));
  // e is the leg length. Each tuple gives a corner and the inward directions, so (21, 3, -1, 1)
  // draws from (21, 3) left to (17, 3) and down to (21, 7).
  const double e = 4;
  for (auto [x, y, dx, dy] : {std::tuple{3.0, 3.0, 1.0, 1.0}, {21.0, 3.0, -1.0, 1.0}, {3.0, 21.0, 1.0, -1.0},
                              {21.0, 21.0, -1.0, -1.0}}) {
    p.drawLine(QPointF(x, y), QPointF(x + dx * e, y));
    p.drawLine(QPointF(x, y), QPointF(x, y + dy * e));
  }
}

// A tabbed outline, with the line at y 10.5 marking the front flap.
void folder(QPainter& p) {
  QPainterPath path;
  path.moveTo(2.5, 6);
  path.lineTo(9, 6);
  path.lineTo(11, 8);
  path.lineTo(21.5, 8);
  path.lineTo(21.5, 19.5);
  path.lineTo(2.5, 19.5);
  path.closeSubpath();
  p.setPen(pen(kFolderEdge, 1.2));
  p.setBrush(kFolder);
  p.drawPath(path);
  p.setPen(pen(kFolderEdge, 1.0));
  p.drawLine(QPointF(2.5, 10.5), QPointF(21.5, 10.5));
}

// Fills the 42 x 24 button box, inset by the 0.75 half-line on each side.
void wideButton(QPainter& p) {
  p.setPen(pen(QColor(0xa0, 0xa0, 0xa0), 1.0));
  p.setBrush(QColor(0xf3, 0xf3, 0xf3));
  p.drawRoundedRect(QRectF(0.75, 0.75, 40.5, 22.5), 4, 4);
}

void refresh(QPainter& p, QPointF c, double r) {
  p.setPen(pen(kBlue, 2.2));
  p.setBrush(Qt::NoBrush);
  const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  // Qt arc angles are in sixteenths of a degree, counted counter-clockwise from 3 o'clock. The
  // first arc starts at 100° and spans 250°; the second starts at 280° and spans 70°.
  p.drawArc(box, 100 * 16, 250 * 16);
  p.drawArc(box, 280 * 16, 250 * 16 - 180 * 16);
  // Arrow heads at the two arc ends (angles 100 and 350 degrees).
  auto at = [&](double deg) { return QPointF(c.x() + r * std::cos(deg * M_PI / 180), c.y() - r * std::sin(deg * M_PI / 180)); };
  p.setBrush(kBlue);
  p.setPen(pen(kBlue, 1.0));
  const QPointF a = at(100), b = at(280);
  const QPointF ha[3] = {a + QPointF(-0.5, -3), a + QPointF(3.2, 0.3), a + QPointF(-0.5, 3)};
  const QPointF hb[3] = {b + QPointF(0.5, -3), b + QPointF(-3.2, -0.3), b + QPointF(0.5, 3)};
  p.drawPolygon(ha, 3);
  p.drawPolygon(hb, 3);
}

// --- worksheets and charts for the figures ---------------------------------

struct GridCell {
  // Text is drawn with ink over fill. An empty text lets a neighbour's text run into this cell.
  QString text;
  QColor fill = Qt::white;
  QColor ink = Qt::black;
  bool bold = false;
  // The alignment also sets the spill direction in drawSheet: left-aligned text runs right and
  // right-aligned text runs left.
  Qt::Alignment align = Qt::AlignLeft;
};
using GridRow = std::vector<GridCell>;

// Plain left-aligned text on white.
GridCell txt(const std::string& s) { return {qs(s)}; }
// Formats with the given number of decimals and aligns right, e.g. num(3100 / 6.0, 1) gives
// "516.7" and num(512) gives "512".
GridCell num(double v, int decimals = 0) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  GridCell c{QString::fromLatin1(buf)};
  c.align = Qt::AlignRight;
  return c;
}
// A header cell: bold and centred on light blue.
GridCell head(const std::string& s) {
  GridCell c{qs(s), kLightBlue, Qt::black, true, Qt::AlignHCenter};
  return c;
}

// Pixel sizes shared by drawSheet and by the picture sizes computed in writeFiguresAndSamples.
constexpr int kRowHeaderWidth = 36;
constexpr int kRowHeight = 26;

// A worksheet as the spreadsheet shows it: column letters, row numbers and
// grid, or without them (as printed). Text runs on into empty neighbours.
void drawSheet(QPainter& p, QPoint origin, const std::vector<int>& widths, int firstRow, const std::vector<GridRow>& rows,
               bool headers = true) {
  const QColor headerFill(0xef, 0xef, 0xef), grid(0xd0, 0xd0, 0xd0), headerInk(0x55, 0x55, 0x55);
  // With headers, the cells start after the row-number column and the column-letter row; without
  // them, they start at the origin.
  const int left = origin.x() + (headers ? kRowHeaderWidth : 0);
  const int top = origin.y() + (headers ? kRowHeight : 0);
  // xs holds the left edge of each column plus the right edge of the last, e.g. left 56 with
  // widths 72, 56 gives 56, 128, 184.
  std::vector<int> xs = {left};
  for (int w : widths) xs.push_back(xs.back() + w);
  // A row shorter than widths reads as empty white cells, so short GridRows are allowed.
  auto cellAt = [&](std::size_t r, std::size_t c) { return c < rows[r].size() ? rows[r][c] : GridCell{}; };

  if (headers) {
    p.setFont(jpFont(13));
    // c == 0 is the blank corner cell; later columns get their letters.
    for (std::size_t c = 0; c <= widths.size(); ++c) {
      const QRect r = c == 0 ? QRect(origin.x(), origin.y(), kRowHeaderWidth, kRowHeight)
                             : QRect(xs[c - 1], origin.y(), widths[c - 1], kRowHeight);
      p.setPen(grid);
      p.setBrush(headerFill);
      p.drawRect(r);
      p.setPen(headerInk);
      if (c > 0) p.drawText(r, Qt::AlignCenter, QString(QChar('A' + static_cast<int>(c - 1))));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const QRect rh(origin.x(), top + kRowHeight * static_cast<int>(r), kRowHeaderWidth, kRowHeight);
      p.setPen(grid);
      p.setBrush(headerFill);
      p.drawRect(rh);
      p.setPen(headerInk);
      p.drawText(rh, Qt::AlignCenter, QString::number(firstRow + static_cast<int>(r)));
    }
  }
  // Backgrounds are painted for every cell before any text, so text that runs into a neighbour is
  // not covered by that neighbour's fill.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const QRect cr(xs[c], top + kRowHeight * static_cast<int>(r), widths[c], kRowHeight);
      const GridCell cell = cellAt(r, c);
      // The spreadsheet view has grid lines; the printed view (headers false) only fills the
      // cells.
      if (headers) {
        p.setPen(grid);
        p.setBrush(cell.fill);
        p.drawRect(cr);
      } else {
        p.fillRect(cr, cell.fill);
      }
    }
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const GridCell cell = cellAt(r, c);
      if (cell.text.isEmpty()) continue;
      // [from, to) is the column span the text may use. For example, the title in column A, with
      // the rest of its row empty, spans A to J. Centred text keeps its own cell.
      std::size_t from = c, to = c + 1;
      if (cell.align & Qt::AlignLeft)
        while (to < widths.size() && cellAt(r, to).text.isEmpty()) ++to;
      if (cell.align & Qt::AlignRight)
        while (from > 0 && cellAt(r, from - 1).text.isEmpty()) --from;
      const QRect tr(xs[from], top + kRowHeight * static_cast<int>(r), xs[to] - xs[from], kRowHeight);
      p.setPen(cell.ink);
      p.setFont(jpFont(14, cell.bold));
      // A 6-pixel padding keeps text off the grid lines on both sides.
      p.drawText(tr.adjusted(6, 0, -6, 0), static_cast<int>(cell.align | Qt::AlignVCenter), cell.text);
    }
}

// Includes the row-header column, so it is the width of the picture as drawn with headers.
int sheetWidth(const std::vector<int>& widths) {
  int total = kRowHeaderWidth;
  for (int w : widths) total += w;
  return total;
}

// Ten columns: branch, the six months, total, average and verdict; salesRows builds its rows with
// the same ten slots.
const std::vector<int> kSalesWidths = {72, 56, 56, 56, 56, 56, 56, 84, 108, 72};

// The sales table of the practical part; finished = with the results,
// sorted and formatted as the candidate should leave it.
std::vector<GridRow> salesRows(bool finished) {
  // The rows are: title, unit, column headers, one per branch, a blank row, then the target row.
  // Both variants have the same count, so one height fits both.
  std::vector<GridRow> rows;
  GridRow title(10);
  title[0] = txt("上期 支店別売上表");
  title[0].bold = true;
  rows.push_back(title);
  GridRow unit(10);
  unit[9] = txt("単位：万円");
  unit[9].align = Qt::AlignRight;
  rows.push_back(unit);
  GridRow header = {head("支店")};
  for (const auto& m : kMonthNames) header.push_back(head(m));
  for (const char* h : {"上期合計", "月平均", "判定"}) header.push_back(head(h));
  rows.push_back(header);

  auto branches = salesData();
  // Sorted by total, highest first; stable_sort keeps salesData order for equal totals.
  if (finished)
    std::stable_sort(branches.begin(), branches.end(), [](const Branch& a, const Branch& b) { return a.total() > b.total(); });
  for (const Branch& b : branches) {
    GridRow row = {txt(b.name)};
    for (int v : b.months) row.push_back(num(v));
    if (finished) {
      row.push_back(num(b.total()));
      // Average over six months to one decimal, e.g. a total of 3100 gives 516.7.
      row.push_back(num(b.total() / 6.0, 1));
      // The comparison is >=, so a total of exactly 3000 counts as reached. Missed targets get a
      // red fill and dark red text.
      const bool reached = b.total() >= kSalesTarget;
      GridCell verdict = txt(reached ? "達成" : "未達成");
      verdict.align = Qt::AlignHCenter;
      if (!reached) {
        verdict.fill = QColor(0xff, 0xc7, 0xce);
        verdict.ink = QColor(0x9c, 0x00, 0x06);
      }
      row.push_back(verdict);
    } else {
      // The unfinished table marks each result cell with the function the candidate is to enter
      // there.
      for (const char* f : {"SUM関数", "AVERAGE関数", "IF関数"}) {
        GridCell c{qs(f), QColor(0xff, 0xf2, 0xcc), QColor(0x7f, 0x60, 0x00), false, Qt::AlignHCenter};
        row.push_back(c);
      }
    }
    rows.push_back(row);
  }
  rows.push_back(GridRow(10));
  GridRow target = {txt("目標額"), num(kSalesTarget)};
  target[0].bold = true;
  rows.push_back(target);
  return rows;
}

// One colour per month series, indexed by the month position in kMonthNames.
const std::vector<QColor> kSeriesColours = {QColor(0x44, 0x72, 0xc4), QColor(0xed, 0x7d, 0x31), QColor(0xa5, 0xa5, 0xa5),
                                            QColor(0xff, 0xc0, 0x00), QColor(0x5b, 0x9b, 0xd5), QColor(0x70, 0xad, 0x47)};

// Clustered column chart of the sales: one group per branch, one column per month.
void drawChart(QPainter& p, const QRect& area) {
  const auto branches = salesData();
  p.setPen(QColor(0xbf, 0xbf, 0xbf));
  p.setBrush(Qt::white);
  p.drawRect(area);
  p.setPen(Qt::black);
  p.setFont(jpFont(18, true));
  p.drawText(QRect(area.left(), area.top() + 8, area.width(), 30), Qt::AlignCenter, QStringLiteral("支店別売上（上期）"));

  const int legendW = 80;
  // The margins leave 60 pixels on the left for axis labels, 52 on top for the title, 46 below for
  // branch names, and legend space on the right.
  const QRect plot(area.left() + 60, area.top() + 52, area.width() - 60 - legendW - 30, area.height() - 52 - 46);
  // The axis is fixed at 0 to 1000 with a gridline every 200, independent of the data.
  const int maxV = 1000;
  p.setFont(jpFont(12));
  for (int v = 0; v <= maxV; v += 200) {
    // The multiplication comes before the integer division, so v = 200 on a 322-high plot sits 64
    // pixels above the bottom.
    const int y = plot.bottom() - plot.height() * v / maxV;
    p.setPen(QColor(0xd9, 0xd9, 0xd9));
    p.drawLine(plot.left(), y, plot.right(), y);
    p.setPen(QColor(0x59, 0x59, 0x59));
    p.drawText(QRect(plot.left() - 50, y - 9, 44, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
  }
  // Each branch gets an equal group, with the bars in its middle 80%. For example, a 470-wide plot
  // with five branches gives groups of 94 and six bars of about 12.5 each.
  const double groupW = plot.width() / static_cast<double>(branches.size());
  const double barW = groupW * 0.8 / kMonthNames.size();
  for (std::size_t b = 0; b < branches.size(); ++b) {
    const double gx = plot.left() + groupW * b + groupW * 0.1;
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
      const double h = plot.height() * branches[b].months[m] / static_cast<double>(maxV);
      p.setPen(Qt::NoPen);
      p.setBrush(kSeriesColours[m]);
      // The bar is one unit narrower than its slot, which leaves a gap between neighbouring
      // columns.
      p.drawRect(QRectF(gx + barW * m, plot.bottom() - h, barW - 1, h));
    }
    p.setPen(QColor(0x59, 0x59, 0x59));
    p.drawText(QRectF(plot.left() + groupW * b, plot.bottom() + 4, groupW, 20), Qt::AlignCenter, qs(branches[b].name));
  }
  p.setPen(QColor(0xbf, 0xbf, 0xbf));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());

  const int lx = plot.right() + 24;
  // Entries are 22 pixels apart; starting half their total height above the plot's middle centres
  // the legend vertically.
  int ly = plot.top() + plot.height() / 2 - static_cast<int>(kMonthNames.size()) * 11;
  for (std::size_t m = 0; m < kMonthNames.size(); ++m, ly += 22) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSeriesColours[m]);
    p.drawRect(lx, ly + 5, 12, 12);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(QRect(lx + 18, ly, 60, 22), Qt::AlignLeft | Qt::AlignVCenter, qs(kMonthNames[m]));
  }
}

// Two tabs 92 wide at a 96 pitch. The active one is white with blue text, as used by the samples
// for sheet 0 or 1.
void sheetTabs(QPainter& p, int x, int y, int activeIndex) {
  const char* names[] = {"売上集計", "グラフ"};
  p.setFont(jpFont(13));
  for (int i = 0; i < 2; ++i) {
    QRect r(x + i * 96, y, 92, 24);
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    p.setBrush(i == activeIndex ? Qt::white : QColor(0xe4, 0xe4, 0xe4));
    p.drawRect(r);
    p.setPen(i == activeIndex ? kBlue : QColor(0x40, 0x40, 0x40));
    p.drawText(r, Qt::AlignCenter, qs(names[i]));
  }
}

void caption(QPainter& p, int x, int y, const std::string& text) {
  p.setPen(kNavy);
  p.setFont(jpFont(17, true));
  // y is the text baseline, not the top of the text.
  p.drawText(x, y, qs(text));
}

void callout(QPainter& p, QPoint box, QPoint target, const std::string& text) {
  p.setFont(jpFont(13, true));
  // The box width fits the text plus 8 pixels on each side. The leader line is drawn first, so the
  // box covers its start at the centre.
  const int w = QFontMetrics(p.font()).horizontalAdvance(qs(text)) + 16;
  const QRect r(box.x(), box.y(), w, 24);
  p.setPen(pen(QColor(0xc0, 0x00, 0x00), 1.5));
  p.drawLine(r.center(), target);
  p.setBrush(QColor(0xff, 0xf0, 0xf0));
  p.drawRoundedRect(r, 5, 5);
  p.setPen(QColor(0xc0, 0x00, 0x00));
  p.drawText(r, Qt::AlignCenter, qs(text));
}

// An opaque RGB32 image, used by the pixel-scale pictures that need no transparency.
QImage canvas(int w, int h, const QColor& fill = Qt::white) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

}  // namespace

void writeSystemImages(const fs::path& dir, const TitleTexts& texts, const std::string& ext) {
  // Title images use BMP only when ext is exactly ".bmp" and PNG otherwise; the other pictures
  // always use fixed formats.
  const char* titleFormat = ext == ".bmp" ? "BMP" : "PNG";

  // Header band of the launcher: white is the colour key of both.
  save(drawn(96, 96, 24, 24, true,
             [](QPainter& p) {
               p.setPen(Qt::NoPen);
               p.setBrush(QColor(0x5a, 0x5a, 0x5a));
               p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
               // The cross uses near-white because white is the colour key and would turn
               // transparent.
               p.setPen(pen(kNearWhite, 2.6));
               p.drawLine(QPointF(8, 8), QPointF(16, 16));
               p.drawLine(QPointF(16, 8), QPointF(8, 16));
             }),
       dir / "CloseBtn.png", "PNG");
  {
    // An opaque white 272 x 54 logo, always saved as BMP under its fixed name.
    QImage logo = canvas(272, 54);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(4, 5, 44, 44), 8, 8);
    p.setPen(kNearWhite);
    p.setFont(jpFont(24, true));
    p.drawText(QRectF(4, 5, 44, 44), Qt::AlignCenter, QStringLiteral("kt"));
    p.setPen(kNavy);
    p.setFont(jpFont(30, true));
    p.drawText(QRectF(58, 0, 210, 38), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ktexam"));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.setFont(jpFont(12));
    p.drawText(QRectF(60, 34, 210, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("コンピュータ試験システム"));
    p.end();
    save(logo, dir / "kestrin_logo.bmp", "BMP");
  }

  // Title images: white background, dark text.
  {
    const QFont f = jpFont(34, true);
    // Each title image is as wide as its text plus a fixed margin, here 6 pixels on each side of
    // examName.
    const int w = QFontMetrics(f).horizontalAdvance(qs(texts.examName)) + 12;
    QImage img = canvas(w, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(f);
    p.setPen(kNavy);
    p.drawText(QRect(6, 0, w - 12, 48), Qt::AlignCenter, qs(texts.examName));
    p.end();
    save(img, dir / ("ShikenImage" + ext), titleFormat);
  }
  {
    const QFont f = jpFont(20, true);
    // The extra 48 pixels leave room for the 26-pixel mark left of the text, which starts at x 40.
    const int w = QFontMetrics(f).horizontalAdvance(qs(texts.maker)) + 48;
    QImage img = canvas(w, 36);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A small worksheet as the maker's mark.
    p.setPen(pen(kBlue, 1.5));
    p.setBrush(kLightBlue);
    p.drawRect(QRectF(5, 5, 26, 26));
    // The lines sit at thirds of the 26-pixel square: 5 + 26/3 ≈ 13.7 and ≈ 22.3.
    for (int k = 1; k < 3; ++k) {
      p.drawLine(QPointF(5 + k * 26.0 / 3, 5), QPointF(5 + k * 26.0 / 3, 31));
      p.drawLine(QPointF(5, 5 + k * 26.0 / 3), QPointF(31, 5 + k * 26.0 / 3));
    }
    p.setFont(f);
    p.setPen(kBlue);
    p.drawText(QRect(40, 0, w - 40, 36), Qt::AlignLeft | Qt::AlignVCenter, qs(texts.maker));
    p.end();
    save(img, dir / ("MakerImage" + ext), titleFormat);
  }
  {
    const QFont f = jpFont(56, true);
    // The 56-pixel margin makes room for the rounded frame around the level name.
    const int w = QFontMetrics(f).horizontalAdvance(qs(texts.levelName)) + 56;
    QImage img = canvas(w, 92);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(kBlue, 4));
    p.setBrush(QColor(0xea, 0xf1, 0xfb));
    p.drawRoundedRect(QRectF(4, 4, w - 8, 84), 16, 16);
    p.setFont(f);
    p.setPen(kNavy);
    p.drawText(QRect(0, 0, w, 92), Qt::AlignCenter, qs(texts.levelName));
    p.end();
    save(img, dir / ("KyuTopImage" + ext), titleFormat);
  }
  {
    const QFont f = jpFont(32, true);
    const int w = QFontMetrics(f).horizontalAdvance(qs(texts.levelName)) + 12;
    QImage img = canvas(w, 40);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(f);
    p.setPen(kNavy);
    p.drawText(QRect(0, 0, w, 40), Qt::AlignCenter, qs(texts.levelName));
    p.end();
    save(img, dir / ("KyuInfoImage" + ext), titleFormat);
  }

  // Icons of the practical panel, the figure viewer and the zoom buttons.
  struct Icon {
    const char* file;
    std::function<void(QPainter&)> draw;
  };
  // Each entry pairs a file name with a drawing in 24 units. icon24 turns each into a 48 x 48
  // transparent PNG.
  const std::vector<Icon> icons = {
      {"LeftBtn.png", [](QPainter& p) { screenWith(p, QRectF(2.5, 4.5, 6.5, 15)); }},
      {"BottomBtn.png", [](QPainter& p) { screenWith(p, QRectF(2.5, 14, 19, 5.5)); }},
      {"MimBtn.png", [](QPainter& p) { chevron(p, true); }},
      {"MaxBtn.png", [](QPainter& p) { chevron(p, false); }},
      {"TateBtn.png",
       [](QPainter& p) { twoWindows(p, {2.5, 5.5, 8, 13}, {13.5, 5.5, 8, 13}, kLightBlue, kLightBlue); }},
      {"YokoBtn.png",
       [](QPainter& p) { twoWindows(p, {4.5, 2.5, 15, 8}, {4.5, 13.5, 15, 8}, kLightBlue, kLightBlue); }},
      {"ShitaBtn.png",
       [](QPainter& p) {
         // A downward arrow onto a baseline; the line reuses the pen that arrow() left set.
         arrow(p, {12, 3.5}, {12, 15});
         p.drawLine(QPointF(4, 20), QPointF(20, 20));
       }},
      {"UeBtn.png",
       [](QPainter& p) {
         p.setPen(pen(kInk, 2.0));
         const QPointF box[4] = {{4, 12}, {4, 20.5}, {20, 20.5}, {20, 12}};
         p.drawPolyline(box, 4);
         arrow(p, {12, 17}, {12, 3.5});
       }},
      {"UpImg.png", [](QPainter& p) { triangle(p, {12, 5}, {20, 17}, {4, 17}); }},
      {"DownImg.png", [](QPainter& p) { triangle(p, {12, 19}, {20, 7}, {4, 7}); }},
      {"RightImg.png", [](QPainter& p) { triangle(p, {19, 12}, {7, 4}, {7, 20}); }},
      {"LeftImg.png", [](QPainter& p) { triangle(p, {5, 12}, {17, 4}, {17, 20}); }},
      {"minus.png", [](QPainter& p) { magnifier(p, false); }},
      {"plus.png", [](QPainter& p) { magnifier(p, true); }},
      {"pagewindow_on.png", [](QPainter& p) { fitWidth(p, true); }},
      {"pagewindow_off.png", [](QPainter& p) { fitWidth(p, false); }},
      {"page1_on.png", [](QPainter& p) { fitPage(p, true); }},
      {"page1_off.png", [](QPainter& p) { fitPage(p, false); }},
      {"save.png",
       [](QPainter& p) {
         p.setPen(pen(kBlue, 1.6));
         p.setBrush(kLightBlue);
         p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
         p.setBrush(kBlue);
         p.drawRect(QRectF(7.5, 3.5, 9, 5.5));
         p.setBrush(kNearWhite);
         p.drawRect(QRectF(6.5, 12.5, 11, 8));
       }},
      {"load.png",
       [](QPainter& p) {
         folder(p);
         arrow(p, {12, 18}, {12, 9.5});
       }},
      {"PosAuto.png",
       [](QPainter& p) { twoWindows(p, {2.5, 5.5, 9, 13}, {12.5, 5.5, 9, 13}, kLightBlue, kPaleGray); }},
      {"PosManu.png",
       [](QPainter& p) { twoWindows(p, {2.5, 3.5, 13, 11}, {8.5, 9.5, 13, 11}, kPaleGray, kLightBlue); }},
      {"ZFolder.png", [](QPainter& p) { folder(p); }},
  };
  // Files are written in list order, so a failure throws before the remaining icons are saved.
  for (const Icon& i : icons) save(icon24(i.draw), dir / i.file, "PNG");

  save(drawn(56, 40, 28, 20, false,
             [](QPainter& p) {
               p.setPen(pen(kInk, 1.2));
               p.setBrush(Qt::NoBrush);
               p.drawRoundedRect(QRectF(1, 1.5, 26, 17), 3, 3);
               // 8 units become 6 pt, which the 2x scale draws at about 16 pixels tall.
               setUnitFont(p, 8, true);
               p.drawText(QRectF(0, 0, 28, 20), Qt::AlignCenter, QStringLiteral("100%"));
             }),
       dir / "percent100.png", "PNG");

  // The two buttons of the answer-file status screen (42 x 24 units).
  save(drawn(84, 48, 42, 24, false,
             [](QPainter& p) {
               wideButton(p);
               // Shifting by 9 units centres the 24-unit folder on the 42-unit button: (42 - 24) /
               // 2 = 9.
               p.translate(9, 0);
               folder(p);
             }),
       dir / "ZitugiFolder.png", "PNG");
  save(drawn(84, 48, 42, 24, false,
             [](QPainter& p) {
               wideButton(p);
               // The refresh symbol is centred on the 42 x 24 button with radius 6.5.
               refresh(p, {21, 12}, 6.5);
             }),
       dir / "UpdateFile.png", "PNG");
}

// Figures go to zDir and finished-result samples to sDir; only the figure file names are returned.
std::vector<std::string> writeFiguresAndSamples(const fs::path& zDir, const fs::path& sDir) {
  const int sheetW = sheetWidth(kSalesWidths);
  // One more than the data rows, for the column-letter header row that drawSheet adds.
  const int sheetRows = static_cast<int>(salesRows(false).size()) + 1;

  {  // 図1: where the formulas go.
    // The 70 extra pixels make room for the caption above the sheet, which starts at y 48.
    QImage img = canvas(sheetW + 40, sheetRows * kRowHeight + 70);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    caption(p, 20, 32, "図1　売上集計表（関数を入力するセル）");
    drawSheet(p, {20, 48}, kSalesWidths, 1, salesRows(false));
    p.end();
    save(img, zDir / "zu1.png", "PNG");
  }
  {  // 図2: the parts of the chart to make.
    QImage img = canvas(820, 520);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    caption(p, 20, 32, "図2　グラフの構成（集合縦棒グラフ）");
    const QRect chart(40, 70, 640, 420);
    drawChart(p, chart);
    // The callouts sit in the margin around the chart, each with a leader to the chart part it
    // names.
    callout(p, {560, 44}, {chart.center().x() + 90, chart.top() + 22}, "グラフタイトル");
    callout(p, {700, 200}, {chart.right() - 70, chart.center().y()}, "凡例（右）");
    callout(p, {120, 44}, {chart.left() + 40, chart.top() + 150}, "縦軸：売上（万円）");
    callout(p, {300, 492}, {chart.center().x() - 60, chart.bottom() - 30}, "横軸：支店");
    p.end();
    save(img, zDir / "zu2.png", "PNG");
  }

  {  // 見本1: the finished table.
    QImage img = canvas(sheetW + 40, sheetRows * kRowHeight + 60);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawSheet(p, {20, 16}, kSalesWidths, 1, salesRows(true));
    // The tabs sit 8 pixels below the sheet's last row: 16 + sheetRows * 26 + 8.
    sheetTabs(p, 20, 16 + sheetRows * kRowHeight + 8, 0);
    p.end();
    save(img, sDir / "mihon1.png", "PNG");
  }
  {  // 見本2: the chart sheet.
    QImage img = canvas(820, 540);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawChart(p, QRect(20, 16, 780, 470));
    sheetTabs(p, 20, 500, 1);
    p.end();
    save(img, sDir / "mihon2.png", "PNG");
  }
  {  // 見本3: print preview, A4 landscape with the sheet name in the header.
    QImage img = canvas(900, 660, QColor(0x80, 0x80, 0x80));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // 760 x 537 keeps the 297 : 210 ratio of A4 landscape.
    const QRect page(70, 40, 760, 537);  // 297 : 210
    p.fillRect(page.translated(6, 6), QColor(0x50, 0x50, 0x50));
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.setFont(jpFont(12));
    p.drawText(QRect(page.left(), page.top() + 18, page.width(), 20), Qt::AlignCenter, QStringLiteral("売上集計"));
    // save/restore confines the translate and scale to the sheet, so the page footer is drawn at
    // pixel scale.
    p.save();
    // The sheet is fitted to the page width minus 60 pixels per side and drawn without headers, as
    // on paper.
    const double scale = (page.width() - 120.0) / sheetW;
    p.translate(page.left() + 60, page.top() + 70);
    p.scale(scale, scale);
    drawSheet(p, {0, 0}, kSalesWidths, 1, salesRows(true), false);
    p.restore();
    p.setFont(jpFont(13));
    // Near-white text stands out on the gray preview background.
    p.setPen(kNearWhite);
    p.drawText(QRect(0, 620, 900, 30), Qt::AlignCenter, QStringLiteral("1 / 1 ページ"));
    p.end();
    save(img, sDir / "mihon3.png", "PNG");
  }
  return {"zu1.png", "zu2.png"};
}

}  // namespace ktsample
