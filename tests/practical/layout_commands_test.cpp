// Layout commands: the key transitions of every command over every state, and
// the worked examples carried out on a real setup.ini.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "../support/test_support.h"
#include "foundation/ini_store.h"
#include "layout_fixture.h"
#include "practical/layout/layout_commands.h"
#include "practical/office/office_placement.h"
#include "practical/office/office_placement.h"

namespace kt::practical {
namespace {

using test::describe;
using test::startedPanel;

// Work area shared by every on-disk test and by the transition table; the expected rectangles
// below, such as the start-up panel at -3,-3 365x1046, are worked out against it at 96 dpi.
const Rect kWa{0, 0, 1920, 1040};

using Keys = std::map<std::string, std::string, std::less<>>;

// The key texts of a state; an unknown value is written as none.
Keys keysOf(const LayoutState& s) {
  // keyText is called with each enum field of the state, so t turns position, arrangement, flags
  // and mode into their key texts; the two open flags go through openText instead.
  auto t = [](auto v) { return std::string(keyText(v)); };
  // Only these seven keys are compared by the transition table; size keys are not seeded, so play
  // holds one only if a step writes it.
  return {{"位置", t(s.position)},
          {"問題状況", std::string(openText(s.questionOpen))},
          {"仕上り見本状況", std::string(openText(s.sampleOpen))},
          {"仕上り見本縦横", t(s.arrangement)},
          {"全体表示フラグ", t(s.whole)},
          {"プレビュー表示フラグ", t(s.preview)},
          {"ウィンドウを並べて配置", t(s.mode)}};
}

// The setup.ini writes of the steps, applied to keys (copies from layout.ini
// [条件] taken from saved); the apply arguments seen.
struct Played {
  // Setup keys by name alone; the section a step names is not looked at.
  Keys keys;
  // One (fromLayoutFile, reposition) pair for each Apply step, in step order.
  std::vector<std::pair<bool, bool>> applies;
};
// Steps are replayed in order, so a Copy after a Write sees the written value. Writes and copies
// aimed at any file but setup.ini are dropped, as are all other step kinds, such as pane sizes and
// effects.
Played play(const Steps& steps, Keys keys, const Keys& saved = {}) {
  Played p{std::move(keys), {}};
  for (const Step& s : steps) {
    if (s.kind == Step::Kind::Write && s.file == IniFile::Setup) p.keys[s.key] = s.value;
    if (s.kind == Step::Kind::Copy && s.file == IniFile::Setup) {
      // A copy from setup.ini reads the keys as changed so far; a copy from any other file reads
      // saved.
      const Keys& from = s.fromFile == IniFile::Setup ? p.keys : saved;
      auto it = from.find(s.fromKey);
      // A source key that is absent is copied as an empty string rather than leaving the target
      // unchanged, which is what MissingLayoutFileWritesEmptyKeys sees on disk.
      p.keys[s.key] = it == from.end() ? std::string() : it->second;
    }
    // Every Apply is recorded, so a command that applies twice yields two pairs and fails a
    // one-pair expectation.
    if (s.kind == Step::Kind::Apply) p.applies.push_back({s.fromLayoutFile, s.reposition});
  }
  return p;
}

// The transition table, written out on its own: the expected keys and apply
// arguments of each command from the keys before it.
struct Transition {
  // Name printed with every failure.
  const char* name;
  // Builds the steps from a context; the table never runs them, it only plays them through play.
  std::function<Steps(const CommandContext&)> command;
  // Turns the keys before into the keys expected after and fills the expected applies; an early
  // return leaves both untouched, which demands unchanged keys and no Apply at all.
  std::function<void(Keys&, std::vector<std::pair<bool, bool>>&)> expect;
};

// Each entry pairs a command with its hand-written rule; the rules read only the seven key texts.
std::vector<Transition> transitions() {
  using A = std::vector<std::pair<bool, bool>>;
  return {
      {"left icon", leftIconClick,
       [](Keys& k, A& a) {
         // The comma operator chains the three writes; left is chosen from any state, always whole
         // and not previewing, with one repositioning Apply.
         k["位置"] = "1", k["全体表示フラグ"] = "1", k["プレビュー表示フラグ"] = "0";
         a = {{false, true}};
       }},
      {"bottom icon", bottomIconClick,
       [](Keys& k, A& a) {
         // Same as the left icon with position 2.
         k["位置"] = "2", k["全体表示フラグ"] = "1", k["プレビュー表示フラグ"] = "0";
         a = {{false, true}};
       }},
      {"question icon", questionIconClick,
       [](Keys& k, A& a) {
         // Only "1" turns into "2"; "2" or any unknown text becomes "1".
         k["問題状況"] = k["問題状況"] == "1" ? "2" : "1";
         // The panel is repositioned only when the mode key is exactly "1".
         a = {{false, k["ウィンドウを並べて配置"] == "1"}};
       }},
      {"sample icon", sampleIconClick,
       [](Keys& k, A& a) {
         // With arrangement "0" the icon opens or closes the sample; with any other arrangement it
         // only sets the arrangement back to "0" and leaves the open state alone.
         if (k["仕上り見本縦横"] == "0") {
           k["仕上り見本状況"] = k["仕上り見本状況"] == "1" ? "2" : "1";
           // Reposition unless the mode is exactly "2", so an unknown mode repositions too.
           a = {{false, k["ウィンドウを並べて配置"] != "2"}};
         } else {
           k["仕上り見本縦横"] = "0";
           a = {{false, true}};
         }
       }},
      {"detach", detachClick,
       [](Keys& k, A& a) {
         // Detaching sets arrangement "3" from every state, overlapped or not.
         k["仕上り見本縦横"] = "3";
         a = {{false, true}};
       }},
      {"left-right", leftRightClick,
       [](Keys& k, A& a) {
         k["仕上り見本縦横"] = "1";
         a = {{false, true}};
       }},
      {"top-bottom", topBottomClick,
       [](Keys& k, A& a) {
         k["仕上り見本縦横"] = "2";
         a = {{false, true}};
       }},
      {"fold icon", foldClick,
       [](Keys& k, A& a) {
         // Folding from "1" repositions; unfolding from "0" or from an unknown text sets "1" and
         // applies without repositioning.
         const bool whole = k["全体表示フラグ"] == "1";
         k["全体表示フラグ"] = whole ? "0" : "1";
         k["プレビュー表示フラグ"] = "0";
         a = {{false, whole}};
       }},
      {"title click", titleClick,
       [](Keys& k, A& a) {
         // Only an exactly folded panel reacts; otherwise the command must produce no steps.
         if (k["全体表示フラグ"] != "0") return;
         k["全体表示フラグ"] = "1", k["プレビュー表示フラグ"] = "0";
         a = {{false, false}};
       }},
      {"mouse-enter", [](const CommandContext& c) { return previewStart(c, false); },
       [](Keys& k, A& a) {
         // Same guard as the title click: a whole or unknown panel gets no preview.
         if (k["全体表示フラグ"] != "0") return;
         k["プレビュー表示フラグ"] = "1";
         a = {{false, true}};
       }},
      {"preview end", [](const CommandContext& c) { return previewTick(c, {-10000, -10000}, false); },
       [](Keys& k, A& a) {
         // The guard is == "1", not != "0": with an unknown whole flag the preview still ends.
         if (k["全体表示フラグ"] == "1") return;
         k["プレビュー表示フラグ"] = "0";
         a = {{false, true}};
       }},
      {"mode switch", modeSwitchClick,
       [](Keys& k, A& a) {
         // Mode "1" goes to "2"; "2" or unknown goes to "1".
         const bool toSide = k["ウィンドウを並べて配置"] != "1";
         k["ウィンドウを並べて配置"] = toSide ? "1" : "2";
         // Back side by side a detached sample (arrangement "3") is reattached as "1"; in
         // overlapped mode "3" stays.
         if (toSide && k["仕上り見本縦横"] == "3") k["仕上り見本縦横"] = "1";
         a = {{false, true}};
       }},
  };
}

// Every command over every state from test::everyState: the played steps must leave each table key
// as the rule says and carry exactly the expected applies.
TEST(LayoutCommands, ChangeTheKeysAsTheTransitionTableSays) {
  const DpiSizes d = DpiSizes::at(96);
  const PanelWindow panel = startedPanel(d, kWa);
  for (const Transition& t : transitions())
    for (const LayoutState& s : test::everyState()) {
      // The context is built in memory; its panel is one started panel reused for every state, and
      // no step is executed.
      CommandContext c;
      c.state = s;
      c.panel = &panel;
      c.d = d;
      c.workArea = kWa;
      // Each play starts from the keys of s; saved is empty, so any copy from layout.ini yields
      // empty strings.
      const Played got = play(t.command(c), keysOf(s));
      Keys want = keysOf(s);
      std::vector<std::pair<bool, bool>> applies;
      t.expect(want, applies);
      // Only the seven keys of want are compared; extra size keys in got are allowed, and at()
      // finds each since got starts from the same seven.
      for (const auto& [k, v] : want)
        ASSERT_EQ(got.keys.at(k), v) << t.name << ": " << k << " from " << describe(s);
      // The whole apply list must match, so a stray or missing Apply fails.
      ASSERT_EQ(got.applies, applies) << t.name << " from " << describe(s);
    }
}

// The saved conditions differ from the start-up state in several keys, so only a copy of every key
// makes the result equal cond.
TEST(LayoutCommands, LoadTakesEveryKeyFromTheFile) {
  const Keys cond = keysOf({Position::Bottom, false, true, Arrangement::LeftRight, Flag::Off, Flag::On,
                            Mode::Overlapped});
  // cond is the layout.ini [条件] section, read through saved.
  const Played got = play(loadLayoutSteps(), keysOf(startupState()), cond);
  EXPECT_EQ(got.keys, cond);
  // Loading applies once, from the layout file and repositioning.
  EXPECT_EQ(got.applies, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

// ----------------------------------------------------- on a real exam folder

class CommandsOnDisk : public ::testing::Test {
 protected:
  // Writes a setup.ini holding only the section header, then runs the start-up layout, so each
  // test begins from the recommended left layout; tests that loop call SetUp again to reset both
  // file and panel.
  void SetUp() override {
    kt::test::writeBytes(folder_ / "system/1/setup.ini", "[画面情報]\r\n");
    panel_ = PanelWindow::created(d_);
    runSteps("1", startupLayout(), panel_, d_, kWa);
  }
  // Reads [画面情報] of exam "1"; an absent key reads as an empty string.
  std::string key(std::string_view k) { return ReadIni("system/1/setup.ini", "画面情報", k); }
  // Writes a key directly, bypassing any command, so the next run reads it.
  void set(std::string_view k, std::string_view v) { WriteIni("system/1/setup.ini", "画面情報", k, true, v); }
  // The context is read from disk on every call, so each command sees the writes of the ones
  // before; the steps update panel_.
  StepOutcome run(const std::function<Steps(const CommandContext&)>& cmd) {
    const CommandContext c = readCommandContext("1", panel_, d_, kWa);
    return runSteps("1", cmd(c), panel_, d_, kWa);
  }

  // Declared first, so the scratch folder exists before the other members.
  kt::test::ScratchFolder folder_;
  // 96 dpi, matching the sizes worked out against kWa.
  DpiSizes d_ = DpiSizes::at(96);
  // Assigned in SetUp by PanelWindow::created, then laid out by the start-up steps.
  PanelWindow panel_;
};

// The panel overhangs the work area by 3 on each side: -3,-3 and 1040 + 6 high.
TEST_F(CommandsOnDisk, StartUpGivesTheRecommendedLeftLayout) {
  EXPECT_EQ(key("位置"), "1");
  EXPECT_EQ(key("ウィンドウを並べて配置"), "1");
  EXPECT_EQ(panel_.bounds, (Rect{-3, -3, 365, 1046}));
  EXPECT_EQ(panel_.panes.height(Pane::MainPnl), 568);
}

// Overlapped mode with the sample closed: detaching writes a centred position once, then clears
// it.
TEST_F(CommandsOnDisk, DetachingACollapsedSampleCentresTheDefaultPaneOnce) {
  set("ウィンドウを並べて配置", "2");
  set("仕上り見本状況", "2");
  const CommandContext c = readCommandContext("1", panel_, d_, kWa);
  const Steps steps = detachClick(c);
  // Only the steps before the first Apply are played, so before shows the keys as the layout will
  // read them.
  const Played before = play(Steps(steps.begin(), std::find_if(steps.begin(), steps.end(), [](const Step& s) {
                                     return s.kind == Step::Kind::Apply;
                                   })),
                             {});
  // The same left and top reappear as the detached window's bounds below.
  EXPECT_EQ(before.keys.at("分離時サブ左"), "778");
  EXPECT_EQ(before.keys.at("分離時サブ上"), "338");
  // Running all steps lays out once and shows the detached window at the written position.
  const StepOutcome out = runSteps("1", steps, panel_, d_, kWa);
  ASSERT_EQ(out.layouts.size(), 1u);
  EXPECT_EQ(out.layouts[0].detached, DetachedShow::Show);
  EXPECT_EQ(out.layouts[0].detachedSelfSize, (Rect{778, 338, 375, 375}));
  // After the layout the four detached keys are empty again, which is why the centring happens
  // only once.
  for (auto k : {"分離時サブ左", "分離時サブ上", "分離時サブ横幅", "分離時サブ縦幅"}) EXPECT_EQ(key(k), "") << k;
  EXPECT_EQ(key("仕上り見本縦横"), "3");
  EXPECT_EQ(out.logLines, (std::vector<std::string>{"KTMainZ：図・仕上り見本縦表示アイコンをクリック"}));
  // A later layout leaves the window where the candidate put it.
  const StepOutcome again = run(questionIconClick);
  EXPECT_EQ(again.layouts.at(0).detachedSelfSize, std::nullopt);
}

// First click closes the question ("2"), second reopens it ("1").
TEST_F(CommandsOnDisk, QuestionIconTwiceKeepsThePanelSizeOfTheSecondClick) {
  run(questionIconClick);
  EXPECT_EQ(key("問題状況"), "2");
  // Bounds after the first click, i.e. of the closed-question layout.
  const Rect second = panel_.bounds;
  run(questionIconClick);
  EXPECT_EQ(key("問題状況"), "1");
  // The second click stores the width and height the panel had just before it, not the start-up
  // size.
  EXPECT_EQ(key("移動後メイン横幅"), std::to_string(second.width));
  EXPECT_EQ(key("移動後メイン縦幅"), std::to_string(second.height));
}

// Start-up mode "1" switches to "2" and clears windowAutoFlg; after detaching, switching back
// reattaches the sample as "1".
TEST_F(CommandsOnDisk, ModeSwitchRoundTripReattachesADetachedSample) {
  run(modeSwitchClick);
  EXPECT_EQ(key("ウィンドウを並べて配置"), "2");
  EXPECT_FALSE(panel_.windowAutoFlg);
  run(detachClick);
  const StepOutcome back = run(modeSwitchClick);
  EXPECT_EQ(key("ウィンドウを並べて配置"), "1");
  EXPECT_EQ(key("仕上り見本縦横"), "1");
  EXPECT_TRUE(panel_.windowAutoFlg);
  // The reattached sample's separate window is hidden, and HookStart is among the effects.
  EXPECT_EQ(back.layouts.at(0).detached, DetachedShow::Hide);
  EXPECT_NE(std::find(back.effects.begin(), back.effects.end(), Effect::HookStart), back.effects.end());
}

// At start-up the panel is whole, so both hover and title click produce no steps.
TEST_F(CommandsOnDisk, MouseEnterOnAWholeTitleDoesNothing) {
  const CommandContext c = readCommandContext("1", panel_, d_, kWa);
  EXPECT_TRUE(previewStart(c, false).empty());
  EXPECT_TRUE(titleClick(c).empty());
}

// The folded strip is 26 wide at 0,0 without the border overhang; the whole width 365 is kept in
// 格納前フォーム横幅 for the preview.
TEST_F(CommandsOnDisk, FoldPreviewAndBackRestoreTheWholePanel) {
  const Rect whole = panel_.bounds;
  run(foldClick);
  // Full work-area height, unlike the whole panel's 1046.
  EXPECT_EQ(panel_.bounds, (Rect{0, 0, 26, 1040}));
  EXPECT_EQ(key("格納前フォーム横幅"), "365");
  run([](const CommandContext& c) { return previewStart(c, false); });
  EXPECT_EQ(key("プレビュー表示フラグ"), "1");
  EXPECT_EQ(panel_.bounds, (Rect{-3, -3, 365, 1046}));  // 格納前フォーム横幅 is the width here
  // The cursor inside keeps the preview; outside it folds again.
  const StepOutcome inside = run([](const CommandContext& c) { return previewTick(c, {100, 500}, false); });
  // A cursor inside the previewed panel restarts the preview timer.
  EXPECT_EQ(inside.effects, (std::vector<Effect>{Effect::StopPreviewTimer, Effect::StartPreviewTimer}));
  // With the third argument true the tick produces no effects, even with the cursor outside.
  const StepOutcome busy = run([](const CommandContext& c) { return previewTick(c, {900, 500}, true); });
  EXPECT_TRUE(busy.effects.empty());
  // Outside and not busy: the preview ends and the panel folds back to 26.
  run([](const CommandContext& c) { return previewTick(c, {900, 500}, false); });
  EXPECT_EQ(key("プレビュー表示フラグ"), "0");
  EXPECT_EQ(panel_.bounds.width, 26);
  // The title click unfolds, restoring the whole height.
  run(titleClick);
  EXPECT_EQ(key("全体表示フラグ"), "1");
  EXPECT_EQ(panel_.bounds.height, whole.height);
}

// At start-up the question pane is 568 high, above its minimum, so releasing yields no size step.
TEST_F(CommandsOnDisk, ReleasingTheSplitterAboveItsMinimumChangesNoSize) {
  const CommandContext c = readCommandContext("1", panel_, d_, kWa);
  for (const Step& s : splitterReleased(c)) {
    EXPECT_NE(s.kind, Step::Kind::SetPaneHeight);
    EXPECT_NE(s.kind, Step::Kind::SetPaneWidth);
  }
  // Dragged too small, the question pane is given back its minimum less 5.
  panel_.panes.setHeight(Pane::MainPnl, 100);
  // Dragged to 100 it is raised to 151, the sum below.
  const StepOutcome out = run(splitterReleased);
  EXPECT_EQ(panel_.panes.height(Pane::MainPnl), 26 + 30 + 92 + 3 + 5 - 5);
  // The repaint of the splitter comes last.
  EXPECT_EQ(out.effects.back(), Effect::RepaintSplitter);
}

// Top-bottom arrangement, laid out by a bare Apply with the other step fields at their defaults.
TEST_F(CommandsOnDisk, SplitterDragInTheLShapeMovesTheRegionAndTheOffice) {
  set("仕上り見本縦横", "2");
  Step apply;
  apply.kind = Step::Kind::Apply;
  // runSteps is called directly here, so no command context is read.
  runSteps("1", {apply}, panel_, d_, kWa);
  const auto before = panel_.region;
  // Dragging SubSlr to 400 sets the sample clear pane to 400 and reshapes the window region.
  const StepOutcome out = run([](const CommandContext& c) { return splitterDragSteps(c, Pane::SubSlr, 400); });
  EXPECT_EQ(panel_.panes.height(Pane::SubClearPnl), 400);
  EXPECT_NE(panel_.region, before);
  // The fourth region point lies 3 below the pane, at 403.
  EXPECT_EQ(panel_.region.at(3).y, 400 + 3);
  const LayoutState s = readLayoutState("1");
  // The office window starts at 365 - 3 + 5 = 367, runs to the work area's right edge (1920 - 367
  // = 1553 wide) and is as high as the dragged pane, 400.
  EXPECT_EQ(officeRectangle(s, panel_, d_, kWa), (Rect{365 - 3 + 5, 0, 1920 - 367, 400}));
  // Effects in this order: resize flag, region, office window, sample refit.
  EXPECT_EQ(out.effects, (std::vector<Effect>{Effect::SetResizeFlg, Effect::ApplyWindowRegion,
                                              Effect::ArrangeOfficeWindow, Effect::RefitSample}));
}

// Left-right arrangement at the left; the main pane is widened until the sample column is 10 wide.
TEST_F(CommandsOnDisk, ResizeRulesKeepTheSampleColumnOrRow) {
  set("仕上り見本縦横", "1");
  run([](const CommandContext& c) { return leftIconClick(c); });
  panel_.panes.setWidth(Pane::MainPnl, panel_.client().width - 5 - 10);  // the sample column 10 wide
  // After the resize the panel is main width + 5 + 34 wide and only the office window is arranged.
  StepOutcome out = run([](const CommandContext& c) { return panelResized(c, "NONE"); });
  EXPECT_EQ(panel_.bounds.width, panel_.panes.width(Pane::MainPnl) + 5 + 34);
  EXPECT_EQ(out.effects, (std::vector<Effect>{Effect::ArrangeOfficeWindow}));
  // At the left the top-bottom arrangement spans the work area: nothing to keep.
  set("仕上り見本縦横", "2");
  run([](const CommandContext& c) { return leftIconClick(c); });
  const Rect lShape = panel_.bounds;
  // With top-bottom at the left the resize keeps the bounds and also refits the sample.
  out = run([](const CommandContext& c) { return panelResized(c, "PAGE"); });
  EXPECT_EQ(panel_.bounds, lShape);
  EXPECT_EQ(out.effects, (std::vector<Effect>{Effect::ArrangeOfficeWindow, Effect::RefitSample}));
}

// A sample caption docked to the top again is a caption high, whatever it was
// as a strip, and a strip holds the caption alone.
TEST_F(CommandsOnDisk, ASampleCaptionIsACaptionHighWhereverItIsDockedAgain) {
  using Cmd = std::function<Steps(const CommandContext&)>;
  // One sequence of commands, named in the trace.
  struct Walk {
    const char* name;
    std::vector<Cmd> commands;
  };
  const Walk walks[] = {
      {"bottom, collapse, expand", {bottomIconClick, sampleIconClick, sampleIconClick}},
      {"bottom, collapse, left", {bottomIconClick, sampleIconClick, leftIconClick}},
      {"bottom, collapse, top-bottom", {bottomIconClick, sampleIconClick, topBottomClick}},
      {"bottom, collapse, left-right", {bottomIconClick, sampleIconClick, leftRightClick}},
      {"overlapped bottom, collapse, expand", {modeSwitchClick, bottomIconClick, sampleIconClick, sampleIconClick}},
      {"overlapped bottom, collapse, left", {modeSwitchClick, bottomIconClick, sampleIconClick, leftIconClick}},
  };
  for (const Walk& w : walks) {
    // Restarts from a fresh setup.ini and start-up panel, so walks don't carry state into each
    // other.
    SetUp();
    SCOPED_TRACE(w.name);
    for (std::size_t i = 0; i < w.commands.size(); ++i) {
      run(w.commands[i]);
      const DockModel& m = panel_.panes;
      // A caption docked left is the collapsed strip; it must start at the top and show neither
      // buttons nor picture.
      if (m.dock(Pane::ShiagariTitlePnl) == Dock::Left) {
        // Collapsed: nothing above the strip's expand icon.
        EXPECT_EQ(m.rect(Pane::ShiagariTitlePnl).top, 0) << "after command " << i;
        EXPECT_FALSE(m.shown(Pane::ShiagariBtnTitlePnl)) << "after command " << i;
        EXPECT_FALSE(m.shown(Pane::MihonScBox)) << "after command " << i;
      }
    }
    const DockModel& m = panel_.panes;
    // Each walk ends with the sample expanded, its caption docked on top again.
    ASSERT_EQ(m.dock(Pane::ShiagariTitlePnl), Dock::Top);
    EXPECT_EQ(m.rect(Pane::ShiagariTitlePnl).height, d_.titleH);
    EXPECT_TRUE(m.shown(Pane::ShiagariBtnTitlePnl));
    EXPECT_EQ(m.rect(Pane::ShiagariBtnTitlePnl).top, d_.titleH) << "the button row below the caption";
    // The picture is checked only when the sample is open.
    if (key("仕上り見本状況") == "1") {
      EXPECT_GT(m.rect(Pane::MihonScBox).height, 0) << "the picture has room";
    }
  }
}

// The caption icons stand at the right edge of their panes after every size
// change, not only after a layout.
TEST_F(CommandsOnDisk, CaptionIconsFollowTheRightEdgeOfTheirPanes) {
  // The icons run leftwards from each caption's right edge, each icon20 wide with 5 between.
  auto expectAtTheRight = [this](const char* what) {
    const int icon = d_.icon20;
    const Captions& c = panel_.captions;
    EXPECT_EQ(c.shiagari.icon.x, panel_.panes.rect(Pane::ShiagariTitlePnl).width - icon - 5) << what;
    EXPECT_EQ(c.yokoImg.x, c.shiagari.icon.x - icon - 5) << what;
    EXPECT_EQ(c.tateImg.x, c.yokoImg.x - icon - 5) << what;
    EXPECT_EQ(c.mondai.icon.x, panel_.panes.rect(Pane::MondaiTitlePnl).width - icon - 5) << what;
    EXPECT_EQ(c.printImg.x, panel_.panes.rect(Pane::MidashiTopPnl).width - icon - 5) << what;
  };
  run(leftRightClick);  // TateImg: question and sample columns side by side
  const int sampleWidth = panel_.panes.rect(Pane::ShiagariTitlePnl).width;
  // Moving MSSlr 100 right narrows the sample column by 100, checked next.
  run([this](const CommandContext& c) {
    return splitterDragSteps(c, Pane::MSSlr, panel_.panes.width(Pane::MainPnl) + 100);
  });
  ASSERT_EQ(panel_.panes.rect(Pane::ShiagariTitlePnl).width, sampleWidth - 100);
  expectAtTheRight("MSSlr dragged by 100");
  run(splitterReleased);
  expectAtTheRight("MSSlr released");

  // The candidate narrows the panel by its border; the office window is fitted to it.
  Step narrower;
  narrower.kind = Step::Kind::SetPanelBounds;
  narrower.bounds = panel_.bounds;
  narrower.bounds.width -= 40;
  runSteps("1", {narrower}, panel_, d_, kWa);
  expectAtTheRight("border resize");
  const LayoutState s = readLayoutState("1");
  const Rect office = *officeRectangle(s, panel_, d_, kWa);
  // The office window's left edge moved 60 right; the panel is refitted to it directly, with no
  // steps.
  adaptPanelToOffice(s, Rect::fromEdges(office.left + 60, office.top, office.right(), office.bottom()), d_, kWa,
                         panel_);
  expectAtTheRight("refit to the office window");
}

// Hovering over a folded L-shape and away leaves panel and office window as
// they were, however often.
TEST_F(CommandsOnDisk, APreviewOfAFoldedLShapeLeavesTheSizesAsTheyWere) {
  struct Case {
    const char* position;
    const char* arrangement;
    // 1500,100 lies outside the previewed panel in both cases.
    Point away;  // the cursor after the preview
  };
  // Left with top-bottom, and bottom with left-right.
  const Case cases[] = {{"1", "2", {1500, 100}}, {"2", "1", {1500, 100}}};
  for (const Case& k : cases) {
    SetUp();
    SCOPED_TRACE(std::string("位置 ") + k.position + " 仕上り見本縦横 " + k.arrangement);
    set("仕上り見本縦横", k.arrangement);
    // Both names decay to the same function type, so the conditional yields one pointer.
    run(std::string(k.position) == "1" ? leftIconClick : bottomIconClick);
    const Rect wholeSample = panel_.screenRect(Pane::ShiagariWakuPnl);
    run(foldClick);
    const LayoutState folded = readLayoutState("1");
    const Rect sample = panel_.screenRect(Pane::ShiagariWakuPnl);
    const Rect office = *officeRectangle(folded, panel_, d_, kWa);
    // The edge the sample shares with the office window stays where it was.
    auto sharedEdge = [&k](const Rect& r) { return std::string(k.position) == "1" ? r.top : r.right(); };
    EXPECT_EQ(sharedEdge(sample), sharedEdge(wholeSample)) << "folded";
    // Three hovers show that repeating neither drifts the sample nor the office window.
    for (int hover = 1; hover <= 3; ++hover) {
      run([](const CommandContext& c) { return previewStart(c, false); });
      EXPECT_EQ(sharedEdge(panel_.screenRect(Pane::ShiagariWakuPnl)), sharedEdge(sample)) << "preview " << hover;
      run([&k](const CommandContext& c) { return previewTick(c, k.away, false); });
      // A preview that did not end would make the size checks meaningless.
      ASSERT_EQ(key("プレビュー表示フラグ"), "0");
      EXPECT_EQ(panel_.screenRect(Pane::ShiagariWakuPnl), sample) << "after hover " << hover;
      EXPECT_EQ(officeRectangle(folded, panel_, d_, kWa), office) << "after hover " << hover;
    }
  }
}

// Saved in the bottom layout, changed to left, then loaded back: bounds and main width return.
TEST_F(CommandsOnDisk, SavedLayoutLoadsBackWithItsSizes) {
  run(bottomIconClick);
  const Rect bottom = panel_.bounds;
  const int mainW = panel_.panes.width(Pane::MainPnl);
  CommandContext c = readCommandContext("1", panel_, d_, kWa);
  // An empty second argument to saveLayoutSteps.
  runSteps("1", saveLayoutSteps(c, {}), panel_, d_, kWa);
  EXPECT_EQ(ReadIni("system/1/layout.ini", "条件", "位置"), "2");
  run(leftIconClick);
  EXPECT_NE(panel_.bounds, bottom);
  runSteps("1", loadLayoutSteps(), panel_, d_, kWa);
  EXPECT_EQ(key("位置"), "2");
  EXPECT_EQ(panel_.bounds, bottom);
  EXPECT_EQ(panel_.panes.width(Pane::MainPnl), mainW);
}

// Without layout.ini every copied key is empty, and the layout still gives a panel of non-negative
// size.
TEST_F(CommandsOnDisk, MissingLayoutFileWritesEmptyKeys) {
  runSteps("1", loadLayoutSteps(), panel_, d_, kWa);
  EXPECT_EQ(key("位置"), "");
  EXPECT_EQ(key("ウィンドウを並べて配置"), "");
  EXPECT_GE(panel_.bounds.width, 0);
}

}  // namespace
}  // namespace kt::practical

namespace kt::practical {
namespace {

// Keys kept in memory, so that long walks need no disk.
struct MemoryKeys {
  // Keyed "S|" for setup.ini or "L|" otherwise, then section and name joined by "|".
  std::map<std::string, std::string, std::less<>> values;
  // The lambdas capture this, so the returned source is valid only while this object lives.
  KeySource source() {
    KeySource k;
    auto id = [](IniFile f, std::string_view s, std::string_view n) {
      return std::string(f == IniFile::Setup ? "S|" : "L|") + std::string(s) + "|" + std::string(n);
    };
    k.read = [this, id](IniFile f, std::string_view s, std::string_view n) {
      auto it = values.find(id(f, s, n));
      // An absent key reads as an empty string, as on disk.
      return it == values.end() ? std::string() : it->second;
    };
    k.write = [this, id](IniFile f, std::string_view s, std::string_view n, std::string_view v) {
      values[id(f, s, n)] = std::string(v);
    };
    return k;
  }
};

// Every shown pane must lie within its parent's size, or the client size for a root pane; hidden
// panes are skipped since they keep their last bounds.
void expectSoundPanel(const PanelWindow& p, const std::string& what) {
  ASSERT_GE(p.bounds.width, 0) << what;
  ASSERT_GE(p.bounds.height, 0) << what;
  const Size client = p.client();
  for (int i = 0; i < kPaneCount; ++i) {
    const Pane x = static_cast<Pane>(i);
    if (!p.panes.shown(x)) continue;
    const Pane par = p.panes.parent(x);
    // Pane rects are relative to their parent, so only the parent's size matters.
    const Size room = par == kRoot ? client : p.panes.rect(par).size();
    const Rect r = p.panes.rect(x);
    ASSERT_TRUE((Rect{0, 0, room.width, room.height}).encloses(r))
        << what << " " << paneName(x) << " " << r.left << "," << r.top << " " << r.width << "x" << r.height << " in "
        << room.width << "x" << room.height << " model client " << p.panes.clientSize().width << "x"
        << p.panes.clientSize().height << " dock " << static_cast<int>(p.panes.dock(x));
  }
}

// A caption on top is a caption high with its icon at its right edge; a
// caption strip holds nothing but the caption.
void expectCaptionsInPlace(const PanelWindow& p, const DpiSizes& d, const std::string& what) {
  const DockModel& m = p.panes;
  const struct {
    Pane title;
    const CaptionLayout& caption;
  } captions[] = {{Pane::MondaiTitlePnl, p.captions.mondai}, {Pane::ShiagariTitlePnl, p.captions.shiagari}};
  for (const auto& c : captions) {
    if (!m.shown(c.title)) continue;
    // Only a caption docked on top is held to the caption height and the right-edge icon.
    if (m.dock(c.title) == Dock::Top) {
      ASSERT_EQ(m.height(c.title), d.titleH) << what << " " << paneName(c.title);
      ASSERT_EQ(c.caption.icon.x, m.rect(c.title).width - d.icon20 - 5) << what << " " << paneName(c.title);
    }
  }
  // A sample caption docked left is a strip: no buttons and no picture may show.
  if (m.shown(Pane::ShiagariTitlePnl) && m.dock(Pane::ShiagariTitlePnl) == Dock::Left) {
    ASSERT_FALSE(m.shown(Pane::ShiagariBtnTitlePnl) || m.shown(Pane::MihonScBox)) << what;
  }
}

// The office window and the panel's visible part share the work area without gap or overlap.
void expectTiles(const PanelWindow& p, const Rect& office, const Rect& wa, const std::string& what) {
  // The office window must lie wholly inside the work area.
  ASSERT_TRUE(wa.encloses(office)) << what;
  // Every edge of work area, panel, office window and region point splits the screen into cells;
  // each cell is wholly in or out of each shape, so its centre decides.
  std::set<int> xs{wa.left, wa.right(), p.bounds.left, p.bounds.right(), office.left, office.right()};
  std::set<int> ys{wa.top, wa.bottom(), p.bounds.top, p.bounds.bottom(), office.top, office.bottom()};
  for (const Point& q : p.region) {
    xs.insert(p.bounds.left + q.x);
    ys.insert(p.bounds.top + q.y);
  }
  const std::vector<int> vx(xs.begin(), xs.end()), vy(ys.begin(), ys.end());
  // Every cell inside the work area must be covered by exactly one of the panel's region and the
  // office window: not both, not neither.
  for (std::size_t i = 0; i + 1 < vx.size(); ++i)
    for (std::size_t j = 0; j + 1 < vy.size(); ++j) {
      const double cx = (vx[i] + vx[i + 1]) / 2.0, cy = (vy[j] + vy[j + 1]) / 2.0;
      // Cells outside the work area are skipped, since the panel overhangs it by its border.
      if (cx < wa.left || cx > wa.right() || cy < wa.top || cy > wa.bottom()) continue;
      // Half-open tests on the centre; regionContains takes panel-relative coordinates.
      const bool inPanel = cx >= p.bounds.left && cx < p.bounds.right() && cy >= p.bounds.top &&
                           cy < p.bounds.bottom() && regionContains(p.region, cx - p.bounds.left, cy - p.bounds.top);
      const bool inOffice = cx >= office.left && cx < office.right() && cy >= office.top && cy < office.bottom();
      ASSERT_NE(inPanel, inOffice) << what << " at " << cx << "," << cy;
    }
}

// A candidate clicking at random: whatever the order, the panel stays sound
// and, side by side, panel and office window tile the work area.
TEST(LayoutCommands, RandomWalksKeepThePanelSoundAndTiling) {
  // Two areas at the origin and one offset to 100,30, each at 96 and 144 dpi.
  const Rect areas[] = {{0, 0, 1920, 1040}, {0, 0, 1366, 728}, {100, 30, 1820, 1050}};
  for (const Rect& wa : areas)
    for (int dpi : {96, 144}) {
      const DpiSizes d = DpiSizes::at(dpi);
      // mem outlives keys for the whole walk, as the source's lambdas require.
      MemoryKeys mem;
      const KeySource keys = mem.source();
      PanelWindow panel = PanelWindow::created(d);
      runSteps(keys, startupLayout(), panel, d, wa);
      // The seed depends only on area width and dpi, so a failing walk repeats exactly.
      unsigned seed = static_cast<unsigned>(wa.width * 31 + dpi);
      // A linear congruential step; the high bits are taken modulo n, so n must be positive.
      auto rnd = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
      };
      std::vector<std::string> trail;
      for (int step = 0; step < 5000; ++step) {
        const CommandContext c = readCommandContext(keys, panel, d, wa);
        Steps steps;
        std::string name;
        // 0 to 14; 14 falls to the default, a resize.
        switch (rnd(15)) {
          case 0: name = "left", steps = leftIconClick(c); break;
          case 1: name = "bottom", steps = bottomIconClick(c); break;
          case 2: name = "question", steps = questionIconClick(c); break;
          case 3: name = "sample", steps = sampleIconClick(c); break;
          case 4:
            // When the icon is hidden, steps and name stay empty and the step is skipped below.
            if (panel.icons.outBtnVisible) name = "detach", steps = detachClick(c);
            break;
          case 5:
            if (panel.icons.tateYokoVisible) name = "left-right", steps = leftRightClick(c);
            break;
          case 6:
            if (panel.icons.tateYokoVisible) name = "top-bottom", steps = topBottomClick(c);
            break;
          case 7: name = "fold", steps = foldClick(c); break;
          case 8: name = "mode", steps = modeSwitchClick(c); break;
          case 9: name = "title", steps = titleClick(c); break;
          case 10: name = "enter", steps = previewStart(c, false); break;
          case 11: {
            // A random cursor anywhere in the work area, inside or outside the panel.
            const Point cursor{static_cast<int>(wa.left + rnd(wa.width)), static_cast<int>(wa.top + rnd(wa.height))};
            name = "tick", steps = previewTick(c, cursor, false);
            break;
          }
          case 12: {
            const Pane s = rnd(2) ? Pane::MSSlr : Pane::SubSlr;
            // max(1, ...) keeps the modulus positive for a panel narrower than 2.
            const int size = static_cast<int>(rnd(static_cast<unsigned>(std::max(1, panel.bounds.width / 2))));
            name = "drag " + std::to_string(size);
            steps = splitterDragSteps(c, s, size);
            // The release context is read before the drag steps run, and its steps are appended so
            // both run together.
            const Steps rel = splitterReleased(readCommandContext(keys, panel, d, wa));
            steps.insert(steps.end(), rel.begin(), rel.end());
            break;
          }
          case 13: {
            // The candidate drags an edge of the office window.
            const LayoutState s = readLayoutState(keys);
            // continue leaves the switch and skips this step entirely when overlapped.
            if (!s.sideBySide()) continue;
            // The left and top edges fall in the first half of the area, right and bottom within
            // the last quarter, so the rectangle is never empty.
            const int l = wa.left + static_cast<int>(rnd(wa.width / 2)), t = wa.top + static_cast<int>(rnd(wa.height / 2));
            const Rect office = Rect::fromEdges(l, t, wa.right() - static_cast<int>(rnd(wa.width / 4)),
                                                wa.bottom() - static_cast<int>(rnd(wa.height / 4)));
            // The panel is changed directly and steps stay empty, hence the exception for "office"
            // below.
            adaptPanelToOffice(s, office, d, wa, panel);
            name = "office";
            break;
          }
          default: name = "resized", steps = panelResized(c, "PAGE"); break;
        }
        if (steps.empty() && name != "office") continue;
        runSteps(keys, steps, panel, d, wa);
        trail.push_back(name);
        // The trace names the last eight commands at most, with the state and panel bounds.
        std::string what = "step " + std::to_string(trail.size()) + " after ...";
        for (std::size_t t = trail.size() > 8 ? trail.size() - 8 : 0; t < trail.size(); ++t) what += " " + trail[t];
        what += " in " + describe(readLayoutState(keys)) + " panel " + std::to_string(panel.bounds.left) + "," +
                std::to_string(panel.bounds.top) + " " + std::to_string(panel.bounds.width) + "x" +
                std::to_string(panel.bounds.height);
        expectSoundPanel(panel, what);
        expectCaptionsInPlace(panel, d, what);
        const LayoutState s = readLayoutState(keys);
        // Tiling only holds side by side; overlapped layouts only need a sound panel.
        if (s.sideBySide()) {
          const auto office = officeRectangle(s, panel, d, wa);
          ASSERT_TRUE(office) << what;
          expectTiles(panel, *office, wa, what);
        }
        // A failed ASSERT in a helper returns only from the helper, so the walk stops here.
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
}

}  // namespace
}  // namespace kt::practical
