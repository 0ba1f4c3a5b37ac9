// Builds the real platform objects and hands over to the exam flow.
#include "app/program_entry.h"

int main(int argc, char** argv) { return kt::runProgram(argc, argv); }
