#pragma once
// What the exam client needs from the operating system, behind small
// interfaces so screens and flow can be tested with fakes and another
// platform can be added without touching them.
#include <memory>
#include <string>
#include <vector>

namespace kt {

// Held for the life of the process; released by the kernel when it dies.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // One running instance per program file name: nullptr when another holds it.
  virtual std::unique_ptr<InstanceLock> tryLockInstance(const std::string& programFileName) = 0;
  // Starts a program (a part's copy, a tool) detached from this process.
  virtual bool startDetached(const std::string& program, const std::vector<std::string>& args,
                             std::string* error = nullptr) = 0;
  // Asks the top-level windows with exactly these titles to close (file manager
  // windows of the exam folder); titles no window has are ignored.
  virtual void closeWindowsTitled(const std::vector<std::string>& titles) = 0;
  // A short blocking pause on the user-interface thread.
  virtual void pauseMs(int ms) = 0;
  // Shows a folder in the desktop's file manager. Never blocks; without a file
  // manager nothing happens (false).
  virtual bool openFolder(const std::string& path) = 0;
};

// The Linux implementation: flock in the runtime directory, QProcess, EWMH over X11.
std::unique_ptr<Platform> makeLinuxPlatform();

}  // namespace kt
