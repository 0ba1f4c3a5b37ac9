// The office's automation off the user-interface thread: one worker thread
// runs the calls in turn, the caller waits for each at most a time limit. A
// call that runs out of time leaves the worker stuck in the office; until it
// comes back, every further call fails at once instead of queueing behind it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "foundation/atomic_file.h"
#include "platform/office.h"
#include "platform/office_profile.h"
#ifdef KT_HAVE_UNO
#include "platform/uno_office_session.h"
#endif

namespace kt {

#ifdef KT_HAVE_UNO
namespace {

class Worker {
 public:
  Worker() : s_(std::make_shared<State>()) {
    thread_ = std::thread([s = s_] { loop(*s); });
  }
  ~Worker() {
    std::unique_lock lock(s_->m);
    s_->stop = true;
    s_->cv.notify_all();
    const bool inCall = s_->running || !s_->jobs.empty();
    lock.unlock();
    // A call stuck in a hung office must not hold up our own end.
    if (inCall) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }

  // fn's result, or nullopt when it failed, ran out of time or an earlier
  // call still hangs.
  template <class R>
  std::optional<R> run(std::function<R()> fn, std::chrono::milliseconds limit) {
    auto promise = std::make_shared<std::promise<R>>();
    auto future = promise->get_future();
    auto done = std::make_shared<bool>(false);
    {
      std::lock_guard lock(s_->m);
      if (s_->stuck) return std::nullopt;
      s_->jobs.push_back({[fn = std::move(fn), promise] {
                            try {
                              promise->set_value(fn());
                            } catch (...) {
                              promise->set_exception(std::current_exception());
                            }
                          },
                          done});
    }
    s_->cv.notify_all();
    if (future.wait_for(limit) != std::future_status::ready) {
      std::lock_guard lock(s_->m);
      if (!*done) s_->stuck = true;
      return std::nullopt;
    }
    try {
      return future.get();
    } catch (...) {
      return std::nullopt;
    }
  }

 private:
  struct Job {
    std::function<void()> fn;
    std::shared_ptr<bool> done;
  };
  struct State {
    std::mutex m;
    std::condition_variable cv;
    std::deque<Job> jobs;
    bool running = false, stuck = false, stop = false;
  };
  static void loop(State& s) {
    std::unique_lock lock(s.m);
    for (;;) {
      s.cv.wait(lock, [&] { return s.stop || !s.jobs.empty(); });
      if (s.stop) return;
      Job job = std::move(s.jobs.front());
      s.jobs.pop_front();
      s.running = true;
      lock.unlock();
      job.fn();
      lock.lock();
      s.running = false;
      *job.done = true;
      s.stuck = false;  // the hung call came back: calls may go through again
    }
  }

  std::shared_ptr<State> s_;
  std::thread thread_;
};

std::string documentService(OfficeApp app) {
  switch (app) {
    case OfficeApp::Calc: return officeDocumentServiceFor("Excel.Application");
    case OfficeApp::Writer: return officeDocumentServiceFor("Word.Application");
    case OfficeApp::Impress: return officeDocumentServiceFor("PowerPoint.Application");
    case OfficeApp::Base: return officeDocumentServiceFor("Access.Application");
    case OfficeApp::None: break;
  }
  return {};
}

// A process can end while we read its files; that is no error here.
std::string readProcFile(const std::filesystem::path& file) {
  std::string out;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

// Office processes of ours that use the profile at userInstallation.
bool officeRunsWithProfile(const std::filesystem::path& userInstallation, bool isDefault) {
  const std::string marker = "-env:UserInstallation=file://" + userInstallation.string();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const auto name = e.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat st {};
    if (::stat(e.path().c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
    const std::string cmd = readProcFile(e.path() / "cmdline");
    const auto end = cmd.find('\0');
    const std::string program = cmd.substr(0, end);
    if (program.size() < 11 || program.compare(program.size() - 11, 11, "soffice.bin") != 0) continue;
    const bool ownProfile = cmd.find("-env:UserInstallation=") != std::string::npos;
    if (isDefault ? !ownProfile : cmd.find(marker) != std::string::npos) return true;
  }
  return false;
}

class UnoOfficeAutomation : public OfficeAutomation {
 public:
  explicit UnoOfficeAutomation(OfficeConnection c)
      : c_(std::move(c)), session_(std::make_shared<UnoOfficeSession>(c_.pipeName)) {}

  bool prepareProfile() override {
    if (reachable(OfficeApp::None)) return true;
    const bool isDefault = c_.userInstallation.empty();
    const std::filesystem::path profile = isDefault ? defaultUserInstallation() : std::filesystem::path(c_.userInstallation);
    if (officeRunsWithProfile(profile, isDefault)) {
      // The office rewrites its profile when it exits, so ours would be lost:
      // tell the running office to listen instead (the launcher hands it over).
      std::vector<std::string> argv = {c_.officeProgram};
      if (!isDefault) argv.push_back("-env:UserInstallation=file://" + profile.string());
      argv.push_back("--accept=" + officeAcceptString(c_.pipeName));
      return startDetached(argv);
    }
    try {
      auto items = listeningProfileItems(c_.pipeName);
      const auto lockdown = lockdownProfileItems();
      items.insert(items.end(), lockdown.begin(), lockdown.end());
      writeProfileItems(profile, items, lockdownClearedPaths());
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  bool reachable(OfficeApp) override {
    auto s = session_;
    return call<bool>([s] { return s->reachable(); }).value_or(false);
  }
  std::optional<std::string> version(OfficeApp) override {
    auto s = session_;
    auto v = call<std::optional<std::string>>([s] { return s->version(); });
    return v ? *v : std::nullopt;
  }
  bool closeAfterMismatch(OfficeApp app) override {
    auto s = session_;
    const auto service = documentService(app);
    auto o = call<UnoCloseOutcome>([s, service] { return s->closeAsking(service); });
    return o && o->reached && !o->failed;
  }
  bool closeRound(OfficeApp app) override {
    auto s = session_;
    const auto service = documentService(app);
    auto o = call<UnoCloseOutcome>([s, service] { return s->closeDiscarding(service); });
    // Out of time, unreachable or failed: nothing more we can close.
    if (!o || !o->reached || o->failed) return true;
    return o->moduleLeft == 0;
  }

 private:
  template <class R>
  std::optional<R> call(std::function<R()> fn) {
    return worker_.run<R>(std::move(fn), std::chrono::milliseconds(c_.callLimitMs));
  }
  static bool startDetached(const std::vector<std::string>& argv) {
    // Double fork: the launcher is reaped by init, never by us.
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      if (fork() == 0) {
        setsid();
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
      }
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
  }

  OfficeConnection c_;
  std::shared_ptr<UnoOfficeSession> session_;
  Worker worker_;
};

}  // namespace
#endif

std::string OfficeConnection::defaultPipeName() { return "ktexam_" + std::to_string(::getuid()); }

std::unique_ptr<OfficeAutomation> makeUnoOfficeAutomation(OfficeConnection c) {
#ifdef KT_HAVE_UNO
  if (c.pipeName.empty()) c.pipeName = OfficeConnection::defaultPipeName();
  return std::make_unique<UnoOfficeAutomation>(std::move(c));
#else
  (void)c;
  return makeNoOfficeAutomation();
#endif
}

}  // namespace kt
