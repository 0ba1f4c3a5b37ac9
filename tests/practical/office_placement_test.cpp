// The office window beside the panel, the panel fitted to a resized office
// window, and the mends that keep both on a work area not at the origin.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "practical/office/office_placement.h"

namespace kt::practical {
namespace {

using test::inputsOf;
using test::startedPanel;

const Rect kWa{0, 0, 1920, 1040};

PanelWindow laidOut(const LayoutState& s, const Rect& wa = kWa, int dpi = 96) {
  const DpiSizes d = DpiSizes::at(dpi);
  PanelWindow p = startedPanel(d, wa);
  computeLayout(inputsOf(s), false, true, d, wa, p);
  return p;
}

LayoutState state(const char* pos, const char* arr, const char* mode = "1") {
  LayoutState s = startupState();
  s.position = parsePosition(pos);
  s.arrangement = parseArrangement(arr);
  s.mode = parseMode(mode);
  return s;
}

TEST(FitPanelToOfficeWindow, AdaptsThePanelAndPutsTheOfficeBack) {
  const DpiSizes d = DpiSizes::at(96);
  struct Case {
    const char* what;
    LayoutState s;
    Rect office;         // where the candidate dragged it
    Rect panel;          // the panel after fitting
    Rect officeAfter;    // where the office window is put
  };
  const Case cases[] = {
      {"left: the office's left edge moved right", state("1", "0"), {500, 0, 1420, 1040},
       {-3, -3, 503, 1046}, {500, 0, 1420, 1040}},
      {"left: too little room left for the panel", state("1", "0"), {50, 0, 1870, 1040},
       {-3, -3, 90, 1046}, {87, 0, 1833, 1040}},
      {"bottom: the office's bottom edge moved up", state("2", "0"), {0, 0, 1920, 700},
       {-3, 700, 1926, 340}, {0, 0, 1920, 700}},
      {"bottom: too little room, held by the clamp", state("2", "0"), {0, 0, 1920, 1000},
       {-3, 957, 1926, 86}, {0, 0, 1920, 957}},
      {"bottom row: no room for the sample caption, the panel keeps the bottom edge", state("2", "2"),
       {0, 0, 1920, 900}, {-3, 751, 1926, 292}, {0, 0, 1920, 751}},
      {"bottom row: room enough, the panel takes it", state("2", "2"), {0, 0, 1920, 500},
       {-3, 500, 1926, 540}, {0, 0, 1920, 500}},
  };
  for (const Case& c : cases) {
    PanelWindow p = laidOut(c.s);
    const auto office = adaptPanelToOffice(c.s, c.office, d, kWa, p);
    EXPECT_EQ(p.bounds, c.panel) << c.what;
    EXPECT_EQ(office, c.officeAfter) << c.what;
  }
}

// What follows a watch report of the office window: the adapted panel, the
// office window put in its room and the sample refit, or nothing at all.
TEST(FollowOfficeWindow, FollowsTheCandidatesMovesButNotTheReportOfItsOwnPlacement) {
  const DpiSizes d = DpiSizes::at(96);
  const LayoutState left = state("1", "0");
  const PanelWindow before = laidOut(left);
  const Rect dragged{500, 0, 1420, 1040};

  const auto fx = followOfficeWindow(left, "WINDOW", true, dragged, before, d, kWa);
  ASSERT_TRUE(fx.has_value());
  ASSERT_TRUE(fx->panel);
  EXPECT_EQ(fx->panel->bounds, (Rect{-3, -3, 503, 1046}));
  EXPECT_TRUE(fx->refitSample);

  // The office window reports the place the panel gave it: nothing follows.
  EXPECT_FALSE(followOfficeWindow(left, "WINDOW", true, dragged, *fx->panel, d, kWa).has_value());
  // Moved without a change of size: the panel stays, the window goes back to its room.
  const auto back = followOfficeWindow(left, "NORMAL", true, {520, 0, 1420, 1040}, *fx->panel, d, kWa);
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->panel);
  EXPECT_FALSE(back->refitSample);
}

TEST(FollowOfficeWindow, NothingFollowsOverlappedOrForAnotherWindowClass) {
  const DpiSizes d = DpiSizes::at(96);
  const Rect dragged{500, 0, 1420, 1040};
  const LayoutState overlapped = state("1", "0", "2");
  EXPECT_FALSE(followOfficeWindow(overlapped, "PAGE", true, dragged, laidOut(overlapped), d, kWa).has_value());
  const LayoutState left = state("1", "0");
  EXPECT_FALSE(followOfficeWindow(left, "PAGE", false, dragged, laidOut(left), d, kWa).has_value());
}

TEST(FitPanelToOfficeWindow, LShapeMovesItsInnerEdges) {
  const DpiSizes d = DpiSizes::at(96);
  LayoutState s = state("2", "1");
  PanelWindow p = laidOut(s);
  const Rect before = p.bounds;
  const auto office = adaptPanelToOffice(s, {600, 0, 1320, 700}, d, kWa, p);
  EXPECT_EQ(p.bounds, before);
  EXPECT_EQ(p.panes.height(Pane::MainPnl), 335);
  EXPECT_EQ(p.panes.width(Pane::SubClearPnl), 1320);
  EXPECT_EQ(office, (Rect{600, 0, 1320, 700}));
  EXPECT_EQ(p.region.at(4), (Point{603, 703}));

  s = state("1", "2");
  p = laidOut(s);
  const auto left = adaptPanelToOffice(s, {500, 0, 1420, 600}, d, kWa, p);
  EXPECT_EQ(p.panes.width(Pane::MainPnl), 495);
  EXPECT_EQ(p.panes.height(Pane::SubClearPnl), 600);
  EXPECT_EQ(left, (Rect{500, 0, 1420, 600}));
}

TEST(FitPanelToOfficeWindow, FoldedBarWithoutSampleStays) {
  const DpiSizes d = DpiSizes::at(96);
  LayoutState s = state("1", "0");
  s.whole = Flag::Off;
  PanelWindow p = laidOut(s);
  const auto office = adaptPanelToOffice(s, {300, 0, 1620, 1040}, d, kWa, p);
  EXPECT_EQ(p.bounds, (Rect{0, 0, 26, 1040}));
  EXPECT_EQ(office, (Rect{26, 0, 1894, 1040}));
}

TEST(OfficeRectangle, WorkAreaAwayFromTheOrigin) {
  // A task bar at the top and left: every rectangle keeps to the work area.
  const Rect wa{100, 30, 1820, 1050};
  const DpiSizes d = DpiSizes::at(96);
  struct Case {
    const char* pos;
    const char* arr;
    Rect panel;
    Rect office;
  };
  const Case cases[] = {
      {"1", "0", {97, 27, 365, 1056}, {462, 30, 1458, 1050}},
      {"2", "0", {97, 827, 1826, 256}, {100, 30, 1820, 797}},
      {"2", "2", {97, 468, 1826, 615}, {100, 30, 1820, 438}},
      {"1", "2", {97, 27, 1826, 1056}, {467, 30, 1453, 691}},
      {"2", "1", {97, 27, 1826, 1056}, {464, 30, 1456, 795}},
  };
  for (const Case& c : cases) {
    const LayoutState s = state(c.pos, c.arr);
    const PanelWindow p = laidOut(s, wa);
    EXPECT_EQ(p.bounds, c.panel) << c.pos << "/" << c.arr;
    EXPECT_EQ(officeRectangle(s, p, d, wa), c.office) << c.pos << "/" << c.arr;
  }
}

// The panel lays an unknown position out as the bottom one, but the office
// window is moved only for the two positions there are.
TEST(OfficeRectangle, UnknownPositionLaysOutAtTheBottomAndMovesNoOffice) {
  const DpiSizes d = DpiSizes::at(96);
  for (const char* pos : {"", "3"}) {
    const LayoutState s = state(pos, "0");
    const PanelWindow p = laidOut(s);
    EXPECT_EQ(p.bounds, (Rect{-3, 787, 1926, 256}));
    EXPECT_EQ(officeRectangle(s, p, d, kWa), std::nullopt) << "位置 \"" << pos << "\"";
  }
}

TEST(WindowRegion, EveryTopBottomArrangementAtTheLeftIsCut) {
  const DpiSizes d = DpiSizes::at(96);
  const PanelWindow two = laidOut(state("1", "2")), three = laidOut(state("1", "3")), odd = laidOut(state("1", "x"));
  ASSERT_FALSE(two.region.empty());
  EXPECT_EQ(three.region, two.region);
  EXPECT_EQ(odd.region, two.region);
  // Overlapped whatever the mode key says, when it is not side by side: no region.
  EXPECT_TRUE(laidOut(state("1", "2", "")).region.empty());
  EXPECT_TRUE(laidOut(state("2", "1", "7")).region.empty());
  EXPECT_EQ(officeRectangle(state("1", "2", ""), laidOut(state("1", "2", "")), d, kWa), std::nullopt);
}

TEST(PanelClamp, PinsTheCornerAndHoldsTheTrackingSize) {
  PanelWindow p = laidOut(state("2", "0"));
  // Side by side at the bottom: x fixed, y between the top and the lowest place.
  EXPECT_EQ(clampPanelBounds(p, {200, 2000, 1926, 256}), (Rect{-3, 957, 1926, 256}));
  EXPECT_EQ(clampPanelBounds(p, {-50, -90, 1926, 5}), (Rect{-3, -3, 1926, 86}));
  p.windowAutoFlg = false;  // overlapped: the corner goes where it is dragged
  EXPECT_EQ(clampPanelBounds(p, {200, 500, 1926, 256}), (Rect{200, 500, 1926, 256}));
}

TEST(Captions, StripsAndBarsPlaceTheirLabelsAndIcons) {
  LayoutState s = state("2", "0");
  s.questionOpen = false;
  const PanelWindow p = laidOut(s);
  EXPECT_TRUE(p.captions.mondai.vertical);
  EXPECT_EQ(p.captions.mondai.icon, (Point{3, 5}));
  EXPECT_EQ(p.captions.mondai.label, (Point{4, p.panes.height(Pane::MondaiTitlePnl) - 32 - 9}));
  EXPECT_FALSE(p.captions.shiagari.vertical);
  const int w = p.panes.width(Pane::ShiagariTitlePnl);
  EXPECT_EQ(p.captions.shiagari.icon, (Point{w - 25, 3}));
  EXPECT_EQ(p.captions.yokoImg, (Point{w - 50, 3}));
  EXPECT_EQ(p.captions.tateImg, (Point{w - 75, 3}));
  EXPECT_EQ(p.captions.printImg, (Point{365 - 20 - 8, 3}));

  s.whole = Flag::Off;
  const PanelWindow bar = laidOut(s);
  EXPECT_FALSE(bar.captions.titleVertical);
  EXPECT_EQ(bar.captions.printImg, (Point{4, 3}));
  EXPECT_EQ(bar.captions.titleLabel, (Rect{30, 4, 1920 - 30, 16}));
  EXPECT_EQ(bar.bounds, (Rect{0, 1014, 1920, 26}));
  EXPECT_EQ(bar.icons.printImg, "10");
  EXPECT_EQ(bar.icons.toiMimMax, "05");
}

}  // namespace
}  // namespace kt::practical
