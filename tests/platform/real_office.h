#pragma once
// A real office for tests: its own throwaway profile listening on its own
// pipe, documents written as flat files, the office process found by its
// profile. And the window manager the tests' display needs.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/office.h"

namespace kt::test {

// Starts a program with the test's environment; its process id or -1.
pid_t spawnProgram(const std::vector<std::string>& argv);
// Waits until cond() holds, running the Qt event loop; false at the deadline.
bool waitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit);

// openbox on the test's display, started and ended by the test program.
class WindowManager {
 public:
  bool start();
  void stop();

 private:
  pid_t pid_ = -1;
};

// How tests reach an office: its pipe, its profile, the limit of one call.
OfficeConnection connectionTo(const std::string& pipe, const std::filesystem::path& profile = {},
                              int callLimitMs = 3000);

enum class Module { Calc, Writer, Impress };
struct ModuleInfo {
  Module module;
  const char* appSetting;  // the exam's "APP"
  const char* windowClass;
  const char* fileName;
};
const std::vector<ModuleInfo>& modules();

class RealOffice {
 public:
  // prepare: the profile is set up to listen before the office starts.
  explicit RealOffice(bool prepare = true);
  ~RealOffice();
  std::filesystem::path dir() const { return dir_; }
  std::filesystem::path profile() const { return dir_ / "profile"; }
  std::string pipe() const { return pipe_; }
  bool profilePrepared() const { return prepared_; }
  // A small document of that module, written as a flat file.
  std::filesystem::path writeDocument(const ModuleInfo& m);
  // Opens files in the office (starts it on the first call).
  bool open(const std::vector<std::filesystem::path>& files);
  // The running office process of this profile; -1 when none.
  pid_t officePid() const;
  void kill();

 private:
  std::filesystem::path dir_;
  std::string pipe_;
  bool prepared_ = false;
};

}  // namespace kt::test
