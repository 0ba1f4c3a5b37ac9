#pragma once
// Operation log (log.txt), error log (Error.log) and CPU record (cpu.txt):
// CP932 lines with CR LF, appended one write per line, so a crash loses at most
// the line being written and several program copies can share one file.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace kt {

using LogClock = std::function<std::chrono::system_clock::time_point()>;

// text into system/<part>/<fileName> (system/<fileName> when part is empty).
// Never throws, never shows anything; a line that cannot be written is lost.
void WriteOperationLog(std::string_view text, std::string_view part, std::string_view fileName) noexcept;

// "yyyy/mm/dd<TAB>hh:nn:ss.zzz<TAB>text<CR><LF>" in UTF-8, local time, from one clock reading.
std::string formatLogLine(std::chrono::system_clock::time_point when, std::string_view text);

// Header written when a log file is created: the line and one empty line.
inline constexpr std::string_view kLogHeader = "以下のログを検出しました。\r\n\r\n";

// Tests replace the clock; an empty function restores the system clock.
void setLogClock(LogClock clock);

}  // namespace kt
