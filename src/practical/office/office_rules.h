#pragma once
// Decisions of the office control that need no screen: which watch reports
// start a version check, what a version text means, when the candidate is
// warned about an office that cannot be reached, and when the end-of-test
// close has to talk to the office at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "practical/layout/layout_keys.h"

namespace kt::practical {

// The office's automation object could not be reached this many times in a
// row: the candidate is told to restart it (once; the retries go on). About
// half a minute of one-second retries: a fresh office answers within a few
// seconds, a hung one never does.
inline constexpr int kUnreachableWarningAfter = 30;

// What the version check remembers between watch reports.
struct VersionCheckState {
  std::uint64_t lastEpisode = 0;  // CheckVersionLParam
  int failedAttempts = 0;         // CheckVersionCnt
  // Failures since the office last answered. Each retry moves the focus and
  // so starts a new activation, which resets failedAttempts: the warning
  // needs a count that survives them.
  int unreachableStreak = 0;
};

enum class ActivationAction {
  Ignore,            // not a window of the office's class
  ArrangeAndRaise,   // the same activation as last time: no new check
  CheckVersion,      // a new activation: state reset, check the version
};

// An office window was activated. className is the window's class, searchName
// the configured one (compared exactly).
ActivationAction onActivation(VersionCheckState& s, std::string_view className, std::string_view searchName,
                              std::uint64_t episode);

// Counts a failed attempt to reach the office; true exactly when this attempt
// is the one after which the candidate is warned.
bool countUnreachable(VersionCheckState& s);
// The office answered: a later failure starts a new streak.
void officeAnswered(VersionCheckState& s);

enum class VersionVerdict { Matches, Differs, Unreadable };
// The version text must equal the required one exactly: "7.40" is not "7.4".
VersionVerdict judgeVersion(const std::optional<std::string>& version, std::string_view required);

// The warning for an office that cannot be reached; the name comes from the
// exam code and is the application the candidate works in ("EL" LibreOffice
// Calc, "AD" Base, "WD" Writer, "PP" Impress).
std::string unreachableWarning(std::string_view examCode);

// Moves and state changes of the office window are followed except in the
// overlapped arrangement, where the office stays where it is put.
bool followsOfficeWindow(Mode arrangementMode);

// Only the left and bottom positions have a room for the office window; with
// any other value it is left where it is.
bool placesOfficeAt(Position position);

// The end-of-test close: without a window of the office's class there is
// nothing to close, except for the presentation module, which may run without
// one and is asked through its automation interface anyway.
bool closeNeedsAutomation(bool windowOfClassExists, std::string_view appSetting);

}  // namespace kt::practical
