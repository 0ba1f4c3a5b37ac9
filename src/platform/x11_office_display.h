#pragma once
// The office's top-level windows through our own X connection: found in the
// window manager's stacking list, placed with frame extents and static
// gravity, and watched for activation, moves and state changes. No Qt here:
// the X11 headers define macros Qt uses, so they stay in the .cpp.
// Nothing here waits without a deadline; events are read only when they are
// there (the caller polls fd()).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "platform/office_window_watch.h"

namespace kt {

class X11OfficeDisplay {
 public:
  // nullptr when no X display can be opened.
  static std::unique_ptr<X11OfficeDisplay> open(const char* displayName = nullptr);
  ~X11OfficeDisplay();
  X11OfficeDisplay(const X11OfficeDisplay&) = delete;
  X11OfficeDisplay& operator=(const X11OfficeDisplay&) = delete;

  int fd() const;

  std::optional<std::uint64_t> findMainWindow(const std::string& className);
  bool anyWindowOfClass(const std::string& className);
  std::string windowClass(std::uint64_t w);
  bool isVisible(std::uint64_t w);
  bool isMinimized(std::uint64_t w);
  // Maximised or full screen: the window manager, not we, sizes it then.
  bool isMaximized(std::uint64_t w);
  std::optional<Rect> outerRect(std::uint64_t w);
  // Both refuse a dialog of the office: it stays where the candidate puts it.
  bool place(std::uint64_t w, const Rect& outer);
  bool restore(std::uint64_t w);
  void activate(std::uint64_t w);
  std::uint64_t activeWindow();
  // Whether a window manager runs (its check window exists).
  bool managed();

  void watch(const std::string& className);
  void unwatch();
  void setMoveTracking(bool on);
  // Reads what the server sent so far and returns the reports it makes.
  // A move made with a pointer button held (a drag in progress) is held back
  // until the button is up; pendingMove() says one is held back.
  std::vector<OfficeWindowReport> takeReports();
  bool pendingMove() const;
  // Events already read into our queue (by a reply-waiting call) that the
  // fd will not announce again.
  bool hasQueuedEvents();

  // One bare round trip to the server (for measurements).
  void roundTrip();

 private:
  // Time limits of the bounded waits, in milliseconds.
  static constexpr int kConfirmMs = 1000;
  static constexpr int kRestoreMs = 1500;

  bool unmaximize(std::uint64_t w);

  struct Impl;
  explicit X11OfficeDisplay(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d;
};

}  // namespace kt
