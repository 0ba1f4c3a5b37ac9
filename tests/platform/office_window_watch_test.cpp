// The decisions of the office windows' watch, without an X server.
#include <gtest/gtest.h>

#include "platform/office_window_watch.h"

namespace kt {
namespace {

using Front = OfficeWindowWatch::Front;
using Kind = OfficeWindowReport::Kind;
using Clock = OfficeWindowWatch::Clock;

// Plain ids stand for two office windows and the panel. 0 means no active window.
constexpr std::uint64_t kOffice = 0x100, kOfficeOther = 0x101, kPanel = 0x200;

// The predicate the watch calls to decide whether a window in front belongs to the office.
bool isOffice(std::uint64_t w) { return w == kOffice || w == kOfficeOther; }

// What the X side does with a reading of the active window.
void readActive(OfficeWindowWatch& watch, std::uint64_t w) {
  // Only a reading that puts the office in front leads to documentActivated.
  if (watch.activeRead(w, isOffice) == Front::Office) watch.documentActivated(w);
}

std::vector<std::uint64_t> episodes(OfficeWindowWatch& watch) {
  std::vector<std::uint64_t> out;
  for (const auto& r : watch.takeReports()) {
    EXPECT_EQ(r.kind, Kind::Activated);
    out.push_back(r.episode);
  }
  return out;
}

TEST(OfficeWindowWatch, EachComingOfTheOfficeToTheFrontIsAnEpisode) {
  OfficeWindowWatch watch;
  // Before start, every reading is Unchanged.
  EXPECT_EQ(watch.activeRead(kOffice, isOffice), Front::Unchanged) << "not watching";
  watch.start(kPanel, false);
  readActive(watch, kOffice);
  readActive(watch, kOffice);       // the property rewritten with the same value
  readActive(watch, kOfficeOther);  // from one office window to another
  // Rereading the same window reports nothing. Moving to the second office window reports again,
  // but still in episode 1.
  EXPECT_EQ(episodes(watch), (std::vector<std::uint64_t>{1, 1}));

  // Away and back, also through no window at all.
  EXPECT_EQ(watch.activeRead(kPanel, isOffice), Front::Other);
  readActive(watch, kOffice);
  EXPECT_EQ(watch.activeRead(0, isOffice), Front::Empty);
  readActive(watch, kOffice);
  // Leaving to the panel, or to no window (0 reads as Empty), and returning starts a new episode
  // each time: 2, then 3.
  EXPECT_EQ(episodes(watch), (std::vector<std::uint64_t>{2, 3}));

  // A start with the office in front: that is no new episode.
  watch.start(kOffice, true);
  readActive(watch, kOfficeOther);
  EXPECT_EQ(episodes(watch), (std::vector<std::uint64_t>{3}));
}

TEST(OfficeWindowWatch, AWindowInFrontThatBecomesTheOfficesCountsAsComingToTheFront) {
  OfficeWindowWatch watch;
  watch.start(0, false);
  bool named = false;  // the office names its window once the document has loaded
  const auto office = [&](std::uint64_t w) { return w == kOffice && named; };
  // The window is not named yet, so it reads as Other even though it is active.
  EXPECT_EQ(watch.activeRead(kOffice, office), Front::Other);
  EXPECT_FALSE(watch.frontClassChanged(kPanel)) << "not in front";
  named = true;
  // The front window turning into the office's reports a change. A class change of a window that
  // is not in front is ignored.
  ASSERT_TRUE(watch.frontClassChanged(kOffice));
  EXPECT_EQ(watch.activeRead(kOffice, office), Front::Office);
  EXPECT_FALSE(watch.frontClassChanged(kOffice)) << "already the office's";
}

TEST(OfficeWindowWatch, ChangesOfStateAreReportedUnlessTheyAreOurOwn) {
  OfficeWindowWatch watch;
  // Default is normal, hidden counts as minimised, and both max flags count as maximised.
  const OfficeWindowState normal, minimized{.hidden = true}, maximized{.maxV = true, .maxH = true};
  const auto t = Clock::now();
  // Tracking before start records the state without reports.
  watch.track(kOffice, normal);
  watch.stateRead(kOffice, minimized, t);
  EXPECT_TRUE(watch.takeReports().empty()) << "not watching";

  watch.start(0, false);
  // Equal to the state tracked last, so nothing. Then normal gives the one change, the repeat
  // gives nothing, and the untracked window gives nothing.
  watch.stateRead(kOffice, minimized, t);       // as read last while not watching
  watch.stateRead(kOffice, normal, t);
  watch.stateRead(kOffice, normal, t);
  watch.stateRead(kOfficeOther, maximized, t);  // not a watched window
  const auto reports = watch.takeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, Kind::MinMaxChanged);
  EXPECT_EQ(reports[0].window, kOffice);

