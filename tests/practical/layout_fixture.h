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

// Every combination of the seven keys, unknown values included.
inline std::vector<LayoutState> everyState() {
  std::vector<LayoutState> all;
  for (auto a : {Position::Left, Position::Bottom, Position::Other})
    for (bool q : {true, false})
      for (bool s : {true, false})
        for (auto r : {Arrangement::Together, Arrangement::LeftRight, Arrangement::TopBottom, Arrangement::OwnWindow,
                       Arrangement::Other})
          for (auto w : {Flag::On, Flag::Off, Flag::Other})
            for (auto v : {Flag::Off, Flag::On, Flag::Other})
              for (auto m : {Mode::SideBySide, Mode::Overlapped, Mode::Other})
                all.push_back({a, q, s, r, w, v, m});
  return all;
}

// The key text of a value, "?" for an unknown one.
template <class E>
std::string shown(E v) {
  const std::string_view t = keyText(v);
  return t.empty() ? "?" : std::string(t);
}

inline std::string describe(const LayoutState& s) {
  return "位置=" + shown(s.position) + " 問題=" + std::string(openText(s.questionOpen)) +
         " 見本=" + std::string(openText(s.sampleOpen)) + " 縦横=" + shown(s.arrangement) + " 全体=" + shown(s.whole) +
         " プレビュー=" + shown(s.preview) + " 並べて=" + shown(s.mode);
}

}  // namespace kt::practical::test

namespace kt {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << " " << r.width << "x" << r.height << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
}  // namespace kt
