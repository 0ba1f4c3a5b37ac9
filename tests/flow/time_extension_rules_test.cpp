// Limit and confirmation texts of the proctor's time extension.
#include <gtest/gtest.h>

#include <climits>

#include "flow/time_extension_rules.h"

namespace kt {
namespace {

// Halves round toward positive infinity: 45 gives 23 and -5 (-2.5) gives -2. INT_MAX gives
// 1073741824 and INT_MIN gives -1073741824, so the result is reached without int overflow at
// either end.
TEST(ExtensionLimit, IsHalfTheTimeRoundedUp) {
  const struct {
    int all, limit;
  } cases[] = {{45, 23}, {50, 25}, {1, 1}, {0, 0}, {-1, 0}, {-5, -2}, {INT_MAX, 1073741824}, {INT_MIN, -1073741824}};
  for (const auto& c : cases) EXPECT_EQ(extensionLimit(c.all), c.limit) << "all " << c.all;
}

TEST(ExtensionLimit, RefusalNamesTheLimit) {
  // The expected text carries the limit just before 分以上, and 23 in gives 23 in the text.
  EXPECT_EQ(extensionTooLongMessage(23), "E1123分以上は設定できません。");
}

// The field value is scaled by 10000, so 230000 is 23 minutes. Halves go to the even neighbour:
// 25000 (2.5) gives 2, 35000 (3.5) gives 4, and 24999 gives 2.
TEST(ExtensionMinutes, RoundsTheFieldValueToWholeMinutes) {
  const struct {
    long long scaled;
    int minutes;
  } cases[] = {{230000, 23}, {-50000, -5}, {0, 0}, {25000, 2}, {35000, 4}, {24999, 2}};
  for (const auto& c : cases) EXPECT_EQ(extensionMinutes(c.scaled), c.minutes) << c.scaled;
}

// A new value of 0 gives the lifted text. An old value of 0 gives the "extended by" text, even for
// -5. Any other pair gives the "changed to" text.
TEST(ExtensionDoneText, DependsOnTheNewAndTheOldExtension) {
  const struct {
    int n, old;
    const char* text;
  } cases[] = {
      {0, 10, "試験時間の延長を解除しました。"},
      {10, 0, "試験時間を10分延長しました。"},
      {15, 10, "試験時間の延長を15分に変更しました。"},
      {-5, 0, "試験時間を-5分延長しました。"},
  };
  for (const auto& c : cases) EXPECT_EQ(extensionDoneText(c.n, c.old), c.text) << c.n << " after " << c.old;
}

}  // namespace
}  // namespace kt
