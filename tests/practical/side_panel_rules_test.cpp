// The side panel's title as the exam folder's settings make it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../support/test_support.h"
#include "layout_fixture.h"
#include "foundation/ini_store.h"
#include "practical/panel/panel_rules.h"
#include "screens/test_title.h"

namespace kt::practical {
namespace {

struct TitleCase {
  const char* code;
  const char* versionShown;
  const char* versionName;
  const char* patternShown;
  const char* expected;
};

TEST(SidePanelTitle, ReadFromSystemIni) {
  const TitleCase cases[] = {
      {"EL", "1", "Ver.7.4", "1", "Excel試験 ２級 実技試験（Ver.7.4 A）"},
      {"WD", "1", "Ver.7.4", "0", "Word試験 ２級 実技試験（Ver.7.4）"},
      {"PP", "0", "Ver.7.4", "1", "PowerPoint試験 ２級 実技試験（A）"},
      {"AD", "0", "Ver.7.4", "0", "Access試験 ２級 実技試験"},
      {"XX", "0", "Ver.7.4", "0", "表計算検定 ２級 実技試験"},
      // Shown but empty: nothing to wrap, no space before the pattern.
      {"EL", "1", "", "0", "Excel試験 ２級 実技試験"},
      {"EL", "1", "", "1", "Excel試験 ２級 実技試験（A）"},
  };
  for (const TitleCase& c : cases) {
    kt::test::ScratchFolder dir;
    std::filesystem::create_directories(dir / "system");
    const std::string sys = "system/system.ini";
    WriteIni(sys, "基本情報", "試験コード", false, c.code);
    WriteIni(sys, "基本情報", "試験名", false, "表計算検定");
    WriteIni(sys, "基本情報", "級名", false, "２級");
    WriteIni(sys, "基本情報", "バージョン表示", false, c.versionShown);
    WriteIni(sys, "基本情報", "バージョン名", false, c.versionName);
    WriteIni(sys, "基本情報", "パターン表示", false, c.patternShown);
    WriteIni(sys, "基本情報", "パターン名", false, "A");
    EXPECT_EQ(testScreenTitle(readTitleFacts(), "実技試験"), c.expected) << c.code << c.versionShown << c.patternShown;
  }
}

// Looks at the window after our requests, as (at the layout's place, ms since
// the last request) and what the panel does.
TEST(SidePanelGeometryWatch, FollowsTheWindowManagersAnswers) {
  using A = GeometryAction;
  struct Look {
    bool atPlace;
    long long ms;
    A action;
  };
  struct Case {
    const char* what;
    std::vector<Look> looks;
  };
  const Case cases[] = {
      {"kept as asked", {{false, 10, A::Wait}, {true, 300, A::Done}, {true, 5000, A::Done}}},
      {"pushed once, then kept", {{false, 300, A::AskAgain}, {true, 300, A::Done}}},
      // A manager that never gives the place: asked three times, then its place stays, no loop.
      {"insists",
       {{false, 300, A::AskAgain},
        {false, 300, A::AskAgain},
        {false, 300, A::AskAgain},
        {false, 300, A::KeepManagers},
        {true, 300, A::Done}}},
      // Long after the panel was placed, a move comes from outside.
      {"moved from outside", {{true, 300, A::Done}, {false, 9000, A::TakeOutsideChange}}},
  };
  for (const Case& c : cases) {
    GeometryWatch w;
    w.requested(false);
    int n = 0;
    for (const Look& l : c.looks) {
      const A got = w.look(l.atPlace, l.ms);
      EXPECT_EQ(got, l.action) << c.what << " look " << n;
      if (got == A::AskAgain) w.requested(true);
      ++n;
    }
  }
}

// A splitter drag resizes the pane beside the splitter on its docking side,
// by the pointer's way along the splitter's axis, never below nothing.
TEST(SplitterDrag, ResizesTheNeighbourOnItsDockingSide) {
  const DpiSizes d = DpiSizes::at(96);
  const Rect wa{0, 0, 1920, 1040};
  for (const Arrangement arrangement : {Arrangement::Together, Arrangement::TopBottom}) {
    SCOPED_TRACE(static_cast<int>(arrangement));
    LayoutState s = startupState();
    s.arrangement = arrangement;
    PanelWindow p = PanelWindow::created(d);
    computeLayout(test::inputsOf(s), false, true, d, wa, p);
    DockModel& m = p.panes;
    const auto drag = SplitterDrag::start(m, Pane::MSSlr);
    ASSERT_TRUE(drag);
    const Dock dk = m.dock(Pane::MSSlr);
    const bool across = dk == Dock::Left || dk == Dock::Right;
    const Rect r = m.rect(Pane::MSSlr), o = m.rect(drag->target());
    // The neighbour touches the splitter on the side it docks to.
    EXPECT_TRUE((dk == Dock::Bottom && o.top == r.bottom()) || (dk == Dock::Top && o.bottom() == r.top) ||
                (dk == Dock::Left && o.right() == r.left) || (dk == Dock::Right && o.left == r.right()))
        << paneName(drag->target());
    const int before = across ? m.width(drag->target()) : m.height(drag->target());
    // Towards the neighbour it shrinks, away from it it grows.
    const int towards = (dk == Dock::Bottom || dk == Dock::Right) ? 40 : -40;
    const Point way = across ? Point{towards, 7} : Point{7, towards};
    EXPECT_EQ(drag->sizeFor(way), before - 40);
    EXPECT_EQ(drag->sizeFor({-way.x, -way.y}), before + 40);
    EXPECT_EQ(drag->sizeFor({way.x * 100, way.y * 100}), 0);
    drag->resize(m, before - 40);
    EXPECT_EQ(across ? m.width(drag->target()) : m.height(drag->target()), before - 40);
  }
}

TEST(SplitterDrag, NoneWithoutAVisibleNeighbour) {
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow p = test::startedPanel(d, {0, 0, 1920, 1040});
  const auto drag = SplitterDrag::start(p.panes, Pane::MSSlr);
  ASSERT_TRUE(drag);
  p.panes.setVisible(drag->target(), false);
  EXPECT_FALSE(SplitterDrag::start(p.panes, Pane::MSSlr));
}

}  // namespace
}  // namespace kt::practical
