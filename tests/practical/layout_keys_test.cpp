// The seven state keys as text: every value outside the known ones (empty,
// padded, full-width, unknown digits) reads as the value it behaves like and
// takes the same branches as it, in the layout, in every command and in the
// office rules; and the saved layout copies the key text as it stands.
#include <gtest/gtest.h>

#include <map>

#include "layout_fixture.h"
#include "practical/layout/layout_commands.h"
#include "practical/office/office_placement.h"
#include "practical/office/office_rules.h"
#include "practical/viewer/viewer_math.h"

namespace kt::practical {
namespace {

const Rect kWa{0, 0, 1920, 1040};
constexpr std::string_view kOther = "other";
// An unknown value every "other" row must behave like.
constexpr std::string_view kUnknown = "9";

// setup.ini and layout.ini in memory; every write is recorded.
struct Keys {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> writes;
  static std::string id(IniFile f, std::string_view s, std::string_view k) {
    return std::string(f == IniFile::Setup ? "S|" : "L|") + std::string(s) + "|" + std::string(k);
  }
  void set(std::string_view k, std::string_view v) { values[id(IniFile::Setup, key::kSection, k)] = v; }
  KeySource source() {
    KeySource s;
    s.read = [this](IniFile f, std::string_view sec, std::string_view k) {
      auto it = values.find(id(f, sec, k));
      return it == values.end() ? std::string() : it->second;
    };
    s.write = [this](IniFile f, std::string_view sec, std::string_view k, std::string_view v) {
      values[id(f, sec, k)] = v;
      writes.push_back(id(f, sec, k) + "=" + std::string(v));
    };
    return s;
  }
};

struct PanelFacts {
  Rect bounds;
  int border = 0;
  DockModel panes;
  TrackLimits limits;
  ClampRange clamp;
  bool windowAutoFlg = false, folded = false;
  IconIds icons;
  Captions captions;
  std::vector<Point> region;
  friend bool operator==(const PanelFacts&, const PanelFacts&) = default;
};
PanelFacts factsOf(const PanelWindow& p) {
  return {p.bounds, p.border, p.panes, p.limits, p.clamp, p.windowAutoFlg, p.folded, p.icons, p.captions, p.region};
}

struct CommandFacts {
  std::vector<std::string> writes, logs;
  std::vector<Effect> effects;
  std::vector<LayoutEffects> layouts;
  PanelFacts panel;
  friend bool operator==(const CommandFacts&, const CommandFacts&) = default;
};

// Everything the keys decide, from one state.
struct Outcome {
  LayoutEffects layout;
  PanelFacts panel;
  std::optional<Rect> office, adapted, detachedWindow;
  bool placesOffice = false, followsOffice = false;
  Rect hotArea;
  std::vector<CommandFacts> commands;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

using Command = std::function<Steps(const CommandContext&)>;
const std::vector<Command>& commands() {
  static const std::vector<Command> all{
      leftIconClick, bottomIconClick, questionIconClick, sampleIconClick, detachClick, leftRightClick,
      topBottomClick, foldClick, modeSwitchClick, titleClick, titleMouseDown,
      [](const CommandContext& c) { return previewStart(c, false); },
      [](const CommandContext& c) { return previewTick(c, {-10000, -10000}, false); },
      [](const CommandContext& c) { return previewTick(c, {20, 500}, false); },
      [](const CommandContext& c) { return splitterDragSteps(c, Pane::MSSlr, 300); },
      [](const CommandContext& c) { return splitterDragSteps(c, Pane::SubSlr, 300); },
      splitterReleased,
      [](const CommandContext& c) { return panelResized(c, "PAGE"); },
      [](const CommandContext& c) { return saveLayoutSteps(c, {{100, 120, 500, 400}, {480, 380}}); },
  };
  return all;
}

// The key under test is `name`; its text stands for itself in the saved
// layout's copy of it, so that copy is compared as "the text as it was".
Outcome outcomeOf(const Keys& start, std::string_view name, std::string_view raw) {
  const DpiSizes d = DpiSizes::at(96);
  Keys k = start;
  k.set(name, raw);
  Outcome o;
  PanelWindow p = test::startedPanel(d, kWa);
  o.layout = ApplyLayout(k.source(), false, true, d, kWa, p);
  o.panel = factsOf(p);
  const LayoutState s = readLayoutState(k.source());
  o.office = officeRectangle(s, p, d, kWa);
  o.placesOffice = placesOfficeAt(s.position);
  o.detachedWindow = detachedSelfPosition(s.position, s.arrangement, p.bounds, kWa, d, 4, 4);
  o.followsOffice = followsOfficeWindow(s.mode);
  {
    PanelWindow q = p;
    o.adapted = adaptPanelToOffice(s, {500, 0, 1000, 700}, d, kWa, q);
  }
  const std::string copied = Keys::id(IniFile::Layout, "条件", name) + "=";
  const CommandContext c0 = readCommandContext(k.source(), p, d, kWa);
  o.hotArea = previewHotArea(c0);
  // Each command, and last the layout load.
  for (std::size_t i = 0; i <= commands().size(); ++i) {
    Keys run = k;
    PanelWindow q = p;
    const KeySource src = run.source();
    // Load reads the conditions saved in layout.ini: the same text.
    run.values[Keys::id(IniFile::Layout, "条件", name)] = std::string(raw);
    const bool load = i == commands().size();
    const Steps steps = load ? loadLayoutSteps() : commands()[i](readCommandContext(src, q, d, kWa));
    const StepOutcome out = runSteps(src, steps, q, d, kWa);
    CommandFacts f{{}, out.logLines, out.effects, out.layouts, factsOf(q)};
    const std::string loaded = Keys::id(IniFile::Setup, key::kSection, name) + "=";
    for (const std::string& w : run.writes) {
      const bool copy = (w.starts_with(copied) && w.substr(copied.size()) == raw) ||
                        (load && w.starts_with(loaded) && w.substr(loaded.size()) == raw);
      f.writes.push_back(copy ? w.substr(0, w.find('=')) + "=(as read)" : w);
    }
    o.commands.push_back(std::move(f));
  }
  return o;
}

// Every combination of the known values of the other six keys.
std::vector<Keys> baseStates(std::string_view except) {
  const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> known{
      {key::kPosition, {"1", "2"}}, {key::kQuestion, {"1", "2"}}, {key::kSample, {"1", "2"}},
      {key::kArrangement, {"0", "1", "2", "3"}}, {key::kWhole, {"1", "0"}}, {key::kPreview, {"0", "1"}},
      {key::kMode, {"1", "2"}}};
  std::vector<Keys> all{Keys{}};
  for (const auto& [k, vs] : known) {
    if (k == except) continue;
    std::vector<Keys> next;
    for (const Keys& b : all)
      for (auto v : vs) {
        Keys x = b;
        x.set(k, v);
        x.set(key::kAmW, "700");
        x.set(key::kBmW, "640");
        x.set(key::kBmH, "500");
        next.push_back(std::move(x));
      }
    all = std::move(next);
  }
  return all;
}

struct Row {
  std::string_view key, raw, like;  // like: the known value it behaves as, or kOther
};

TEST(LayoutKeys, TextOutsideTheKnownValuesKeepsItsBranches) {
  const std::vector<Row> rows{
      {key::kPosition, "1", "1"},     {key::kPosition, "2", "2"},       {key::kPosition, "", kOther},
      {key::kPosition, "0", kOther},  {key::kPosition, "3", kOther},    {key::kPosition, " 1", kOther},
      {key::kPosition, "1 ", kOther}, {key::kPosition, "01", kOther},   {key::kPosition, "１", kOther},
      {key::kQuestion, "1", "1"},     {key::kQuestion, "2", "2"},       {key::kQuestion, "", "2"},
      {key::kQuestion, "0", "2"},     {key::kQuestion, " 1", "2"},      {key::kQuestion, "7", "2"},
      {key::kSample, "1", "1"},       {key::kSample, "2", "2"},         {key::kSample, "", "2"},
      {key::kSample, "0", "2"},       {key::kSample, "1 ", "2"},        {key::kSample, "7", "2"},
      {key::kArrangement, "0", "0"},  {key::kArrangement, "1", "1"},    {key::kArrangement, "2", "2"},
      {key::kArrangement, "3", "3"},  {key::kArrangement, "", kOther},  {key::kArrangement, "4", kOther},
      {key::kArrangement, " 0", kOther}, {key::kArrangement, "3 ", kOther}, {key::kArrangement, "00", kOther},
      {key::kWhole, "1", "1"},        {key::kWhole, "0", "0"},          {key::kWhole, "", kOther},
      {key::kWhole, "2", kOther},     {key::kWhole, " 1", kOther},      {key::kWhole, "0 ", kOther},
      {key::kPreview, "0", "0"},      {key::kPreview, "1", "1"},        {key::kPreview, "", kOther},
      {key::kPreview, "2", kOther},   {key::kPreview, " 0", kOther},    {key::kPreview, "１", kOther},
      {key::kMode, "1", "1"},         {key::kMode, "2", "2"},           {key::kMode, "", kOther},
      {key::kMode, "0", kOther},      {key::kMode, "3", kOther},        {key::kMode, " 2", kOther},
      {key::kMode, "1 ", kOther},
  };
  std::map<std::string_view, std::vector<Keys>> bases;
  // The outcomes of a key's value over its base states, each worked out once.
  std::map<std::pair<std::string_view, std::string_view>, std::vector<Outcome>> seen;
  auto outcomes = [&](std::string_view name, std::string_view value) -> const std::vector<Outcome>& {
    auto& states = bases[name];
    if (states.empty()) states = baseStates(name);
    auto [it, added] = seen.try_emplace({name, value});
    if (added)
      for (const Keys& b : states) it->second.push_back(outcomeOf(b, name, value));
    return it->second;
  };
  for (const Row& r : rows) {
    const std::string_view like = r.like == kOther ? kUnknown : r.like;
    const std::vector<Outcome>& got = outcomes(r.key, r.raw);
    const std::vector<Outcome>& want = outcomes(r.key, like);
    for (std::size_t i = 0; i < got.size(); ++i) {
      Keys raw = bases[r.key][i], known = raw;
      raw.set(r.key, r.raw);
      known.set(r.key, like);
      ASSERT_EQ(readLayoutState(raw.source()), readLayoutState(known.source()))
          << r.key << "=\"" << r.raw << "\" should read as " << r.like;
      ASSERT_TRUE(got[i] == want[i]) << r.key << "=\"" << r.raw << "\" should behave as " << r.like;
    }
  }
  // The unknown value is a class of its own: for every key where it is one,
  // some state tells it from each known value.
  for (const auto& [name, known] : std::map<std::string_view, std::vector<std::string_view>>{
           {key::kPosition, {"1", "2"}}, {key::kArrangement, {"0", "1", "2", "3"}}, {key::kWhole, {"1", "0"}},
           {key::kPreview, {"0", "1"}}, {key::kMode, {"1", "2"}}})
    for (auto v : known)
      EXPECT_NE(outcomes(name, kUnknown), outcomes(name, v))
          << name << ": an unknown value behaves exactly as \"" << v << "\"";
}

// Save copies the seven keys into layout.ini as they stand, and load copies
// them back, byte for byte; the sample icon carries the kept main size over
// to the form size as text too.
TEST(LayoutKeys, SaveLoadAndTheSampleIconCopyTheTextAsItStands) {
  const DpiSizes d = DpiSizes::at(96);
  const std::vector<std::pair<std::string_view, std::string_view>> odd{
      {key::kPosition, " 1"}, {key::kQuestion, ""},  {key::kSample, "7"},       {key::kArrangement, "1 "},
      {key::kWhole, "１"},     {key::kPreview, "x"}, {key::kMode, "2\t"}};
  Keys k;
  for (auto [name, v] : odd) k.set(name, v);
  PanelWindow p = test::startedPanel(d, kWa);
  const KeySource src = k.source();
  runSteps(src, saveLayoutSteps(readCommandContext(src, p, d, kWa), {{1, 2, 3, 4}, {5, 6}}), p, d, kWa);
  for (auto [name, v] : odd) EXPECT_EQ(src.read(IniFile::Layout, "条件", name), v) << name;
  Keys back;
  back.values = k.values;
  for (auto [name, v] : odd) back.set(name, "1");
  const KeySource bsrc = back.source();
  runSteps(bsrc, loadLayoutSteps(), p, d, kWa);
  for (auto [name, v] : odd) EXPECT_EQ(bsrc.read(IniFile::Setup, key::kSection, name), v) << name;

  Keys s;
  s.set(key::kArrangement, "1");
  s.set(key::kMode, "1");
  s.set(key::kBmW, " 0640");
  s.set(key::kBmH, "abc");
  const KeySource ssrc = s.source();
  runSteps(ssrc, sampleIconClick(readCommandContext(ssrc, p, d, kWa)), p, d, kWa);
  EXPECT_EQ(ssrc.read(IniFile::Setup, key::kSection, key::kBfW), " 0640");
  EXPECT_EQ(ssrc.read(IniFile::Setup, key::kSection, key::kBfH), "abc");
}

}  // namespace
}  // namespace kt::practical
