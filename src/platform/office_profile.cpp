/*
 * Builds and merges entries of the office's registrymodifications.xcu profile by plain text
 * search, and reads facts about the installed office from its files. mergeProfileItems keeps the
 * file's header and unrelated entries, drops the entries it sets or clears, and appends freshly
 * written items before the footer; writeProfileItems wraps this between reading the old file and
 * replacing it atomically. The remaining functions map the exam's APP setting to LibreOffice
 * names.
 */
#include "platform/office_profile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/atomic_file.h"

namespace kt {
namespace {

// Used only when the old text has no usable oor:items element; the items written after it use the
// oor prefix declared here.
constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
constexpr std::string_view kFooter = "</oor:items>\n";

// Escapes the four characters that could end a double-quoted attribute value or start markup;
// every attribute written here is double-quoted.
std::string escapeXml(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The value of attribute attr inside the first tag named tag of text.
std::string attribute(std::string_view text, std::string_view tag, std::string_view attr) {
  // The trailing space keeps "<item" from matching "<items". The attribute must lie before the
  // tag's first '>', so one of a later tag is not taken. A missing tag, attribute or closing quote
  // gives empty text, which then matches no item.
  const auto t = text.find("<" + std::string(tag) + " ");
  if (t == std::string_view::npos) return {};
  const auto end = text.find('>', t);
  const std::string key = std::string(attr) + "=\"";
  const auto a = text.find(key, t);
  if (a == std::string_view::npos || a > end) return {};
  const auto v = a + key.size();
  const auto q = text.find('"', v);
  if (q == std::string_view::npos) return {};
  return std::string(text.substr(v, q - v));
}

std::string itemLine(const OfficeProfileItem& i) {
  return "<item oor:path=\"" + escapeXml(i.path) + "\"><prop oor:name=\"" + escapeXml(i.name) +
         "\" oor:op=\"fuse\"><value>" + escapeXml(i.value) + "</value></prop></item>\n";
}

}  // namespace

std::string officeAcceptString(const std::string& pipeName) {
  return "pipe,name=" + pipeName + ";urp;StarOffice.ServiceManager";
}

std::vector<OfficeProfileItem> listeningProfileItems(const std::string& pipeName) {
  return {
      {"/org.openoffice.Setup/Office", "ooSetupConnectionURL", officeAcceptString(pipeName)},
      {"/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "false"},
      {"/org.openoffice.Office.Common/Misc", "FirstRun", "false"},
      {"/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled", "false"},
  };
}

std::vector<OfficeProfileItem> lockdownProfileItems() {
  return {
      // Very high: only macros from trusted places run, and there are none;
      // the second switch turns macro execution off altogether.
      {"/org.openoffice.Office.Common/Security/Scripting", "MacroSecurityLevel", "3"},
      {"/org.openoffice.Office.Common/Security/Scripting", "DisableMacrosExecution", "true"},
      // Offices built with the online update check keep its switch here.
      {"/org.openoffice.Office.Jobs/Jobs/org.openoffice.Office.Jobs:Job['UpdateCheck']/Arguments",
       "AutoCheckEnabled", "false"},
      {"/org.openoffice.Office.ExtensionManager/ExtensionSecurity", "DisableExtensionInstallation", "true"},
      {"/org.openoffice.Office.Common/History", "PickListSize", "0"},
  };
}

std::vector<std::string> lockdownClearedPaths() { return {"/org.openoffice.Office.Histories/Histories"}; }

std::string mergeProfileItems(std::string_view xcu, const std::vector<OfficeProfileItem>& items,
                              const std::vector<std::string>& clearedPaths) {
  const auto footer = xcu.rfind("</oor:items>");
  const auto open = xcu.find("<oor:items");
  std::string out;
  std::string_view body;
  // A missing footer or root element, or a footer before the root, covers the empty text of a
  // profile file that does not exist yet.
  if (footer == std::string_view::npos || open == std::string_view::npos || open > footer) {
    // Nothing the office could read either: start afresh.
    out = kHeader;
  } else {
    // Everything up to and including the root element's '>' is copied verbatim, keeping its
    // namespace declarations.
    const auto bodyStart = xcu.find('>', open) + 1;
    out.assign(xcu.substr(0, bodyStart));
    body = xcu.substr(bodyStart, footer - bodyStart);
  }
  // Keep every entry but those we set; the office writes one per line, but
  // nothing here relies on that.
  std::size_t pos = 0;
  while (pos < body.size()) {
    const auto start = body.find("<item ", pos);
    if (start == std::string_view::npos) {
      out.append(body.substr(pos));
      break;
    }
    out.append(body.substr(pos, start - pos));
    auto end = body.find("</item>", start);
    // 7 is the length of "</item>"; an unterminated entry runs to the end of the body.
    end = end == std::string_view::npos ? body.size() : end + 7;
    const auto entry = body.substr(start, end - start);
    const std::string path = attribute(entry, "item", "oor:path");
    const std::string name = attribute(entry, "prop", "oor:name");
    bool ours = false;
    for (const auto& i : items) ours = ours || (i.path == path && i.name == name);
    // A prefix match, so a cleared path also removes the entries of every path beneath it.
    for (const auto& p : clearedPaths) ours = ours || path.compare(0, p.size(), p) == 0;
    pos = end;
    if (ours) {
      // Dropping the newline after a removed entry keeps the file from gaining a blank line at
      // each merge.
      if (pos < body.size() && body[pos] == '\n') ++pos;
      continue;
    }
    out.append(entry);
  }
  // Makes the appended items start on a line of their own, also right after a copied header.
  if (!out.empty() && out.back() != '\n') out += '\n';
  for (const auto& i : items) out += itemLine(i);
  out += kFooter;
  return out;
}

void writeProfileItems(const std::filesystem::path& userInstallation, const std::vector<OfficeProfileItem>& items,
                       const std::vector<std::string>& clearedPaths) {
  const auto dir = userInstallation / "user";
  std::error_code ec;
  // The profile directory may not exist yet on a first run; failing to create it is reported as
  // FileWriteError like a failed write.
  std::filesystem::create_directories(dir, ec);
  if (ec) throw FileWriteError(dir.string() + ": " + ec.message());
  const auto file = dir / "registrymodifications.xcu";
  std::string old;
  {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened leaves old empty, which the merge turns into a new file.
    if (in) {
      std::ostringstream s;
      s << in.rdbuf();
      old = s.str();
    }
  }
  writeFileAtomically(file, mergeProfileItems(old, items, clearedPaths));
}

std::filesystem::path defaultUserInstallation() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::filesystem::path(config) / "libreoffice" / "4";
  // Without HOME the profile is looked for under the root directory.
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/") / ".config" / "libreoffice" / "4";
}

std::optional<std::string> installedOfficeVersion(const std::filesystem::path& officeDir) {
  std::ifstream in(officeDir / "share" / "registry" / "main.xcd", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  // The schema declares the property with an empty value; the product's own
  // value follows later in the file.
  const std::string key = "oor:name=\"ooSetupVersion\"";
  // Checks every occurrence in turn and returns the first non-empty value inside the same prop; a
  // value found past that prop's closing tag belongs to another property and is skipped.
  for (auto p = text.find(key); p != std::string::npos; p = text.find(key, p + 1)) {
    const auto propEnd = text.find("</prop>", p);
    const auto v = text.find("<value>", p);
    if (v == std::string::npos || v > propEnd) continue;
    const auto e = text.find("</value>", v);
    if (e == std::string::npos || e > propEnd) continue;
    // 7 is the length of "<value>".
    std::string value = text.substr(v + 7, e - v - 7);
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

std::string officeWindowClassFor(std::string_view app) {
  if (app == "Excel.Application") return "libreoffice-calc";
  if (app == "Word.Application") return "libreoffice-writer";
  if (app == "PowerPoint.Application") return "libreoffice-impress";
  if (app == "Access.Application") return "libreoffice-base";
  return {};
}

std::string officeDocumentServiceFor(std::string_view app) {
  if (app == "Excel.Application") return "com.sun.star.sheet.SpreadsheetDocument";
  if (app == "Word.Application") return "com.sun.star.text.TextDocument";
  if (app == "PowerPoint.Application") return "com.sun.star.presentation.PresentationDocument";
  if (app == "Access.Application") return "com.sun.star.sdb.OfficeDatabaseDocument";
  return {};
}

// Exact, case-sensitive comparisons of the four names.
bool isWindowsOfficeClass(std::string_view name) {
  return name == "XLMAIN" || name == "OpusApp" || name == "PPTFrameClass" || name == "OMain";
}

}  // namespace kt
