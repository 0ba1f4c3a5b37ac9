// The side panel's layouts: the worked examples, and invariants over every state.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "layout_fixture.h"
#include "practical/office/office_placement.h"

namespace kt::practical {
namespace {

using test::describe;
using test::inputsOf;
using test::startedPanel;

// The work area every worked example uses: 1920 by 1040 at the origin.
const Rect kWa{0, 0, 1920, 1040};

// At 96 dpi the sizes are the base values; at 120 dpi each is scaled by 1.25, and a product ending
// in .5 goes to the even neighbour, e.g. 90 → 112.5 → 112 and 26 → 32.5 → 32, while exact products
// such as 20 → 25 stay.
TEST(DpiSizes, ScaleWithHalvesToEven) {
  const DpiSizes d96 = DpiSizes::at(96);
  EXPECT_EQ(d96.mimW, 90);
  EXPECT_EQ(d96.shiH, 365);
  EXPECT_EQ(d96.midTitleH, 92);
  EXPECT_EQ(d96.icon24, 24);
  const DpiSizes d = DpiSizes::at(120);
  EXPECT_EQ(d.mimW, 112);   // 112.5
  EXPECT_EQ(d.defW, 456);
  EXPECT_EQ(d.defH, 312);   // 312.5
  EXPECT_EQ(d.titleH, 32);  // 32.5
  EXPECT_EQ(d.sb, 4);
  EXPECT_EQ(d.waku, 6);
  EXPECT_EQ(d.subW, 42);
  EXPECT_EQ(d.icon20, 25);
  EXPECT_EQ(d.icon28, 35);
}

// The 3-pixel border pushes the frame 3 outside the work area on every side, so the height is 1040
// + 6 = 1046. The client is 365 - 6 = 359 wide, and 568 + 5 + 467 fills its 1040 rows. The office
// starts at -3 + 365 = 362 and takes the remaining 1920 - 362 = 1558.
TEST(Layout, StartUpAtTheLeft) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = startedPanel(d, kWa);
  EXPECT_EQ(p.border, 3);
  EXPECT_EQ(p.bounds, (Rect{-3, -3, 365, 1046}));
  EXPECT_EQ(p.panes.height(Pane::MainPnl), 568);
  EXPECT_EQ(p.panes.rect(Pane::MSSlr), (Rect{0, 568, 359, 5}));
  EXPECT_EQ(p.panes.rect(Pane::SubPnl), (Rect{0, 573, 359, 467}));
  EXPECT_EQ(p.panes.height(Pane::TitlePnl), 92);
  EXPECT_TRUE(p.windowAutoFlg);
  EXPECT_EQ(p.clamp, (ClampRange{-3, -3, -3, -3}));
  EXPECT_EQ(p.limits, (TrackLimits{90, 1046, 1836, 1046}));
  EXPECT_TRUE(p.region.empty());
  EXPECT_EQ(p.icons.printImg, "13");
  EXPECT_EQ(p.icons.windowImg, "24");
  EXPECT_EQ(officeRectangle(startupState(), p, d, kWa), (Rect{362, 0, 1558, 1040}));
}

// Folding drops the border and leaves a 26-wide strip, so the office starts at x 26 and is 1920 -
// 26 = 1894 wide.
TEST(Layout, FoldedAtTheLeftIsAVerticalBar) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = startedPanel(d, kWa);
  LayoutState s = startupState();
  s.whole = Flag::Off;
  computeLayout(inputsOf(s), false, true, d, kWa, p);
  EXPECT_EQ(p.border, 0);
  EXPECT_EQ(p.bounds, (Rect{0, 0, 26, 1040}));
  EXPECT_TRUE(p.captions.titleVertical);
  EXPECT_FALSE(p.panes.visible(Pane::MondaiWakuPnl));
  EXPECT_FALSE(p.panes.visible(Pane::SubPnl));
  EXPECT_EQ(p.panes.rect(Pane::MidashiTopPnl), (Rect{0, 0, 26, 1040}));
  EXPECT_EQ(p.icons.printImg, "12");
  EXPECT_EQ(officeRectangle(s, p, d, kWa), (Rect{26, 0, 1894, 1040}));
}

