#pragma once
// Decisions of the knowledge test screen that need no screen: the end mark a
// confirmed end writes, and how far its two splitters may move.
#include <string>
#include <string_view>

namespace kt {

// 正常終了 after the candidate confirmed the end: "T" after a time-out, else
// "E"; "" (nothing written) with "-debug" or in a sample exam.
std::string testScreenEndMark(bool timeOut, bool debug, bool sample);

// MMSprCanResize: the new width of the question list, not below its start
// width, leaving the page at least mondaiMin.
int clampSelectWidth(int newWidth, int selectMin, int selectWidth, int mainKaitoWidth, int kaitoWidth, int mondaiMin);
// MKSprCanResize: the new width of the answer column, not below its start
// width, leaving the page at least mondaiMin.
int clampKaitoWidth(int newWidth, int kaitoMin, int mainKaitoWidth, int mondaiMin);

}  // namespace kt
