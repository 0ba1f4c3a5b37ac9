#pragma once
// What the side panel decides without a screen: its title, the wheel's scroll
// direction and the layout of the header block's controls.
#include <string>
#include <string_view>

#include "foundation/geometry.h"
#include "practical/dpi_sizes.h"

namespace kt::practical {

struct PanelTitleFacts {
  std::string examCode;     // system.ini 試験コード
  std::string examName;     // 試験名
  std::string kyuName;      // 級名
  bool versionShown = false;
  std::string versionName;  // バージョン名
  bool patternShown = false;
  std::string patternName;  // パターン名
};
PanelTitleFacts ReadPanelTitleFacts();
// "Excel試験 ２級 実技試験（Ver.7.4 A）".
std::string PracticalTestTitle(const PanelTitleFacts& facts);

// One wheel notch over the question page or the picture: down for a delta of
// 0 or less, up otherwise; in lines (positive: down).
inline int wheelLines(int delta) { return delta > 0 ? -1 : 1; }

// The header block (MidashiPnl) as designed: clock, layout icons and the end
// button, scaled to the display. The end button stays at the right edge.
struct HeaderLayout {
  Rect timeTrack, timeLabel, endBtn, noVisibledBtn;
  Rect leftIcon, bottomIcon, windowIcon, folderIcon, saveIcon, loadIcon;
};
HeaderLayout headerLayout(int headerWidth, const DpiSizes& d);

// The question pane's button row (MondaiBtnTitlePnl), left to right.
struct QuestionButtonRow {
  Rect minus, hundred, plus, printCmb, backBtn, nextBtn;
};
QuestionButtonRow questionButtonRow(const DpiSizes& d);

}  // namespace kt::practical
