// Title, end mark and splitter limits of the knowledge test screen.
#include <gtest/gtest.h>

#include "foundation/exam_settings.h"
#include "knowledge/test_screen_rules.h"
#include "screens/test_title.h"

namespace kt {
namespace {

// Each case sets the exam code and which of version and pattern show. A known code such as EL or
// WD gives the module's name, and XX falls back to the exam name. The shown parts go into one
// bracket, version first, separated by a space.
TEST(testScreenTitle, StartTextVersionAndPattern) {
  TitleFacts f;
  f.examName = "表計算ソフト技能認定試験";
  f.kyuName = "２級";
  f.versionName = "Ver.7.4";
  f.patternName = "Aパターン";
  struct Case {
    std::string code;
    bool version, pattern;
    std::string title;
  };
  const Case cases[] = {
      {"EL", true, false, "Excel試験 ２級 知識試験（Ver.7.4）"},
      {"AD", false, false, "Access試験 ２級 知識試験"},
      {"WD", true, true, "Word試験 ２級 知識試験（Ver.7.4 Aパターン）"},
      {"PP", false, true, "PowerPoint試験 ２級 知識試験（Aパターン）"},
      {"XX", false, false, "表計算ソフト技能認定試験 ２級 知識試験"},
  };
  for (const Case& c : cases) {
    f.examCode = c.code;
    f.versionShown = c.version;
    f.patternShown = c.pattern;
    // Streaming the code names the failing case in the message.
    EXPECT_EQ(testScreenTitle(f, "知識試験"), c.title) << c.code;
  }
}

// An ordinary end gives "E" and a time-out gives "T". The mark is empty when the second flag comes
// with a time-out or when the third flag is set.
TEST(PartEndMark, TimeOutDebugAndSample) {
  EXPECT_EQ(partEndMark(false, false, false), "E");
  EXPECT_EQ(partEndMark(true, false, false), "T");
  EXPECT_EQ(partEndMark(true, true, false), "");
  EXPECT_EQ(partEndMark(false, false, true), "");
}

TEST(KnowledgeTestSplitters, ListAndColumnNeverShrinkAndThePageKeepsItsMinimum) {
  // Question list: start width 180; main area 1000 wide with a 193 answer column.
  EXPECT_EQ(clampSelectWidth(150, 180, 180, 1000, 193, 100), 180);
  EXPECT_EQ(clampSelectWidth(300, 180, 180, 1000, 193, 100), 300);
  // The upper limit works out as 1000 − 193 + 180 − 100 = 887, so 2000 is cut to 887. A width of
  // 150, below the start width 180, is raised to 180.
  EXPECT_EQ(clampSelectWidth(2000, 180, 180, 1000, 193, 100), 1000 - 193 + 180 - 100);
  // Answer column: start width 193.
  EXPECT_EQ(clampKaitoWidth(120, 193, 1000, 100), 193);
  EXPECT_EQ(clampKaitoWidth(400, 193, 1000, 100), 400);
  // 950 is cut to 1000 − 100 = 900, and 120 is raised to the start width 193.
  EXPECT_EQ(clampKaitoWidth(950, 193, 1000, 100), 900);
}

}  // namespace
}  // namespace kt
