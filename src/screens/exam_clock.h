#pragma once
// The exam clock of both test screens: whole minutes since the part's test
// started, shown as "e/T分" with a coloured bar, recorded in setup.ini at each
// new minute so that a restarted copy continues where it stopped. Time spent
// outside a test screen is not counted. The arithmetic is here; the screens
// only apply it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/colour.h"

namespace kt {

using ClockTimePoint = std::chrono::system_clock::time_point;
using ClockNow = std::function<ClockTimePoint()>;

// The knowledge test warns late, the practical panel early.
enum class ClockScreen { Knowledge, Practical };
enum class ClockBand { Green, Amber, Orange };

// Colours of the bar, as the designs give them.
inline constexpr Colour kClockGreen = 5296274;   // RGB(146,208,80)
inline constexpr Colour kClockAmber = 49407;     // RGB(255,192,0)
inline constexpr Colour kClockOrange = 26367;    // RGB(255,102,0)
Colour clockBandColor(ClockBand band);

// Whole seconds between the two instants (either order), divided by 60.
int elapsedWholeMinutes(ClockTimePoint now, ClockTimePoint start);
// Width of the fill inside a track: proportional below T, full from T on.
int clockFillWidth(int elapsed, int total, int trackWidth);
ClockBand clockBand(ClockScreen screen, int elapsed, int total);
// "12/50分", and " 0/50分" before the first tick.
std::string clockLabel(int elapsed, int total);
std::string clockStartLabel(int total);

// setup.ini [試験時間] all (1 when missing) + add (0 when missing).
int readExamTotalMinutes(std::string_view part);
// shiken.ini [試験情報] 試験日 "yyyymmdd" and 試験時間 "yyyy/mm/dd hh:nn:ss",
// written only while 試験日 is empty: the first test screen of the exam stamps it.
void recordFirstTestStart(ClockTimePoint now);
// "yyyymmdd" and "yyyy/mm/dd hh:nn:ss" in local time.
std::string formatExamDate(ClockTimePoint t);
std::string formatExamStamp(ClockTimePoint t);

struct ClockTick {
  int elapsed = 0;
  std::string label;
  int fillWidth = 0;
  ClockBand band = ClockBand::Green;
  bool minuteChanged = false;  // now was (tried to be) recorded
  bool timeUp = false;         // time control is on and elapsed >= total
};

// Line written to the part's log when recording now fails.
inline constexpr std::string_view kClockWriteFailedLog = "KTMain：E11システム情報の書き込みに失敗しました。";

class ExamClock {
 public:
  explicit ExamClock(std::string part, ClockScreen screen, ClockNow now = {});

  // When the test screen is shown: KeikaTime = now, ShikenTime = all + add.
  void prepare();
  // First activation: StartTime = now, moved back by the recorded minutes.
  void start();
  // One timer tick. Records now at a new minute and reads タイムコントロール afresh.
  ClockTick tick(int trackWidth);
  // After a cancelled time-out: total, start and recorded minutes read again;
  // true when time remains.
  bool resume();
  // After an extension that changed add: the new total; elapsed time runs on.
  void reloadTotal();

  int shikenTime() const { return shikenTime_; }
  int keikaTime() const { return keikaTime_; }
  ClockTimePoint startTime() const { return startTime_; }
  int elapsedNow() const { return elapsedWholeMinutes(now_(), startTime_); }
  const std::string& part() const { return part_; }
  ClockScreen screen() const { return screen_; }
  void setNow(ClockNow now);
  ClockTimePoint now() const { return now_(); }

 private:
  void restartFromRecorded();

  std::string part_;
  ClockScreen screen_;
  ClockNow now_;
  int shikenTime_ = 1;
  int keikaTime_ = 0;
  ClockTimePoint startTime_{};
};

}  // namespace kt
