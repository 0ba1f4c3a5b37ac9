// Remembered sizes of any value, through kt-layout's --set as a hand edit or
// another screen leaves them in setup.ini: the panel stays within its tracking
// limits and the work area, and the office window keeps room beside it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/tool_run.h"

namespace kt {
namespace {

constexpr int kWaR = 1920, kWaB = 1040;  // work area 0,0,1920,1040 at 96 dpi
constexpr int kMimW = 90, kMimH = 80;    // the panel's minimum sizes at 96 dpi

// "name a b c d" lines of the report, by name.
std::map<std::string, std::vector<int>> runLayout(const std::vector<std::string>& keys, std::string* out) {
  std::string cmd = test::quoted(KT_LAYOUT_TOOL) + " --work-area 0,0,1920,1040 --dpi 96";
  for (const std::string& k : keys) cmd += " --set " + test::quoted(k);
  const test::ToolRun r = test::runTool(cmd);
  *out = r.out;
  std::map<std::string, std::vector<int>> lines;
  if (r.status != 0) return lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name != "panel" && name != "limits" && name != "office" && name != "detached") continue;
    std::vector<int> v;  // the numbers of the line ("border" names the last, "none" has none)
    for (std::string word; words >> word;)
      if (word != "border" && word != "none") v.push_back(std::stoi(word));
    lines[name] = v;
  }
  return lines;
}

struct Case {
  const char* what;
  std::vector<std::string> keys;
  std::vector<int> panel;   // left top width height, when the case pins it
  std::vector<int> office;  // left top width height, when the case pins it
};

TEST(RememberedSizes, HeldToTheWorkAreaAndTheTrackingLimits) {
  const std::string kMax = "2147483647", kMin = "-2147483648";
  const Case cases[] = {
      {"start-up", {}, {-3, -3, 365, 1046}, {362, 0, 1558, 1040}},
      {"left-right, sample width at the int limit", {"仕上り見本縦横=1", "移動後サブ横幅=" + kMax}, {-3, -3, 1836, 1046}, {}},
      {"left-right, sample width beyond the maximum", {"仕上り見本縦横=1", "移動後サブ横幅=1500"}, {-3, -3, 1836, 1046}, {}},
      {"left L-shape, sample height from a taller screen", {"仕上り見本縦横=2", "移動後サブ縦幅=1200"}, {}, {367, 0, 1553, kMimH}},
      {"left L-shape, question width at the int limit", {"仕上り見本縦横=2", "移動後メイン横幅=" + kMax}, {}, {}},
      {"left, a negative width counts as none", {"移動後メイン横幅=" + kMin}, {-3, -3, 365, 1046}, {}},
      {"bottom, height at the int limit", {"位置=2", "移動後メイン縦幅=" + kMax}, {-3, 77, 1926, 966}, {0, 0, 1920, 77}},
      {"bottom top-bottom, height at the int limit", {"位置=2", "仕上り見本縦横=2", "移動後メイン縦幅=" + kMax}, {-3, 77, 1926, 966}, {}},
      {"bottom L-shape, question height at the int limit", {"位置=2", "仕上り見本縦横=1", "移動後メイン縦幅=" + kMax}, {}, {}},
      {"bottom L-shape preview, sample width at the int limit",
       {"位置=2", "仕上り見本縦横=1", "全体表示フラグ=0", "プレビュー表示フラグ=1", "移動後サブ横幅=" + kMax}, {}, {}},
      {"bottom preview, both heights at the int limit",
       {"位置=2", "仕上り見本縦横=2", "全体表示フラグ=0", "プレビュー表示フラグ=1", "格納前メイン縦幅=" + kMax,
        "移動後サブ縦幅=" + kMax}, {}, {}},
      {"bottom folded, sample row taller than the screen", {"位置=2", "仕上り見本縦横=2", "全体表示フラグ=0", "格納前サブ縦幅=5000"}, {}, {}},
      {"bottom folded L-shape, sample width at the int limit", {"位置=2", "仕上り見本縦横=1", "全体表示フラグ=0", "格納前サブ横幅=" + kMax}, {}, {}},
      {"left folded L-shape, negative sample height", {"仕上り見本縦横=2", "全体表示フラグ=0", "格納前サブ縦幅=-5"}, {}, {}},
      {"left folded left-right, sample width at the int limit", {"仕上り見本縦横=1", "全体表示フラグ=0", "格納前サブ横幅=" + kMax}, {}, {}},
      {"left preview, width beyond the screen", {"全体表示フラグ=0", "プレビュー表示フラグ=1", "格納前フォーム横幅=99999"}, {}, {}},
      {"overlapped left, width at the int limit", {"ウィンドウを並べて配置=2", "移動後メイン横幅=" + kMax}, {}, {}},
      {"overlapped bottom, height at the int limit", {"位置=2", "ウィンドウを並べて配置=2", "移動後メイン縦幅=" + kMax}, {}, {}},
      {"detached window at the int limits",
       {"ウィンドウを並べて配置=2", "仕上り見本縦横=3", "分離時サブ左=" + kMax, "分離時サブ上=" + kMin, "分離時サブ横幅=" + kMax,
        "分離時サブ縦幅=" + kMax}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    auto r = runLayout(c.keys, &out);
    ASSERT_EQ(r["panel"].size(), 5u) << out;
    ASSERT_EQ(r["limits"].size(), 4u) << out;
    const int l = r["panel"][0], t = r["panel"][1], w = r["panel"][2], h = r["panel"][3], b = r["panel"][4];
    const std::vector<int>& lim = r["limits"];
    EXPECT_GE(w, lim[0]) << out;
    EXPECT_GE(h, lim[1]) << out;
    EXPECT_LE(w, lim[2]) << out;
    EXPECT_LE(h, lim[3]) << out;
    EXPECT_GE(l, -b) << out;
    EXPECT_GE(t, -b) << out;
    EXPECT_LE(l + w, kWaR + b) << out;
    EXPECT_LE(t + h, kWaB + b) << out;
    if (!c.panel.empty()) {
      EXPECT_EQ(std::vector<int>(r["panel"].begin(), r["panel"].begin() + 4), c.panel) << out;
    }
    // The office window keeps about what the tracking limits leave it anywhere
    // (a preview at the bottom stands a border higher).
    if (r["office"].size() == 4) {
      EXPECT_GE(r["office"][2], kMimW - 2 * b) << out;
      EXPECT_GE(r["office"][3], kMimH - 2 * b) << out;
    }
    if (!c.office.empty()) {
      EXPECT_EQ(r["office"], c.office) << out;
    }
    // A placed detached window lies around the work area.
    if (r["detached"].size() == 4) {
      for (int v : r["detached"]) EXPECT_LT(std::abs(v), 4 * kWaR) << out;
    }
  }
}

}  // namespace
}  // namespace kt
