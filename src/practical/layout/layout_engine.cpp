/*
 * Lays out a dockable panel window and its panes from remembered sizes. readLayoutInputs gathers
 * the state and sizes from ini keys; computeLayout holds them to the work area, then picks the
 * border, frame strips and icon ids, and runs one of six layout routines chosen by mode, position
 * and folded state. Those routines share a Ctx whose size setters write PanelWindow bounds and
 * push the new client size into the DockModel, so a size must be set before panes that depend on
 * it are measured. Afterwards the bounds are kept within the tracking limits, captions are placed,
 * and an L-shaped window region is built for hit testing with regionContains. The returned
 * LayoutEffects carry the detached pane's visibility and placement.
 */
#include "practical/layout/layout_engine.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"

namespace kt::practical {

namespace {

using P = Pane;

// RoundHalfUp(n / 2): halves away from zero.
int halfUp(int n) { return n >= 0 ? (n + 1) / 2 : -((-n + 1) / 2); }
// Halves n and rounds with nearest from foundation/numbers.h; it centres an icon in a strip, e.g.
// a strip 24 wide with a 20 icon gives nearestHalf(4) = 2.
int nearestHalf(int n) { return static_cast<int>(nearest(n / 2.0)); }

// v held to lo..hi, hi losing when the room is smaller than the minimum.
int within(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// Remembered sizes come from setup.ini and layout.ini, which another screen,
// an older arrangement or a hand edit may have left with anything in them.
// Every size is held to the work area (with the panel's border on both sides)
// and every position to its neighbourhood before the layouts add them up, so
// no sum can overflow; a negative size counts as none remembered.
LayoutInputs withinWorkArea(LayoutInputs in, const Rect& wa, const DpiSizes& d) {
  // Example: a work area 1920 wide with sb 3 gives fullW 1926, so every remembered width ends up
  // in 0..1926 and a negative one becomes 0, which the layouts read as "none remembered" through
  // their != 0 and >= 1 tests.
  const int fullW = wa.width + 2 * d.sb, fullH = wa.height + 2 * d.sb;
  auto w = [&](int& v) { v = within(v, 0, fullW); };
  auto h = [&](int& v) { v = within(v, 0, fullH); };
  // Positions may lie up to one full width or height beyond either edge of the work area; with
  // left 0, right 1920 and fullW 1926, x stays within -1926..3846, keeping sums such as left plus
  // width far from int overflow.
  auto x = [&](int& v) { v = within(v, wa.left - fullW, wa.right() + fullW); };
  auto y = [&](int& v) { v = within(v, wa.top - fullH, wa.bottom() + fullH); };
  RememberedSizes& z = in.sizes;
  for (int* v : {&z.amW, &z.asW, &z.bfW, &z.bmW, &z.bsW}) w(*v);
  for (int* v : {&z.amH, &z.asH, &z.bfH, &z.bmH, &z.bsH}) h(*v);
  LayoutFileSizes& f = in.file;
  for (int* v : {&f.selfWidth, &f.mainWidth, &f.zsWidth}) w(*v);
  for (int* v : {&f.selfHeight, &f.mainHeight, &f.zsHeight}) h(*v);
  for (int* v : {&f.selfLeft, &f.subLeft}) x(*v);
  y(f.selfTop);
  DetachedKeys& k = in.detached;
  // Only a placement that was actually read is clamped; clamping the kNoDetachedPlacement sentinel
  // would turn it into an ordinary position that detachedPlacement would then use.
  if (k.left != kNoDetachedPlacement) {
    x(k.left);
    y(k.top);
    w(k.width);
    h(k.height);
  }
  return in;
}

// Bundles the read-only inputs of one layout pass (state, remembered sizes, layout-file sizes, DPI
// sizes, work area) with the panel and dock model the routines change. file and repos choose where
// sizes come from; when neither applies and no preview is active, most routines leave bounds and
// pane sizes as they were. fx collects what computeLayout returns.
struct Ctx {
  // in, s, z and f all refer into the clamped copy held by computeLayout, which outlives this Ctx.
  const LayoutInputs& in;
  const LayoutState& s;
  const RememberedSizes& z;
  const LayoutFileSizes& f;
  bool file;
  bool repos;
  const DpiSizes& d;
  const Rect& wa;
  PanelWindow& p;
  DockModel& m;
  // Zero at construction; computeLayout sets it from borderWidth before any layout routine runs.
  int b = 0;
  LayoutEffects fx;

  int WAL() const { return wa.left; }
  int WAT() const { return wa.top; }
  int WAR() const { return wa.right(); }
  int WAB() const { return wa.bottom(); }
  // W and H read the bounds as last written, so after setLeft or setTop they are current but pane
  // sizes are only refreshed by the size setters.
  int W() const { return p.bounds.width; }
  int H() const { return p.bounds.height; }

  // Re-applies the bounds through PanelWindow::setBounds, which enforces the two-border minimum
  // and resizes the dock model's client area; pane widths and heights read afterwards depend on
  // it.
  void sync() { p.setBounds(p.bounds); }
  // Position changes do not alter the client size, so setLeft and setTop skip sync.
  void setLeft(int x) { p.bounds.left = x; }
  void setTop(int y) { p.bounds.top = y; }
  // A negative width becomes 0 here and then 2 * border in PanelWindow::setBounds.
  void setWidth(int w) {
    p.bounds.width = std::max(0, w);
    sync();
  }
  void setHeight(int h) {
    p.bounds.height = std::max(0, h);
    sync();
  }
  void setBounds(int l, int t, int w, int h) {
    p.bounds = {l, t, std::max(0, w), std::max(0, h)};
    sync();
  }
  // Argument order is minW, minH, maxW, maxH; clamp below takes minX, maxX, minY, maxY, a
  // different grouping.
  void limits(int minW, int minH, int maxW, int maxH) { p.limits = {minW, minH, maxW, maxH}; }
  void clamp(int minX, int maxX, int minY, int maxY) { p.clamp = {minX, maxX, minY, maxY}; }

  void dock(P x, Dock dk) { m.setDock(x, dk); }
  void show(P x, bool v = true) { m.setVisible(x, v); }
  void hide(P x) { m.setVisible(x, false); }
  int w(P x) const { return m.width(x); }
  int h(P x) const { return m.height(x); }
};

// Frame strips: "W" thickness WAKU, "w" WAKU - SB, a leading "-" hides the strip.
void applyStrips(Ctx& c, std::string_view strips) {
  // Token order in a strip string: left, top, right, bottom of the Mondai frame, then the same for
  // the Shiagari frame; even indices set a width and odd ones a height.
  static constexpr P kStrips[8] = {P::MondaiLPnl,   P::MondaiTPnl,   P::MondaiRPnl,   P::MondaiBPnl,
                                   P::ShiagariLPnl, P::ShiagariTPnl, P::ShiagariRPnl, P::ShiagariBPnl};
  // Tokens are separated by spaces; parsing stops after eight tokens or at the end of the string.
  // For "W w -W w ..." the third token hides MondaiRPnl at full WAKU width.
  std::size_t at = 0;
  for (int i = 0; i < 8 && at < strips.size(); ++i) {
    while (strips[at] == ' ') ++at;
    const bool hidden = strips[at] == '-';
    if (hidden) ++at;
    // With waku 8 and sb 3 a "W" strip is 8 thick and a "w" strip 5.
    const int t = strips[at++] == 'W' ? c.d.waku : c.d.waku - c.d.sb;
    const P x = kStrips[i];
    if (i % 2 == 0) c.m.setWidth(x, t);  // L and R
    else c.m.setHeight(x, t);            // T and B
    // Visibility is written on every call, so a strip hidden by the previous layout shows again
    // when its token has no leading "-".
    c.m.setVisible(x, !hidden);
  }
}

// Chooses one strip pattern from mode, position, arrangement and the two open flags; computeLayout
// calls it only for unfolded layouts, before the routines that read these strip sizes.
void frameStrips(Ctx& c) {
  const LayoutState& s = c.s;
  const bool qo = s.questionOpen, so = s.sampleOpen;
  const bool a0 = s.arrangement == Arrangement::Together;
  if (!s.sideBySide()) {
    // Overlapped: the sample pane is apart exactly when the layout detaches it.
    const bool apart = s.detached();
    if (!s.left()) {
      // All four Shiagari strips are hidden, matching overlappedBottom and overlappedLeft, which
      // hide SubPnl when the sample pane is detached.
      if (apart) applyStrips(c, "W w w w -W -W -W -W");
      else if (qo && so) applyStrips(c, "W w -W w -W w w w");
      else if (!qo && !so) applyStrips(c, "W w -W w W w -w w");
      else if (!qo) applyStrips(c, "W w -W w W w w w");
      else applyStrips(c, "W w W w -W w w w");
    } else {
      // In left position the thick strip of the Mondai frame moves from the left side to the top
      // side.
      if (apart) applyStrips(c, "w W w w -W -W -W -W");
      else if (qo && so) applyStrips(c, "w W w -W w -W w W");
      else if (!qo) applyStrips(c, "w W w -W w W w W");
      else applyStrips(c, "w W w W w -W w W");
    }
    // Stops here so the side-by-side tables below are not applied to an overlapped layout.
    return;
  }
  if (!s.left()) {
    // Arrangements other than Together and LeftRight, the case the layouts treat as top-bottom:
    // MondaiTPnl, MondaiRPnl and ShiagariBPnl are hidden; LeftRight below differs only in also
    // hiding ShiagariRPnl.
    if (!a0 && s.arrangement != Arrangement::LeftRight) applyStrips(c, "W -w -W W W W W -W");
    else if (!a0) applyStrips(c, "W -w -W W W W -W -W");
    else if (qo && so) applyStrips(c, "W w -W W -W w W W");
    else if (!qo && !so) applyStrips(c, "W w -W W W w -W W");
    else if (!qo) applyStrips(c, "W w -W W W w W W");
    else applyStrips(c, "W w W W -W w W W");
  } else {
    // Left position, top-bottom case; the LeftRight pattern below differs only in ShiagariRPnl
    // being thin.
    if (!a0 && s.arrangement != Arrangement::LeftRight) applyStrips(c, "W W -W W -W -W W W");
    else if (!a0) applyStrips(c, "W W -W W -W -W w W");
    else if (qo && so) applyStrips(c, "W W w -W W -W w W");
    else if (!qo) applyStrips(c, "W W w -W W W w W");
    else applyStrips(c, "W W w W W -W w W");
  }
}

// Folded layouts keep only the header: MidashiPnl and MondaiWakuPnl are hidden and MidashiPnl
// undocked, while MidashiTopPnl and TitlePnl fill, so the panel's own bounds decide the strip's
// size.
void foldedCommon(Ctx& c) {
  c.hide(P::MidashiPnl);
  c.hide(P::MondaiWakuPnl);
  c.dock(P::MidashiPnl, Dock::None);
  c.dock(P::MidashiTopPnl, Dock::Fill);
  c.dock(P::TitlePnl, Dock::Fill);
}

// Undoes foldedCommon's Fill, putting MidashiTopPnl back at the top, one caption high.
void wholeHeader(Ctx& c) {
  c.dock(P::MidashiTopPnl, Dock::Top);
  c.m.setHeight(P::MidashiTopPnl, c.d.titleH);
}

// What every whole (unfolded) side-by-side layout starts from: header,
// question and sample panes shown and filling their frames.
void showWholePanes(Ctx& c) {
  c.show(P::MidashiPnl);
  c.show(P::MondaiWakuPnl);
  c.show(P::SubPnl);
  wholeHeader(c);
  c.dock(P::MidashiPnl, Dock::Fill);
  c.dock(P::ShiagariWakuPnl, Dock::Fill);
  c.dock(P::MondaiWakuPnl, Dock::Fill);
}

// Open question pane: its caption runs across the top, a caption high.
void horizontalQuestion(Ctx& c) {
  c.dock(P::MondaiTitlePnl, Dock::Top);
  c.m.setHeight(P::MondaiTitlePnl, c.d.titleH);
}
// Collapsed question pane: the caption becomes a strip down the left; callers pass titleW, or
// titleW plus the left frame strip's width.
void verticalQuestion(Ctx& c, int width) {
  c.dock(P::MondaiTitlePnl, Dock::Left);
  c.m.setWidth(P::MondaiTitlePnl, width);
}
// A caption docked to the top is always a caption high, whatever it was as a
// strip; the button row and the picture come back below it.
void horizontalSample(Ctx& c) {
  c.dock(P::ShiagariTitlePnl, Dock::Top);
  c.m.setHeight(P::ShiagariTitlePnl, c.d.titleH);
  // The button row goes straight below the caption it was hidden beside.
  c.m.setTop(P::ShiagariBtnTitlePnl, c.d.titleH);
  c.show(P::ShiagariBtnTitlePnl);
  c.show(P::MihonScBox);
}
// A collapsed strip is the caption alone: the button row and the picture
// would stand above it, clipped but still clickable.
void verticalSample(Ctx& c, int width) {
  c.dock(P::ShiagariTitlePnl, Dock::Left);
  c.m.setWidth(P::ShiagariTitlePnl, width);
  c.hide(P::ShiagariBtnTitlePnl);
  c.hide(P::MihonScBox);
}

// In the L-shapes the cut-away corner (SubClearPnl) is the office window's:
// whatever size was remembered, the office keeps the room the tracking limits
// leave it in the other layouts, and the sample pane keeps its own minimum.
// across: the corner's width is the office's (bottom position), else its height.
void keepOfficeCorner(Ctx& c, bool across) {
  const auto& d = c.d;
  // Read after the caller has set the bounds, so room is the client size of the new layout.
  const Size room = c.p.client();
  if (across) {
    // Example: room width 1000, waku 8 and subW 300 hold the corner width within mimW..692; with
    // mimW 200 that is 200..692, and if room were too small the minimum would win.
    c.m.setWidth(P::SubClearPnl, within(c.w(P::SubClearPnl), d.mimW, room.width - d.waku - d.subW));
    // MainPnl's height is capped so the splitter and mimH still fit below it, e.g. client height
    // 700, waku 8, mimH 150 caps it at 542.
    c.m.setHeight(P::MainPnl, std::min(c.h(P::MainPnl), room.height - d.waku - d.mimH));
  } else {
    // Same rule turned for the left position: corner height within mimH..client height minus waku
    // and subH.
    c.m.setHeight(P::SubClearPnl, within(c.h(P::SubClearPnl), d.mimH, room.height - d.waku - d.subH));
    c.m.setWidth(P::MainPnl, std::min(c.w(P::MainPnl), room.width - d.waku - d.mimW));
  }
}

// ---------------------------------------------------------------- side by side

void sbsBottomFolded(Ctx& c) {
  const auto& d = c.d;
  const int b = c.b;
  foldedCommon(c);
  c.hide(P::MainClearPnl);
  c.hide(P::MSSlr);
  c.hide(P::SubClearPnl);
  c.dock(P::ShiagariPnl, Dock::Fill);
  c.dock(P::MondaiWakuPnl, Dock::Fill);
  // Full width with the border outside both edges, e.g. WAL 0, WAR 1920, b 3 gives 1926; it is
  // both minimum and maximum, so the folded panel's width is fixed.
  const int minW = c.WAR() + 2 * b - c.WAL();
  const Arrangement a = c.s.arrangement;
  // Three cases: the top-bottom arrangement keeps a sample row above the title strip, LeftRight
  // spans the full height with a cut-away corner, and Together is the title strip alone.
  if (a != Arrangement::Together && a != Arrangement::LeftRight) {
    c.hide(P::SubSlr);
    c.dock(P::MainPnl, Dock::Bottom);
    c.m.setHeight(P::MainPnl, d.titleH);
    c.dock(P::SubPnl, Dock::Fill);
    c.show(P::SubPnl);
    // Height may range from the bare strip (borders plus caption) to the whole work area height.
    c.limits(minW, 2 * b + d.titleH, minW, c.WAB() + 2 * b - c.WAT());
    // Top of the bare title strip, e.g. WAB 1040, titleH 24, b 3 gives 1013; the panel may move up
    // from there but not sideways.
    const int y0 = c.WAB() - d.titleH - b;
    c.clamp(c.WAL() - b, c.WAL() - b, c.WAT() - b, y0);
    c.setLeft(c.WAL() - b);
    c.setWidth(minW);
    if (c.file) {
      c.setTop(c.f.selfTop);
      c.setHeight(c.f.selfHeight);
    } else if (c.repos) {
      // The sample row leaves the office above it the room the other layouts leave.
      const int sh = std::min(c.z.bsH >= 1 ? c.z.bsH : d.shiH, y0 - (c.WAT() - b + d.mimH));
      c.setTop(y0 - sh);
      c.setHeight(2 * b + d.titleH + sh);
    }
  } else if (a == Arrangement::LeftRight) {
    c.dock(P::MainPnl, Dock::Bottom);
    c.m.setHeight(P::MainPnl, d.titleH);
    c.dock(P::SubPnl, Dock::Fill);
    c.show(P::SubPnl);
    // Full work area height plus both borders; limits and clamp fix size and position alike.
    const int hh = c.WAB() + 2 * b - c.WAT();
    c.limits(minW, hh, minW, hh);
    c.clamp(c.WAL() - b, c.WAL() - b, c.WAT() - b, c.WAT() - b);
    c.setBounds(c.WAL() - b, c.WAT() - b, minW, hh);
    c.show(P::SubClearPnl);
    c.dock(P::SubClearPnl, Dock::Right);
    // Splitter width, matching the SubSlr width set below.
    const int slr = c.d.waku;
    // The corner takes what the remembered sample width and splitter leave, e.g. 1920 - 600 - 8 =
    // 1312.
    if (c.file) c.m.setWidth(P::SubClearPnl, c.wa.width - c.f.zsWidth - slr);
    else if (c.repos)
      // The bar's own border (none), not SB: a preview and its end must leave the sample as it was.
      c.m.setWidth(P::SubClearPnl, c.z.bsW < 1 ? c.wa.width - d.shiW : c.wa.width - slr - c.z.bsW - 2 * b);
    // Then the corner width and MainPnl height are held so the office corner and the sample pane
    // keep their minimums.
    if (c.file || c.repos) keepOfficeCorner(c, true);
    c.m.setLeft(P::SubSlr, c.w(P::ShiagariPnl));
    c.dock(P::SubSlr, Dock::Right);
    c.m.setWidth(P::SubSlr, d.waku);
    c.show(P::SubSlr);
  } else {
    // Together: only MainPnl remains, docked to fill a caption-high strip at the bottom.
    c.hide(P::SubPnl);
    c.hide(P::SubSlr);
    c.dock(P::MainPnl, Dock::Fill);
    const int hh = 2 * b + d.titleH;
    c.limits(minW, hh, minW, hh);
    const int top = c.WAB() - d.titleH - b;
    c.clamp(c.WAL() - b, c.WAL() - b, top, top);
    c.setBounds(c.WAL() - b, top, minW, hh);
  }
}

void sbsBottomWhole(Ctx& c) {
  const auto& d = c.d;
  const int b = c.b;
  const auto& z = c.z;
  showWholePanes(c);
  c.dock(P::TitlePnl, Dock::Left);
  c.m.setWidth(P::TitlePnl, d.midW);
  c.hide(P::MainClearPnl);
  // Width is fixed at full width; height may range from borders plus mimH up to the full height
  // minus mimH, and the clamp keeps at least mimH of the work area below the top.
  const int maxW = c.WAR() + 2 * b - c.WAL();
  const int maxH = c.WAB() + 2 * b - c.WAT() - d.mimH;
  c.limits(maxW, 2 * b + d.mimH, maxW, maxH);
  c.clamp(c.WAL() - b, c.WAL() - b, c.WAT() - b, c.WAB() - d.mimH - b);
  const bool preview = c.s.inPreview();
  const Arrangement a = c.s.arrangement;
  // Fills the row beside a collapsed question caption: panel width minus TitlePnl, MondaiTitlePnl,
  // MondaiRPnl and both borders, e.g. 1926 - 200 - 30 - 8 - 6 = 1682. It reads MondaiTitlePnl's
  // width, so verticalQuestion must run first.
  auto collapsedQuestionFiller = [&] {
    c.show(P::MainClearPnl);
    c.dock(P::MainClearPnl, Dock::Right);
    c.m.setWidth(P::MainClearPnl,
                 c.W() - c.w(P::TitlePnl) - c.w(P::MondaiTitlePnl) - c.w(P::MondaiRPnl) - 2 * b);
  };
  if (a != Arrangement::Together && a != Arrangement::LeftRight) {
    c.setLeft(c.WAL() - b);
    c.setWidth(maxW);
    const int big = c.WAB() + b;  // bottom edge: the border below the work area
    // Sources are tried in order: layout file, preview sizes, then remembered sizes when
    // repositioning; with none of them the bounds stay as they were.
    if (c.file) {
      c.setHeight(c.f.selfHeight);
      c.setTop(c.f.selfTop);
    } else if (preview) {
      // Preview uses bmH, splitter and asH only when both are remembered, else the defaults; the
      // bottom edge lands on WAB.
      const int hh = (z.bmH != 0 && z.asH != 0) ? z.bmH + d.waku + z.asH : d.midH + d.shiH;
      c.setHeight(hh);
      c.setTop(c.WAB() - hh);
    } else if (c.repos) {
      int hh;
      // If amH with sample, splitter and border would exceed maxH, the panel takes maxH; e.g. maxH
      // 890, amH 850, shiH 100, waku 8, b 3 gives 961 > 890, so 890, while amH 300 gives 400.
      if (z.amH != 0) hh = maxH < z.amH + d.shiH + d.waku + b ? maxH : z.amH + d.shiH;
      else hh = d.midH + d.shiH;
      c.setHeight(hh);
      c.setTop(big - hh);
    }
    c.dock(P::MainPnl, Dock::Bottom);
    c.dock(P::SubPnl, Dock::Fill);
    if (!c.s.questionOpen) {
      c.hide(P::MondaiNaiyoPnl);
      verticalQuestion(c, c.w(P::MondaiLPnl) + d.titleW);
      collapsedQuestionFiller();
    } else {
      c.show(P::MondaiNaiyoPnl);
      horizontalQuestion(c);
      c.hide(P::MainClearPnl);
    }
    c.dock(P::ShiagariPnl, Dock::Fill);
    c.hide(P::SubClearPnl);
    horizontalSample(c);
    c.hide(P::SubSlr);
    if (c.file) c.m.setHeight(P::MainPnl, c.f.mainHeight);
    else if (preview) c.m.setHeight(P::MainPnl, z.bmH != 0 ? z.bmH : d.midH);
    else if (c.repos) {
      int hh;
      // MainPnl's share under the same test: with the numbers above 890 - 100 - 8 - 3 = 779,
      // otherwise amH itself.
      if (z.amH != 0) hh = maxH < z.amH + d.shiH + d.waku + b ? maxH - d.shiH - d.waku - b : z.amH;
      else hh = d.midH;
      c.m.setHeight(P::MainPnl, hh);
    }
    // The splitter is placed at MainPnl's top before docking, so it lands between SubPnl and
    // MainPnl.
    c.m.setTop(P::MSSlr, c.H() - c.h(P::MainPnl));
    c.dock(P::MSSlr, Dock::Bottom);
    c.m.setHeight(P::MSSlr, d.waku);
    c.show(P::MSSlr);
  } else if (a == Arrangement::LeftRight) {
    // LeftRight: full work area height; the height limit still allows shrinking down to borders
    // plus mimH.
    const int fullH = c.WAB() + 2 * b - c.WAT();
    c.limits(maxW, 2 * b + d.mimH, maxW, fullH);
    c.setBounds(c.WAL() - b, c.WAT() - b, maxW, fullH);
    c.dock(P::MainPnl, Dock::Bottom);
    c.dock(P::SubPnl, Dock::Fill);
    c.show(P::SubClearPnl);
    c.dock(P::SubClearPnl, Dock::Right);
    c.dock(P::ShiagariPnl, Dock::Fill);
    horizontalSample(c);
    c.m.setLeft(P::SubSlr, c.w(P::ShiagariPnl));
    c.dock(P::SubSlr, Dock::Right);
    c.m.setWidth(P::SubSlr, d.waku);
    c.show(P::SubSlr);
    // Read back from SubSlr, which was just set to waku.
    const int slr = c.w(P::SubSlr);
    if (c.file) {
      c.m.setHeight(P::MainPnl, c.f.mainHeight);
      c.m.setWidth(P::SubClearPnl, maxW - slr - c.f.zsWidth);
    } else if (preview) {
      c.m.setHeight(P::MainPnl, z.bmH != 0 ? z.bmH : d.midH);
      // Without a remembered asW the sample gets shiW; otherwise the corner takes the rest after
      // splitter, asW and 2 * sb.
      c.m.setWidth(P::SubClearPnl, z.asW < 1 ? maxW - slr - d.shiW : maxW - slr - z.asW - 2 * d.sb);
    } else if (c.repos) {
      c.m.setHeight(P::MainPnl, z.amH != 0 ? z.amH : d.midH);
      c.m.setWidth(P::SubClearPnl, maxW - d.shiW - slr);
    }
    if (c.file || preview || c.repos) keepOfficeCorner(c, true);
    // The splitter starts at the bottom of ShiagariPnl before docking to the bottom.
    c.m.setTop(P::MSSlr, c.h(P::ShiagariPnl));
    c.dock(P::MSSlr, Dock::Bottom);
    c.m.setHeight(P::MSSlr, d.waku);
    c.show(P::MSSlr);
    if (!c.s.questionOpen) {
      c.hide(P::MondaiNaiyoPnl);
      verticalQuestion(c, d.titleW);
      collapsedQuestionFiller();
    } else {
      c.show(P::MondaiNaiyoPnl);
      horizontalQuestion(c);
      c.hide(P::MainClearPnl);
    }
  } else {
    // Together: bottom edge at WAB + b in preview and reposition, e.g. amH 300 with WAB 1040 and b
    // 3 puts the top at 743.
    c.setLeft(c.WAL() - b);
    c.setWidth(maxW);
    if (c.file) {
      c.setTop(c.f.selfTop);
      c.setHeight(c.f.selfHeight);
    } else if (preview) {
      const int hh = z.bfH != 0 ? z.bfH : 2 * b + d.midH;
      c.setHeight(hh);
      c.setTop(c.WAB() + b - hh);
    } else if (c.repos) {
      if (z.amH != 0) {
        c.setHeight(z.amH);
        c.setTop(c.WAB() + b - z.amH);
      } else {
        c.setHeight(2 * b + d.midH);
        c.setTop(c.WAB() - d.midH - b);
      }
    }
    // Question and sample sit side by side in one row: MainPnl on the left, SubPnl filling the
    // rest.
    c.dock(P::MainPnl, Dock::Left);
    c.dock(P::SubPnl, Dock::Fill);
    c.hide(P::SubSlr);
    const bool qo = c.s.questionOpen, so = c.s.sampleOpen;
    // Header, the question strip and its left frame strip: exactly what the
    // collapsed row needs (the strip's left edge plus the panel border would
    // leave it narrower than its caption by WAKU - b).
    auto mainWidthCollapsed = [&] {
      const int frame = c.m.visible(P::MondaiLPnl) ? c.w(P::MondaiLPnl) : 0;
      return c.w(P::TitlePnl) + c.w(P::MondaiTitlePnl) + frame;
    };
    if (qo && so) {
      c.show(P::MondaiNaiyoPnl);
      horizontalQuestion(c);
      horizontalSample(c);
      c.m.setLeft(P::MSSlr, c.w(P::MainPnl));
      c.dock(P::MSSlr, Dock::Left);
      c.m.setWidth(P::MSSlr, d.waku);
      c.show(P::MSSlr);
      // Half of the width left after TitlePnl and splitter, rounded up, plus those two back: W
      // 1926, TitlePnl 200, waku 8 gives halfUp(1718) = 859, so MainPnl is 1067.
      const int half = halfUp(c.W() - c.w(P::TitlePnl) - d.waku) + c.w(P::TitlePnl) + d.waku;
      if (c.file) c.m.setWidth(P::MainPnl, c.f.mainWidth);
      else if (preview) c.m.setWidth(P::MainPnl, z.bmW != 0 ? z.bmW : half);
      else if (c.repos) c.m.setWidth(P::MainPnl, half);
      c.dock(P::ShiagariPnl, Dock::Fill);
      c.hide(P::SubClearPnl);
    } else if (!qo && so) {
      c.hide(P::MondaiNaiyoPnl);
      verticalQuestion(c, d.titleW);
      horizontalSample(c);
      c.hide(P::MSSlr);
      // The sample fills everything right of the collapsed question column.
      c.m.setWidth(P::MainPnl, mainWidthCollapsed());
      c.dock(P::ShiagariPnl, Dock::Fill);
      c.hide(P::SubClearPnl);
    } else if (qo && !so) {
      c.show(P::MondaiNaiyoPnl);
      horizontalQuestion(c);
      verticalSample(c, d.titleW);
      c.hide(P::MSSlr);
      // MainPnl takes all but a titleW sample caption, its right frame strip and both borders,
      // e.g. 1926 - 30 - 8 - 6 = 1882.
      c.m.setWidth(P::MainPnl, c.W() - d.titleW - 2 * b - c.w(P::ShiagariRPnl));
      c.dock(P::ShiagariPnl, Dock::Fill);
      c.hide(P::SubClearPnl);
    } else {
      c.hide(P::MondaiNaiyoPnl);
      verticalQuestion(c, d.titleW);
      verticalSample(c, d.titleW);
      c.hide(P::MSSlr);
      // Both collapsed: the Mondai frame shrinks to its caption, and SubClearPnl docked right
      // takes SubPnl's width minus the sample caption and left strip, leaving that frame just
      // caption wide.
      c.m.setWidth(P::MondaiWakuPnl, c.w(P::MondaiTitlePnl));
      c.m.setWidth(P::MainPnl, mainWidthCollapsed());
      c.show(P::SubClearPnl);
      c.dock(P::SubClearPnl, Dock::Right);
      c.m.setWidth(P::SubClearPnl, c.w(P::SubPnl) - c.w(P::ShiagariTitlePnl) - c.w(P::ShiagariLPnl));
      c.dock(P::ShiagariPnl, Dock::Fill);
    }
  }
}

void sbsLeftFolded(Ctx& c) {
  const auto& d = c.d;
  const int b = c.b;
  foldedCommon(c);
  c.hide(P::MainClearPnl);
  c.hide(P::MSSlr);
  c.hide(P::SubClearPnl);
  c.dock(P::ShiagariPnl, Dock::Fill);
  c.dock(P::MondaiWakuPnl, Dock::Fill);
  // Position is fixed at the work area's top-left corner, border outside.
  c.clamp(c.WAL() - b, c.WAL() - b, c.WAT() - b, c.WAT() - b);
  const int fullW = c.WAR() + 2 * b - c.WAL();
  const int fullH = c.WAB() + 2 * b - c.WAT();
  const Arrangement a = c.s.arrangement;
  // Top-bottom arrangement: the panel covers the work area; MainPnl is a titleW column and
  // SubClearPnl at the top of SubPnl is the office corner, with the sample below the splitter.
  if (a != Arrangement::Together && a != Arrangement::LeftRight) {
    c.dock(P::MainPnl, Dock::Left);
    c.m.setWidth(P::MainPnl, d.titleW);
    c.dock(P::SubPnl, Dock::Fill);
    c.limits(fullW, fullH, fullW, fullH);
    // The bounds first, so that H below is the height the panel takes.
    c.setBounds(c.WAL() - b, c.WAT() - b, fullW, fullH);
    c.show(P::SubPnl);
    c.show(P::SubClearPnl);
    c.dock(P::SubClearPnl, Dock::Top);
    // Example: H 1046, zsHeight 300, waku 8 gives a corner 738 high.
    if (c.file) c.m.setHeight(P::SubClearPnl, c.H() - c.f.zsHeight - d.waku);
    else if (c.repos)
      // The bar's own border (none), not SB: a preview and its end must leave the sample as it was.
      c.m.setHeight(P::SubClearPnl, c.z.bsH < 1 ? c.H() - d.shiH : c.H() - c.z.bsH - d.waku - 2 * b);
    if (c.file || c.repos) keepOfficeCorner(c, false);
    // The splitter sits just below the corner, docked to the top after it.
    c.m.setHeight(P::SubSlr, d.waku);
    c.m.setTop(P::SubSlr, c.h(P::SubClearPnl));
    c.dock(P::SubSlr, Dock::Top);
    c.show(P::SubSlr);
  } else if (a == Arrangement::LeftRight) {
    c.hide(P::SubSlr);
    c.dock(P::MainPnl, Dock::Left);
    c.m.setWidth(P::MainPnl, d.titleW);
    c.dock(P::SubPnl, Dock::Fill);
    c.show(P::SubPnl);
    // Minimum is the bare title column; the maximum leaves mimW of the work area free.
    const int minW = 2 * b + d.titleW;
    c.limits(minW, fullH, fullW - d.mimW, fullH);
    c.setLeft(c.WAL() - b);
    c.setTop(c.WAT() - b);
    if (c.file) c.setWidth(c.f.selfWidth);
    else if (c.repos) c.setWidth(minW + (c.z.bsW >= 1 ? c.z.bsW : d.shiW));
    c.setHeight(fullH);
  } else {
    c.hide(P::SubPnl);
    c.hide(P::SubSlr);
    c.dock(P::MainPnl, Dock::Fill);
    // Together: the bare title column, fixed in size.
    const int ww = 2 * b + d.titleW;
    c.limits(ww, fullH, ww, fullH);
    c.setBounds(c.WAL() - b, c.WAT() - b, ww, fullH);
  }
}

void sbsLeftWhole(Ctx& c) {
  const auto& d = c.d;
  const int b = c.b;
  const auto& z = c.z;
  showWholePanes(c);
  const int fullW = c.WAR() + 2 * b - c.WAL();
  const int fullH = c.WAB() + 2 * b - c.WAT();
  // Width may range from mimW to full width minus mimW; the top-bottom branch below widens the
  // maximum to the full width.
  c.limits(d.mimW, fullH, fullW - d.mimW, fullH);
  c.clamp(c.WAL() - b, c.WAL() - b, c.WAT() - b, c.WAT() - b);
  c.setLeft(c.WAL() - b);
  c.setTop(c.WAT() - b);
  c.setHeight(fullH);
  c.dock(P::TitlePnl, Dock::Top);
  c.dock(P::MondaiTitlePnl, Dock::Top);
  horizontalSample(c);
  // Heights are set after docking both captions to the top, so TitlePnl stacks above
  // MondaiTitlePnl.
  c.m.setHeight(P::TitlePnl, d.midTitleH);
  c.m.setHeight(P::MondaiTitlePnl, d.titleH);
  const bool preview = c.s.inPreview();
  const Arrangement a = c.s.arrangement;
  // Any split arrangement with the question collapsed: MainClearPnl fills what the captions, top
  // and bottom strips and borders leave, e.g. 1046 - 60 - 24 - 8 - 8 - 6 = 940; H was set to fullH
  // above.
  if (a != Arrangement::Together) {
    if (!c.s.questionOpen) {
      c.hide(P::MondaiNaiyoPnl);
      c.show(P::MainClearPnl);
      c.dock(P::MainClearPnl, Dock::Bottom);
      c.m.setHeight(P::MainClearPnl, c.H() - c.h(P::TitlePnl) - c.h(P::MondaiTitlePnl) -
                                         c.h(P::MondaiTPnl) - c.h(P::MondaiBPnl) - 2 * b);
    } else {
      c.show(P::MondaiNaiyoPnl);
      c.hide(P::MainClearPnl);
    }
  }
  if (a != Arrangement::Together && a != Arrangement::LeftRight) {
    c.limits(d.mimW, fullH, fullW, fullH);
    c.dock(P::MainPnl, Dock::Left);
    c.dock(P::SubPnl, Dock::Fill);
    if (c.file) c.m.setWidth(P::MainPnl, c.f.mainWidth);
    else if (preview) c.m.setWidth(P::MainPnl, z.bmW != 0 ? z.bmW : d.midW);
    else if (c.repos) c.m.setWidth(P::MainPnl, z.amW != 0 ? z.amW : d.midW - b);
    c.setWidth(fullW);
    c.show(P::SubClearPnl);
    c.dock(P::SubClearPnl, Dock::Top);
    c.dock(P::ShiagariPnl, Dock::Fill);
    if (c.file) c.m.setHeight(P::SubClearPnl, c.H() - c.f.zsHeight - d.waku);
    else if (c.repos)
      c.m.setHeight(P::SubClearPnl, z.asH < 1 ? c.H() - d.shiH : c.H() - z.asH - d.waku - 2 * b);
    if (c.file || c.repos) keepOfficeCorner(c, false);
    c.m.setHeight(P::SubSlr, d.waku);
    c.m.setTop(P::SubSlr, c.h(P::SubClearPnl));
    c.dock(P::SubSlr, Dock::Top);
    c.show(P::SubSlr);
    // The vertical splitter starts at MainPnl's right edge.
    c.m.setLeft(P::MSSlr, c.w(P::MainPnl));
    c.dock(P::MSSlr, Dock::Left);
    c.m.setWidth(P::MSSlr, d.waku);
    c.show(P::MSSlr);
  } else if (a == Arrangement::LeftRight) {
    c.dock(P::MainPnl, Dock::Left);
    c.dock(P::SubPnl, Dock::Fill);
    const int maxW = fullW - d.mimW;
    if (c.file) c.m.setWidth(P::MainPnl, c.f.mainWidth);
    else if (preview) c.m.setWidth(P::MainPnl, z.bmW != 0 ? z.bmW : d.defW);
    else if (c.repos) {
      // If amW with splitter and sample would exceed maxW, MainPnl gets maxW - shiW - waku; e.g.
      // fullW 1926, mimW 200 gives maxW 1726, and amW 1500 with waku 8 and shiW 400 gives 1318.
      if (z.amW != 0) c.m.setWidth(P::MainPnl, maxW < z.amW + d.waku + d.shiW ? maxW - d.shiW - d.waku : z.amW);
      else c.m.setWidth(P::MainPnl, d.midW - b);
    }
    c.hide(P::SubSlr);
    c.dock(P::ShiagariPnl, Dock::Fill);
    c.hide(P::SubClearPnl);
    c.m.setLeft(P::MSSlr, c.w(P::MainPnl));
    c.dock(P::MSSlr, Dock::Left);
    c.m.setWidth(P::MSSlr, d.waku);
    c.show(P::MSSlr);
    if (c.file) c.setWidth(c.f.selfWidth);
    else if (c.repos) c.setWidth(c.w(P::MainPnl) + d.waku + (z.asW >= 1 ? z.asW : d.shiW));
  } else {
    // Together: question above, sample below, both in one column.
    if (c.file) c.setWidth(c.f.selfWidth);
    else if (preview) c.setWidth(z.bfW != 0 ? z.bfW : d.defW);
    else if (c.repos) c.setWidth(z.amW != 0 ? z.amW : d.defW);
    c.dock(P::MainPnl, Dock::Top);
    c.dock(P::SubPnl, Dock::Fill);
    c.dock(P::ShiagariPnl, Dock::Fill);
    c.hide(P::MainClearPnl);
    c.hide(P::SubSlr);
    const bool qo = c.s.questionOpen, so = c.s.sampleOpen;
    if (qo && so) {
      c.show(P::MondaiNaiyoPnl);
      c.m.setTop(P::MSSlr, c.h(P::MainPnl));
      c.dock(P::MSSlr, Dock::Top);
      c.m.setHeight(P::MSSlr, d.waku);
      c.show(P::MSSlr);
      // Half of the height left after TitlePnl, splitter and one border, rounded up, plus TitlePnl
      // and b: H 1046, TitlePnl 60, waku 8, b 3 gives halfUp(975) = 488, so 551.
      const int half = halfUp(c.H() - c.h(P::TitlePnl) - d.waku - b) + c.h(P::TitlePnl) + b;
      if (c.file) c.m.setHeight(P::MainPnl, c.f.mainHeight);
      else if (preview) c.m.setHeight(P::MainPnl, z.bmH != 0 ? z.bmH : half);
      else if (c.repos) c.m.setHeight(P::MainPnl, half);
      c.hide(P::SubClearPnl);
    } else if (!qo) {
      c.hide(P::MondaiNaiyoPnl);
      c.hide(P::MSSlr);
      // Collapsed question: MainPnl shrinks to header, caption and top strip.
      c.m.setHeight(P::MainPnl, c.h(P::TitlePnl) + c.h(P::MondaiTitlePnl) + c.h(P::MondaiTPnl));
      if (!so) {
        c.show(P::SubClearPnl);
        c.dock(P::SubClearPnl, Dock::Bottom);
        // Both collapsed: SubClearPnl fills SubPnl below the sample caption and its top and bottom
        // strips.
        c.m.setHeight(P::SubClearPnl,
                      c.h(P::SubPnl) - c.h(P::ShiagariTitlePnl) - c.h(P::ShiagariTPnl) - c.h(P::ShiagariBPnl));
      } else {
        c.hide(P::SubClearPnl);
      }
    } else {
      c.show(P::MondaiNaiyoPnl);
      c.hide(P::MSSlr);
      // Open question, collapsed sample: MainPnl's height is the work area height less the sample
      // caption and its bottom strip.
      c.m.setHeight(P::MainPnl, c.wa.height - c.h(P::ShiagariTitlePnl) - c.h(P::ShiagariBPnl));
      c.hide(P::SubClearPnl);
    }
  }
}

// ------------------------------------------------------------------ overlapped

void detachedPlacement(Ctx& c) {
  // Layout-file placement uses subLeft with the panel's own top and size; otherwise only the
  // OwnWindow arrangement with a read placement sets detachedSelfSize, and fx keeps its default.
  if (c.file) {
    c.fx.detachedSelfSize = Rect{c.f.subLeft, c.f.selfTop, c.f.selfWidth, c.f.selfHeight};
  } else if (c.s.arrangement == Arrangement::OwnWindow) {
    const DetachedKeys& k = c.in.detached;
    if (k.left != kNoDetachedPlacement) c.fx.detachedSelfSize = Rect{k.left, k.top, k.width + 10, k.height + 10};
  }
}

void overlappedBottom(Ctx& c) {
  const auto& d = c.d;
  const int b = c.b;
  const auto& z = c.z;
  const int fullW = c.WAR() + 2 * b - c.WAL();
  // General size limits; the folded branch below replaces them with a fixed strip.
  c.limits(3 * d.waku + d.midW + d.icon20 + 4, d.mimH, fullW, c.WAB() + 2 * b - c.WAT());
  const bool detached = c.s.detached();
  // Folded: a caption-high strip across the bottom, bottom edge at WAB + b; fx still reports
  // whether the detached pane should show.
  if (c.s.folded()) {
    foldedCommon(c);
    c.hide(P::SubPnl);
    c.hide(P::MSSlr);
    c.dock(P::MondaiWakuPnl, Dock::Fill);
    c.dock(P::MainPnl, Dock::Fill);
    c.limits(fullW, 2 * b + d.titleH, fullW, 2 * b + d.titleH);
    c.setBounds(c.WAL() - b, c.WAB() - d.titleH - b, fullW, 2 * b + d.titleH);
    c.fx.detached = detached ? DetachedShow::Show : DetachedShow::Hide;
    return;
  }
  c.show(P::MidashiPnl);
  c.show(P::MondaiWakuPnl);
  wholeHeader(c);
  c.dock(P::MidashiPnl, Dock::Fill);
  c.dock(P::TitlePnl, Dock::Left);
  c.m.setWidth(P::TitlePnl, d.midW);
  const bool preview = c.s.inPreview();
  // Layout file sets all four values; preview uses bfH or defH with the bottom on WAB; reposition
  // uses amH, or the default whose bottom lands on WAB + b.
  if (c.file) {
    c.setBounds(c.f.selfLeft, c.f.selfTop, c.f.selfWidth, c.f.selfHeight);
  } else if (preview) {
    const int hh = z.bfH != 0 ? z.bfH : d.defH;
    c.setBounds(c.WAL() - b, c.WAB() - hh, fullW, hh);
  } else if (c.repos) {
    if (z.amH != 0) c.setBounds(c.WAL() - b, c.WAB() - z.amH, fullW, z.amH);
    else c.setBounds(c.WAL() - b, c.WAB() - d.midH - b, fullW, 2 * b + d.midH);
  }
  // Attached sample: four cases by which of question and sample are open.
  if (!detached) {
    c.fx.detached = DetachedShow::Hide;
    c.show(P::SubPnl);
    c.show(P::MSSlr);
    const bool qo = c.s.questionOpen, so = c.s.sampleOpen;
    c.hide(P::SubSlr);
    c.hide(P::MainClearPnl);
    c.dock(P::MondaiWakuPnl, Dock::Fill);
    if (qo && so) {
      c.dock(P::MainPnl, Dock::Left);
      c.dock(P::SubPnl, Dock::Fill);
      c.m.setLeft(P::MSSlr, c.W() - c.w(P::SubPnl));
      c.dock(P::MSSlr, Dock::Right);
      c.show(P::MSSlr);
      c.dock(P::MSSlr, Dock::Left);
      c.m.setWidth(P::MSSlr, d.waku);
      c.show(P::MondaiNaiyoPnl);
      horizontalQuestion(c);
      horizontalSample(c);
      // Same rounding as the side-by-side row: half of what TitlePnl and the splitter leave, plus
      // them.
      const int half = halfUp(c.W() - c.w(P::TitlePnl) - d.waku) + c.w(P::TitlePnl) + d.waku;
      // Without the layout file, a non-preview pass gets the half even when not repositioning;
      // preview prefers bmW.
      if (c.file) c.m.setWidth(P::MainPnl, c.f.mainWidth);
      else if (!preview) c.m.setWidth(P::MainPnl, half);
      else c.m.setWidth(P::MainPnl, z.bmW != 0 ? z.bmW : half);
      c.dock(P::ShiagariWakuPnl, Dock::Fill);
      c.dock(P::ShiagariPnl, Dock::Fill);
      c.hide(P::SubClearPnl);
    } else if (!qo && so) {
      c.dock(P::MainPnl, Dock::Left);
      c.dock(P::SubPnl, Dock::Fill);
      c.hide(P::MSSlr);
      c.hide(P::MondaiNaiyoPnl);
      verticalQuestion(c, d.titleW);
      horizontalSample(c);
      c.m.setWidth(P::MainPnl, c.w(P::TitlePnl) + c.w(P::MondaiTitlePnl) + c.w(P::MondaiLPnl));
      c.dock(P::ShiagariWakuPnl, Dock::Fill);
      c.dock(P::ShiagariPnl, Dock::Fill);
      c.hide(P::SubClearPnl);
    } else if (qo && !so) {
      c.dock(P::MainPnl, Dock::Fill);
      c.dock(P::SubPnl, Dock::Right);
      c.m.setLeft(P::MSSlr, c.W() - c.w(P::SubPnl));
      c.dock(P::MSSlr, Dock::Right);
      c.hide(P::MSSlr);
      c.show(P::MondaiNaiyoPnl);
      horizontalQuestion(c);
      verticalSample(c, d.titleH);
      // SubPnl narrows to the collapsed sample caption; MainPnl fills the rest of the row.
      c.m.setWidth(P::SubPnl, c.w(P::ShiagariTitlePnl));
      c.dock(P::ShiagariWakuPnl, Dock::Fill);
      c.dock(P::ShiagariPnl, Dock::Fill);
      c.hide(P::SubClearPnl);
    } else {
      c.dock(P::MainPnl, Dock::Left);
      c.dock(P::SubPnl, Dock::Fill);
      c.hide(P::MSSlr);
      c.hide(P::MondaiNaiyoPnl);
      verticalQuestion(c, d.titleW);
      verticalSample(c, d.titleW);
      c.m.setWidth(P::MondaiWakuPnl, c.w(P::MondaiTitlePnl));
      c.m.setWidth(P::MainPnl, c.w(P::TitlePnl) + c.w(P::MondaiTitlePnl) + c.w(P::MondaiLPnl));
      c.show(P::SubClearPnl);
      c.dock(P::ShiagariPnl, Dock::Left);
      c.dock(P::ShiagariWakuPnl, Dock::Left);
      c.dock(P::SubClearPnl, Dock::Fill);
      c.m.setWidth(P::ShiagariPnl, c.w(P::ShiagariTitlePnl));
      // The frame keeps only what its strips and the caption need.
      const int lw = c.m.visible(P::ShiagariLPnl) ? c.w(P::ShiagariLPnl) : 0;
      const int rw = c.m.visible(P::ShiagariRPnl) ? c.w(P::ShiagariRPnl) : 0;
      // Example: strips 8 and 5 shown around a 30 caption give a frame 43 wide; a hidden strip
      // adds nothing.
      c.m.setWidth(P::ShiagariWakuPnl, lw + c.w(P::ShiagariTitlePnl) + rw);
    }
  } else {
    // Detached sample: SubPnl is hidden and the question pane fills the panel.
    c.dock(P::ShiagariPnl, Dock::Fill);
    c.fx.detached = DetachedShow::Show;
    c.hide(P::SubPnl);
    c.hide(P::MSSlr);
    c.m.setHeight(P::MondaiTitlePnl, d.titleH);
    c.dock(P::MainPnl, Dock::Fill);
    c.dock(P::MondaiWakuPnl, Dock::Fill);
    if (c.s.questionOpen) {
      c.show(P::MondaiNaiyoPnl);
      horizontalQuestion(c);
      c.hide(P::MainClearPnl);
    } else {
      c.hide(P::MondaiNaiyoPnl);
      verticalQuestion(c, d.titleW);
      c.show(P::MainClearPnl);
      c.dock(P::MainClearPnl, Dock::Right);
      // Filler right of the collapsed caption: width less header, caption, both Mondai side strips
      // and both borders.
      c.m.setWidth(P::MainClearPnl, c.W() - c.w(P::TitlePnl) - c.w(P::MondaiTitlePnl) - c.w(P::MondaiLPnl) -
                                        c.w(P::MondaiRPnl) - 2 * b);
    }
  }
  // Reached only for unfolded layouts; the folded branch above returns before it.
  detachedPlacement(c);
}

void overlappedLeft(Ctx& c) {
  const auto& d = c.d;
  const int b = c.b;
  const auto& z = c.z;
  const int fullH = c.WAB() + 2 * b - c.WAT();
  // Width may range from mimW to full width minus mimW; height from mimH to full height.
  c.limits(d.mimW, d.mimH, c.WAR() + 2 * b - c.WAL() - d.mimW, fullH);
  const bool detached = c.s.detached();
  if (c.s.folded()) {
    c.hide(P::MidashiPnl);
    c.hide(P::MondaiWakuPnl);
    c.hide(P::SubPnl);
    c.hide(P::MSSlr);
    c.hide(P::MainClearPnl);
    c.dock(P::MainPnl, Dock::Fill);
    c.dock(P::MidashiPnl, Dock::None);
    c.dock(P::MidashiTopPnl, Dock::Fill);
    c.dock(P::TitlePnl, Dock::Fill);
    c.dock(P::MondaiWakuPnl, Dock::Fill);
    // Folded: a title column, borders included, pinned to the top-left at full height.
    c.setBounds(c.WAL() - b, c.WAT() - b, 2 * b + d.titleW, fullH);
    c.fx.detached = detached ? DetachedShow::Show : DetachedShow::Hide;
    detachedPlacement(c);
    return;
  }
  c.show(P::MidashiPnl);
  c.show(P::MondaiWakuPnl);
  c.dock(P::MidashiPnl, Dock::Fill);
  wholeHeader(c);
  c.dock(P::TitlePnl, Dock::Top);
  c.dock(P::MondaiTitlePnl, Dock::Top);
  horizontalSample(c);
  c.dock(P::ShiagariPnl, Dock::Fill);
  c.m.setHeight(P::TitlePnl, d.midTitleH);
  c.m.setHeight(P::MondaiTitlePnl, d.titleH);
  const bool preview = c.s.inPreview();
  // Preview falls back to defW - 2b, reposition to defW, both at full height.
  if (c.file) c.setBounds(c.f.selfLeft, c.f.selfTop, c.f.selfWidth, c.f.selfHeight);
  else if (preview) c.setBounds(c.WAL() - b, c.WAT() - b, z.bfW != 0 ? z.bfW : d.defW - 2 * b, fullH);
  else if (c.repos) c.setBounds(c.WAL() - b, c.WAT() - b, z.amW != 0 ? z.amW : d.defW, fullH);
  if (!detached) {
    c.hide(P::MainClearPnl);
    c.fx.detached = DetachedShow::Hide;
    c.show(P::SubPnl);
    c.show(P::MSSlr);
    c.dock(P::MondaiWakuPnl, Dock::Fill);
    const bool qo = c.s.questionOpen, so = c.s.sampleOpen;
    // TitlePnl's height, midTitleH as set above, not d.titleH.
    const int titleH = c.h(P::TitlePnl);
    if (qo && so) {
      c.dock(P::MainPnl, Dock::Top);
      c.dock(P::SubPnl, Dock::Fill);
      c.m.setTop(P::MSSlr, c.h(P::MainPnl));
      c.show(P::MSSlr);
      c.dock(P::MSSlr, Dock::Top);
      c.m.setHeight(P::MSSlr, d.waku);
      c.dock(P::ShiagariWakuPnl, Dock::Fill);
      c.show(P::MondaiNaiyoPnl);
      if (c.file) c.m.setHeight(P::MainPnl, c.f.mainHeight);
      else if (!preview) c.m.setHeight(P::MainPnl, halfUp(c.H() - titleH - d.waku - b) + titleH + b);
      else
        c.m.setHeight(P::MainPnl, z.bmH != 0 ? z.bmH : halfUp(c.H() - titleH - d.waku - b) + titleH + d.waku);
      c.hide(P::SubClearPnl);
    } else if (!qo && so) {
      c.dock(P::MainPnl, Dock::Top);
      c.dock(P::SubPnl, Dock::Fill);
      c.m.setTop(P::MSSlr, c.h(P::MainPnl));
      c.hide(P::MSSlr);
      c.dock(P::ShiagariWakuPnl, Dock::Fill);
      c.hide(P::MondaiNaiyoPnl);
      c.m.setHeight(P::MainPnl, titleH + c.h(P::MondaiTitlePnl) + c.h(P::MondaiTPnl));
      c.hide(P::SubClearPnl);
    } else if (qo && !so) {
      c.dock(P::MainPnl, Dock::Fill);
      c.dock(P::SubPnl, Dock::Bottom);
      // Collapsed sample at the bottom: caption height plus one strip; the question fills above.
      c.m.setHeight(P::SubPnl, c.h(P::ShiagariTitlePnl) + d.waku);
      c.hide(P::MSSlr);
      c.dock(P::ShiagariWakuPnl, Dock::Fill);
      c.show(P::MondaiNaiyoPnl);
      c.hide(P::SubClearPnl);
    } else {
      c.dock(P::MainPnl, Dock::Top);
      c.dock(P::SubPnl, Dock::Fill);
      c.hide(P::MSSlr);
      c.dock(P::ShiagariWakuPnl, Dock::Top);
      // Both collapsed: the sample frame is its caption with a strip above and below; SubClearPnl
      // fills the rest.
      c.m.setHeight(P::ShiagariWakuPnl, 2 * d.waku + d.titleH);
      c.hide(P::MondaiNaiyoPnl);
      c.m.setHeight(P::MainPnl, titleH + c.h(P::MondaiTitlePnl) + c.h(P::MondaiTPnl));
      c.show(P::SubClearPnl);
      c.dock(P::SubClearPnl, Dock::Fill);
    }
  } else {
    c.fx.detached = DetachedShow::Show;
    c.hide(P::SubPnl);
    c.hide(P::MSSlr);
    if (c.s.questionOpen) {
      c.hide(P::MainClearPnl);
      c.show(P::MondaiNaiyoPnl);
      c.dock(P::MondaiWakuPnl, Dock::Fill);
      c.dock(P::MainPnl, Dock::Fill);
    } else {
      // Collapsed question with detached sample: MainPnl shrinks to header, caption and borders;
      // MainClearPnl fills the rest.
      c.dock(P::MainPnl, Dock::Top);
      c.show(P::MainClearPnl);
      c.dock(P::MainClearPnl, Dock::Fill);
      c.dock(P::MondaiWakuPnl, Dock::Top);
      c.m.setHeight(P::MainPnl, c.h(P::TitlePnl) + c.h(P::MondaiTitlePnl) + 2 * b);
    }
  }
  detachedPlacement(c);
}

// -------------------------------------------------------------- captions, icons

CaptionLayout captionOf(const DockModel& m, Pane title, Size text, int icon) {
  CaptionLayout cl;
  const Rect r = m.rect(title);
  // A caption docked left is laid out vertically; any other dock is treated as horizontal.
  cl.vertical = m.dock(title) == Dock::Left;
  if (cl.vertical) {
    // The label sits near the strip's bottom, measured by the text's longer side: a strip 400 high
    // with text 120 by 16 puts it at y 271. The icon is centred across the strip.
    cl.label = {4, r.height - std::max(text.width, text.height) - 9};
    cl.icon = {nearestHalf(r.width - icon), 5};
  } else {
    cl.label = {9, 4};
    // Horizontal: label at a fixed offset, icon at the right end, centred vertically.
    cl.icon = {r.width - icon - 5, nearestHalf(r.height - icon)};
  }
  return cl;
}

// A panel the layout sized from remembered values stays within its tracking
// limits and the work area (the border may lie outside), keeping the edge it
// is docked to: the bottom one in bottom position.
void keepWithinLimits(Ctx& c) {
  // Maximums apply only when positive (created() leaves them 0); minimums are applied after, so
  // they win when the two conflict.
  const TrackLimits& l = c.p.limits;
  Rect r = c.p.bounds;
  const int bottom = r.bottom();
  if (l.maxW > 0) r.width = std::min(r.width, l.maxW);
  if (l.maxH > 0) r.height = std::min(r.height, l.maxH);
  r.width = std::max(r.width, l.minW);
  r.height = std::max(r.height, l.minH);
  // Bottom position keeps the bottom edge: bottom 1043 and a height cut from 1200 to 890 puts the
  // top at 153.
  if (!c.s.left()) r.top = bottom - r.height;
  // Left and top are then held so the panel lies inside the work area, with only the border
  // allowed outside.
  r.left = within(r.left, c.WAL() - c.b, c.WAR() + c.b - r.width);
  r.top = within(r.top, c.WAT() - c.b, c.WAB() + c.b - r.height);
  // Sync only when something changed, so an in-range panel is left untouched.
  if (!(r == c.p.bounds)) {
    c.p.bounds = r;
    c.sync();
  }
}

void captions(Ctx& c) {
  // The folded flag must be set before placeCaptions reads it.
  c.p.folded = c.s.folded();
  c.p.placeCaptions(c.d);
}

// Image ids come from the state alone, with no geometry involved.
IconIds iconIds(const LayoutState& s) {
  IconIds ids;
  const bool wholeFlag = s.whole == Flag::On;
  const bool left = s.left();
  ids.printImg = !wholeFlag ? (!left ? "10" : "12") : (!left ? "11" : "13");
  ids.toiMimMax = !s.questionOpen ? "05" : "03";
  ids.shiagariMimMax = s.arrangement != Arrangement::Together ? "09" : (!s.sampleOpen ? "06" : "04");
  // outBtnVisible and tateYokoVisible are always opposite, so the two controls that share a
  // position in placeCaptions never show together.
  if (s.mode != Mode::SideBySide) {
    ids.windowImg = "23";
    ids.outBtnVisible = true;
    ids.tateYokoVisible = false;
  } else {
    ids.windowImg = "24";
    ids.outBtnVisible = false;
    ids.tateYokoVisible = true;
  }
  return ids;
}

int borderWidth(const LayoutState& s, const DpiSizes& d) {
  // Checks run in order: a whole or preview flag that is not Off always gives the sb border;
  // otherwise overlapped panels have none, and side-by-side ones have sb only for left with
  // LeftRight or bottom with TopBottom.
  if (s.whole != Flag::Off || s.preview != Flag::Off) return d.sb;
  if (s.mode == Mode::Overlapped) return 0;
  if ((s.position == Position::Left && s.arrangement == Arrangement::LeftRight) ||
      (s.position == Position::Bottom && s.arrangement == Arrangement::TopBottom))
    return d.sb;
  return 0;
}

}  // namespace

PanelWindow PanelWindow::created(const DpiSizes& d) {
  PanelWindow p;
  // The designed pane layout fixes the initial client size; bounds add the border on each side.
  p.panes = DockModel::designed(d.dpi);
  p.border = d.sb;
  const Size client = p.panes.clientSize();
  p.bounds = {0, 0, client.width + 2 * p.border, client.height + 2 * p.border};
  // Only a minimum width; the zero maximums count as none in keepWithinLimits.
  p.limits = {d.mimW, 0, 0, 0};
  return p;
}

void PanelWindow::setBounds(Rect r) {
  // Remembered sizes can ask for less than the border itself; the client area is then empty.
  r.width = std::max(r.width, 2 * border);
  // Example: border 3 and a width of 2 become 6, leaving a client area 0 wide.
  r.height = std::max(r.height, 2 * border);
  bounds = r;
  panes.setClientSize(client());
}

// Uses the tracking limits set by the layout, so it must run after a layout pass, as captions()
// does in computeLayout.
void PanelWindow::placeCaptions(const DpiSizes& d) {
  const int icon = d.icon20;
  const bool left = positionKbn == Position::Left;
  const Rect top = panes.rect(P::MidashiTopPnl);
  Captions& cap = captions;
  if (folded) {
    if (!left) {
      // Folded bottom: print icon at the left, centred in the caption height; the title label
      // follows and may reach the panel's maximum width.
      cap.printImg = {4, (d.titleH - icon) / 2};
      const int l = cap.printImg.x + icon + 6;
      cap.titleLabel = {l, 4, limits.maxW - l, 16};
      cap.titleVertical = false;
    } else {
      // Folded left: icon centred across the column, the label running down below it.
      cap.printImg = {(d.titleW - icon) / 2, 4};
      const int t = cap.printImg.y + icon + 1;
      cap.titleLabel = {4, t, 16, limits.maxH - t};
      cap.titleVertical = true;
    }
    cap.titleAutoSize = false;
  } else {
    // Unfolded: the label sizes itself to its text; the print icon is right-aligned in
    // MidashiTopPnl.
    cap.titleLabel = {12, 2, titleLabelText.width, titleLabelText.height};
    cap.titleVertical = false;
    cap.titleAutoSize = true;
    cap.printImg = {top.width - icon - (left ? 5 : 8), (d.titleH - icon) / 2};
  }
  cap.mondai = captionOf(panes, P::MondaiTitlePnl, mondaiLabelText, icon);
  cap.shiagari = captionOf(panes, P::ShiagariTitlePnl, shiagariLabelText, icon);
  const CaptionLayout& s = cap.shiagari;
  // Horizontal sample caption: the extra icons line up leftward from its icon, each one icon width
  // plus 5 further left; outBtn takes yokoImg's spot.
  if (!s.vertical) {
    cap.yokoImg = {s.icon.x - icon - 5, s.icon.y};
    cap.tateImg = {cap.yokoImg.x - icon - 5, s.icon.y};
    cap.outBtn = {s.icon.x - icon - 5, s.icon.y};
  } else {
    // Vertical caption: the icons stack downward, centred across the strip.
    const int x = nearestHalf(panes.width(P::ShiagariTitlePnl) - icon);
    cap.yokoImg = {x, s.icon.y + icon + 5};
    cap.tateImg = {x, cap.yokoImg.y + icon + 5};
    cap.outBtn = {x, s.icon.y + icon + 5};
  }
}

Rect PanelWindow::screenRect(Pane x) const {
  // Converts to screen coordinates by adding the panel's top-left and border, e.g. bounds.left -3
  // with border 3 leaves a pane at client x 10 on screen x 10.
  Rect r = panes.clientRect(x);
  r.left += bounds.left + border;
  r.top += bounds.top + border;
  return r;
}

LayoutEffects computeLayout(const LayoutInputs& given, bool fromLayoutFile, bool reposition, const DpiSizes& d,
                          const Rect& workArea, PanelWindow& panel) {
  // All later work uses the clamped copy; Ctx refers into it.
  const LayoutInputs in = withinWorkArea(given, workArea, d);
  Ctx c{in, in.state, in.sizes, in.file, fromLayoutFile, reposition, d, workArea, panel, panel.panes, 0, {}};
  const LayoutState& s = in.state;
  // Taken before the border changes, so any resize from then on, including one by sync, leads to
  // keepWithinLimits.
  const Rect before = panel.bounds;
  panel.positionKbn = s.position;
  panel.icons = iconIds(s);
  // The border is set and synced before the routines run, so the client size they read already
  // reflects it.
  panel.border = borderWidth(s, d);
  c.b = panel.border;
  c.sync();
  // Strip sizes and visibility are set first because the layouts read them.
  if (!s.folded()) frameStrips(c);
  if (s.sideBySide()) {
    panel.windowAutoFlg = true;
    // Side-by-side layouts never show a detached pane.
    c.fx.detached = DetachedShow::Hide;
    if (!s.left()) {
      if (s.folded()) sbsBottomFolded(c);
      else sbsBottomWhole(c);
    } else {
      if (s.folded()) sbsLeftFolded(c);
      else sbsLeftWhole(c);
    }
  } else {
    panel.windowAutoFlg = false;
    if (!s.left()) overlappedBottom(c);
    else overlappedLeft(c);
  }
  // Only a panel the layout moved or resized is pulled back within its limits.
  if (!(panel.bounds == before)) keepWithinLimits(c);
  captions(c);
  // Built from the final pane sizes, so it must come last.
  panel.region = windowRegion(s, panel, d);
  return c.fx;
}

std::vector<Point> windowRegion(const LayoutState& s, const PanelWindow& p, const DpiSizes& d) {
  // The cut-away corner belongs to the office window; only the side-by-side
  // L-shapes have one (any arrangement the layouts treat as top-bottom counts).
  if (!s.sideBySide()) return {};
  const int b = p.border, W = p.bounds.width, H = p.bounds.height;
  const DockModel& m = p.panes;
  if (s.left() && s.arrangement != Arrangement::Together && s.arrangement != Arrangement::LeftRight) {
    // Left position, top-bottom: the cut begins right of MainPnl and its splitter and ends at the
    // SubSlr's top, e.g. MainPnl 300, waku 8, b 3 gives x 311.
    const int x = m.width(Pane::MainPnl) + d.waku + b;
    const int y = m.top(Pane::SubSlr) + b;
    // Six points tracing the panel outline with the top-right corner cut away.
    return {{b, b}, {b, H - b}, {W + b, H - b}, {W + b, y}, {x, y}, {x, b}};
  }
  if (!s.left() && s.arrangement == Arrangement::LeftRight) {
    const int x = m.width(Pane::ShiagariWakuPnl) + m.width(Pane::SubSlr) + b;
    // Bottom LeftRight: the cut runs right of the sample and its splitter, down to one splitter
    // above MainPnl's top.
    const int y = m.top(Pane::MainPnl) + b - d.waku;
    return {{b, b}, {b, H - b}, {W + b, H - b}, {W + b, y}, {x, y}, {x, b}};
  }
  // An empty region means the whole window, as regionContains treats it.
  return {};
}

bool regionContains(const std::vector<Point>& poly, double x, double y) {
  // No polygon: every point counts as inside.
  if (poly.empty()) return true;
  int wn = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = poly[i], bb = poly[(i + 1) % n];
    // cross > 0 means the point lies left of the edge a to bb.
    const double cross = (bb.x - a.x) * (y - a.y) - (x - a.x) * (bb.y - a.y);
    // Winding number: an upward edge with the point on its left adds one, a downward edge with the
    // point on its right subtracts one; each test is half-open in y, so a vertex on the point's
    // line is counted once.
    if (a.y <= y) {
      if (bb.y > y && cross > 0) ++wn;
    } else if (bb.y <= y && cross < 0) {
      --wn;
    }
  }
  // Nonzero winding means inside; for the rectangle (0,0),(0,10),(10,10),(10,0), the point (5,5)
  // gets one crossing.
  return wn != 0;
}

LayoutInputs readLayoutInputs(const KeySource& keys, bool fromLayoutFile) {
  LayoutInputs in;
  in.state = readLayoutState(keys);
  auto n = [&](std::string_view k, int def = 0) {
    // Each remembered size comes from the Setup file through toInt32Def with default 0 unless one
    // is given.
    return toInt32Def(keys.read(IniFile::Setup, key::kSection, k), def);
  };
  in.sizes = {n(key::kAmW), n(key::kAmH), n(key::kAsW), n(key::kAsH), n(key::kBfW),
              n(key::kBfH), n(key::kBmW), n(key::kBmH), n(key::kBsW), n(key::kBsH)};
  // Layout-file sizes are read only when asked for; otherwise in.file keeps its defaults.
  if (fromLayoutFile) {
    auto l = [&](std::string_view k) { return toInt32Def(keys.read(IniFile::Layout, "サイズ", k), 0); };
    in.file = {l("SelfLeft"), l("SelfTop"),  l("SelfWidth"), l("SelfHeight"), l("MainWidth"),
               l("MainHeight"), l("SubLeft"), l("ZSWidth"),   l("ZSHeight")};
  }
  // Detached keys are read only for the overlapped OwnWindow case outside the layout file; a
  // missing left key keeps kNoDetachedPlacement, which withinWorkArea and detachedPlacement check.
  if (!in.state.sideBySide() && in.state.arrangement == Arrangement::OwnWindow && !fromLayoutFile) {
    in.detached = {n(key::kDetLeft, kNoDetachedPlacement), n(key::kDetTop), n(key::kDetWidth),
                   n(key::kDetHeight)};
  }
  return in;
}

LayoutInputs readLayoutInputs(std::string_view part, bool fromLayoutFile) {
  return readLayoutInputs(iniKeySource(part), fromLayoutFile);
}

LayoutEffects ApplyLayout(const KeySource& keys, bool FromLayoutFile, bool Reposition, const DpiSizes& d,
                          const Rect& workArea, PanelWindow& panel) {
  // Reads the inputs and lays them out in one pass with the same fromLayoutFile choice.
  return computeLayout(readLayoutInputs(keys, FromLayoutFile), FromLayoutFile, Reposition, d, workArea, panel);
}

LayoutEffects ApplyLayout(std::string_view part, bool FromLayoutFile, bool Reposition, const DpiSizes& d,
                          const Rect& workArea, PanelWindow& panel) {
  return ApplyLayout(iniKeySource(part), FromLayoutFile, Reposition, d, workArea, panel);
}

void ApplyWindowRegion(const KeySource& keys, const DpiSizes& d, PanelWindow& panel) {
  // Recomputes only the region and position from current state, using panes as the last layout
  // left them.
  const LayoutState s = readLayoutState(keys);
  panel.positionKbn = s.position;
  panel.region = windowRegion(s, panel, d);
}

void ApplyWindowRegion(std::string_view part, const DpiSizes& d, PanelWindow& panel) {
  ApplyWindowRegion(iniKeySource(part), d, panel);
}

}  // namespace kt::practical
