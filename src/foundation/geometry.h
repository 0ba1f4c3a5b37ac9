#pragma once
// The one vocabulary of points, sizes and rectangles for code without Qt.
// Rect is left/top/width/height, as window and control bounds are given.
namespace kt {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }
  int bottom() const { return top + height; }
  Size size() const { return {width, height}; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(Point p) const { return p.x >= left && p.x < right() && p.y >= top && p.y < bottom(); }
  // Whether r lies inside this rectangle (an empty r at its edge counts).
  bool encloses(const Rect& r) const {
    return r.left >= left && r.top >= top && r.right() <= right() && r.bottom() <= bottom();
  }
  static Rect fromEdges(int l, int t, int r, int b) { return {l, t, r - l, b - t}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kt
