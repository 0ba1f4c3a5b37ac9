#pragma once
// What the office needs in its user profile to be reachable for automation,
// and what the installed office is, read from its files. Plain C++: the exam
// folder check uses it too.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

// One setting of the office's configuration, as its profile stores it.
struct OfficeProfileItem {
  std::string path;   // "/org.openoffice.Setup/Office"
  std::string name;   // "ooSetupConnectionURL"
  std::string value;  // "pipe,name=…;urp;StarOffice.ServiceManager", "false"
};

// The office listens on the pipe from its start, shows no first-start or
// recovery dialog.
std::vector<OfficeProfileItem> listeningProfileItems(const std::string& pipeName);
// The office locked down for the exam: macros never run, no update check, no
// extension installation, no list of recent documents.
std::vector<OfficeProfileItem> lockdownProfileItems();
// Profile entries that an earlier candidate left and the exam removes: the
// office's list of recent documents.
std::vector<std::string> lockdownClearedPaths();
// The connection string the office is told to accept.
std::string officeAcceptString(const std::string& pipeName);

// The profile file's text with items set: an entry of the same path and name
// is replaced, an entry whose path starts with one of clearedPaths removed,
// every other entry is kept as it stands. An empty or unreadable text gives a
// new file.
std::string mergeProfileItems(std::string_view xcu, const std::vector<OfficeProfileItem>& items,
                              const std::vector<std::string>& clearedPaths = {});

// Merges items into <userInstallation>/user/registrymodifications.xcu,
// replacing the file atomically. Only while no office uses that profile: the
// office rewrites the file when it exits. Throws FileWriteError.
void writeProfileItems(const std::filesystem::path& userInstallation, const std::vector<OfficeProfileItem>& items,
                       const std::vector<std::string>& clearedPaths = {});
// The profile the office uses when none is given on its command line.
std::filesystem::path defaultUserInstallation();

// The installed office's major.minor version ("7.4") as its configuration
// reports it; nullopt when no office is installed at officeDir.
std::optional<std::string> installedOfficeVersion(
    const std::filesystem::path& officeDir = "/usr/lib/libreoffice");

// The window class of the office module that the exam's "APP" setting
// selects ("libreoffice-calc", …); empty for an unknown setting.
std::string officeWindowClassFor(std::string_view appSetting);
// The document service of that module ("com.sun.star.sheet.SpreadsheetDocument", …).
std::string officeDocumentServiceFor(std::string_view appSetting);
// Whether name is the window class of a Windows office application, which
// no window here ever has.
bool isWindowsOfficeClass(std::string_view name);

}  // namespace kt
