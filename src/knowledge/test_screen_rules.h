#pragma once
// Decisions of the knowledge test screen that need no screen: how far its two
// splitters may move.
#include <string>
#include <string_view>

namespace kt {

// MMSprCanResize: the new width of the question list, not below its start
// width, leaving the page at least mondaiMin.
int clampSelectWidth(int newWidth, int selectMin, int selectWidth, int mainKaitoWidth, int kaitoWidth, int mondaiMin);
// MKSprCanResize: the new width of the answer column, not below its start
// width, leaving the page at least mondaiMin.
int clampKaitoWidth(int newWidth, int kaitoMin, int mainKaitoWidth, int mondaiMin);

}  // namespace kt
