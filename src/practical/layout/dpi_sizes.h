#pragma once
// Sizes of the side panel designed at 96 dots per inch, scaled once to the
// display's horizontal density (halves to even).
namespace kt::practical {

struct DpiSizes {
  int dpi = 96;
  int mimW = 90;          // DPI_MIM_SIZE_WIDTH
  int mimH = 80;          // DPI_MIM_SIZE_HEIGHT
  int defW = 365;         // DPI_DEF_SIZE_WIDTH
  int defH = 250;         // DPI_DEF_SIZE_HEIGHT
  int midW = 365;         // DPI_MIDASHI_WIDTH
  int midH = 250;         // DPI_MIDASHI_HEIGHT
  int shiW = 365;         // DPI_SHIAGARI_WIDTH
  int shiH = 365;         // DPI_SHIAGARI_HEIGHT
  int titleH = 26;        // DPI_TITLE_HEIGHT
  int titleW = 26;        // DPI_TITLE_WIDTH
  int midTitleH = 92;     // DPI_MIDASHI_TITLE_HEIGHT
  int waku = 5;           // DPI_DEF_WAKU_SIZE
  int sb = 3;             // DPI_SELF_BORDER
  int subW = 34;          // DPI_MIM_SUB_SIZE_WIDTH
  int subH = 80;          // DPI_MIM_SUB_SIZE_HEIGHT
  // Icon sizes: the 20 and 24 pixel icons and the 28 x 20 hundred-percent button.
  int icon20 = 20;
  int icon24 = 24;
  int icon28 = 28;

  static DpiSizes at(int dpi);
};

}  // namespace kt::practical
