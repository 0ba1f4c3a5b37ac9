// The side panel's title as the exam folder's settings make it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../support/test_support.h"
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
    test::ScratchFolder dir;
    std::filesystem::create_directories(dir / "system");
    const std::string sys = "system/system.ini";
    WriteIni(sys, "基本情報", "試験コード", false, c.code);
    WriteIni(sys, "基本情報", "試験名", false, "表計算検定");
    WriteIni(sys, "基本情報", "級名", false, "２級");
    WriteIni(sys, "基本情報", "バージョン表示", false, c.versionShown);
    WriteIni(sys, "基本情報", "バージョン名", false, c.versionName);
    WriteIni(sys, "基本情報", "パターン表示", false, c.patternShown);
    WriteIni(sys, "基本情報", "パターン名", false, "A");
    EXPECT_EQ(TestScreenTitle(ReadTitleFacts(), "実技試験"), c.expected) << c.code << c.versionShown << c.patternShown;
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

}  // namespace
}  // namespace kt::practical