  // Ours, nested: its state becomes the one later readings compare with.
  watch.beginOwnChange();
  watch.beginOwnChange();
  watch.stateRead(kOffice, maximized, t);
  watch.endOwnChange();
  watch.stateRead(kOffice, normal, t);
  watch.endOwnChange();
  watch.stateRead(kOffice, normal, t);
  EXPECT_TRUE(watch.takeReports().empty());
  watch.stateRead(kOffice, maximized, t);
  EXPECT_EQ(watch.takeReports().size(), 1u);

  watch.forget(kOffice);
  EXPECT_FALSE(watch.tracks(kOffice));
}

TEST(OfficeWindowWatch, MovesAreReportedWhenTheyAreTheCandidates) {
  const OfficeWindowState normal, minimized{.iconic = true}, full{.fullScreen = true};
  const Rect placedAt{0, 0, 800, 600}, elsewhere{10, 0, 800, 600};
  const auto t = Clock::now();
  struct Case {
    const char* what;
    OfficeWindowState state;
    Rect outer;
    bool stateChangedJustNow;
    bool reported;
  };
  const Case cases[] = {
      {"moved by the candidate", normal, elsewhere, false, true},
      {"the echo of our own placement", normal, placedAt, false, false},
      {"a minimised window", minimized, elsewhere, false, false},
      {"a full-screen window", full, elsewhere, false, false},
      {"the move that comes with a change of state", normal, elsewhere, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OfficeWindowWatch watch;
    watch.start(0, false);
    watch.setMoveTracking(true);
    // The window is tracked minimised and placed at placedAt. When stateChangedJustNow is set, a
    // state reading at t makes the move read 50 ms later count as part of that state change.
    // takeReports drops the MinMax report.
    watch.track(kOffice, minimized);
    watch.placed(kOffice, placedAt);
    if (c.stateChangedJustNow) watch.stateRead(kOffice, normal, t);
    watch.takeReports();
    watch.configured(kOffice);
    ASSERT_TRUE(watch.pendingMove());
    watch.reportMoves(
        t + std::chrono::milliseconds(50), [&](auto) { return c.state; }, [&](auto) { return c.outer; });
    EXPECT_FALSE(watch.pendingMove());
    const auto reports = watch.takeReports();
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(reports[0].kind, Kind::MovedOrSized);
    }
  }
}

TEST(OfficeWindowWatch, MovesCountOnlyWhileTrackedAndNotOurOwn) {
  OfficeWindowWatch watch;
  watch.start(0, false);
  // configured marks a pending move only while tracking is on and no own change is open. Turning
  // tracking off or stopping clears it.
  watch.configured(kOffice);
  EXPECT_FALSE(watch.pendingMove()) << "tracking off";
  watch.setMoveTracking(true);
  watch.beginOwnChange();
  watch.configured(kOffice);
  EXPECT_FALSE(watch.pendingMove()) << "our own change";
  watch.endOwnChange();
  watch.configured(kOffice);
  EXPECT_TRUE(watch.pendingMove());
  watch.setMoveTracking(false);
  EXPECT_FALSE(watch.pendingMove());
  watch.setMoveTracking(true);
  watch.configured(kOffice);
  watch.stop();
  EXPECT_FALSE(watch.pendingMove());
  watch.configured(kOffice);
  EXPECT_FALSE(watch.pendingMove()) << "stopped";
}

}  // namespace
}  // namespace kt
