#include <gtest/gtest.h>

#include "flow/step_header_layout.h"

namespace kt {
namespace {

// Titles measured as 13 px per character and 18 px per line, enough to check centring.
Size measure(const std::string& t) {
  int lines = 1, longest = 0, cur = 0;
  for (std::size_t i = 0; i < t.size();) {
    if (t.compare(i, 2, "\r\n") == 0) {
      ++lines;
      cur = 0;
      i += 2;
      continue;
    }
    const unsigned char c = t[i];
    i += c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    longest = std::max(longest, ++cur);
  }
  return {longest * 13, lines * 18};
}

StepHeaderInput input(int parts, std::vector<bool> precautions, int p, int s, int dpi = 96) {
  StepHeaderInput in;
  in.parts = parts;
  in.precautions = std::move(precautions);
  for (int i = 1; i <= parts; ++i) in.partNames.push_back(i == 1 ? "知識試験" : "実技試験");
  in.p = p;
  in.s = s;
  in.dpi = dpi;
  in.circle = {33, 32};
  in.numberHeight = 17;
  in.titleSize = measure;
  return in;
}

TEST(StepHeader, CircleCountDecidesTheConnectorLength) {
  struct Case {
    int parts;
    std::vector<bool> pre;
    int dpi;
    int circles, length, gap;
  };
  const Case cases[] = {
      {1, {true}, 96, 5, 140, 140},        {2, {true, true}, 96, 8, 105, 105},
      {2, {true, false}, 96, 7, 127, 127}, {2, {false, false}, 96, 6, 140, 140},
      {0, {}, 96, 2, 140, 140},            {2, {true, false}, 144, 7, 127, 190},  // 190.5 -> 190
      {1, {false}, 144, 4, 140, 210},
  };
  for (const auto& c : cases) {
    const StepHeaderLayout l = layoutStepHeader(input(c.parts, c.pre, 1, 20, c.dpi), 1920, 5);
    EXPECT_EQ(l.circleCount, c.circles);
    EXPECT_EQ(static_cast<int>(l.circles.size()), c.circles);
    EXPECT_EQ(static_cast<int>(l.connectors.size()), c.circles - 1);
    EXPECT_EQ(l.connectorLength, c.length);
    EXPECT_EQ(l.gap, c.gap);
    for (const auto& co : l.connectors) EXPECT_EQ(co.width, c.gap + 4);
  }
}

TEST(StepHeader, GeometryOfOnePartWithPrecautions) {
  const StepHeaderLayout l = layoutStepHeader(input(1, {true}, 1, 20), 1000, 5);
  ASSERT_EQ(l.circles.size(), 5u);
  const int lefts[] = {50, 50 + 33 + 140, 50 + 2 * (33 + 140), 50 + 3 * (33 + 140), 50 + 4 * (33 + 140)};
  const char* titles[] = {"会場コードと\r\n受験番号の入力", "試験情報の\r\n確認と入力", "注意事項", "試験の実施",
                          "答案ファイルの作成"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(l.circles[k].left, lefts[k]);
    EXPECT_EQ(l.circles[k].top, 60);
    EXPECT_EQ(l.circles[k].title, titles[k]);
    EXPECT_EQ(l.circles[k].titleTop, 92);
    EXPECT_EQ(l.circles[k].numberTop, 60 + 8);  // nearest(15 / 2) = 8
  }
  EXPECT_EQ(l.circles[0].number, "１");
  EXPECT_EQ(l.circles[4].number, "５");
  // Title centred: 50 + nearest(16.5) - nearest(7 * 13 / 2) = 50 + 16 - 46 (45.5 -> 46).
  EXPECT_EQ(l.circles[0].titleLeft, 50 + 16 - 46);
  // Connector 1 starts 2 px inside circle 1 and is centred on the circle's middle row.
  EXPECT_EQ(l.connectors[0].left, 50 + 33 - 2);
  EXPECT_EQ(l.connectors[0].top, 60 + 16 - 2);
  // Bracket from the middle of the information circle to the middle of the exam circle.
  ASSERT_EQ(l.brackets.size(), 1u);
  EXPECT_EQ(l.brackets[0].a, lefts[1] + 33 - 16);
  EXPECT_EQ(l.brackets[0].b, lefts[3] + 33 - 16);
  EXPECT_EQ(l.brackets[0].labelWidth, l.brackets[0].b - l.brackets[0].a);
  EXPECT_EQ(l.brackets[0].name, "知識試験");
  EXPECT_EQ(l.panelWidth, lefts[4] + 33 + 50);
  EXPECT_EQ(l.panelWidth, 825);
  EXPECT_EQ(l.panelLeft, 88);  // 87.5 goes to the even neighbour
  EXPECT_EQ(l.panelHeight, 92 + 36);
  EXPECT_EQ(l.bandHeight, 5 + 92 + 36);
}

// A header wider than the band would run under the logo and the close image
// (and off both edges): its gaps shrink until it fits between them.
TEST(StepHeader, TooWideHeaderFitsBetweenLogoAndCloseImage) {
  struct Case {
    int parts, width, dpi;
    bool compressed;
  };
  const Case cases[] = {
      {1, 1920, 96, false}, {2, 1366, 96, false}, {3, 1366, 96, true}, {2, 1920, 144, false},
      {3, 1024, 96, true},  {2, 1366, 144, true}, {3, 1920, 96, true},
  };
  for (const Case& c : cases) {
    StepHeaderInput in = input(c.parts, std::vector<bool>(static_cast<std::size_t>(c.parts), true), 1, 20, c.dpi);
    in.reserveLeft = 150;
    in.reserveRight = 38;
    const StepHeaderLayout l = layoutStepHeader(in, c.width, 5);
    const std::string at = std::to_string(c.parts) + " parts, " + std::to_string(c.width) + " px";
    EXPECT_EQ(l.compressed, c.compressed) << at;
    // What it draws (circles and titles) stays clear of logo and close image.
    for (const auto& ci : l.circles) {
      EXPECT_GE(l.panelLeft + std::min(ci.left, ci.titleLeft), 150) << at;
      EXPECT_LE(l.panelLeft + std::max(ci.left + 33, ci.titleLeft + ci.titleSize.width), c.width - 38) << at;
    }
    if (c.compressed) {
      EXPECT_GE(l.panelLeft, 150) << at;
      EXPECT_LE(l.panelLeft + l.panelWidth, c.width - 38) << at;
    }
    // Still one row of circles in order, each connector as wide as its gap.
    for (std::size_t k = 1; k < l.circles.size(); ++k)
      EXPECT_EQ(l.circles[k].left, l.circles[k - 1].left + 33 + l.gap) << at;
    for (const auto& co : l.connectors) EXPECT_EQ(co.width, l.gap + 4) << at;
    if (!c.compressed) {
      EXPECT_EQ(l.panelLeft, layoutStepHeader(input(c.parts, in.precautions, 1, 20, c.dpi), c.width, 5).panelLeft);
    }
  }
}

TEST(StepHeader, LastPartOfSeveralHasTheResumeTitle) {
  const StepHeaderLayout l = layoutStepHeader(input(2, {true, true}, 1, 20), 1920, 5);
  EXPECT_EQ(l.circles[1].title, "試験情報の\r\n確認と入力");
  EXPECT_EQ(l.circles[4].title, "試験情報の確認\r\n（実技再開時のみ）");
  EXPECT_EQ(l.brackets.size(), 2u);
}

std::string colours(const StepHeaderLayout& l) {
  std::string out;
  for (const auto& c : l.circles) {
    out += c.colour == kStepBlue ? 'B' : c.colour == kStepGray ? 'g' : c.colour == kStepLightOrange ? 'o' : 'O';
  }
  out += '|';
  for (const auto& co : l.connectors) out += co.fill == co.width ? '=' : co.fill == 0 ? '-' : '?';
  return out;
}

TEST(StepHeader, ColoursFollowPartAndStage) {
  struct Case {
    int p, s;
    const char* want;
  };
  // Two parts, both with precautions: candidate, (info, pre, exam) x 2, final.
  const Case cases[] = {
      {1, 20, "BBgoggog|=------"},  // part 1, candidate information
      {1, 25, "BBBoggog|==-----"},  // part 1 precautions
      {1, 30, "BBBOggog|===----"},  // part 1 start screen: exam circle orange
      {1, 40, "BBBOggog|===----"},
      {1, 50, "BBBBggog|===----"},  // sample result: exam done
      {2, 20, "BBBBBgog|====---"},  // part 2 information; its precautions still to come
      {2, 30, "BBBBBBOg|======-"},
      {99, 60, "BBBBBBBB|======="},  // answer-file mode: everything done
      {0, 10, "Bggoggog|-------"},   // pending scoring-data step
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colours(layoutStepHeader(input(2, {true, true}, c.p, c.s), 1920, 5)), c.want)
        << "p=" << c.p << " s=" << c.s;
  }
}

}  // namespace
}  // namespace kt