// Region points are relative to the window, whose origin is at -3,-3, so 367 and 788 are screen x
// 364 and y 785. The office fills the notch: 364 + 1556 = 1920 wide, down to y 785.
TEST(Layout, BottomWithSampleColumnCutsTheCornerForTheOffice) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = startedPanel(d, kWa);
  LayoutState s = startupState();
  s.position = Position::Bottom;
  s.arrangement = Arrangement::LeftRight;
  computeLayout(inputsOf(s), false, true, d, kWa, p);
  EXPECT_EQ(p.bounds, (Rect{-3, -3, 1926, 1046}));
  // Sample column 365 - 6 wide, its splitter, then the office above the question row.
  EXPECT_EQ(p.panes.width(Pane::ShiagariWakuPnl), 359);
  EXPECT_EQ(p.panes.height(Pane::MainPnl), 250);
  const std::vector<Point> cut{{3, 3}, {3, 1043}, {1929, 1043}, {1929, 788}, {367, 788}, {367, 3}};
  EXPECT_EQ(p.region, cut);
  EXPECT_EQ(officeRectangle(s, p, d, kWa), (Rect{364, 0, 1556, 785}));
}

// Every position, including the unknown one, and each of the four arrangements is checked.
// Overlapped mode never cuts a region, clears windowAutoFlg and places no office.
TEST(Layout, OverlappedModeSetsNoRegion) {
  const DpiSizes d = DpiSizes::at(96);
  for (Position pos : {Position::Left, Position::Bottom, Position::Other})
    for (Arrangement arr : {Arrangement::Together, Arrangement::LeftRight, Arrangement::TopBottom,
                            Arrangement::OwnWindow}) {
      PanelWindow p = startedPanel(d, kWa);
      LayoutState s = startupState();
      s.position = pos;
      s.arrangement = arr;
      s.mode = Mode::Overlapped;
      computeLayout(inputsOf(s), false, true, d, kWa, p);
      EXPECT_TRUE(p.region.empty()) << describe(s);
      EXPECT_FALSE(p.windowAutoFlg);
      EXPECT_EQ(officeRectangle(s, p, d, kWa), std::nullopt);
    }
}

// With reposition false, the remembered width amW is ignored and the dragged width survives. With
// reposition true, amW replaces it.
TEST(Layout, WithoutRepositionTheWholeLeftPanelKeepsItsWidth) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = startedPanel(d, kWa);
  p.bounds.width = 500;  // the candidate widened it
  computeLayout(inputsOf(startupState(), {.amW = 700}), false, false, d, kWa, p);
  EXPECT_EQ(p.bounds, (Rect{-3, -3, 500, 1046}));
  computeLayout(inputsOf(startupState(), {.amW = 700}), false, true, d, kWa, p);
  EXPECT_EQ(p.bounds.width, 700);
}

// The overlapped bottom bar is 256 tall at top 787, so its bottom edge is 1043, the work area's
// 1040 plus the border. A later apply without reposition leaves the moved bounds alone but still
// re-lays the panes inside them.
TEST(Layout, OverlappedBottomWithoutRepositionKeepsTheBoundsOnly) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = startedPanel(d, kWa);
  LayoutState s = startupState();
  s.mode = Mode::Overlapped;
  s.position = Position::Bottom;
  computeLayout(inputsOf(s), false, true, d, kWa, p);
  EXPECT_EQ(p.bounds, (Rect{-3, 787, 1926, 256}));
  const Rect moved{200, 300, 1200, 400};  // the candidate dragged and sized it
  p.setBounds(moved);
  s.questionOpen = false;
  computeLayout(inputsOf(s), false, false, d, kWa, p);
  EXPECT_EQ(p.bounds, moved);
  EXPECT_FALSE(p.panes.visible(Pane::MondaiNaiyoPnl));
  EXPECT_EQ(p.panes.width(Pane::MainPnl), 365 + 26 + 5);  // header, strip and its frame
  EXPECT_TRUE(p.panes.rect(Pane::SubPnl).left >= p.panes.width(Pane::MainPnl));
}

