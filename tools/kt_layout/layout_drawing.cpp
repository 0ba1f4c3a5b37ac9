/*
 * Draws computed side-panel layouts into PNG files with QPainter. paint renders one LayoutRun in
 * work-area coordinates scaled by s. It draws the work area and the office window, then the panel
 * clipped to its window region with each shown pane as a coloured box, and last the outlines of
 * the window and of the region. drawLayout draws one run large with labels. drawContactSheet runs
 * the layout engine for every combination of the state keys and paints each result as an
 * unlabelled thumbnail in a grid.
 */
#include "tools/kt_layout/layout_drawing.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QString>
#include <filesystem>

namespace kt::tools {

using namespace kt::practical;

namespace {

// Panes that share a case share a colour; every pane not listed gets the panel's own background
// colour.
QColor paneColour(Pane p) {
  switch (p) {
    case Pane::MidashiTopPnl: return QColor(0x2E, 0x75, 0xB6);
    case Pane::MidashiPnl: return QColor(Qt::white);
    case Pane::MondaiTitlePnl:
    case Pane::ShiagariTitlePnl: return QColor(0x9D, 0xC3, 0xE6);
    case Pane::MondaiBtnTitlePnl:
    case Pane::ShiagariBtnTitlePnl: return QColor(0xD9, 0xD9, 0xD9);
    case Pane::QuestionBrowser: return QColor(0xFF, 0xFF, 0xF0);
    case Pane::MihonScBox: return QColor(0xC0, 0xC0, 0xC0);
    case Pane::MSSlr:
    case Pane::SubSlr: return QColor(0xE0, 0x60, 0x20);
    case Pane::MainClearPnl:
    case Pane::SubClearPnl: return QColor(0x70, 0x45, 0x45);
    default: return QColor(0x45, 0x45, 0x45);
  }
}

// Draws one run scaled by s with its origin at the work area's top-left.
void paint(QPainter& g, const LayoutRun& r, double s, bool names) {
  const Rect& wa = r.workArea;
  // Offsets a screen rectangle from the work area's top-left, then scales it: with the work area
  // at (100,50) and s at 0.5, a pane at (300,150) lands at (100,50).
  auto map = [&](const Rect& x) {
    return QRectF((x.left - wa.left) * s, (x.top - wa.top) * s, x.width * s, x.height * s);
  };
  g.fillRect(map(wa), QColor(0xF4, 0xF4, 0xF4));
  if (r.office) {
    g.fillRect(map(*r.office), QColor(0xC8, 0xE6, 0xC9));
    g.setPen(QColor(0x2E, 0x7D, 0x32));
    g.drawRect(map(*r.office));
    if (names) g.drawText(map(*r.office), Qt::AlignCenter, "office");
  }
  const PanelWindow& p = r.panel;
  g.save();
  // The window region clips what the panel shows.
  QRectF win = map(p.bounds);
  if (!p.region.empty()) {
    QPolygonF poly;
    // Region points are relative to the panel's bounds, so the panel's origin is added before the
    // work-area offset.
    for (const Point& q : p.region)
      poly << QPointF((p.bounds.left + q.x - wa.left) * s, (p.bounds.top + q.y - wa.top) * s);
    QPainterPath path;
    // The winding rule fills self-crossing outlines whole, and the intersection with the window
    // box keeps painting inside the window.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(poly);
    path.closeSubpath();
    QPainterPath box;
    box.addRect(win);
    g.setClipPath(path.intersected(box));
  } else {
    g.setClipRect(win);
  }
  g.fillRect(win, QColor(0x45, 0x45, 0x45));
  QFont f = g.font();
  f.setPixelSize(names ? 11 : 7);
  g.setFont(f);
  for (int i = 0; i < kPaneCount; ++i) {
    const Pane x = static_cast<Pane>(i);
    if (!p.panes.shown(x)) continue;
    const QRectF q = map(p.screenRect(x));
    g.fillRect(q, paneColour(x));
    g.setPen(QColor(0, 0, 0, 90));
    g.drawRect(q);
    // Labels appear only in the large picture, and only in boxes wider than 40 and taller than 10
    // pixels.
    if (names && q.width() > 40 && q.height() > 10) {
      g.setPen(Qt::black);
      g.drawText(q.adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(paneName(x).data()));
    }
  }
  // Restoring drops the clip, so the outlines below are drawn in full.
  g.restore();
  g.setPen(QPen(Qt::red, 1, Qt::DashLine));
  g.drawRect(win);
  if (!p.region.empty()) {
    QPolygonF poly;
    for (const Point& q : p.region)
      poly << QPointF((p.bounds.left + q.x - wa.left) * s, (p.bounds.top + q.y - wa.top) * s);
    g.setPen(QPen(Qt::magenta, 1));
    g.drawPolygon(poly);
  }
}

}  // namespace

bool drawLayout(const LayoutRun& run, const std::string& file) {
  const Rect& wa = run.workArea;
  // Wide work areas shrink to 1600 pixels and smaller ones stay full size: a width of 3200 gives s
  // = 0.5; the max guards against a zero width.
  const double s = std::min(1.0, 1600.0 / std::max(1, wa.width));
  QImage img(int(wa.width * s) + 40, int(wa.height * s) + 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter g(&img);
  // Leaves a 20-pixel margin on each side, matching the 40 added to the image size.
  g.translate(20, 20);
  paint(g, run, s, true);
  g.end();
  return img.save(QString::fromStdString(file), "PNG");
}

bool drawContactSheet(const Rect& wa, int dpi, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Each thumbnail is 300 pixels wide: for a 1920 by 1040 work area, s is 0.15625 and tiles are
  // 310 by 192; the 24-pixel strip at the top holds the sheet's title.
  const double s = 300.0 / std::max(1, wa.width);
  const int tw = int(wa.width * s) + 10, th = int(wa.height * s) + 30;
  struct Fold {
    const char* whole;
    const char* preview;
    const char* name;
  };
  const Fold folds[] = {{"1", "0", "whole"}, {"0", "0", "folded"}, {"0", "1", "preview"}};
  for (const char* mode : {"1", "2"})
    for (const char* pos : {"1", "2"}) {
      // 4 arrangement values, 3 folds and 2 values each of the last two keys make 48 runs, exactly
      // filling the 8 by 6 grid.
      const int cols = 8, rows = 6;
      QImage sheet(cols * tw, rows * th + 24, QImage::Format_RGB32);
      sheet.fill(Qt::white);
      QPainter g(&sheet);
      g.drawText(4, 16, QString::fromUtf8("並べて配置=%1 位置=%2 (work area %3x%4, %5 dpi)")
                            .arg(mode).arg(pos).arg(wa.width).arg(wa.height).arg(dpi));
      int n = 0;
      for (const char* arr : {"0", "1", "2", "3"})
        for (const Fold& fo : folds)
          for (const char* q : {"1", "2"})
            for (const char* sm : {"1", "2"}) {
              std::map<std::string, std::string> keys{
                  {"位置", pos},         {"問題状況", q},           {"仕上り見本状況", sm},
                  {"仕上り見本縦横", arr}, {"全体表示フラグ", fo.whole}, {"プレビュー表示フラグ", fo.preview},
                  {"ウィンドウを並べて配置", mode}};
              LayoutRun run;
              // Repositioning is on and no layout file is read, so each thumbnail starts from the
              // start-up layout with these keys applied.
              runLayout(wa, dpi, keys, std::nullopt, true, run);
              const int cx = (n % cols) * tw, cy = 24 + (n / cols) * th;
              g.save();
              g.translate(cx + 5, cy + 18);
              paint(g, run, s, false);
              g.restore();
              QFont f = g.font();
              f.setPixelSize(10);
              g.setFont(f);
              g.setPen(Qt::black);
              g.drawText(cx + 5, cy + 13,
                         QString::fromUtf8("縦横%1 %2 問%3 見%4").arg(arr).arg(fo.name).arg(q).arg(sm));
              ++n;
            }
      g.end();
      const std::string file = dir + "/layouts-mode" + mode + "-pos" + pos + ".png";
      // Returns at the first sheet that cannot be saved; sheets written before it stay.
      if (!sheet.save(QString::fromStdString(file), "PNG")) return false;
    }
  return true;
}

}  // namespace kt::tools
