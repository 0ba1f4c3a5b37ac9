// The program with the scripted candidate: what end-to-end tests, kt-play's
// copies and the demo run as program copies. The shipped ktexam is built
// without it.
#include "app/program_entry.h"
#include "app/scenario_driver.h"

int main(int argc, char** argv) { return kt::runProgram(argc, argv, &kt::scenarioFromEnvironment); }