// The expected value is (800 - 92 - 5 - 3 + 1) / 2 = 350 under integer division, plus 92 + 3,
// giving 445. The split is recomputed from the kept height, not from the start-up 568.
TEST(Layout, OverlappedLeftHalvesTheQuestionPaneOnEveryApply) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = startedPanel(d, kWa);
  LayoutState s = startupState();
  s.mode = Mode::Overlapped;
  computeLayout(inputsOf(s), false, true, d, kWa, p);
  p.bounds.height = 800;
  p.panes.setClientSize(p.client());
  computeLayout(inputsOf(s), false, false, d, kWa, p);
  EXPECT_EQ(p.bounds.height, 800);
  EXPECT_EQ(p.panes.height(Pane::MainPnl), (800 - 92 - 5 - 3 + 1) / 2 + 92 + 3);
}

// The stored 365-by-365 size comes back 10 larger in each dimension. A second apply with the
// detached keys cleared yields no size.
TEST(Layout, OverlappedDetachedPlacementComesFromTheKeysOnce) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = startedPanel(d, kWa);
  LayoutState s = startupState();
  s.mode = Mode::Overlapped;
  s.arrangement = Arrangement::OwnWindow;
  LayoutInputs in = inputsOf(s);
  in.detached = {778, 338, 365, 365};
  LayoutEffects fx = computeLayout(in, false, true, d, kWa, p);
  EXPECT_EQ(fx.detached, DetachedShow::Show);
  EXPECT_EQ(fx.detachedSelfSize, (Rect{778, 338, 375, 375}));
  in.detached = {};
  fx = computeLayout(in, false, true, d, kWa, p);
  EXPECT_EQ(fx.detachedSelfSize, std::nullopt);
  // Folded at the bottom the window stays where it is, still shown.
  s.position = Position::Bottom;
  s.whole = Flag::Off;
  in = inputsOf(s);
  in.detached = {778, 338, 365, 365};
  fx = computeLayout(in, false, true, d, kWa, p);
  EXPECT_EQ(fx.detached, DetachedShow::Show);
  EXPECT_EQ(fx.detachedSelfSize, std::nullopt);
}

// ------------------------------------------------------------------ invariants

struct Sweep {
  // One work area and dpi pair that the sweep runs every state against.
  Rect wa;
  int dpi;
};

// Each cell between the edges of panel, office and work area is covered by
// exactly one of the panel's visible part and the office window.
void expectTiling(const LayoutState& s, const PanelWindow& p, const std::optional<Rect>& office, const Rect& wa,
                  const std::string& what) {
  // The grid is built from every edge of the work area, the panel and the office, plus each region
  // vertex shifted from window to screen coordinates. No edge crosses the inside of a grid cell,
  // so a cell's centre stands for the whole cell.
  ASSERT_TRUE(office.has_value()) << what;
  EXPECT_TRUE(wa.encloses(*office)) << what;
  std::set<int> xs{wa.left, wa.right(), p.bounds.left, p.bounds.right(), office->left, office->right()};
  std::set<int> ys{wa.top, wa.bottom(), p.bounds.top, p.bounds.bottom(), office->top, office->bottom()};
  for (const Point& q : p.region) {
    xs.insert(p.bounds.left + q.x);
    ys.insert(p.bounds.top + q.y);
  }
  std::vector<int> vx(xs.begin(), xs.end()), vy(ys.begin(), ys.end());
  for (std::size_t i = 0; i + 1 < vx.size(); ++i)
    for (std::size_t j = 0; j + 1 < vy.size(); ++j) {
      const double cx = (vx[i] + vx[i + 1]) / 2.0, cy = (vy[j] + vy[j + 1]) / 2.0;
      // Only cells inside the work area must be tiled. The panel's border may hang outside it.
      if (cx < wa.left || cx > wa.right() || cy < wa.top || cy > wa.bottom()) continue;
      const bool inPanel = cx >= p.bounds.left && cx < p.bounds.right() && cy >= p.bounds.top &&
                           cy < p.bounds.bottom() &&
                           regionContains(p.region, cx - p.bounds.left, cy - p.bounds.top);
      const bool inOffice = cx >= office->left && cx < office->right() && cy >= office->top && cy < office->bottom();
      // Both true means the panel and office overlap; both false means a gap nobody covers.
      ASSERT_TRUE(inPanel != inOffice) << what << " at " << cx << "," << cy << (inPanel ? " overlap" : " gap");
    }
  (void)s;
}

