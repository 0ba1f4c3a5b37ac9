/*
 * Maps the exam's APP setting onto the LibreOffice module and builds the name and version text
 * shown to the candidate. It also supplies window and automation objects for a machine without an
 * office, which find no window and reach nothing.
 */
#include "platform/office.h"

namespace kt {

OfficeApp officeAppFromSetting(std::string_view app) {
  if (app == "Excel.Application") return OfficeApp::Calc;
  if (app == "Word.Application") return OfficeApp::Writer;
  if (app == "PowerPoint.Application") return OfficeApp::Impress;
  if (app == "Access.Application") return OfficeApp::Base;
  return OfficeApp::None;
}

// Goes through the module, so an unknown setting yields None and then the empty name.
std::string officeDisplayName(std::string_view app) { return officeModuleName(officeAppFromSetting(app)); }

std::string officeModuleName(OfficeApp module) {
  switch (module) {
    case OfficeApp::Calc: return "LibreOffice Calc";
    case OfficeApp::Writer: return "LibreOffice Writer";
    case OfficeApp::Impress: return "LibreOffice Impress";
    case OfficeApp::Base: return "LibreOffice Base";
    // None falls out of the switch to the empty name below.
    case OfficeApp::None: break;
  }
  return {};
}

std::string officeVersionShown(std::string_view required, std::string_view versionSetting) {
  // Example: required "7.4" gives " 7.4" with its leading space; an empty required returns
  // versionSetting unchanged, with no space added.
  if (required.empty()) return std::string(versionSetting);
  return " " + std::string(required);
}

namespace {

class NoOfficeWindows : public OfficeWindows {
 public:
  // 0 is the documented "no such window", unlike nullopt, which would mean the window list could
  // not be read.
  std::optional<WindowId> findMainWindow(const std::string&) override { return WindowId{0}; }
  bool anyWindowOfClass(const std::string&) override { return false; }
  std::string windowClass(WindowId) override { return {}; }
  bool isVisible(WindowId) override { return false; }
  bool isMinimized(WindowId) override { return false; }
  std::optional<Rect> outerRect(WindowId) override { return std::nullopt; }
  bool place(WindowId, const Rect&) override { return false; }
  bool restore(WindowId) override { return false; }
  void activate(WindowId) override {}
  WindowId activeWindow() override { return 0; }
  void startWatch(const std::string&) override {}
  void stopWatch() override {}
  void setMoveTracking(bool) override {}
};

class NoOfficeAutomation : public OfficeAutomation {
 public:
  // Succeeds, so a flow that prepares the profile before starting the office goes on.
  bool prepareProfile() override { return true; }
  bool reachable(OfficeApp) override { return false; }
  std::optional<std::string> version(OfficeApp) override { return std::nullopt; }
  bool closeAfterMismatch(OfficeApp) override { return false; }
  // True means nothing is left to close, so a caller repeating closeRound stops after one round.
  bool closeRound(OfficeApp) override { return true; }
};

}  // namespace

std::unique_ptr<OfficeWindows> makeNoOfficeWindows() { return std::make_unique<NoOfficeWindows>(); }
std::unique_ptr<OfficeAutomation> makeNoOfficeAutomation() { return std::make_unique<NoOfficeAutomation>(); }

}  // namespace kt
