/*
 * Reads one property in the constructor and keeps Xlib's buffer until the destructor frees it.
 * cardinals() reads format-32 data, atoms() and windows() narrow it by the reported type, and
 * text() reads format-8 data. After a failed read or a type mismatch no buffer remains, so every
 * accessor returns empty.
 */
#include "platform/x11_property.h"

#include <X11/Xatom.h>

namespace kt {

X11Property::X11Property(Display* dpy, Window w, Atom prop, Atom type, long maxLength) {
  unsigned long after = 0;
  if (XGetWindowProperty(dpy, w, prop, 0, maxLength, False, type, &type_, &format_, &count_, &after, &data_) !=
      Success) {
    // A failed request may leave the outputs unset, so they are cleared here; exists() then reads
    // false and the destructor frees nothing.
    data_ = nullptr;
    type_ = None;
    count_ = 0;
  }
  // Xlib hands out a buffer (with no items) also when the type did not match.
  if (data_ && (type_ == None || (type != AnyPropertyType && type_ != type))) {
    XFree(data_);
    data_ = nullptr;
    count_ = 0;
  }
}

X11Property::~X11Property() {
  if (data_) XFree(data_);
}

std::vector<long> X11Property::cardinals() const {
  if (!data_ || format_ != 32) return {};
  // Xlib widens 32-bit items to long.
  const long* v = reinterpret_cast<const long*>(data_);
  return std::vector<long>(v, v + count_);
}

long X11Property::cardinal(long fallback) const {
  const auto v = cardinals();
  return v.empty() ? fallback : v[0];
}

std::vector<Atom> X11Property::atoms() const {
  if (type_ != XA_ATOM) return {};
  const auto v = cardinals();
  return std::vector<Atom>(v.begin(), v.end());
}

std::vector<Window> X11Property::windows() const {
  if (type_ != XA_WINDOW) return {};
  const auto v = cardinals();
  return std::vector<Window>(v.begin(), v.end());
}

std::string X11Property::text() const {
  if (!data_ || format_ != 8) return {};
  return std::string(reinterpret_cast<const char*>(data_), count_);
}

}  // namespace kt
