#pragma once
// What the layout tests share: the start-up panel and the states to sweep.
#include <ostream>
#include <string>
#include <vector>

#include "practical/layout/layout_engine.h"

namespace kt::practical::test {

inline LayoutInputs inputsOf(const LayoutState& s, RememberedSizes z = {}) {
  LayoutInputs in;
  in.state = s;
  in.sizes = z;
  return in;
}

// A panel as a running one is after its start-up layout.
inline PanelWindow startedPanel(const DpiSizes& d, const Rect& wa) {
  PanelWindow p = PanelWindow::created(d);
  computeLayout(inputsOf(startupState()), false, true, d, wa, p);
  return p;
}

// Every combination of the seven keys, with empty and unexpected values.
inline std::vector<LayoutState> everyState() {
  const std::vector<std::string> pos{"1", "2", "", "x"}, pane{"1", "2", ""}, arr{"0", "1", "2", "3", ""},
      whole{"1", "0", ""}, prev{"0", "1", ""}, mode{"1", "2", ""};
  std::vector<LayoutState> all;
  for (auto& a : pos)
    for (auto& q : pane)
      for (auto& s : pane)
        for (auto& r : arr)
          for (auto& w : whole)
            for (auto& v : prev)
              for (auto& m : mode) all.push_back({a, q, s, r, w, v, m});
  return all;
}

inline std::string describe(const LayoutState& s) {
  return "位置=" + s.position + " 問題=" + s.question + " 見本=" + s.sample + " 縦横=" + s.arrangement +
         " 全体=" + s.whole + " プレビュー=" + s.preview + " 並べて=" + s.mode;
}

}  // namespace kt::practical::test

namespace kt {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << " " << r.width << "x" << r.height << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
}  // namespace kt
