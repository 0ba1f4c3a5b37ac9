// Every row: a state on screen, a button (or mode, or list node) → the page
// loaded and the state after it. The part has three questions with 2, 3 and 1
// sub-questions; "lead" parts also have two lead-in pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "questions/question_navigation.h"

namespace kt {
namespace {

using M = DisplayMode;
constexpr auto kSub = M::BySubQuestion;
constexpr auto kQ = M::ByQuestion;
constexpr auto kAll = M::All;
constexpr NavButton kBack = NavButton::Back;
constexpr NavButton kNext = NavButton::Next;

QuestionStructure part(bool leadIns) {
  QuestionStructure s;
  s.setumonSuList = {2, 3, 1};
  s.maxMidashiPrintNo = leadIns ? 2 : 0;
  return s;
}

// State shorthand: mode, question, sub-question, lead-in printing and page
// number, list node; midashiFlg and the lead-in count follow from `lead`.
NavigationState st(M mode, int toi, int setu, bool lead, bool printing = false, int printNo = 1, int node = -1) {
  NavigationState s;
  s.mode = mode;
  s.selectToiNo = toi;
  s.selectSetuNo = setu;
  s.midashiFlg = lead;
  s.midashiPrintFlg = printing;
  s.midashiPrintNo = printNo;
  // Kept equal to the lead-in count that part(lead) gives, so expected states built here carry the
  // same count as the structure handed to the navigator.
  s.maxMidashiPrintNo = lead ? 2 : 0;
  s.selectedNode = node;
  return s;
}

const std::string kQ1 = "system/1/html/q/";
// An empty relative path stays empty so that it matches shown() when no page was loaded. Any other
// path gets the part-1 prefix, so page("midashi/2/index.html") becomes
// "system/1/html/q/midashi/2/index.html".
std::string page(const std::string& rest) { return rest.empty() ? "" : kQ1 + rest; }
// Compares only the last page in the effects. Tests that care how many pages were loaded check
// fx.pages separately.
std::string shown(const NavigationEffects& fx) { return fx.lastPage() ? fx.lastPage()->text() : ""; }

// The order matters at start. The list screen opens in the first listed mode and the panel in the
// last, so with this list they open in All and BySubQuestion.
const std::vector<M> kAllModes{kAll, kQ, kSub};

// --- practical side panel ------------------------------------------------------

struct CounterRow {
  const char* what;
  bool lead;
  NavigationState before;
  NavButton button;
  const char* page;  // "" = nothing loaded
  NavigationState after;
  const char* log;
};

TEST(CounterNavigation, BackAndNextTable) {
  const CounterRow rows[] = {
      {"sub: back within a question", false, st(kSub, 1, 2, false), kBack, "setsumon/1-1/index.html",
       st(kSub, 1, 1, false), "KTMainZ：前へボタン押下[設問別]"},
      {"sub: back to the last sub-question of the previous question", false, st(kSub, 3, 1, false), kBack,
       "setsumon/2-3/index.html", st(kSub, 2, 3, false), "KTMainZ：前へボタン押下[設問別]"},
      {"sub: back at 1-1 without lead-in does nothing", false, st(kSub, 1, 1, false), kBack, "",
       st(kSub, 1, 1, false), "KTMainZ：前へボタン押下[設問別]"},
      {"sub: back at 1-1 goes to the last lead-in page", true, st(kSub, 1, 1, true), kBack,
       "midashi/2/index.html", st(kSub, -1, -1, true, true, 2), "KTMainZ：前へボタン押下[設問別]"},
      {"sub: back on lead-in 2", true, st(kSub, -1, -1, true, true, 2), kBack, "midashi/1/index.html",
       st(kSub, -1, -1, true, true, 1), "KTMainZ：前へボタン押下[設問別]"},
      {"sub: back on lead-in 1 stays there", true, st(kSub, -1, -1, true, true, 1), kBack,
       "midashi/1/index.html", st(kSub, -1, -1, true, true, 1), "KTMainZ：前へボタン押下[設問別]"},
      {"sub: next on lead-in 1", true, st(kSub, -1, -1, true, true, 1), kNext, "midashi/2/index.html",
       st(kSub, -1, -1, true, true, 2), "KTMainZ：次へボタン押下[設問別]"},
      {"sub: next on the last lead-in page opens 1-1", true, st(kSub, -1, -1, true, true, 2), kNext,
       "setsumon/1-1/index.html", st(kSub, 1, 1, true, false, 2), "KTMainZ：次へボタン押下[設問別]"},
      {"sub: next within a question", false, st(kSub, 2, 1, false), kNext, "setsumon/2-2/index.html",
       st(kSub, 2, 2, false), "KTMainZ：次へボタン押下[設問別]"},
      {"sub: next to the next question", false, st(kSub, 1, 2, false), kNext, "setsumon/2-1/index.html",
       st(kSub, 2, 1, false), "KTMainZ：次へボタン押下[設問別]"},
      {"sub: next on the last sub-question does nothing", true, st(kSub, 3, 1, true), kNext, "",
       st(kSub, 3, 1, true), "KTMainZ：次へボタン押下[設問別]"},
      {"question: back", false, st(kQ, 3, -1, false), kBack, "mondai/2/index.html#t2", st(kQ, 2, -1, false),
       "KTMainZ：前へボタン押下[問題別]"},
      {"question: back at 1 opens the lead-in", true, st(kQ, 1, -1, true), kBack, "midashi/all/index.html",
       st(kQ, -1, -1, true, true), "KTMainZ：前へボタン押下[問題別]"},
      {"question: back at 1 without lead-in does nothing", false, st(kQ, 1, -1, false), kBack, "",
       st(kQ, 1, -1, false), "KTMainZ：前へボタン押下[問題別]"},
      {"question: next leaves the lead-in", true, st(kQ, -1, -1, true, true), kNext, "mondai/1/index.html#t1",
       st(kQ, 1, -1, true, false), "KTMainZ：次へボタン押下[問題別]"},
      {"question: next", false, st(kQ, 2, -1, false), kNext, "mondai/3/index.html#t3", st(kQ, 3, -1, false),
       "KTMainZ：次へボタン押下[問題別]"},
      {"question: next at the last question does nothing", false, st(kQ, 3, -1, false), kNext, "",
       st(kQ, 3, -1, false), "KTMainZ：次へボタン押下[問題別]"},
      {"all: the buttons do nothing", true, st(kAll, -1, -1, true, true), kNext, "",
       st(kAll, -1, -1, true, true), nullptr},
  };
  // Each row builds a fresh navigator so no state leaks between rows. With lead true the structure
  // has two lead-in pages, which is what separates the "back at 1-1" rows.
  for (const CounterRow& r : rows) {
    CounterNavigation nav("1", kAllModes, part(r.lead));
    nav.setState(r.before);
    // Trace of the second row: Back from 3-1 moves to the previous question, and question 2 has 3
    // sub-questions, so it lands on 2-3. In question mode the page carries an anchor such as "#t2"
    // instead.
    const NavigationEffects fx = nav.press(r.button);
    EXPECT_EQ(shown(fx), page(r.page)) << r.what;
    // A press loads at most one page. A row that expects "" therefore means no page at all, not an
    // empty page.
    EXPECT_LE(fx.pages.size(), 1u) << r.what;
    EXPECT_EQ(nav.state(), r.after) << r.what;
    // The All-mode row expects no log line. Every BySubQuestion or ByQuestion press logs exactly
    // one line, even when it loads nothing.
    EXPECT_EQ(fx.logLines, r.log ? std::vector<std::string>{r.log} : std::vector<std::string>{}) << r.what;
  }
}

// One mode change on the panel. buttons is whether Back and Next are enabled afterwards; every row
// expects the one combo-box log line built from displayModeText of the new mode.
struct ModeRow {
  const char* what;
  bool lead;
  NavigationState before;
  M mode;
  const char* page;
  NavigationState after;
  bool buttons;
};

// Switching to All with a lead-in resets the page number to 1 (the first row starts on page 2) and
// clears question and sub-question to -1. Without a lead-in that -1 becomes the "#t-1" anchor.
TEST(CounterNavigation, ModeChangeTable) {
  const ModeRow rows[] = {
      {"to all with lead-in returns to it", true, st(kSub, 2, 3, true, false, 2), kAll,
       "all/index.html#midashi1", st(kAll, -1, -1, true, true, 1), false},
      {"to all without lead-in opens the top", false, st(kSub, 2, 3, false), kAll, "all/index.html#t-1",
       st(kAll, -1, -1, false), false},
      {"to question mode from all, lead-in still shown", true, st(kAll, -1, -1, true, true), kQ,
       "midashi/all/index.html", st(kQ, -1, -1, true, true), true},
      {"to question mode from all", false, st(kAll, -1, -1, false), kQ, "mondai/1/index.html#t1",
       st(kQ, 1, -1, false), true},
      {"to sub-question mode keeps the question", false, st(kQ, 3, -1, false), kSub, "setsumon/3-1/index.html",
       st(kSub, 3, 1, false), true},
      {"to sub-question mode does not reopen the lead-in", true, st(kQ, 2, -1, true), kSub,
       "setsumon/2-1/index.html", st(kSub, 2, 1, true), true},
  };
  // Entering BySubQuestion keeps the current question and starts at sub-question 1, e.g. question
  // 3 gives setsumon/3-1. A lead-in flag that is set but not printing does not bring the lead-in
  // back.
  for (const ModeRow& r : rows) {
    CounterNavigation nav("1", kAllModes, part(r.lead));
    nav.setState(r.before);
    const NavigationEffects fx = nav.selectMode(r.mode);
    EXPECT_EQ(shown(fx), page(r.page)) << r.what;
    EXPECT_EQ(nav.state(), r.after) << r.what;
    EXPECT_EQ(fx.buttonsEnabled, r.buttons) << r.what;
    EXPECT_EQ(fx.logLines,
              std::vector<std::string>{"KTMainZ：問題選択コンボボックスを変更＞" + std::string(displayModeText(r.mode))});
  }
}

// --- knowledge test screen -----------------------------------------------------

// Grouped list: 0 Q1, 1 1-1, 2 1-2, 3 Q2, 4 2-1, 5 2-2, 6 2-3, 7 Q3, 8 3-1.
ListNavigation groupedNav(bool lead, std::vector<M> modes = kAllModes) {
  // The list is built from the same structure as the navigator, so node numbers and question
  // counts agree.
  const QuestionStructure s = part(lead);
  return ListNavigation("1", std::move(modes), s, QuestionList(QuestionLayout::Grouped, s, {}));
}

// Has no log field: the expected line is assembled in the loop from the mode before the press and
// the button.
struct ListRow {
  const char* what;
  bool lead;
  NavigationState before;
  NavButton button;
  const char* page;
  NavigationState after;
};

// Rows worth tracing: from question node 3 (Q2) Next treats the node as its first child 2-1 and
// moves on to 2-2, node 5. Leaving the last lead-in page always selects node 0 with sub-question
// -1, unlike the panel, which sets 1.
TEST(ListNavigation, BackAndNextTable) {
  const ListRow rows[] = {
      {"sub: back to the previous question's last sub-question", false, st(kSub, 2, 1, false, false, 1, 4), kBack,
       "setsumon/1-2/index.html", st(kSub, 1, 2, false, false, 1, 2)},
      {"sub: back within a question", false, st(kSub, 2, 3, false, false, 1, 6), kBack, "setsumon/2-2/index.html",
       st(kSub, 2, 2, false, false, 1, 5)},
      {"sub: back at 1-1 without lead-in does nothing", false, st(kSub, 1, 1, false, false, 1, 1), kBack, "",
       st(kSub, 1, 1, false, false, 1, 1)},
      {"sub: back at 1-1 goes to the last lead-in page", true, st(kSub, 1, 1, true, false, 1, 1), kBack,
       "midashi/2/index.html", st(kSub, -1, -1, true, true, 2, 1)},
      {"sub: back on lead-in 1 stays there", true, st(kSub, -1, -1, true, true, 1, 0), kBack,
       "midashi/1/index.html", st(kSub, -1, -1, true, true, 1, 0)},
      {"sub: next on lead-in 1", true, st(kSub, -1, -1, true, true, 1, 0), kNext, "midashi/2/index.html",
       st(kSub, -1, -1, true, true, 2, 0)},
      {"sub: next on the last lead-in page, first node already selected", true,
       st(kSub, -1, -1, true, true, 2, 0), kNext, "setsumon/1-1/index.html", st(kSub, 1, -1, true, false, 2, 0)},
      {"sub: next on the last lead-in page, another node selected", true, st(kSub, -1, -1, true, true, 2, 5),
       kNext, "setsumon/1-1/index.html", st(kSub, 1, -1, true, false, 2, 0)},
      {"sub: next to the next question's first sub-question", false, st(kSub, 1, 2, false, false, 1, 2), kNext,
       "setsumon/2-1/index.html", st(kSub, 2, 1, false, false, 1, 4)},
      {"sub: next from a question node starts at its first child", false, st(kSub, 2, 3, false, false, 1, 3),
       kNext, "setsumon/2-2/index.html", st(kSub, 2, 2, false, false, 1, 5)},
      {"sub: next on the last sub-question does nothing", false, st(kSub, 3, 1, false, false, 1, 8), kNext, "",
       st(kSub, 3, 1, false, false, 1, 8)},
      {"question: back from a sub-question node", false, st(kQ, 2, 2, false, false, 1, 5), kBack,
       "mondai/1/index.html#t1", st(kQ, 1, -1, false, false, 1, 0)},
      {"question: back at question 1 opens the lead-in", true, st(kQ, 1, -1, true, false, 1, 0), kBack,
       "midashi/all/index.html", st(kQ, -1, -1, true, true, 1, 0)},
      {"question: back at question 1 without lead-in does nothing", false, st(kQ, 1, -1, false, false, 1, 0),
       kBack, "", st(kQ, 1, -1, false, false, 1, 0)},
      {"question: next leaves the lead-in", true, st(kQ, -1, -1, true, true, 1, 0), kNext,
       "mondai/1/index.html#t1", st(kQ, 1, -1, true, false, 1, 0)},
      {"question: next", false, st(kQ, 1, 2, false, false, 1, 2), kNext, "mondai/2/index.html#t2",
       st(kQ, 2, -1, false, false, 1, 3)},
      {"question: next at the last question does nothing", false, st(kQ, 3, -1, false, false, 1, 7), kNext, "",
       st(kQ, 3, -1, false, false, 1, 7)},
  };
  // Every press focuses the list and logs exactly one line, even a press that loads nothing.
  for (const ListRow& r : rows) {
    ListNavigation nav = groupedNav(r.lead);
    nav.setState(r.before);
    const NavigationEffects fx = nav.press(r.button);
    EXPECT_EQ(shown(fx), page(r.page)) << r.what;
    EXPECT_EQ(nav.state(), r.after) << r.what;
    EXPECT_TRUE(fx.focusList) << r.what;
    ASSERT_EQ(fx.logLines.size(), 1u) << r.what;
    // Only BySubQuestion and ByQuestion rows appear in the table, so any mode other than kSub is
    // labelled 問題別 here.
    const std::string mode = r.before.mode == kSub ? "設問別" : "問題別";
    const std::string button = r.button == kBack ? "前へ" : "次へ";
    EXPECT_EQ(fx.logLines[0], "KTMainT：知識試験：" + mode + "表示：" + button + "ボタン押下") << r.what;
  }
}

// answerSheetRow is compared through value_or(-1). A 0 in a row therefore needs the effect to hold
// 0, not to be empty; in All mode the expected row equals the clicked node.
struct ClickRow {
  const char* what;
  bool lead;
  NavigationState before;
  int node;
  const char* page;
  NavigationState after;
  int answerSheetRow;
};

// In BySubQuestion mode, clicking the question node of the question on screen only moves the
// selection, while another question node (7) opens 3-1 with sub-question -1. In ByQuestion mode a
// sub-question node (6 = 2-3) opens mondai/2 at "#t2s3".
TEST(ListNavigation, ListClickTable) {
  const ClickRow rows[] = {
      {"sub: the question node of the question on screen keeps its page", false,
       st(kSub, 2, 3, false, false, 1, 6), 3, "", st(kSub, 2, 3, false, false, 1, 3), 0},
      {"sub: another question node opens its sub-question 1", false, st(kSub, 2, 3, false, false, 1, 6), 7,
       "setsumon/3-1/index.html", st(kSub, 3, -1, false, false, 1, 7), 0},
      {"sub: a sub-question node", false, st(kSub, 1, 1, false, false, 1, 1), 5, "setsumon/2-2/index.html",
       st(kSub, 2, 2, false, false, 1, 5), 0},
      {"sub: while the lead-in is shown the list keeps it", true, st(kSub, -1, -1, true, true, 2, 0), 5,
       "midashi/2/index.html", st(kSub, -1, -1, true, true, 2, 5), 0},
      {"question: a sub-question node opens its question at its anchor", false, st(kQ, 1, -1, false, false, 1, 0),
       6, "mondai/2/index.html#t2s3", st(kQ, 2, 3, false, false, 1, 6), 0},
      {"all: the lead-in anchor whatever is clicked; the sheet still follows", true,
       st(kAll, -1, -1, true, true, 1, 0), 4, "all/index.html#midashi1", st(kAll, 2, 1, true, true, 1, 4), 4},
      {"all: a sub-question anchor", false, st(kAll, 1, -1, false, false, 1, 0), 6, "all/index.html#t2s3",
       st(kAll, 2, 3, false, false, 1, 6), 6},
      {"all: a question anchor", false, st(kAll, 1, -1, false, false, 1, 0), 7, "all/index.html#t3",
       st(kAll, 3, -1, false, false, 1, 7), 7},
  };
  for (const ClickRow& r : rows) {
    ListNavigation nav = groupedNav(r.lead);
    nav.setState(r.before);
    const NavigationEffects fx = nav.selectNode(r.node);
    EXPECT_EQ(shown(fx), page(r.page)) << r.what;
    EXPECT_EQ(nav.state(), r.after) << r.what;
    EXPECT_EQ(fx.answerSheetRow.value_or(-1), r.answerSheetRow) << r.what;
  }
}

// The navigator keeps its state between calls. selectNode(2) is 1-2, the question already on
// screen, so the panels stay hidden; node 4 (2-1) changes question and shows them. In
// BySubQuestion mode any new sub-question shows them.
TEST(ListNavigation, AnswerPanelsFollowTheQuestionOnScreen) {
  ListNavigation nav = groupedNav(false);
  nav.setState(st(kQ, 1, -1, false, false, 1, 0));
  EXPECT_FALSE(nav.selectNode(2).showAnswerPanels);  // same question, other anchor
  EXPECT_TRUE(nav.selectNode(4).showAnswerPanels);
  nav.setState(st(kSub, 1, 1, false, false, 1, 1));
  EXPECT_TRUE(nav.selectNode(2).showAnswerPanels);  // every new sub-question
}

// Unlike the panel, the list switching to All with a lead-in sets question 1 and node 0 rather
// than -1. The page is still the midashi1 anchor and the answer sheet row is 0.
TEST(ListNavigation, ModeChanges) {
  {
    ListNavigation nav = groupedNav(true);
    nav.setState(st(kSub, 2, 2, true, false, 2, 5));
    const NavigationEffects fx = nav.selectMode(kAll);
    EXPECT_EQ(shown(fx), page("all/index.html#midashi1"));
    EXPECT_EQ(nav.state(), st(kAll, 1, -1, true, true, 1, 0));
    EXPECT_TRUE(fx.showAnswerPanels);
    EXPECT_EQ(fx.buttonsEnabled, false);
    EXPECT_EQ(fx.answerSheetRow, 0);
    EXPECT_EQ(fx.logLines, std::vector<std::string>{"KTMainT：知識試験：全問表示を選択"});
  }
  {
    // The first node already selected: shown again all the same.
    ListNavigation nav = groupedNav(false);
    nav.setState(st(kSub, 1, 1, false, false, 1, 0));
    EXPECT_EQ(shown(nav.selectMode(kAll)), page("all/index.html#t1"));
  }
  {
    // Leaving All keeps the sub-question of node 5 (2-2). The following switch to ByQuestion keeps
    // it as the "#t2s2" anchor.
    ListNavigation nav = groupedNav(false);
    nav.setState(st(kAll, 2, 2, false, false, 1, 5));
    const NavigationEffects fx = nav.selectMode(kSub);
    EXPECT_EQ(shown(fx), page("setsumon/2-2/index.html"));
    EXPECT_EQ(fx.buttonsEnabled, true);
    EXPECT_EQ(fx.logLines, std::vector<std::string>{"KTMainT：知識試験：設問表示を選択"});
    EXPECT_EQ(shown(nav.selectMode(kQ)), page("mondai/2/index.html#t2s2"));
  }
}

// --- start of the display -------------------------------------------------------

TEST(NavigationStart, NoModeOrNoFirstPageEndsTheProgram) {
  // all accepts every address. none rejects each one and records what was checked, which shows
  // which first page each screen tests.
  auto all = [](const PageAddress&) { return true; };
  std::vector<std::string> asked;
  auto none = [&](const PageAddress& a) {
    asked.push_back(a.text());
    return false;
  };
  // An empty mode list marks the exam files missing even though every page exists.
  EXPECT_TRUE(groupedNav(false, {}).start(all).examFilesMissing);
  EXPECT_TRUE(CounterNavigation("1", {}, part(false)).start(all).examFilesMissing);

  // A rejected first page also marks the files missing, and nothing is loaded.
  const NavigationEffects t = groupedNav(false, {kSub, kQ}).start(none);
  EXPECT_TRUE(t.examFilesMissing);
  EXPECT_TRUE(t.pages.empty());
  const NavigationEffects z = CounterNavigation("1", {kAll, kQ}, part(false)).start(none);
  EXPECT_TRUE(z.examFilesMissing);
  EXPECT_TRUE(z.pages.empty());
  // The test screen starts in its first mode, the panel in its last; "全問" tests question 1.
  EXPECT_EQ(asked, (std::vector<std::string>{page("setsumon/1-1/index.html"), page("mondai/1/index.html")}));
}

// The list screen checks the plain first page before showing the target, so pages.front() is
// setsumon/1-1 or mondai/1 while shown() is the last page. The panel in ByQuestion or All opens at
// the "#t1s1" anchor, the list at "#t1". With a lead-in, both flags are set at start.
TEST(NavigationStart, InitialModeAndFirstPage) {
  auto all = [](const PageAddress&) { return true; };
  struct Case {
    const char* what;
    bool panel;
    std::vector<M> modes;
    bool lead;
    M mode;
    const char* page;
    bool buttons;
  };
  const Case cases[] = {
      {"test screen: all", false, kAllModes, false, kAll, "all/index.html#t1", false},
      {"test screen: all, lead-in", false, kAllModes, true, kAll, "all/index.html#midashi1", false},
      {"test screen: sub-questions, lead-in", false, {kSub}, true, kSub, "midashi/1/index.html", true},
      {"test screen: questions", false, {kQ, kSub}, false, kQ, "mondai/1/index.html#t1", true},
      {"panel: last mode", true, kAllModes, false, kSub, "setsumon/1-1/index.html", true},
      {"panel: lead-in", true, {kAll, kQ}, true, kQ, "midashi/all/index.html", true},
      {"panel: questions start at sub-question 1", true, {kQ}, false, kQ, "mondai/1/index.html#t1s1", true},
      {"panel: all", true, {kAll}, false, kAll, "all/index.html#t1s1", false},
  };
  for (const Case& c : cases) {
    NavigationEffects fx;
    NavigationState s;
    if (c.panel) {
      CounterNavigation nav("1", c.modes, part(c.lead));
      fx = nav.start(all);
      s = nav.state();
    } else {
      ListNavigation nav = groupedNav(c.lead, c.modes);
      fx = nav.start(all);
      s = nav.state();
      EXPECT_EQ(s.selectedNode, 0) << c.what;
      EXPECT_EQ(fx.pages.front().text(), page(c.mode == kSub ? "setsumon/1-1/index.html" : "mondai/1/index.html"))
          << c.what;
    }
    EXPECT_FALSE(fx.examFilesMissing) << c.what;
    EXPECT_EQ(s.mode, c.mode) << c.what;
    EXPECT_EQ(shown(fx), page(c.page)) << c.what;
    EXPECT_EQ(fx.buttonsEnabled, c.buttons) << c.what;
    EXPECT_EQ(s.midashiFlg, c.lead) << c.what;
    EXPECT_EQ(s.midashiPrintFlg, c.lead) << c.what;
  }
}

// Both screens page through the same sequence in mode "設問別", forwards and back.
TEST(NavigationWalk, BothScreensWalkTheWholePart) {
  auto all = [](const PageAddress&) { return true; };
  const std::vector<std::string> forward{"midashi/1", "midashi/2", "setsumon/1-1", "setsumon/1-2", "setsumon/2-1",
                                         "setsumon/2-2", "setsumon/2-3", "setsumon/3-1"};
  // Presses until nothing loads or the page just recorded loads again; Back on lead-in 1 reloads
  // midashi/1. Each page is recorded without the part prefix and "/index.html". The guard stops
  // the loop after 20 presses.
  auto walk = [&](auto& nav, NavButton b, std::vector<std::string>& seen) {
    for (int guard = 0; guard < 20; ++guard) {
      const NavigationEffects fx = nav.press(b);
      if (fx.pages.empty() || (!seen.empty() && shown(fx) == page(seen.back() + "/index.html"))) break;
      const std::string p = shown(fx).substr(kQ1.size());
      seen.push_back(p.substr(0, p.size() - std::string("/index.html").size()));
    }
  };
  std::vector<std::string> backward(forward.rbegin(), forward.rend());

  // Starting at midashi/1, forward must visit 2 lead-in pages and then all 6 sub-questions in
  // order; backward from 3-1 visits the same 8 pages reversed.
  CounterNavigation panel("1", {kSub}, part(true));
  ASSERT_EQ(shown(panel.start(all)), page("midashi/1/index.html"));
  std::vector<std::string> seen{"midashi/1"};
  walk(panel, kNext, seen);
  EXPECT_EQ(seen, forward);
  seen = {"setsumon/3-1"};
  walk(panel, kBack, seen);
  EXPECT_EQ(seen, backward);

  ListNavigation list = groupedNav(true, {kSub});
  ASSERT_EQ(shown(list.start(all)), page("midashi/1/index.html"));
  seen = {"midashi/1"};
  walk(list, kNext, seen);
  EXPECT_EQ(seen, forward);
  seen = {"setsumon/3-1"};
  walk(list, kBack, seen);
  EXPECT_EQ(seen, backward);
}

TEST(NavigationEdge, QuestionsWithoutSubQuestionsDoNotBreakTheWalk) {
  QuestionStructure s;
  // Question 2 has no sub-questions, yet its page is still setsumon/2-1.
  s.setumonSuList = {1, 0, 1};
  CounterNavigation panel("1", {kSub}, s);
  panel.setState(st(kSub, 3, 1, false));
  // Back from 3-1 steps into question 2 and opens 2-1, not a page numbered by its count of 0.
  EXPECT_EQ(shown(panel.press(kBack)), page("setsumon/2-1/index.html"));  // not "2-0"
  EXPECT_EQ(shown(panel.press(kBack)), page("setsumon/1-1/index.html"));

  ListNavigation list("1", {kSub}, s, QuestionList(QuestionLayout::Grouped, s, {}));
  // nodes: 0 Q1, 1 1-1, 2 Q2, 3 Q3, 4 3-1
  list.setState(st(kSub, 1, 1, false, false, 1, 1));
  // In the list, Next from 1-1 lands on question node 2 itself and shows 2-1; the following Next
  // reaches 3-1.
  EXPECT_EQ(shown(list.press(kNext)), page("setsumon/2-1/index.html"));
  EXPECT_EQ(list.state().selectedNode, 2);
  EXPECT_EQ(shown(list.press(kNext)), page("setsumon/3-1/index.html"));
  list.setState(st(kSub, 3, 1, false, false, 1, 4));
  EXPECT_EQ(shown(list.press(kBack)), page("setsumon/2-1/index.html"));
  EXPECT_EQ(shown(list.press(kBack)), page("setsumon/1-1/index.html"));
}

TEST(NavigationEdge, FlatListStaysInQuestionOne) {
  const QuestionStructure s = part(false);
  // The flat list holds only question 1's two sub-questions. Next past 1-2 and Back before 1-1
  // load nothing, since this part has no lead-in.
  ListNavigation nav("1", {kSub}, s, QuestionList(QuestionLayout::Flat, s, {}));
  ASSERT_EQ(shown(nav.start([](const PageAddress&) { return true; })), page("setsumon/1-1/index.html"));
  EXPECT_EQ(shown(nav.press(kNext)), page("setsumon/1-2/index.html"));
  EXPECT_TRUE(nav.press(kNext).pages.empty());
  EXPECT_EQ(shown(nav.press(kBack)), page("setsumon/1-1/index.html"));
  EXPECT_TRUE(nav.press(kBack).pages.empty());
}

}  // namespace
}  // namespace kt
