#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace kt {

class ExamServices;
class KtApplication;
class Platform;
class TfrmKTBG0010;

// Called once the application exists, before the launcher, with the part
// number; what it returns lives until the program ends. The shipped program
// passes none.
using StartHook = std::function<std::unique_ptr<QObject>(const std::string& buKbn)>;

// Program start: one instance per program file name, then the launcher.
// Returns the process exit code.
int runProgram(int argc, char** argv, const StartHook& atStart = {});

// The part after the single-instance guard, with the platform and services
// given (tests and tools pass their own): creates the launcher and runs the
// event loop until it closes.
int runLauncher(KtApplication& app, Platform& platform, ExamServices& services, const std::string& programFileName,
                const std::vector<std::string>& args);

// The services of this build (test screens, archives …).
std::unique_ptr<ExamServices> makeExamServices(Platform& platform);

}  // namespace kt
