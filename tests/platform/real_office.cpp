/*
 * Test helpers that run real processes for the office tests: openbox as window manager, and a
 * LibreOffice started through its launcher on a throwaway profile. A RealOffice owns a temporary
 * directory holding that profile and the flat documents it writes. It names a pipe after this test
 * process. Its office is found by scanning /proc for a soffice.bin whose command line carries its
 * profile. waitUntil polls a condition while running Qt events, so the helpers wait without
 * blocking the event loop; open, kill and WindowManager::start all rely on it.
 */
#include "real_office.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>
#include <fstream>

#include "platform/office.h"
#include "platform/office_profile.h"
#include "platform/x11_office_display.h"

extern char** environ;

namespace kt::test {

// args points into argv's strings, which must outlive the call. posix_spawnp needs the trailing
// null, searches PATH and does not wait for the child.
pid_t spawnProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

// The condition is tested before the deadline, so one that already holds returns true even with a
// zero limit. Each round spends up to 20 ms on events plus a 10 ms sleep.
bool waitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
  QDeadlineTimer deadline(limit);
  while (!cond()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return true;
}

// When managed() does not hold within 20 s, pid_ stays set, so stop still ends openbox.
bool WindowManager::start() {
  pid_ = spawnProgram({"openbox", "--sm-disable"});
  if (pid_ < 0) return false;
  auto x = X11OfficeDisplay::open();
  return x && waitUntil([&] { return x->managed(); }, std::chrono::seconds(20));
}

// Does nothing unless start spawned openbox; otherwise it blocks until openbox has exited.
void WindowManager::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

OfficeConnection connectionTo(const std::string& pipe, const std::filesystem::path& profile, int callLimitMs) {
  OfficeConnection c;
  c.pipeName = pipe;
  c.userInstallation = profile.string();
  c.callLimitMs = callLimitMs;
  return c;
}

// Built once, in the order Calc, Writer, Impress; the tests take index 0 as Calc and 1 as Writer.
const std::vector<ModuleInfo>& modules() {
  static const std::vector<ModuleInfo> all = {
      {Module::Calc, "Excel.Application", "libreoffice-calc", "kt-sheet.fods"},
      {Module::Writer, "Word.Application", "libreoffice-writer", "kt-text.fodt"},
      {Module::Impress, "PowerPoint.Application", "libreoffice-impress", "kt-slides.fodp"},
  };
  return all;
}

RealOffice::RealOffice(bool prepare) {
  // mkdtemp fills in the XXXXXX of tmpl in place. The pipe name depends only on the process id, so
  // every RealOffice in one test program shares it.
  char tmpl[] = "/tmp/kt-office-XXXXXX";
  dir_ = mkdtemp(tmpl);
  pipe_ = "kt_test_" + std::to_string(getpid());
  if (!prepare) return;
  // As the part start does it: no office runs yet, so the profile is written.
  prepared_ = makeUnoOfficeAutomation(connectionTo(pipe_, profile()))->prepareProfile();
}

RealOffice::~RealOffice() {
  kill();
  std::error_code ec;
  // The error_code form keeps the destructor from throwing.
  std::filesystem::remove_all(dir_, ec);
}

std::filesystem::path RealOffice::writeDocument(const ModuleInfo& m) {
  static const char* ns =
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" office:version=\"1.2\" ";
  std::string body;
  switch (m.module) {
    case Module::Calc:
      body = std::string("office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body>") +
             "<office:spreadsheet><table:table table:name=\"Sheet1\"><table:table-row><table:table-cell>"
             "<text:p>kt</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>";
      break;
    case Module::Writer:
      body = std::string("office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body>") +
             "<office:text><text:p>kt</text:p></office:text>";
      break;
    case Module::Impress:
      body = std::string("office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:body>") +
             "<office:presentation><draw:page draw:name=\"page1\"/></office:presentation>";
      break;
  }
  // For example dir_/kt-sheet.fods for Calc; a later call for the same module overwrites it.
  const auto file = dir_ / m.fileName;
  std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document " << ns << body
                      << "</office:body></office:document>\n";
  return file;
}

bool RealOffice::open(const std::vector<std::filesystem::path>& files) {
  // The profile goes in as a file URL, and officePid searches for exactly this text.
  std::vector<std::string> argv = {"soffice", "-env:UserInstallation=file://" + profile().string(), "--norestore",
                                   "--nologo"};
  for (const auto& f : files) argv.push_back(f.string());
  const pid_t pid = spawnProgram(argv);
  if (pid < 0) return false;
  // The launcher script returns once the file is handed over or the office ends;
  // reap it without blocking the event loop.
  return waitUntil([&] { return waitpid(pid, nullptr, WNOHANG) != 0 || officePid() > 0; },
                   std::chrono::seconds(60));
}

pid_t RealOffice::officePid() const {
  const std::string marker = "UserInstallation=file://" + profile().string();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const auto name = e.path().filename().string();
    // Only directories with all-digit names are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Read without exceptions: the process may end while we read.
    std::string cmd;
    if (FILE* f = std::fopen((e.path() / "cmdline").c_str(), "rb")) {
      char buf[4096];
      // cmdline holds the arguments separated by NULs, so find searches across all of them.
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) cmd.append(buf, n);
      std::fclose(f);
    }
    if (cmd.rfind("/usr/lib/libreoffice/program/soffice.bin", 0) != 0 &&
        cmd.find("soffice.bin") == std::string::npos)
      continue;
    if (cmd.find(marker) != std::string::npos) return static_cast<pid_t>(std::stoi(name));
  }
  return -1;
}

void RealOffice::kill() {
  // Rescans after each kill, because more than one soffice.bin may carry this profile. Each kill
  // waits up to 10 s for that process to leave /proc. The loop afterwards reaps any exited child
  // of this process without waiting for running ones.
  for (pid_t pid = officePid(); pid > 0; pid = officePid()) {
    ::kill(pid, SIGCONT);
    ::kill(pid, SIGKILL);
    waitUntil([&] { return officePid() != pid; }, std::chrono::seconds(10));
  }
  // Reap the launcher processes we started.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace kt::test
