/*
 * Limits the two splitters of the knowledge test screen: each new width is first raised to its
 * minimum and then capped, so when the two conflict the cap wins.
 */
#include "knowledge/test_screen_rules.h"

#include <algorithm>


namespace kt {

int clampSelectWidth(int newWidth, int selectMin, int selectWidth, int mainKaitoWidth, int kaitoWidth, int mondaiMin) {
  newWidth = std::max(newWidth, selectMin);
  const int widest = mainKaitoWidth - kaitoWidth + selectWidth - mondaiMin;
  return std::min(newWidth, widest);
}

int clampKaitoWidth(int newWidth, int kaitoMin, int mainKaitoWidth, int mondaiMin) {
  newWidth = std::max(newWidth, kaitoMin);
  return std::min(newWidth, mainKaitoWidth - mondaiMin);
}

}  // namespace kt