// Checks that sizes are non-negative, the track limits are ordered, and each shown pane lies
// within its parent's rectangle, or within the client area for a top-level pane.
void expectSound(const PanelWindow& p, const std::string& what) {
  ASSERT_GE(p.bounds.width, 0) << what;
  ASSERT_GE(p.bounds.height, 0) << what;
  EXPECT_GE(p.limits.minW, 0) << what;
  EXPECT_LE(p.limits.minW, p.limits.maxW) << what;
  EXPECT_LE(p.limits.minH, p.limits.maxH) << what;
  const Size client = p.client();
  ASSERT_GE(client.width, 0) << what;
  ASSERT_GE(client.height, 0) << what;
  for (int i = 0; i < kPaneCount; ++i) {
    const Pane x = static_cast<Pane>(i);
    if (!p.panes.shown(x)) continue;
    const Rect r = p.panes.rect(x);
    const Pane par = p.panes.parent(x);
    const Size room = par == kRoot ? client : p.panes.rect(par).size();
    ASSERT_TRUE((Rect{0, 0, room.width, room.height}).encloses(r))
        << what << " " << paneName(x) << " " << r.left << "," << r.top << " " << r.width << "x" << r.height;
  }
}

class EveryState : public ::testing::TestWithParam<Sweep> {};

// Each state is applied twice from the same start. The second apply must change neither the panel
// nor the reported effects, so applying a layout is idempotent.
TEST_P(EveryState, SoundRepeatableAndTiling) {
  const Sweep sw = GetParam();
  const DpiSizes d = DpiSizes::at(sw.dpi);
  const PanelWindow start = startedPanel(d, sw.wa);
  for (const LayoutState& s : test::everyState()) {
    for (bool repos : {true, false}) {
      const std::string what = describe(s) + (repos ? " repositioned" : " kept");
      PanelWindow p = start;
      const LayoutEffects fx1 = computeLayout(inputsOf(s), false, repos, d, sw.wa, p);
      const PanelWindow once = p;
      const LayoutEffects fx2 = computeLayout(inputsOf(s), false, repos, d, sw.wa, p);
      expectSound(p, what);
      EXPECT_EQ(p.bounds, once.bounds) << what;
      EXPECT_TRUE(p.panes == once.panes) << what;
      EXPECT_EQ(p.region, once.region) << what;
      EXPECT_EQ(p.captions, once.captions) << what;
      EXPECT_EQ(fx1, fx2) << what;
      const bool known = s.position != Position::Other;
      // Tiling is only checked where the office placement is defined: side by side, repositioned,
      // and a known position.
      if (s.sideBySide() && repos && known) expectTiling(s, p, officeRectangle(s, p, d, sw.wa), sw.wa, what);
      if (!known) {
        EXPECT_EQ(officeRectangle(s, p, d, sw.wa), std::nullopt) << what;
      }
      // A fatal failure stops the sweep so one broken state does not flood the log across the
      // other states.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// The offset work area at 100,30 checks that no placement assumes the work area starts at the
// origin.
INSTANTIATE_TEST_SUITE_P(WorkAreasAndDensities, EveryState,
                         ::testing::Values(Sweep{{0, 0, 1920, 1040}, 96}, Sweep{{0, 0, 1920, 1040}, 120},
                                           Sweep{{0, 0, 1920, 1040}, 144}, Sweep{{0, 0, 1366, 728}, 96},
                                           Sweep{{0, 0, 1366, 728}, 144}, Sweep{{100, 30, 1820, 1050}, 96},
                                           Sweep{{100, 30, 1820, 1050}, 120}));

}  // namespace
}  // namespace kt::practical
