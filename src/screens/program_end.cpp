/*
 * endProgramNow runs the ending set by setProgramEnd, or exits the process.
 */
#include "screens/program_end.h"

#include <cstdio>
#include <cstdlib>

namespace kt {

namespace {

std::function<void()>& replacement() {
  static std::function<void()> end;
  return end;
}

}  // namespace

void endProgramNow() {
  if (replacement()) {
    replacement()();
    return;
  }
  // _Exit runs no handlers, so stdio is flushed first; the exit code is 1.
  std::fflush(nullptr);
  std::_Exit(1);
}

void setProgramEnd(std::function<void()> end) { replacement() = std::move(end); }

}  // namespace kt
