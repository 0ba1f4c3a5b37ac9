// The docking tree: order of siblings, what a pane keeps, room that runs out.
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "practical/layout/dock_model.h"

namespace kt::practical {
namespace {

DockModel columnOf(int width, int height) {
  DockModel m = DockModel::designed(96);
  m.setClientSize({width, height});
  return m;
}

TEST(DockModel, SameDockingIsOrderedByWhereThePanesAre) {
  // MainPnl and MSSlr both at the bottom: the splitter placed above the pane
  // stays above it, placed below it goes outermost.
  DockModel m = columnOf(300, 1000);
  m.setVisible(Pane::SubPnl, false);
  m.setDock(Pane::MainPnl, Dock::Bottom);
  m.setHeight(Pane::MainPnl, 200);
  m.setTop(Pane::MSSlr, 1000 - 200 - 10);
  m.setDock(Pane::MSSlr, Dock::Bottom);
  m.setHeight(Pane::MSSlr, 5);
  EXPECT_EQ(m.rect(Pane::MainPnl), (Rect{0, 800, 300, 200}));
  EXPECT_EQ(m.rect(Pane::MSSlr), (Rect{0, 795, 300, 5}));
  m.setTop(Pane::MSSlr, 999);
  EXPECT_EQ(m.rect(Pane::MSSlr), (Rect{0, 995, 300, 5}));
  EXPECT_EQ(m.rect(Pane::MainPnl), (Rect{0, 795, 300, 200}));
}

TEST(DockModel, TopThenBottomThenLeftThenRightThenFill) {
  DockModel m = columnOf(400, 300);
  // The question frame: its side strips run between the top and bottom strips.
  EXPECT_EQ(m.rect(Pane::MondaiTPnl).width, m.rect(Pane::MondaiWakuPnl).width);
  EXPECT_EQ(m.rect(Pane::MondaiLPnl).top, 5);
  EXPECT_EQ(m.rect(Pane::MondaiLPnl).height, m.rect(Pane::MondaiWakuPnl).height - 10);
  const Rect inner = m.rect(Pane::MondaiPnl);
  EXPECT_EQ(inner.left, 5);
  EXPECT_EQ(inner.width, m.rect(Pane::MondaiWakuPnl).width - 10);
}

TEST(DockModel, PanesKeepWhatNoChangeTouched) {
  DockModel m = columnOf(300, 1000);
  const Rect sub = m.rect(Pane::SubPnl);
  m.setVisible(Pane::SubPnl, false);
  EXPECT_EQ(m.rect(Pane::SubPnl), sub);  // hidden: where it was
  EXPECT_EQ(m.rect(Pane::MainPnl).height, 1000 - 3);  // the room went to the filling pane
  // Shown again it ties with the splitter that took the bottom edge meanwhile;
  // the earlier child goes outermost, which is why layouts place a splitter first.
  m.setVisible(Pane::SubPnl, true);
  EXPECT_EQ(m.rect(Pane::MSSlr), (Rect{0, 997, 300, 3}));
  EXPECT_EQ(m.rect(Pane::SubPnl), (Rect{0, 810, 300, 187}));
  // Undocked, a pane keeps the bounds the docking gave it last.
  const Rect fill = m.rect(Pane::MidashiPnl);
  m.setDock(Pane::MidashiPnl, Dock::None);
  m.setClientSize({500, 500});
  EXPECT_EQ(m.rect(Pane::MidashiPnl), fill);
}

TEST(DockModel, ADockedPaneIsShortenedWhenTheRoomRunsOut) {
  DockModel m = columnOf(300, 100);
  m.setVisible(Pane::SubPnl, false);
  m.setVisible(Pane::MSSlr, false);
  m.setHeight(Pane::TitlePnl, 500);
  EXPECT_EQ(m.rect(Pane::TitlePnl).height, 100);
  EXPECT_EQ(m.height(Pane::TitlePnl), 500);  // the pane still asks for its own height
  EXPECT_EQ(m.rect(Pane::MondaiWakuPnl).height, 0);
  m.setClientSize({300, 700});
  EXPECT_EQ(m.rect(Pane::TitlePnl).height, 500);
}

TEST(DockModel, EqualityLooksAtWhatIsOnScreen) {
  DockModel a = columnOf(300, 1000), b = columnOf(300, 1000);
  EXPECT_TRUE(a == b);
  a.setVisible(Pane::SubClearPnl, false);
  b.setVisible(Pane::SubClearPnl, false);
  b.setHeight(Pane::SubClearPnl, 77);  // hidden: not on screen
  EXPECT_TRUE(a == b);
  b.setHeight(Pane::TitlePnl, 40);
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace kt::practical
