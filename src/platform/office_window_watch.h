#pragma once
// What the office's windows did, decided from what our X connection reads:
// which coming to the front starts a new episode, which change of state is
// the candidate's, and which move is one to report. Plain C++: the X side
// reads windows and properties, this keeps the state between events.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "foundation/geometry.h"

namespace kt {

struct OfficeWindowReport {
  enum class Kind { Activated, MovedOrSized, MinMaxChanged };
  Kind kind;
  std::uint64_t window = 0;
  std::uint64_t episode = 0;  // Activated only
};

// _NET_WM_STATE and WM_STATE of a window, as far as placing it cares.
struct OfficeWindowState {
  bool hidden = false, maxV = false, maxH = false, iconic = false, fullScreen = false;
  bool minimized() const { return hidden || iconic; }
  // Full screen covers the panel just as maximised does, and more.
  bool maximized() const { return maxV || maxH || fullScreen; }
  friend bool operator==(const OfficeWindowState&, const OfficeWindowState&) = default;
};

class OfficeWindowWatch {
 public:
  using WindowId = std::uint64_t;
  using Clock = std::chrono::steady_clock;

  // Starts over with the window in front now (0 for none); reports and
  // moves not yet taken are dropped.
  void start(WindowId active, bool activeIsOffice);
  void stop();
  bool watching() const { return watching_; }
  void setMoveTracking(bool on);

  // A reading of the active window. Every reading counts, also one made on
  // request: a notification is read late, and a change away and back in
  // between would otherwise look like no change. isOffice is asked only
  // for a window new in front.
  // Empty: no window in front; Other: one not (yet) the office's.
  enum class Front { Unchanged, Empty, Office, Other };
  Front activeRead(WindowId active, const std::function<bool(WindowId)>& isOffice);
  // The office's document window came to the front.
  void documentActivated(WindowId w);
  // The class of w changed: whether it is the window in front that was not
  // yet the office's (the office names its window only once the document
  // has loaded). Then it is read again as new in front.
  bool frontClassChanged(WindowId w);

  // Our own placing and restoring: their moves and state changes are not
  // the candidate's. Nested calls count.
  void beginOwnChange() { ++ownChanges_; }
  void endOwnChange() { --ownChanges_; }

  // The states of the watched windows; a change of a known one is reported.
  void track(WindowId w, const OfficeWindowState& s) { lastState_[w] = s; }
  bool tracks(WindowId w) const { return lastState_.count(w) != 0; }
  void stateRead(WindowId w, const OfficeWindowState& now, Clock::time_point at);
  // A watched window (or its frame) was moved or resized.
  void configured(WindowId client);
  void forget(WindowId w);
  // Where we last put w: the echo of that is no move of the candidate's.
  void placed(WindowId w, const Rect& outer);

  // Moves wait until no pointer button is held (a drag in progress).
  bool pendingMove() const { return !moved_.empty(); }
  // Turns the waiting moves into reports, leaving out those that are a
  // change of state or the echo of our own placement.
  void reportMoves(Clock::time_point now, const std::function<OfficeWindowState(WindowId)>& state,
                   const std::function<std::optional<Rect>(WindowId)>& outerRect);
  std::vector<OfficeWindowReport> takeReports();

 private:
  bool watching_ = false, tracking_ = false;
  int ownChanges_ = 0;
  WindowId lastActive_ = 0;
  bool lastActiveWasOffice_ = false;
  std::uint64_t episode_ = 0;
  std::map<WindowId, OfficeWindowState> lastState_;
  std::map<WindowId, Clock::time_point> stateChangedAt_;
  std::set<WindowId> moved_;
  WindowId placedWindow_ = 0;
  Rect placedRect_;
  std::vector<OfficeWindowReport> reports_;
};

}  // namespace kt
