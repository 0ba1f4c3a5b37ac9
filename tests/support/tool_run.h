#pragma once
// A command-line tool run the way a preparer runs it in a shell: its exit
// status and everything it printed.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace kt::test {

struct ToolRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;  // standard output and error together
};

inline ToolRun runTool(const std::string& cmd) {
  ToolRun r;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A path quoted for the shell.
inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace kt::test
