/*
 * Screen-free helpers behind the extension dialogs: the upper limit, minutes converted from the
 * field's scaled value, and the refusal and confirmation texts.
 */
#include "flow/time_extension_rules.h"

#include "foundation/numbers.h"
#include "widgets/numeric_text.h"

namespace kt {

int extensionLimit(int allMinutes) {
  // 64 bits: all + 1 must not overflow; truncating division rounds negatives up already.
  const std::int64_t all = allMinutes;
  // For example, all 61 gives (61 + 1) / 2 = 31, and all -3 gives -3 / 2 = -1.
  return static_cast<int>(all >= 0 ? (all + 1) / 2 : all / 2);
}

int extensionMinutes(std::int64_t scaledValue) {
  return static_cast<int>(nearest(static_cast<double>(scaledValue) / static_cast<double>(kNumScale)));
}

std::string extensionTooLongMessage(int limit) { return "E11" + std::to_string(limit) + "分以上は設定できません。"; }

// A new value of 0 reads as a cancellation; otherwise the wording depends on whether an extension
// already existed.
std::string extensionDoneText(int n, int oldAddTime) {
  if (n == 0) return "試験時間の延長を解除しました。";
  if (oldAddTime != 0) return "試験時間の延長を" + std::to_string(n) + "分に変更しました。";
  return "試験時間を" + std::to_string(n) + "分延長しました。";
}

}  // namespace kt
