/*
 * Builds each layout command as a list of steps and carries them out. A command reads the INI
 * state and the current panel geometry once, through a CommandContext, and then appends steps
 * through the builder B: INI writes and copies, layout applies, pane sizes and named effects.
 * runSteps then runs the list strictly in order. A Copy or an Apply sees every write placed
 * earlier in the same list, so the order in which a command adds its steps is part of its meaning.
 */
#include "practical/layout/layout_commands.h"

#include <array>
#include <type_traits>

#include "foundation/numbers.h"

namespace kt::practical {

namespace {

using P = Pane;

// The seven state keys. saveLayoutSteps copies them into the layout file and loadLayoutSteps
// copies them back, in this array's order.
constexpr std::array<std::string_view, 7> kStateKeys = {key::kPosition, key::kQuestion, key::kSample,
                                                        key::kArrangement, key::kWhole, key::kPreview,
                                                        key::kMode};
// layout.ini's copy of the seven keys.
constexpr std::string_view kConditions = "条件";

// Builder of a command's steps.
struct B {
  // The steps gathered so far; each command returns this vector by value.
  Steps s;
  // Appends a default Step of kind k and returns a reference to it. The reference is only good
  // until the next add, because emplace_back may reallocate, so each helper fills its fields
  // before adding anything else.
  Step& add(Step::Kind k) {
    Step& x = s.emplace_back();
    x.kind = k;
    return x;
  }
  B& log(std::string_view text) {
    // Every log line gets the same fixed prefix before the given text.
    add(Step::Kind::Log).value = "KTMainZ：" + std::string(text);
    return *this;
  }
  // Each plain write goes to key::kSection of the Setup file, because the Step's file field keeps
  // its default.
  B& write(std::string_view k, std::string_view v) {
    Step& x = add(Step::Kind::Write);
    x.section = key::kSection;
    x.key = k;
    x.value = v;
    return *this;
  }
  B& write(std::string_view k, int v) { return write(k, std::to_string(v)); }
  // Enum values such as Position, Arrangement, Flag and Mode are written as their keyText, not as
  // numbers.
  template <class E>
    requires std::is_enum_v<E>
  B& write(std::string_view k, E v) {
    return write(k, keyText(v));
  }
  // The source key is read when runSteps reaches this step, not when the list is built, so the
  // copy sees writes queued before it.
  B& copy(IniFile fromFile, std::string_view fromSection, std::string_view fromKey, IniFile file,
          std::string_view section, std::string_view k) {
    Step& x = add(Step::Kind::Copy);
    x.fromFile = fromFile;
    x.fromSection = fromSection;
    x.fromKey = fromKey;
    x.file = file;
    x.section = section;
    x.key = k;
    return *this;
  }
  // Clearing writes an empty value. readCommandContext reads an empty kept size as 0.
  B& clear(std::string_view k) { return write(k, ""); }
  // fromFile makes the apply read the layout file; repos is passed on as the apply's reposition
  // flag.
  B& apply(bool fromFile, bool repos) {
    Step& x = add(Step::Kind::Apply);
    x.fromLayoutFile = fromFile;
    x.reposition = repos;
    return *this;
  }
  B& run(Effect e) {
    add(Step::Kind::Do).effect = e;
    return *this;
  }
  B& paneSize(Step::Kind k, Pane p, int size) {
    Step& x = add(k);
    x.pane = p;
    x.size = size;
    return *this;
  }
  B& paneWidth(Pane p, int w) { return paneSize(Step::Kind::SetPaneWidth, p, w); }
  B& paneHeight(Pane p, int h) { return paneSize(Step::Kind::SetPaneHeight, p, h); }
  B& bounds(Rect r) {
    add(Step::Kind::SetPanelBounds).bounds = r;
    return *this;
  }
  // ClearPreview
  B& clearPreview(bool alsoWhole) {
    // The preview is always turned off; whole is set On only when alsoWhole is true.
    write(key::kPreview, Flag::Off);
    if (alsoWhole) write(key::kWhole, Flag::On);
    return *this;
  }
  // Empties the four kept-before sizes: main width and height, sample width and height.
  B& clearBefore() { return clear(key::kBmW).clear(key::kBmH).clear(key::kBsW).clear(key::kBsH); }
};

// These helpers dereference c.panel, so every command needs a context whose panel is set.
const DockModel& panes(const CommandContext& c) { return c.panel->panes; }
int W(const CommandContext& c) { return c.panel->bounds.width; }
int H(const CommandContext& c) { return c.panel->bounds.height; }
int bw(const CommandContext& c) { return c.panel->border; }

// The sample size a preview restores (fold step 1 and preview start).
void previewSampleSize(const CommandContext& c, B& b) {
  // Together clears both sample sizes. LeftRight writes only the width and clears the height. Any
  // other apart arrangement writes only the height. In the left position the width comes from
  // SubPnl; otherwise it comes from ShiagariWakuPnl. The height takes the opposite pair.
  const bool left = c.state.left();
  const Arrangement arr = c.state.arrangement;
  const DockModel& m = panes(c);
  if (arr == Arrangement::Together) {
    b.clear(key::kAsW).clear(key::kAsH);
  } else if (arr == Arrangement::LeftRight) {
    b.write(key::kAsW, left ? m.width(P::SubPnl) : m.width(P::ShiagariWakuPnl)).clear(key::kAsH);
  } else {
    b.clear(key::kAsW).write(key::kAsH, left ? m.height(P::ShiagariWakuPnl) : m.height(P::SubPnl));
  }
}

// Sizes kept before folding (fold step 3, preview end).
void keepBeforeFold(const CommandContext& c, B& b) {
  const LayoutState& st = c.state;
  const Arrangement arr = st.arrangement;
  const DockModel& m = panes(c);
  // Writes nothing for Together unless both panes are open. Both callers call clearBefore first,
  // so the kept sizes then stay empty.
  if (arr == Arrangement::LeftRight || arr == Arrangement::TopBottom ||
      (arr == Arrangement::Together && st.questionOpen && st.sampleOpen)) {
    b.write(key::kBmW, m.width(P::MainPnl))
        .write(key::kBmH, m.height(P::MainPnl))
        .write(key::kBsW, m.width(P::ShiagariWakuPnl))
        .write(key::kBsH, m.height(P::ShiagariWakuPnl));
  }
}

// The context is not read here. The command writes the position, clears the arrangement sizes,
// turns the preview off and whole on, then applies with repositioning.
Steps placement(const CommandContext& c, Position pos, std::string_view logText) {
  (void)c;
  B b;
  b.log(logText).write(key::kPosition, pos).clear(key::kAmW).clear(key::kAmH).clearPreview(true);
  b.apply(false, true).run(Effect::ArrangeOfficeWindow);
  return b.s;
}

Steps arrangeApart(const CommandContext& c, bool tate) {
  B b;
  b.log(tate ? "図・仕上り見本縦表示アイコンをクリック" : "図・仕上り見本横表示アイコンをクリック");
  const LayoutState& st = c.state;
  const DockModel& m = panes(c);
  // From Together the arrangement width is the panel width plus sb, less both borders and one
  // waku. For example, W 400, sb 3, border 2 and waku 5 give 400 + 3 - 4 - 5 = 394.
  if (st.arrangement == Arrangement::Together)
    b.write(key::kAmW, W(c) + c.d.sb - 2 * bw(c) - c.d.waku).write(key::kAmH, H(c));
  else b.write(key::kAmW, m.width(P::MainPnl)).write(key::kAmH, m.height(P::MainPnl));
  // Whole On drops all four kept sizes. Left keeps only the main width, and Bottom only the main
  // height, each rewritten from MainPnl while a preview is open. Other positions leave the kept
  // sizes as they were.
  if (st.whole == Flag::On) {
    b.clearBefore();
  } else if (st.position == Position::Left) {
    b.clear(key::kBmH).clear(key::kBsW).clear(key::kBsH);
    if (st.preview == Flag::On) b.write(key::kBmW, m.width(P::MainPnl));
  } else if (st.position == Position::Bottom) {
    b.clear(key::kBmW).clear(key::kBsW).clear(key::kBsH);
    if (st.preview == Flag::On) b.write(key::kBmH, m.height(P::MainPnl));
  }
  // The question scroll is saved before the arrangement write and apply, and restored after them.
  b.run(Effect::SaveQuestionScroll).write(key::kArrangement, tate ? Arrangement::LeftRight : Arrangement::TopBottom);
  b.apply(false, true);
  b.run(Effect::RestoreQuestionScroll).run(Effect::ArrangeOfficeWindow).run(Effect::DetachedSetSelfPosition);
  return b.s;
}

}  // namespace

// Indexed by the enum's value, so the names must stay in Effect's declaration order, one for each
// of its 21 values.
std::string_view effectName(Effect e) {
  static constexpr std::array<std::string_view, 21> kNames = {
      "ArrangeOfficeWindow", "SaveQuestionScroll", "RestoreQuestionScroll", "SavePreviewScroll",
      "RestorePreviewScroll", "DetachedSetSelfPosition", "DetachedSetDrawZSImage", "HookStart", "HookStop",
      "SetWindowAutoFlg", "ClearWindowAutoFlg", "StartPreviewTimer", "StopPreviewTimer", "ForceForeground",
      "SystemMoveDrag", "SetResizeFlg", "ClearResizeFlg", "ApplyWindowRegion", "RefitSample",
      "RepaintSplitter", "SplitterDefault"};
  return kNames[static_cast<int>(e)];
}

// Wraps the part's INI store in a KeySource and reads through it.
CommandContext readCommandContext(std::string_view part, const PanelWindow& panel, const DpiSizes& d,
                                  const Rect& workArea) {
  return readCommandContext(iniKeySource(part), panel, d, workArea);
}

// An empty or malformed kept size parses to 0. The two 100 % right edges stay 0 here. Only a
// pointer to the panel is kept, so the panel must outlive the context.
CommandContext readCommandContext(const KeySource& keys, const PanelWindow& panel, const DpiSizes& d,
                                  const Rect& workArea) {
  CommandContext c;
  c.state = readLayoutState(keys);
  c.bmW = toInt32Def(keys.read(IniFile::Setup, key::kSection, key::kBmW), 0);
  c.bmH = toInt32Def(keys.read(IniFile::Setup, key::kSection, key::kBmH), 0);
  c.panel = &panel;
  c.d = d;
  c.workArea = workArea;
  return c;
}

// Writes all seven state keys from startupState, clears the arrangement sizes and applies with
// repositioning. No log line is written.
Steps startupLayout() {
  B b;
  const LayoutState s = startupState();
  b.write(key::kPosition, s.position).write(key::kQuestion, openText(s.questionOpen));
  b.write(key::kSample, openText(s.sampleOpen));
  b.write(key::kArrangement, s.arrangement).write(key::kWhole, s.whole).write(key::kPreview, s.preview);
  b.write(key::kMode, s.mode).clear(key::kAmW).clear(key::kAmH).apply(false, true);
  return b.s;
}

Steps leftIconClick(const CommandContext& c) {
  return placement(c, Position::Left, "ウィンドウの推奨配置（左）アイコンをクリック");
}
Steps bottomIconClick(const CommandContext& c) {
  return placement(c, Position::Bottom, "ウィンドウの推奨配置（下）アイコンをクリック");
}

// Flips the question flag. Apart, and not overlapped, the arrangement size is the MainPnl size;
// otherwise it is the whole panel. The apply repositions only in side-by-side mode.
Steps questionIconClick(const CommandContext& c) {
  B b;
  const LayoutState& st = c.state;
  if (st.questionOpen) b.log("問題最小化アイコンをクリック").write(key::kQuestion, openText(false));
  else b.log("問題最大化アイコンをクリック").write(key::kQuestion, openText(true));
  if (st.arrangement != Arrangement::Together && st.mode != Mode::Overlapped)
    b.write(key::kAmW, panes(c).width(P::MainPnl)).write(key::kAmH, panes(c).height(P::MainPnl));
  else b.write(key::kAmW, W(c)).write(key::kAmH, H(c));
  b.apply(false, st.mode == Mode::SideBySide);
  return b.s;
}

Steps sampleIconClick(const CommandContext& c) {
  B b;
  const LayoutState& st = c.state;
  const bool together = st.arrangement == Arrangement::Together, overlapped = st.mode == Mode::Overlapped;
  // Returning to Together copies the kept main sizes into the form sizes before clearBefore runs.
  // The copies read their keys when they run, so the clear must stay after them or they would copy
  // empty text.
  if (!together) {
    b.log("図・仕上り見本格納アイコンをクリック").write(key::kArrangement, Arrangement::Together);
    // The kept main size goes over to the form size as it was written.
    b.copy(IniFile::Setup, key::kSection, key::kBmW, IniFile::Setup, key::kSection, key::kBfW);
    b.copy(IniFile::Setup, key::kSection, key::kBmH, IniFile::Setup, key::kSection, key::kBfH).clearBefore();
  } else if (st.sampleOpen) {
    b.log("図・仕上り見本最小化アイコンをクリック").write(key::kSample, openText(false));
  } else {
    b.log("図・仕上り見本最大化アイコンをクリック").write(key::kSample, openText(true));
  }
  const DockModel& m = panes(c);
  // This undoes arrangeApart's Together formula. For example, main width 300, border 2, waku 5 and
  // sb 3 give 300 + 4 + 5 - 3 = 306.
  if (!together && !overlapped)
    b.write(key::kAmW, m.width(P::MainPnl) + 2 * bw(c) + c.d.waku - c.d.sb).write(key::kAmH, m.height(P::MainPnl));
  else b.write(key::kAmW, W(c)).write(key::kAmH, H(c));
  b.run(Effect::SaveQuestionScroll);
  // The apply skips repositioning only when the mode is overlapped and the arrangement is already
  // Together.
  b.apply(false, !(overlapped && together));
  b.run(Effect::RestoreQuestionScroll).run(Effect::ArrangeOfficeWindow);
  return b.s;
}

// The detached size is the designed sample size, or ShiagariPnl's size while the sample is open.
// For example, a work area 1920 wide and a width of 366 give a left offset of 777.
Steps detachClick(const CommandContext& c) {
  B b;
  b.log("図・仕上り見本縦表示アイコンをクリック");
  const Rect& wa = c.workArea;
  int w = c.d.shiW, h = c.d.shiH;
  if (c.state.sampleOpen) {
    w = panes(c).width(P::ShiagariPnl);
    h = panes(c).height(P::ShiagariPnl);
  }
  // Offsets from the work area's origin.
  b.write(key::kDetLeft, static_cast<int>(nearest((wa.width - w) / 2.0)));
  b.write(key::kDetTop, static_cast<int>(nearest((wa.height - h) / 2.0)));
  b.write(key::kDetWidth, w).write(key::kDetHeight, h);
  b.clearBefore().write(key::kAmW, W(c)).write(key::kAmH, H(c));
  b.write(key::kArrangement, Arrangement::OwnWindow).apply(false, true);
  // The detached keys exist only for the apply just before this; they are cleared straight after
  // it.
  b.clear(key::kDetLeft).clear(key::kDetTop).clear(key::kDetWidth).clear(key::kDetHeight);
  b.run(Effect::ArrangeOfficeWindow).run(Effect::DetachedSetSelfPosition).run(Effect::DetachedSetDrawZSImage);
  return b.s;
}

Steps leftRightClick(const CommandContext& c) { return arrangeApart(c, true); }
Steps topBottomClick(const CommandContext& c) { return arrangeApart(c, false); }

// When whole is not On, the layout is fixed: preview off, sample sizes cleared, whole On, apply
// without repositioning. Otherwise it folds. The panel size becomes the form size, the kept sizes
// are cleared and then rewritten by keepBeforeFold, whole goes Off, and the apply repositions.
Steps foldClick(const CommandContext& c) {
  B b;
  b.run(Effect::SavePreviewScroll);
  if (c.state.whole != Flag::On) {
    b.log("画面を固定するアイコンをクリック").write(key::kPreview, Flag::Off).clear(key::kAsW).clear(key::kAsH);
    b.write(key::kWhole, Flag::On).apply(false, false);
  } else {
    b.log("画面を折りたたむアイコンをクリック").write(key::kPreview, Flag::Off);
    previewSampleSize(c, b);
    b.write(key::kBfW, W(c)).write(key::kBfH, H(c)).clearBefore();
    keepBeforeFold(c, b);
    b.write(key::kWhole, Flag::Off).apply(false, true);
  }
  b.run(Effect::ArrangeOfficeWindow);
  return b.s;
}

// Side-by-side switches to overlapped; every other mode switches to side-by-side. OwnWindow
// becomes LeftRight there, and arr follows, so the sizes below are worked out as LeftRight.
Steps modeSwitchClick(const CommandContext& c) {
  B b;
  Arrangement arr = c.state.arrangement;
  const bool toOverlapped = c.state.mode == Mode::SideBySide;
  const int sb = c.d.sb, waku = c.d.waku;
  if (toOverlapped) {
    b.log("重ねて配置アイコンをクリック").run(Effect::ClearWindowAutoFlg).write(key::kMode, Mode::Overlapped);
    b.run(Effect::HookStop);
  } else {
    b.log("並べて配置アイコンをクリック").run(Effect::SetWindowAutoFlg).write(key::kMode, Mode::SideBySide);
    if (arr == Arrangement::OwnWindow) {
      b.write(key::kArrangement, Arrangement::LeftRight);
      arr = Arrangement::LeftRight;
    }
    b.run(Effect::HookStart);
  }
  const DockModel& m = panes(c);
  const bool together = arr == Arrangement::Together;
  if (!together) {
    // Apart, the main size grows by waku when going overlapped, or by 2*sb - waku when going
    // side-by-side. With sb 3 and waku 5 that is +5 or +1. Together adds -sb or +sb to the panel
    // size.
    const int add = toOverlapped ? waku : 2 * sb - waku;
    b.write(key::kAmW, m.width(P::MainPnl) + add).write(key::kAmH, m.height(P::MainPnl) + add);
  } else {
    const int add = toOverlapped ? -sb : sb;
    b.write(key::kAmW, W(c) + add).write(key::kAmH, H(c) + add);
  }
  // The form sizes are written only while folded with a preview open. A kept size of 0 stays 0
  // instead of getting the offset.
  if (c.state.whole == Flag::Off && c.state.preview == Flag::On) {
    if (!together) {
      const int add = toOverlapped ? waku : 2 * sb - waku;
      int cw = c.bmW, ch = c.bmH;
      if (cw > 0) cw += add;
      if (ch > 0) ch += add;
      b.write(key::kBfW, cw).write(key::kBfH, ch);
    } else {
      const int add = toOverlapped ? -sb : sb;
      b.write(key::kBfW, W(c) + add).write(key::kBfH, H(c) + add);
    }
  }
  b.apply(false, true);
  b.run(Effect::DetachedSetSelfPosition).run(Effect::DetachedSetDrawZSImage).run(Effect::ArrangeOfficeWindow);
  return b.s;
}

Steps titleClick(const CommandContext& c) {
  B b;
  // Acts only while whole is Off; otherwise it returns no steps.
  if (c.state.whole != Flag::Off) return b.s;
  b.write(key::kPreview, Flag::Off).clear(key::kAsW).clear(key::kAsH).write(key::kWhole, Flag::On);
  b.apply(false, false).run(Effect::ArrangeOfficeWindow);
  return b.s;
}

Steps titleMouseDown(const CommandContext& c) {
  // Returns no steps while the auto flag is set. Otherwise the drag comes first and the
  // title-click steps follow it.
  if (c.panel->windowAutoFlg) return {};
  B b;
  b.run(Effect::SystemMoveDrag);
  Steps click = titleClick(c);
  b.s.insert(b.s.end(), click.begin(), click.end());
  return b.s;
}

Steps previewStart(const CommandContext& c, bool previewTimerRunning) {
  B b;
  // Does nothing unless whole is Off and the preview timer is not already running.
  if (c.state.whole != Flag::Off || previewTimerRunning) return b.s;
  b.write(key::kPreview, Flag::On);
  previewSampleSize(c, b);
  b.apply(false, true).run(Effect::StartPreviewTimer).run(Effect::ArrangeOfficeWindow);
  b.run(Effect::ForceForeground).run(Effect::RestorePreviewScroll);
  return b.s;
}

Rect previewHotArea(const CommandContext& c) {
  const PanelWindow& p = *c.panel;
  const Arrangement arr = c.state.arrangement;
  // Together, or any mode but side-by-side, keeps the preview open over the whole panel.
  if (arr == Arrangement::Together || c.state.mode != Mode::SideBySide) return p.bounds;
  // MainPnl on the screen, widened towards the splitter beside it.
  Rect r = p.screenRect(P::MainPnl);
  const int waku = c.d.waku;
  // In the left position the area grows right. Bottom LeftRight grows up, keeping its bottom edge:
  // top 100 and height 200 with waku 5 become top 95, bottom 300. Otherwise it grows down.
  if (c.state.left()) r.width += waku;
  else if (arr == Arrangement::LeftRight) r = Rect::fromEdges(r.left, r.top - waku, r.right(), r.bottom());
  else r.height += waku;
  return r;
}

Steps previewTick(const CommandContext& c, Point cursor, bool resizeFlg) {
  B b;
  // While resizing, the tick returns at once and leaves the timer running.
  if (resizeFlg) return b.s;
  b.run(Effect::StopPreviewTimer);
  // With whole On the tick only stops the timer.
  if (c.state.whole == Flag::On) return b.s;
  if (previewHotArea(c).contains(cursor)) {
    b.run(Effect::StartPreviewTimer);
    return b.s;
  }
  // Closes the preview: saves its scroll, stores the form size, rebuilds the kept sizes, and turns
  // the preview off while leaving whole untouched.
  b.run(Effect::SavePreviewScroll).write(key::kBfW, W(c)).write(key::kBfH, H(c)).clearBefore();
  keepBeforeFold(c, b);
  b.clearPreview(false).apply(false, true).run(Effect::ArrangeOfficeWindow);
  return b.s;
}

Steps splitterDragSteps(const CommandContext& c, Pane splitter, int newSize) {
  B b;
  b.run(Effect::SetResizeFlg);
  const Arrangement arr = c.state.arrangement;
  const bool left = c.state.left();
  // Arrangements the layouts treat as top-bottom count as such here too.
  const bool column = arr == Arrangement::LeftRight, row = arr != Arrangement::Together && !column;
  const bool ms = splitter == P::MSSlr;
  bool handled = true;
  // MSSlr sizes MainPnl: its width in left column or left row, its height in the other two. SubSlr
  // sizes SubClearPnl only in left row and non-left column. Every other pair falls back to
  // SplitterDefault.
  if (left && column && ms) b.paneWidth(P::MainPnl, newSize);
  else if (left && row) ms ? b.paneWidth(P::MainPnl, newSize) : b.paneHeight(P::SubClearPnl, newSize);
  else if (!left && column) ms ? b.paneHeight(P::MainPnl, newSize) : b.paneWidth(P::SubClearPnl, newSize);
  else if (!left && row && ms) b.paneHeight(P::MainPnl, newSize);
  else handled = false;
  if (!handled) b.run(Effect::SplitterDefault);
  // Only left row and non-left column also refresh the window region, the office window and the
  // sample.
  if ((left && row) || (!left && column))
    b.run(Effect::ApplyWindowRegion).run(Effect::ArrangeOfficeWindow).run(Effect::RefitSample);
  return b.s;
}

Steps splitterReleased(const CommandContext& c) {
  B b;
  const Arrangement arr = c.state.arrangement;
  const bool left = c.state.left();
  const DockModel& m = panes(c);
  const int sb = c.d.sb, waku = c.d.waku;
  // Only Together corrects sizes on release. In the left position MainPnl must reach its title
  // strips plus sb and waku. For example, three strips of 26 with sb 3 and waku 5 give 86, and a
  // main height of 80 is set to 81. If the sample is the one too small, the main pane is shrunk to
  // leave room for the sample's strips.
  if (arr == Arrangement::Together) {
    if (left) {
      const int mm = m.height(P::MondaiTitlePnl) + m.height(P::MondaiBtnTitlePnl) + m.height(P::TitlePnl) + sb + waku;
      const int ss = m.height(P::ShiagariTitlePnl) + m.height(P::ShiagariBtnTitlePnl) + waku + sb;
      if (m.height(P::MainPnl) < mm) b.paneHeight(P::MainPnl, mm - 5);
      else if (m.height(P::SubPnl) < ss)
        b.paneHeight(P::MainPnl,
                     H(c) - (m.height(P::ShiagariTitlePnl) + m.height(P::ShiagariBtnTitlePnl) + 2 * waku + sb));
    } else {
      // Otherwise the minimum widths are measured out to each row's 100 % button plus 3 pixels. A
      // main pane that is too narrow is widened; a sample that is too narrow takes width back from
      // the main pane.
      const int mm = m.width(P::MidashiTopPnl) + sb + waku + c.mondai100Right + 3;
      const int ss = waku + sb + c.shiagari100Right + 3;
      if (m.width(P::MainPnl) < mm) b.paneWidth(P::MainPnl, mm);
      else if (m.width(P::SubPnl) < ss) b.paneWidth(P::MainPnl, W(c) - (2 * waku + sb + c.shiagari100Right + 3));
    }
  }
  const bool column = arr == Arrangement::LeftRight, row = arr != Arrangement::Together && !column;
  // Only the region refresh depends on the arrangement; the other four effects always follow.
  if ((left && row) || (!left && column)) b.run(Effect::ApplyWindowRegion);
  b.run(Effect::ArrangeOfficeWindow).run(Effect::RefitSample).run(Effect::ClearResizeFlg).run(Effect::RepaintSplitter);
  return b.s;
}

Steps panelResized(const CommandContext& c, std::string_view fitMode) {
  B b;
  const Arrangement arr = c.state.arrangement;
  const DockModel& m = panes(c);
  const PanelWindow& p = *c.panel;
  // The rules keep a minimum of the sample column beside the question column
  // (left) and of the sample row above the question row (bottom); in the
  // other position the same arrangement is an L-shape spanning the work area,
  // which they would shrink off its edges.
  const bool left = c.state.left();
  // Only side-by-side resizes are corrected, and only in the two combinations tested below.
  if (c.state.mode == Mode::SideBySide) {
    if (arr == Arrangement::LeftRight && left) {
      if (m.width(P::SubPnl) < c.d.subW) {
        Rect r = p.bounds;
        // The panel is widened so that the sample column gets subW beside the main pane and waku.
        r.width = m.width(P::MainPnl) + c.d.waku + c.d.subW;
        b.bounds(r);
      }
    } else if (arr == Arrangement::TopBottom && !left) {
      const int caption = m.height(P::ShiagariTitlePnl) + m.height(P::ShiagariTPnl);
      if (caption + m.height(P::ShiagariBPnl) >= m.height(P::SubPnl)) {
        Rect r = p.bounds;
        r.height = m.height(P::MainPnl) + c.d.waku + caption + 2 * p.border;
        // The bottom is held at the work area's bottom plus one border. For example, bottom 1040,
        // height 500 and border 4 give top 544.
        r.top = c.workArea.bottom() - r.height + p.border;
        b.bounds(r);
      }
    }
  }
  b.run(Effect::ArrangeOfficeWindow);
  // The sample is refitted only in the WINDOW and PAGE fit modes.
  if (fitMode == "WINDOW" || fitMode == "PAGE") b.run(Effect::RefitSample);
  return b.s;
}

// Sizes go to the literal size section of the layout file. Left and top come from rect, in parent
// coordinates. Width and height come from width and height, so along the docked axis they hold the
// requested size.
Steps saveLayoutSteps(const CommandContext& c, const DetachedSize& det) {
  B b;
  b.log("ウィンドウ配置の保存アイコンをクリック");
  const PanelWindow& p = *c.panel;
  const DockModel& m = p.panes;
  auto put = [&](std::string_view k, int v) {
    Step x;
    x.kind = Step::Kind::Write;
    x.file = IniFile::Layout;
    x.section = "サイズ";
    x.key = k;
    x.value = std::to_string(v);
    b.s.push_back(std::move(x));
  };
  put("SelfLeft", p.bounds.left);
  put("SelfTop", p.bounds.top);
  put("SelfWidth", p.bounds.width);
  put("SelfHeight", p.bounds.height);
  const Rect t = m.rect(P::TitlePnl), mn = m.rect(P::MainPnl);
  put("TitleLeft", t.left);
  put("TitleTop", t.top);
  put("TitleWidth", m.width(P::TitlePnl));
  put("TitleHeight", m.height(P::TitlePnl));
  put("MainLeft", mn.left);
  put("MainTop", mn.top);
  put("MainWidth", m.width(P::MainPnl));
  put("MainHeight", m.height(P::MainPnl));
  const Mode mode = c.state.mode;
  // The sub and sample sizes come from the detached window in every mode but side-by-side, except
  // overlapped with Together.
  const bool fromDetached =
      mode != Mode::SideBySide && !(mode == Mode::Overlapped && c.state.arrangement == Arrangement::Together);
  if (fromDetached) {
    put("SubLeft", det.window.left);
    put("SubTop", det.window.top);
    put("SubWidth", det.window.width);
    put("SubHeight", det.window.height);
    put("ZSWidth", det.pane.width);
    put("ZSHeight", det.pane.height);
  } else {
    const Rect s = m.rect(P::SubPnl);
    put("SubLeft", s.left);
    put("SubTop", s.top);
    put("SubWidth", m.width(P::SubPnl));
    put("SubHeight", m.height(P::SubPnl));
    put("ZSWidth", m.width(P::ShiagariPnl));
    put("ZSHeight", m.height(P::ShiagariPnl));
  }
  for (auto k : kStateKeys) b.copy(IniFile::Setup, key::kSection, k, IniFile::Layout, kConditions, k);
  return b.s;
}

Steps loadLayoutSteps() {
  B b;
  b.log("ウィンドウ配置の読込アイコンをクリック");
  for (auto k : kStateKeys) b.copy(IniFile::Layout, kConditions, k, IniFile::Setup, key::kSection, k);
  // The seven keys are copied back first, then applied from the layout file with repositioning.
  b.apply(true, true);
  return b.s;
}

StepOutcome runSteps(std::string_view part, const Steps& steps, PanelWindow& panel, const DpiSizes& d,
                     const Rect& wa) {
  return runSteps(iniKeySource(part), steps, panel, d, wa);
}

// Runs every step in list order. A Copy reads at that moment, and each Apply reads the keys fresh
// and appends its result. Pane and bounds changes re-place the captions straight away.
StepOutcome runSteps(const KeySource& keys, const Steps& steps, PanelWindow& panel, const DpiSizes& d,
                     const Rect& wa) {
  StepOutcome out;
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::Kind::Log: out.logLines.push_back(s.value); break;
      case Step::Kind::Write:
        keys.write(s.file, s.section, s.key, s.value);
        break;
      case Step::Kind::Copy:
        keys.write(s.file, s.section, s.key, keys.read(s.fromFile, s.fromSection, s.fromKey));
        break;
      case Step::Kind::Apply:
        out.layouts.push_back(ApplyLayout(keys, s.fromLayoutFile, s.reposition, d, wa, panel));
        break;
      case Step::Kind::SetPaneWidth:
        panel.panes.setWidth(s.pane, s.size);
        panel.placeCaptions(d);
        break;
      case Step::Kind::SetPaneHeight:
        panel.panes.setHeight(s.pane, s.size);
        panel.placeCaptions(d);
        break;
      case Step::Kind::SetPanelBounds:
        panel.setBounds(s.bounds);
        panel.placeCaptions(d);
        break;
      case Step::Kind::Do:
        // Three effects act here on the panel or keys. Every effect, these three included, is
        // still returned in out.effects.
        if (s.effect == Effect::ApplyWindowRegion) ApplyWindowRegion(keys, d, panel);
        if (s.effect == Effect::SetWindowAutoFlg) panel.windowAutoFlg = true;
        if (s.effect == Effect::ClearWindowAutoFlg) panel.windowAutoFlg = false;
        out.effects.push_back(s.effect);
        break;
    }
  }
  return out;
}

}  // namespace kt::practical
