/*
 * Keeps the state between X events for the office window watch: readings of the active window
 * become front changes and activation episodes, state reads become min/max reports, and moves are
 * collected until reportMoves filters them. Changes made between beginOwnChange and endOwnChange
 * update the state but are not reported. Reports pile up until takeReports hands them over and
 * empties the list.
 */
#include "platform/office_window_watch.h"

namespace kt {

namespace {
// Minimising, maximising and restoring move the window too, a little after
// the state has changed.
constexpr auto kStateMoveEcho = std::chrono::milliseconds(200);
}  // namespace

void OfficeWindowWatch::start(WindowId active, bool activeIsOffice) {
  watching_ = true;
  reports_.clear();
  moved_.clear();
  lastActive_ = active;
  // A window in front at the start counts as the office's only when nonzero, so the first office
  // activation after another window opens a new episode.
  lastActiveWasOffice_ = active != 0 && activeIsOffice;
}

void OfficeWindowWatch::stop() {
  watching_ = false;
  tracking_ = false;
  reports_.clear();
  moved_.clear();
}

void OfficeWindowWatch::setMoveTracking(bool on) {
  tracking_ = on;
  if (!on) moved_.clear();
}

OfficeWindowWatch::Front OfficeWindowWatch::activeRead(WindowId active,
                                                       const std::function<bool(WindowId)>& isOffice) {
  if (!watching_) return Front::Unchanged;
  if (active == lastActive_) return Front::Unchanged;  // rewritten with the same value: nothing happened
  const bool office = active != 0 && isOffice(active);
  // The episode advances only when the front changes from a non-office window to an office one;
  // switching between two office windows keeps it.
  if (office && !lastActiveWasOffice_) ++episode_;
  lastActive_ = active;
  lastActiveWasOffice_ = office;
  if (active == 0) return Front::Empty;
  return office ? Front::Office : Front::Other;
}

void OfficeWindowWatch::documentActivated(WindowId w) {
  reports_.push_back({OfficeWindowReport::Kind::Activated, w, episode_});
}

bool OfficeWindowWatch::frontClassChanged(WindowId w) {
  if (w != lastActive_ || lastActiveWasOffice_) return false;
  // Clearing lastActive_ makes the next activeRead of w differ, so w is classified again.
  lastActive_ = 0;
  return true;
}

void OfficeWindowWatch::stateRead(WindowId w, const OfficeWindowState& now, Clock::time_point at) {
  auto it = lastState_.find(w);
  if (it == lastState_.end()) return;
  const bool changed = !(now == it->second);
  // The stored state is updated even during our own changes, so the next read compares against the
  // state they left.
  it->second = now;
  if (!changed || ownChanges_) return;
  // Recorded even while not watching, so a move echoing this change is still skipped later.
  stateChangedAt_[w] = at;
  if (watching_) reports_.push_back({OfficeWindowReport::Kind::MinMaxChanged, w, 0});
}

void OfficeWindowWatch::configured(WindowId client) {
  if (watching_ && tracking_ && !ownChanges_) moved_.insert(client);
}

void OfficeWindowWatch::forget(WindowId w) {
  lastState_.erase(w);
  moved_.erase(w);
  stateChangedAt_.erase(w);
}

void OfficeWindowWatch::placed(WindowId w, const Rect& outer) {
  placedWindow_ = w;
  placedRect_ = outer;
}

void OfficeWindowWatch::reportMoves(Clock::time_point now, const std::function<OfficeWindowState(WindowId)>& state,
                                    const std::function<std::optional<Rect>(WindowId)>& outerRect) {
  for (WindowId w : moved_) {
    // That move is reported as a change of state.
    const auto changed = stateChangedAt_.find(w);
    // Example: after a state change at t, a move checked at t+150 ms is skipped as its echo; one
    // checked at t+250 ms goes on to the checks below.
    if (changed != stateChangedAt_.end() && now - changed->second < kStateMoveEcho) continue;
    const OfficeWindowState s = state(w);
    if (s.minimized() || s.maximized()) continue;
    if (w == placedWindow_ && outerRect(w) == std::optional<Rect>(placedRect_)) continue;
    reports_.push_back({OfficeWindowReport::Kind::MovedOrSized, w, 0});
  }
  moved_.clear();
}

std::vector<OfficeWindowReport> OfficeWindowWatch::takeReports() {
  std::vector<OfficeWindowReport> out;
  out.swap(reports_);
  return out;
}

}  // namespace kt
