#pragma once
// One window property as the server has it, freed when the reader goes, with
// typed access so that no caller handles formats, item counts or XFree.
// Include only from files without Qt: the X11 headers define macros Qt uses.
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace kt {

class X11Property {
 public:
  // Reads at most maxLength 32-bit units of prop; a type other than
  // AnyPropertyType reads nothing when the property has another type.
  X11Property(Display* dpy, Window w, Atom prop, Atom type = AnyPropertyType, long maxLength = 65536);
  ~X11Property();
  X11Property(const X11Property&) = delete;
  X11Property& operator=(const X11Property&) = delete;

  // The window has the property (of the type asked for).
  bool exists() const { return data_ != nullptr; }

  // 32-bit items (CARDINAL, ATOM, WINDOW, ...); empty for another format.
  std::vector<long> cardinals() const;
  // The first 32-bit item, or fallback.
  long cardinal(long fallback = 0) const;
  // Empty unless the property is of that type (ATOM, WINDOW).
  std::vector<Atom> atoms() const;
  std::vector<Window> windows() const;
  // 8-bit data as it is (STRING, UTF8_STRING); empty for another format.
  std::string text() const;

 private:
  Atom type_ = None;
  int format_ = 0;
  unsigned long count_ = 0;
  unsigned char* data_ = nullptr;
};

}  // namespace kt
