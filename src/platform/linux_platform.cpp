/*
 * Implements the platform interface for Linux: a one-instance lock held by flock on a per-program
 * file in the runtime directory, detached starts through QProcess, closing windows by title over
 * X11, and a blocking sleep. The lock lasts as long as the returned object keeps its descriptor
 * open.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <thread>

#include "platform/platform.h"
#include "platform/x11_windows.h"

namespace kt {
namespace {

// Owns the locked descriptor; closing it in the destructor releases the flock.
class FlockInstanceLock : public InstanceLock {
 public:
  explicit FlockInstanceLock(int fd) : fd_(fd) {}
  ~FlockInstanceLock() override { ::close(fd_); }

 private:
  int fd_;
};

// A lock file name that any program file name maps to without clashes.
std::string lockFileName(const std::string& name) {
  static const char* hex = "0123456789abcdef";
  std::string out = "ktexam-";
  // Letters and digits pass unchanged; every other byte, '%' included, becomes '%' and two
  // lowercase hex digits, so distinct names never share a file: "a.b" gives "ktexam-a%2eb.lock".
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out + ".lock";
}

std::string runtimeDir() {
  // Falls back to /tmp when the variable is unset, empty, or names a directory this user cannot
  // write.
  if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d && ::access(d, W_OK) == 0) return d;
  return "/tmp";
}

class LinuxPlatform : public Platform {
 public:
  std::unique_ptr<InstanceLock> tryLockInstance(const std::string& programFileName) override {
    const std::string path = runtimeDir() + "/" + lockFileName(programFileName);
    // O_CLOEXEC keeps programs started later from inheriting the descriptor and with it the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return std::make_unique<InstanceLock>();  // no lock possible: do not block the exam
    // LOCK_NB makes a held lock fail at once instead of waiting, and that failure is reported as
    // another instance running.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<FlockInstanceLock>(fd);
  }

  bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) override {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    QProcess p;
    p.setProgram(QString::fromStdString(program));
    p.setArguments(list);
    qint64 pid = 0;
    if (p.startDetached(&pid)) return true;
    if (error) *error = p.errorString().toStdString();
    return false;
  }

  void closeWindowsTitled(const std::vector<std::string>& titles) override { x11CloseWindowsTitled(titles); }

  void pauseMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  bool openFolder(const std::string& path) override {
    // xdg-open runs detached: a file manager that takes long to start, or
    // none at all, must not hold up the exam.
    return startDetached("xdg-open", {path}, nullptr);
  }
};

}  // namespace

std::unique_ptr<Platform> makeLinuxPlatform() { return std::make_unique<LinuxPlatform>(); }

}  // namespace kt
