#include "practical/layout/dpi_sizes.h"

#include "foundation/numbers.h"

namespace kt::practical {

DpiSizes DpiSizes::at(int dpi) {
  if (dpi <= 0) dpi = 96;  // a display that reports nothing is taken as the design density
  auto s = [dpi](int n) { return scaleDpi(n, dpi); };
  DpiSizes d;
  d.dpi = dpi;
  d.mimW = s(90);
  d.mimH = s(80);
  d.defW = s(365);
  d.defH = s(250);
  d.midW = s(365);
  d.midH = s(250);
  d.shiW = s(365);
  d.shiH = s(365);
  d.titleH = s(26);
  d.titleW = s(26);
  d.midTitleH = s(92);
  d.waku = s(5);
  d.sb = s(3);
  d.subW = s(34);
  d.subH = s(80);
  d.icon20 = s(20);
  d.icon24 = s(24);
  d.icon28 = s(28);
  return d;
}

}  // namespace kt::practical
