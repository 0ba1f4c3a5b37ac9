#pragma once
// The office application as tests script it: windows with class, title and
// rectangle in stacking order, an automation interface with a version and
// documents, and a record of every call made.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/office.h"

namespace kt::test {

// One scripted window. Tests edit these fields directly, and the fake's calls read and change them
// in place.
struct FakeOfficeWindow {
  WindowId id = 0;
  std::string className;
  std::string title;
  Rect rect;
  bool visible = true;
  bool minimized = false;
  bool transient = false;  // a dialog of another window
};

class FakeOfficeWindows : public OfficeWindows {
 public:
  std::vector<FakeOfficeWindow> windows;  // topmost first
  // False makes findMainWindow return nullopt, meaning the list could not be read. This is
  // distinct from WindowId 0, which means the list was read and nothing matched.
  bool listReadable = true;
  WindowId active = 0;
  std::vector<std::string> calls;  // "place 7 362,0,1558,1040", "activate 7", …
  // Set only by startWatch/stopWatch and setMoveTracking, so a test can check the current state as
  // well as the logged calls.
  bool watching = false, tracking = false;
  std::string watchedClass;

  // The pointer points into `windows` and becomes invalid if the vector is resized while it is
  // held.
  FakeOfficeWindow* find(WindowId w) {
    for (auto& x : windows)
      if (x.id == w) return &x;
    return nullptr;
  }
  // Logs first, so the lookup appears in `calls` even when the list is unreadable. The result is
  // the first window in stacking order with the class, a non-empty title and no transient flag.
  // For example, a titled dialog above the main window is skipped.
  std::optional<WindowId> findMainWindow(const std::string& className) override {
    calls.push_back("find " + className);
    if (!listReadable) return std::nullopt;
    for (const auto& x : windows)
      if (x.className == className && !x.title.empty() && !x.transient) return x.id;
    return WindowId{0};
  }
  // Not logged, and unlike findMainWindow it ignores title, transient flag and visibility.
  bool anyWindowOfClass(const std::string& className) override {
    for (const auto& x : windows)
      if (x.className == className) return true;
    return false;
  }
  std::string windowClass(WindowId w) override {
    auto* x = find(w);
    return x ? x->className : std::string();
  }
  bool isVisible(WindowId w) override {
    auto* x = find(w);
    return x && x->visible;
  }
  bool isMinimized(WindowId w) override {
    auto* x = find(w);
    return x && x->minimized;
  }
  std::optional<Rect> outerRect(WindowId w) override {
    auto* x = find(w);
    if (!x) return std::nullopt;
    return x->rect;
  }
  // Logged before the lookup, so a placement of an unknown window is recorded even though it
  // returns false. The numbers are left,top,width,height.
  bool place(WindowId w, const Rect& r) override {
    calls.push_back("place " + std::to_string(w) + " " + std::to_string(r.left) + "," + std::to_string(r.top) +
                    "," + std::to_string(r.width) + "," + std::to_string(r.height));
    auto* x = find(w);
    if (!x) return false;
    x->rect = r;
    return true;
  }
  // Clears only the minimized flag; visibility and rectangle stay as they were.
  bool restore(WindowId w) override {
    calls.push_back("restore " + std::to_string(w));
    auto* x = find(w);
    if (!x) return false;
    x->minimized = false;
    return true;
  }
  // Sets the active id without checking that such a window exists.
  void activate(WindowId w) override {
    calls.push_back("activate " + std::to_string(w));
    active = w;
  }
  WindowId activeWindow() override { return active; }
  void startWatch(const std::string& className) override {
    calls.push_back("watch " + className);
    watching = true;
    watchedClass = className;
  }
  void stopWatch() override {
    calls.push_back("unwatch");
    watching = false;
  }
  void setMoveTracking(bool on) override {
    calls.push_back(on ? "tracking on" : "tracking off");
    tracking = on;
  }
};

class FakeOfficeAutomation : public OfficeAutomation {
 public:
  bool running = false;         // reachable
  std::optional<std::string> versionText = std::string("7.4");
  int documents = 0;            // open documents
  // Decremented before the test, so 1 empties the office on the first call. With 3, the first two
  // calls return false and the third empties it. With 0 or less, the first call empties it as
  // well.
  int roundsUntilEmpty = 1;     // closeRound calls before nothing is left
  bool failCalls = false;       // every call after reaching it fails
  std::vector<std::string> calls;

  bool prepareProfile() override {
    calls.push_back("prepare");
    return true;
  }
  // Answers from `running` alone; failCalls does not affect it, nor prepareProfile.
  bool reachable(OfficeApp) override {
    calls.push_back("reach");
    return running;
  }
  std::optional<std::string> version(OfficeApp) override {
    calls.push_back("version");
    if (!running || failCalls) return std::nullopt;
    return versionText;
  }
  // Succeeds in a single call, closing every document and stopping the office regardless of
  // roundsUntilEmpty.
  bool closeAfterMismatch(OfficeApp) override {
    calls.push_back("close-mismatch");
    if (!running || failCalls) return false;
    documents = 0;
    running = false;
    return true;
  }
  bool closeRound(OfficeApp) override {
    calls.push_back("close-round");
    // An office that is not running, or one set to fail, returns true without changing any state
    // or consuming a round.
    if (!running || failCalls) return true;
    if (--roundsUntilEmpty > 0) return false;
    documents = 0;
    running = false;
    return true;
  }
};

}  // namespace kt::test
