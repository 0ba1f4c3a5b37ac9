#pragma once
// How a test screen ends the program when its part cannot be taken: where it
// stands, with nothing of the exam running on (no hand-over to the next part).
// Logs and INI files are already on disk. Tests put their own ending in place.
#include <functional>

namespace kt {

void endProgramNow();
// Empty: the real ending (the process exits at once).
void setProgramEnd(std::function<void()> end);

}  // namespace kt
