/*
 * Holds the clock arithmetic as free functions, plus ExamClock, which keeps a part's start time
 * and minute counts. The expected order is prepare() to read the recorded minutes and the total,
 * start() to set the start time back by the recorded minutes, then tick() on each timer beat;
 * resume() and reloadTotal() read setup.ini again after a dialog. The setup.ini [試験時間] now key is
 * shared state: tick() writes it at each new minute, and prepare() and restartFromRecorded() read
 * it back.
 */
#include "screens/exam_clock.h"

#include <ctime>
#include <exception>
#include <utility>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"

namespace kt {

namespace {

std::tm localParts(ClockTimePoint t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm parts{};
  // localtime_r fills a caller-owned struct, so no shared static buffer is involved.
  localtime_r(&secs, &parts);
  return parts;
}

std::string formatTime(ClockTimePoint t, const char* format) {
  const std::tm parts = localParts(t);
  char buf[32];
  // Both formats fit the 32-byte buffer. strftime returns 0 when the text does not fit, and the
  // result is then empty.
  const std::size_t n = std::strftime(buf, sizeof buf, format, &parts);
  return std::string(buf, n);
}

}  // namespace

Colour clockBandColor(ClockBand band) {
  switch (band) {
    case ClockBand::Green: return kClockGreen;
    case ClockBand::Amber: return kClockAmber;
    case ClockBand::Orange: return kClockOrange;
  }
  // Reached only by values outside the three enumerators, which fall back to green.
  return kClockGreen;
}

int elapsedWholeMinutes(ClockTimePoint now, ClockTimePoint start) {
  // A change of the PC's clock can put start in the future; the distance counts either way.
  const auto diff = now >= start ? now - start : start - now;
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(diff).count();
  // Integer division drops the partial minute: 179 seconds gives 2.
  return static_cast<int>(secs / 60);
}

int clockFillWidth(int elapsed, int total, int trackWidth) {
  if (elapsed < total && total > 0) {
    // 12 of 50 minutes on a 200-pixel track gives 12 × 200 / 50 = 48. The 64-bit product keeps a
    // large width times elapsed from overflowing. A total of 0 or less gives the full width.
    return static_cast<int>(static_cast<std::int64_t>(elapsed) * trackWidth / total);
  }
  return trackWidth;
}

ClockBand clockBand(ClockScreen screen, int elapsed, int total) {
  // With a total of 50, the knowledge screen turns orange from 49 and amber from 45; the practical
  // screen turns orange from 45 and amber from 20. Orange is checked first because its threshold
  // is the higher one.
  const int amberFrom = screen == ClockScreen::Knowledge ? 5 : 30;
  const int orangeFrom = screen == ClockScreen::Knowledge ? 1 : 5;
  if (elapsed >= total - orangeFrom) return ClockBand::Orange;
  if (elapsed >= total - amberFrom) return ClockBand::Amber;
  return ClockBand::Green;
}

std::string clockLabel(int elapsed, int total) {
  return std::to_string(elapsed) + "/" + std::to_string(total) + "分";
}

std::string clockStartLabel(int total) { return " 0/" + std::to_string(total) + "分"; }

int readExamTotalMinutes(std::string_view part) {
  const std::string setup = partFile(part, "setup.ini");
  return addClamped(readIniInt(setup, "試験時間", "all", 1), readIniInt(setup, "試験時間", "add", 0));
}

std::string formatExamDate(ClockTimePoint t) { return formatTime(t, "%Y%m%d"); }
std::string formatExamStamp(ClockTimePoint t) { return formatTime(t, "%Y/%m/%d %H:%M:%S"); }

void recordFirstTestStart(ClockTimePoint now) {
  const std::string shiken = systemFile("shiken.ini");
  // Once 試験日 holds a value, later test screens leave both keys as they are.
  if (!ReadIni(shiken, "試験情報", "試験日").empty()) return;
  WriteIni(shiken, "試験情報", "試験日", false, formatExamDate(now));
  WriteIni(shiken, "試験情報", "試験時間", false, formatExamStamp(now));
}

ExamClock::ExamClock(std::string part, ClockScreen screen, ClockNow now)
    : part_(std::move(part)), screen_(screen) {
  setNow(std::move(now));
}

void ExamClock::setNow(ClockNow now) {
  // An empty function falls back to the system clock; tests can pass a fixed clock instead.
  now_ = now ? std::move(now) : ClockNow([] { return std::chrono::system_clock::now(); });
}

void ExamClock::prepare() {
  keikaTime_ = readIniInt(partFile(part_, "setup.ini"), "試験時間", "now", 0);
  shikenTime_ = readExamTotalMinutes(part_);
}

void ExamClock::start() {
  startTime_ = now_();
  // With 12 minutes recorded, the start moves 720 seconds back, so the first tick reads 12 again.
  if (keikaTime_ != 0) startTime_ -= std::chrono::seconds(std::int64_t{keikaTime_} * 60);
}

ClockTick ExamClock::tick(int trackWidth) {
  ClockTick t;
  t.elapsed = elapsedWholeMinutes(now_(), startTime_);
  t.label = clockLabel(t.elapsed, shikenTime_);
  t.fillWidth = clockFillWidth(t.elapsed, shikenTime_, trackWidth);
  t.band = clockBand(screen_, t.elapsed, shikenTime_);
  // setup.ini is written only when the minute changes; minuteChanged is set even if the write then
  // fails.
  if (t.elapsed != keikaTime_) {
    keikaTime_ = t.elapsed;
    t.minuteChanged = true;
    try {
      WriteIni(partFile(part_, "setup.ini"), "試験時間", "now", false, std::to_string(t.elapsed));
    } catch (const std::exception& e) {
      // The clock goes on; the next minute is recorded again.
      WriteOperationLog(std::string(kClockWriteFailedLog) + e.what(), part_, "log.txt");
    }
  }
  // The flag is read on every tick, so a change takes effect without a restart.
  t.timeUp = readSystem(SystemFlag::TimeControl) && t.elapsed >= shikenTime_;
  return t;
}

void ExamClock::restartFromRecorded() {
  keikaTime_ = readIniInt(partFile(part_, "setup.ini"), "試験時間", "now", 0);
  start();
}

bool ExamClock::resume() {
  shikenTime_ = readExamTotalMinutes(part_);
  restartFromRecorded();
  // True while whole minutes elapsed are below the total that was just read again.
  return elapsedNow() < shikenTime_;
}

void ExamClock::reloadTotal() { shikenTime_ = readExamTotalMinutes(part_); }

}  // namespace kt
