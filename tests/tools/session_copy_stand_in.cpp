// Stands in for a program copy in the session's tests, without a window:
// records its start in <exam folder>/copies.log ("part pid args…"), and on
// SIGUSR1 ends its part as a copy does — end mark "E", the next unfinished
// part's copy started detached with "-next", exit 0. Otherwise it waits to be
// killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "flow/exam_flow.h"
#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  const std::string name = exe.filename().string();
  const int part = name.size() > 1 ? name[1] - '0' : 0;
  kt::ExamFolder::setRoot(exe.parent_path());

  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, nullptr);

  std::string line = std::to_string(part) + " " + std::to_string(getpid());
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  line += "\n";
  const int log = ::open((exe.parent_path() / "copies.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0 || ::write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
  ::close(log);

  int sig = 0;
  sigwait(&usr1, &sig);
  kt::writePart(std::to_string(part), kt::PartText::EndMark, "E");
  if (const auto next = kt::nextUnfinishedPart(part, kt::readPartCount())) {
    const std::string copy = (exe.parent_path() / kt::programCopyName(*next, kt::partKindName(*next))).string();
    // Detached as the launcher starts it: the grandchild has no parent here.
    const pid_t child = fork();
    if (child == 0) {
      sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
      if (fork() == 0) {
        setsid();
        execl(copy.c_str(), copy.c_str(), "-next", static_cast<char*>(nullptr));
        _exit(127);
      }
      _exit(0);
    }
    waitpid(child, nullptr, 0);
  }
  return 0;
}
