// The exam clock's arithmetic and its records in setup.ini, on a fake clock.
#include <gtest/gtest.h>

#include <chrono>

#include "../support/test_support.h"
#include "screens/exam_clock.h"
#include "foundation/ini_store.h"

namespace kt {
namespace {

using std::chrono::seconds;

// The table probes each band edge: on the knowledge screen with 50 minutes, 44 is still green, 45
// turns amber and 49 orange, and 53 (past the total) stays orange; on the practical screen with 90
// minutes the edges are 60 and 85.
TEST(ExamClockArithmetic, ColourBandsOfBothScreens) {
  struct Case {
    ClockScreen screen;
    int total, elapsed;
    ClockBand band;
  };
  const Case cases[] = {
      {ClockScreen::Knowledge, 50, 0, ClockBand::Green},   {ClockScreen::Knowledge, 50, 44, ClockBand::Green},
      {ClockScreen::Knowledge, 50, 45, ClockBand::Amber},  {ClockScreen::Knowledge, 50, 48, ClockBand::Amber},
      {ClockScreen::Knowledge, 50, 49, ClockBand::Orange}, {ClockScreen::Knowledge, 50, 53, ClockBand::Orange},
      {ClockScreen::Practical, 90, 59, ClockBand::Green},  {ClockScreen::Practical, 90, 60, ClockBand::Amber},
      {ClockScreen::Practical, 90, 84, ClockBand::Amber},  {ClockScreen::Practical, 90, 85, ClockBand::Orange},
  };
  for (const Case& c : cases) {
    // clockBand takes elapsed before total, the reverse of the order of Case's fields.
    EXPECT_EQ(clockBand(c.screen, c.elapsed, c.total), c.band)
        << (c.screen == ClockScreen::Knowledge ? "knowledge" : "practical") << " e=" << c.elapsed;
  }
  // The colours are compared as plain unsigned numbers, so any change to the values clockBandColor
  // returns fails here.
  EXPECT_EQ(clockBandColor(ClockBand::Green), 5296274u);
  EXPECT_EQ(clockBandColor(ClockBand::Amber), 49407u);
  EXPECT_EQ(clockBandColor(ClockBand::Orange), 26367u);
}

TEST(ExamClockArithmetic, FillWidthLabelsAndWholeMinutes) {
  struct Fill {
    int e, t, track, width;
  };
  // Widths come from truncating division: 1*129/50 = 2.58 gives 2, 25*129/50 = 64.5 gives 64,
  // 49*129/50 = 126.42 gives 126. Elapsed at or past the total, and a zero or negative total, fill
  // the whole track.
  const Fill fills[] = {{0, 50, 129, 0},    {1, 50, 129, 2},    {25, 50, 129, 64}, {49, 50, 129, 126},
                        {50, 50, 129, 129}, {53, 50, 129, 129}, {0, 0, 129, 129},  {3, -5, 129, 129}};
  for (const Fill& f : fills) EXPECT_EQ(clockFillWidth(f.e, f.t, f.track), f.width) << f.e << "/" << f.t;

  // The start label pads the zero with a space to the width of "12". An elapsed time past the
  // total, such as 53 of 50, is printed as it is and not clamped.
  EXPECT_EQ(clockStartLabel(50), " 0/50分");
  EXPECT_EQ(clockLabel(12, 50), "12/50分");
  EXPECT_EQ(clockLabel(53, 50), "53/50分");

  // A fixed time point keeps the minute arithmetic independent of the real clock.
  const ClockTimePoint t0{seconds(1'700'000'000)};
  EXPECT_EQ(elapsedWholeMinutes(t0 + seconds(59), t0), 0);
  EXPECT_EQ(elapsedWholeMinutes(t0 + seconds(60), t0), 1);
  // 119.999 seconds still truncates to one whole minute.
  EXPECT_EQ(elapsedWholeMinutes(t0 + std::chrono::milliseconds(119'999), t0), 1);
  // The PC's clock set back: the distance counts.
  EXPECT_EQ(elapsedWholeMinutes(t0, t0 + seconds(125)), 2);
}

// SetUp writes Shift-JIS INI files: time control on in system.ini, an empty shiken.ini, and part
// 1's setup.ini with a 50-minute total and 12 minutes already recorded.
class ExamClockRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeBytes(dir_ / "system/system.ini", test::sjis("[基本情報]\r\nタイムコントロール=1\r\n"));
    test::writeBytes(dir_ / "system/shiken.ini", "");
    test::writeBytes(dir_ / "system/1/setup.ini", test::sjis("[試験時間]\r\nall=50\r\nnow=12\r\n"));
  }
  // The clock reads now_ through this lambda at each call, so tests move time by changing now_.
  // The lambda captures this, so a clock must not outlive the fixture.
  ExamClock makeClock() { return ExamClock("1", ClockScreen::Knowledge, [this] { return now_; }); }
  // This reads the minute the clock writes back to setup.ini.
  std::string recorded() { return ReadIni("system/1/setup.ini", "試験時間", "now"); }
  void setTimeControl(const char* v) { WriteIni("system/system.ini", "基本情報", "タイムコントロール", false, v); }

  test::ScratchFolder dir_;
  ClockTimePoint now_{seconds(1'700'000'000)};
};

// After a restart, the clock continues from the recorded 12 minutes. After 30 seconds nothing is
// rewritten. The minute that makes it 13 is written back.
TEST_F(ExamClockRecords, RestartContinuesFromTheRecordedMinute) {
  ExamClock clock = makeClock();
  clock.prepare();
  EXPECT_EQ(clock.shikenTime(), 50);
  EXPECT_EQ(clock.keikaTime(), 12);
  clock.start();
  // start() backdates the start by the recorded minutes: 12*60 = 720 seconds before now_.
  EXPECT_EQ(clock.startTime(), now_ - seconds(12 * 60));

  now_ += seconds(30);
  ClockTick t = clock.tick(129);
  EXPECT_EQ(t.label, "12/50分");
  EXPECT_FALSE(t.minuteChanged);
  // While the whole minute is unchanged, the INI keeps its old value.
  EXPECT_EQ(recorded(), "12");

  now_ += seconds(30);
  t = clock.tick(129);
  EXPECT_EQ(t.elapsed, 13);
  EXPECT_TRUE(t.minuteChanged);
  EXPECT_EQ(recorded(), "13");
  // 13*129/50 = 1677/50, which truncates to 33.
  EXPECT_EQ(t.fillWidth, 13 * 129 / 50);
  EXPECT_FALSE(t.timeUp);
}

// Time control is read from system.ini on each tick and not cached. With it set to 0, 53 of 50
// minutes shows full and orange but is not time-up.
TEST_F(ExamClockRecords, TimeControlIsReadAtEveryTick) {
  setTimeControl("0");
  ExamClock clock = makeClock();
  clock.prepare();
  clock.start();
  now_ += seconds(41 * 60);  // 12 + 41 = 53 minutes
  ClockTick t = clock.tick(129);
  EXPECT_EQ(t.label, "53/50分");
  EXPECT_EQ(t.fillWidth, 129);
  EXPECT_EQ(t.band, ClockBand::Orange);
  EXPECT_FALSE(t.timeUp);

  setTimeControl("1");
  EXPECT_TRUE(clock.tick(129).timeUp);
  setTimeControl(" 1 ");  // read with the INI's trimming: still on
  EXPECT_TRUE(clock.tick(129).timeUp);
  // "2" does not count as on, so the check is not simply "non-zero".
  setTimeControl("2");
  EXPECT_FALSE(clock.tick(129).timeUp);
}

// 12 recorded plus 38 run gives 50 of 50, so the tick is time-up and writes 50.
TEST_F(ExamClockRecords, ResumptionAndExtensionFollowTheNewTotal) {
  ExamClock clock = makeClock();
  clock.prepare();
  clock.start();
  now_ += seconds(38 * 60);  // 50 minutes: time is up
  EXPECT_TRUE(clock.tick(129).timeUp);
  EXPECT_EQ(recorded(), "50");

  // Cancelled time-out without an extension: no time remains.
  EXPECT_FALSE(clock.resume());

  // 10 minutes granted: the part resumes at 50/60.
  WriteIni("system/1/setup.ini", "試験時間", "add", false, "10");
  // resume() reads "add" from setup.ini: 50 + 10 gives a 60-minute total, and elapsed stays at 50.
  EXPECT_TRUE(clock.resume());
  EXPECT_EQ(clock.shikenTime(), 60);
  const ClockTick t = clock.tick(129);
  EXPECT_EQ(t.label, "50/60分");
  EXPECT_FALSE(t.timeUp);

  // The clock label's extension changes only the total.
  WriteIni("system/1/setup.ini", "試験時間", "add", false, "15");
  // The start is saved to show that reloadTotal changes only the total and leaves the start where
  // it was.
  const ClockTimePoint start = clock.startTime();
  clock.reloadTotal();
  EXPECT_EQ(clock.shikenTime(), 65);
  EXPECT_EQ(clock.startTime(), start);
}

// With only "add=5" in the file and "all" and "now" missing, the total comes out as 6 and the
// elapsed time as 0.
TEST_F(ExamClockRecords, MissingKeysAndTheFirstStartStamp) {
  test::writeBytes(dir_ / "system/1/setup.ini", test::sjis("[試験時間]\r\nadd=5\r\n"));
  ExamClock clock = makeClock();
  clock.prepare();
  EXPECT_EQ(clock.shikenTime(), 6);
  EXPECT_EQ(clock.keikaTime(), 0);

  // recordFirstTestStart writes an 8-character date and a 19-character stamp into shiken.ini's
  // 試験情報 section. A second call three days later leaves the first date in place.
  recordFirstTestStart(now_);
  const std::string date = ReadIni("system/shiken.ini", "試験情報", "試験日");
  EXPECT_EQ(date, formatExamDate(now_));
  EXPECT_EQ(ReadIni("system/shiken.ini", "試験情報", "試験時間"), formatExamStamp(now_));
  EXPECT_EQ(date.size(), 8u);
  EXPECT_EQ(formatExamStamp(now_).size(), 19u);
  // A later part keeps the first stamp.
  recordFirstTestStart(now_ + seconds(86400 * 3));
  EXPECT_EQ(ReadIni("system/shiken.ini", "試験情報", "試験日"), date);
}

}  // namespace
}  // namespace kt
