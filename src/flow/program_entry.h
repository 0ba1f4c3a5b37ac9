#pragma once
namespace kt {
// Program start: sets up the application and the exam folder and shows the
// first screen. Returns the process exit code.
int runProgram(int argc, char** argv);
}  // namespace kt
