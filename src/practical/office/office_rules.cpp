/*
 * Screen-free rules of the office control. Activation episodes decide whether a version check
 * runs, two counters track failures to reach the office, and small predicates settle the
 * arrangement mode, the position and the close.
 */
#include "practical/office/office_rules.h"

namespace kt::practical {

ActivationAction onActivation(VersionCheckState& s, std::string_view className, std::string_view searchName,
                              std::uint64_t episode) {
  if (className != searchName) return ActivationAction::Ignore;
  // The same episode means the same activation reported again. Only a new episode resets
  // failedAttempts; unreachableStreak is never reset here.
  if (episode == s.lastEpisode) return ActivationAction::ArrangeAndRaise;
  s.lastEpisode = episode;
  s.failedAttempts = 0;
  return ActivationAction::CheckVersion;
}

bool countUnreachable(VersionCheckState& s) {
  ++s.failedAttempts;
  // Equality rather than at-least makes the warning fire once, on the 30th failure in a row; later
  // failures keep counting past it.
  return ++s.unreachableStreak == kUnreachableWarningAfter;
}

void officeAnswered(VersionCheckState& s) { s.unreachableStreak = 0; }

VersionVerdict judgeVersion(const std::optional<std::string>& version, std::string_view required) {
  if (!version) return VersionVerdict::Unreadable;
  return *version == required ? VersionVerdict::Matches : VersionVerdict::Differs;
}

std::string unreachableWarning(std::string_view examCode) {
  std::string name;
  // Any other exam code leaves the name empty.
  if (examCode == "EL") name = "LibreOffice Calc";
  else if (examCode == "AD") name = "LibreOffice Base";
  else if (examCode == "WD") name = "LibreOffice Writer";
  else if (examCode == "PP") name = "LibreOffice Impress";
  // The W11 code and the name are joined straight onto the message text.
  return "W11" + name + "のバージョンチェック時にエラーが発生しました。申し訳ありませんが、" + name +
         "を再起動してください。";
}

bool followsOfficeWindow(Mode arrangementMode) { return arrangementMode != Mode::Overlapped; }

bool placesOfficeAt(Position position) { return position != Position::Other; }

bool closeNeedsAutomation(bool windowOfClassExists, std::string_view appSetting) {
  return windowOfClassExists || appSetting == "PowerPoint.Application";
}

}  // namespace kt::practical
