#pragma once
// The office application the candidate works in during a practical part, seen
// from our process: its top-level windows on the X display (found, placed,
// watched) and its automation interface (version, closing documents).
// Both belong to another process that can hang or refuse, so every call here
// returns within a bounded time and reports failure instead of waiting.
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/geometry.h"

namespace kt {

// The window class of the office's start centre: what the office shows once
// its last document is closed (the counterpart of an empty main window).
inline constexpr const char* kOfficeStartCenterClass = "libreoffice-startcenter";

// An X11 client window id; 0 means none.
using WindowId = std::uint64_t;

// The office module an exam's "APP" setting selects.
enum class OfficeApp { None, Calc, Writer, Impress, Base };
// "Excel.Application" → Calc, "Word.Application" → Writer,
// "PowerPoint.Application" → Impress, "Access.Application" → Base, else None.
OfficeApp officeAppFromSetting(std::string_view app);
// The name shown to the candidate for "#Office#": the application the
// candidate really works in ("LibreOffice Calc" for "Excel.Application"),
// empty for an unknown setting.
std::string officeDisplayName(std::string_view app);
std::string officeModuleName(OfficeApp module);
// The text put after that name for "#Version#": the version the office must
// report (" 7.4", so "LibreOffice Calc 7.4"); the exam's own version text
// only when no such version is configured. The exam's text names the
// version of another vendor's program ("2019").
std::string officeVersionShown(std::string_view required, std::string_view versionSetting);

// The office's top-level windows and the watch on them.
class OfficeWindows : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~OfficeWindows() override = default;

  // The topmost managed top-level window whose WM_CLASS class equals
  // className exactly, that has a non-empty title and is no dialog of another
  // window (no WM_TRANSIENT_FOR); 0 when there is none. nullopt when the
  // window list could not be read at all.
  virtual std::optional<WindowId> findMainWindow(const std::string& className) = 0;
  // Whether any top-level window of that class exists, with or without title.
  virtual bool anyWindowOfClass(const std::string& className) = 0;
  // The WM_CLASS class of a window; empty when it is gone.
  virtual std::string windowClass(WindowId w) = 0;
  // Managed and not withdrawn (a minimised window counts as visible).
  virtual bool isVisible(WindowId w) = 0;
  virtual bool isMinimized(WindowId w) = 0;
  // The window's outer rectangle (frame included), screen coordinates.
  virtual std::optional<Rect> outerRect(WindowId w) = 0;
  // Un-maximises (and ends full screen) and moves/sizes the window so that
  // its outer rectangle is r; a dialog of the office is never placed;
  // true once the new geometry is confirmed, false when it was not in time.
  virtual bool place(WindowId w, const Rect& r) = 0;
  // Un-minimises, un-maximises and ends full screen.
  virtual bool restore(WindowId w) = 0;
  // Brings the window to the front and gives it the focus.
  virtual void activate(WindowId w) = 0;
  // The window that has the focus now, 0 when none or unknown.
  virtual WindowId activeWindow() = 0;

  // The watch. Between startWatch and stopWatch the signals below report on
  // the document windows of className, never on the office's dialogs (they
  // share the class); movedOrSized only while move tracking is on.
  virtual void startWatch(const std::string& className) = 0;
  virtual void stopWatch() = 0;
  virtual void setMoveTracking(bool on) = 0;

 signals:
  // An office window became the active window. episode differs for each new
  // activation and repeats while the same one lasts.
  void activated(kt::WindowId w, quint64 episode);
  // The office window (or its frame) was moved or resized.
  void movedOrSized(kt::WindowId w);
  // An office window was minimised, maximised, made full screen or restored.
  void minMaxChanged();
};

// The office's automation interface. Calls block the caller for at most a
// short time limit; a call that runs out of time fails, and while an earlier
// call is still hanging every further call fails at once.
class OfficeAutomation {
 public:
  virtual ~OfficeAutomation() = default;

  // Prepares the candidate's office profile so that an office started later
  // can be reached (no office may run while this writes). False on failure.
  virtual bool prepareProfile() = 0;
  // Whether a running office of that module can be reached.
  virtual bool reachable(OfficeApp app) = 0;
  // The office's version as major.minor ("7.4"); nullopt when unreadable.
  virtual std::optional<std::string> version(OfficeApp app) = 0;
  // After a version mismatch: closes the module's documents without a save
  // decision of ours (the office asks about unsaved changes itself), then
  // quits when none is left. False when a call failed.
  virtual bool closeAfterMismatch(OfficeApp app) = 0;
  // One round of the end-of-test close: ends open dialogs, discards changes,
  // closes documents and terminates the office when none is left. True when
  // nothing is left to close (also when the office cannot be reached or a
  // call failed); false when the caller should try again.
  virtual bool closeRound(OfficeApp app) = 0;
};

// Seams for a machine without an office: no window is ever found, nothing is
// reachable.
std::unique_ptr<OfficeWindows> makeNoOfficeWindows();
std::unique_ptr<OfficeAutomation> makeNoOfficeAutomation();

// The office's windows on this X display, watched on the Qt event loop of the
// calling thread. Without a display: the seam that finds no window.
std::unique_ptr<OfficeWindows> makeX11OfficeWindows();

// How the office is reached for automation: it listens on a named pipe, set
// up in the candidate's office profile by prepareProfile().
struct OfficeConnection {
  std::string pipeName;          // empty: defaultPipeName()
  std::string userInstallation;  // the office profile folder; empty: the user's default one
  std::string officeProgram = "soffice";
  int callLimitMs = 3000;        // longest wait for one call
  static std::string defaultPipeName();  // "ktexam_" + the user id
};
// The office's automation through its C++ SDK, every call on a worker thread
// within callLimitMs. Without the SDK at build time: the seam that reaches nothing.
std::unique_ptr<OfficeAutomation> makeUnoOfficeAutomation(OfficeConnection c = {});

}  // namespace kt
