// Names read from exam folders (excluded answer files, figure names): whatever
// they say, a resolved name stays inside the folder it belongs to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/exam_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kt::fs::path base = "/nonexistent-exam/実技用";
  std::string name(reinterpret_cast<const char*>(data), size);
  for (char& c : name)
    if (c == '\\') c = '/';  // as the answer-file rule reads update_check.ini
  const auto p = kt::resolveInside(base, name);
  if (!p) return 0;
  const kt::fs::path normal = p->lexically_normal();
  const kt::fs::path rel = normal.lexically_relative(base);
  if (rel.empty() || rel.begin()->string() == "..") std::abort();
  return 0;
}
