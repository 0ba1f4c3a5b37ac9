/*
 * Runs the kiosk session of an exam machine: starts openbox with its own configuration, then
 * starts and restarts the program copies of the exam folder as firstAction and afterCopyEnded
 * decide, showing a full-screen notice when a copy cannot go on. Signals (children ending, SIGUSR1
 * from openbox's start-up command, requests to end) become single bytes on a non-blocking pipe,
 * and a QSocketNotifier hands them to readChildren in the Qt event loop, which reaps every ended
 * child. start must run first; the exam begins once, in windowManagerReady, on openbox's signal or
 * after 10 s. The proctor key opens a password prompt; end stops copies and openbox and quits when
 * both are gone, or after 5 s.
 */
#include "exam_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "flow/exam_flow.h"
#include "foundation/exam_folder.h"

// The process environment, copied into each child's environment by spawn.
extern char** environ;

namespace kt::session {
namespace fs = std::filesystem;

namespace {

// A global because the signal handler cannot reach the session object; start sets it to the write
// end of the session's pipe.
int signalPipe = -1;
constexpr char kChildByte = 'C', kEndByte = 'T', kReadyByte = 'R';

// Signals reach the event loop through a pipe: a child ended, the window
// manager is ready, or the system asks the session to end (logout, shutdown).
void onSignal(int sig) {
  // write can change errno, and the code the signal interrupted may still be reading it.
  const int saved = errno;
  // Every signal other than SIGCHLD and SIGUSR1 (SIGTERM, SIGHUP, SIGINT) becomes the end byte.
  const char b = sig == SIGCHLD ? kChildByte : sig == SIGUSR1 ? kReadyByte : kEndByte;
  // The write end is non-blocking, so the handler never blocks on a full pipe; a byte dropped then
  // loses nothing, since the unread bytes still wake readChildren, which reaps every ended child
  // at once.
  [[maybe_unused]] const auto n = ::write(signalPipe, &b, 1);
  errno = saved;
}

// An unreadable or missing file yields an empty string, which callers treat as no content.
std::string readSmallFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// argv[0] is the program itself; each entry of extraEnv replaces an inherited variable of the same
// name, e.g. "XDG_CONFIG_HOME=/x" drops the inherited XDG_CONFIG_HOME. Returns -1 when posix_spawn
// fails.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath,
            const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  // The char pointers point into all, which grows no further, so they stay valid until the spawn
  // call.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const auto& x : extraEnv) replaced = replaced || entry.substr(0, x.find('=') + 1) == x.substr(0, x.find('=') + 1);
    if (!replaced) env.emplace_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  // searchPath picks posix_spawnp, which looks the name up in PATH (used for openbox); copies are
  // started from their exact path.
  const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data())
                            : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
  return rc == 0 ? pid : -1;
}

// Candidate-facing Japanese text for each notice; each text tells the candidate to call the
// proctor.
QString noticeText(Notice n) {
  switch (n) {
    case Notice::RepeatedCrashes:
      return QStringLiteral("受験プログラムが続けて異常終了しました。\n試験監督者に連絡してください。");
    case Notice::ClosedEarly:
      return QStringLiteral("受験プログラムが終了しました。\n試験監督者に連絡してください。");
    case Notice::ExamOver:
      return QStringLiteral("この試験フォルダの試験はすべて終了しています。\n試験監督者に連絡してください。");
    case Notice::CopyMissing:
      return QStringLiteral("受験プログラムを起動できません。\n試験監督者に連絡してください。");
    case Notice::NoExamFolder:
      return QStringLiteral("試験フォルダが設定されていません。\n試験監督者に連絡してください。");
    case Notice::CopyRefused:
      return QStringLiteral("試験フォルダーの設定ファイルが読めないため、受験プログラムが起動を中止しました。\n"
                            "試験監督者に連絡してください。");
  }
  return {};
}

// Restarting helps after a crash or a closed program, and after the proctor
// mended a folder a copy refused; not when there is nothing to take or start.
bool noticeOffersRestart(Notice n) {
  return n == Notice::RepeatedCrashes || n == Notice::ClosedEarly || n == Notice::CopyRefused;
}

// The session's own windows stay above the exam's, which stay on top too.
template <typename W>
W* sessionWindow(const QString& name, const QString& title, const QString& style) {
  // Frameless, kept on top and deleted when closed; every notice and the proctor prompt are built
  // through this.
  auto* w = new W(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setObjectName(name);
  w->setWindowTitle(title);
  w->setStyleSheet(style);
  return w;
}

// How long end waits for copies and openbox before killing them and quitting.
constexpr int kEndLimitMs = 5000;
constexpr int kWindowManagerLimitMs = 10000;

}  // namespace

ExamSession::ExamSession(SessionPaths paths) : paths_(std::move(paths)) {}

// A pipe end of -1 was never opened and is not closed.
ExamSession::~ExamSession() {
  if (childPipe_[0] >= 0) ::close(childPipe_[0]);
  if (childPipe_[1] >= 0) ::close(childPipe_[1]);
}

bool ExamSession::start() {
  // Without an X display the session does not start at all.
  if (!display_.ok()) {
    std::fprintf(stderr, "ktexam-session: no X display\n");
    return false;
  }
  // An unreadable config file reaches the parser as empty text.
  config_ = parseSessionConfig(readSmallFile(paths_.config));
  std::error_code ec;
  // weakly_canonical makes folder_ comparable with the resolved /proc/PID/exe paths in
  // runningCopies; an empty setting leaves folder_ empty, which later shows the NoExamFolder
  // notice.
  folder_ = config_.examFolder.empty() ? fs::path() : fs::weakly_canonical(config_.examFolder, ec);
  if (!folder_.empty()) ExamFolder::setRoot(folder_);

  // Copies hand over by starting the next one detached; as the subreaper of
  // everything started here we still see each of them end.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  // The pipe must exist before the handlers are installed, since the handler writes to it;
  // O_NONBLOCK also lets readChildren drain it until it is empty.
  if (::pipe2(childPipe_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  signalPipe = childPipe_[1];
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  // SA_NOCLDSTOP keeps stopped or continued children from waking the loop; only children that end
  // matter.
  sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGUSR1}) ::sigaction(sig, &sa, nullptr);
  childNotifier_ = std::make_unique<QSocketNotifier>(childPipe_[0], QSocketNotifier::Read);
  connect(childNotifier_.get(), &QSocketNotifier::activated, this, &ExamSession::readChildren);

  display_.keepScreenOn();
  // A failed key grab is only logged; the session goes on without the proctor's way to end it.
  if (!display_.grabProctorKey([this] { openProctorPrompt(); }))
    std::fprintf(stderr, "ktexam-session: the proctor's keys %s are taken by another program\n", kProctorKeyText);
  // The limit timer and the ready signal may both fire; windowManagerReady acts only on the first
  // of them.
  startWindowManager();
  // Windows mapped while openbox starts up can be lost to it: the exam starts
  // when openbox says it is ready, or after a limit without it.
  auto* limit = new QTimer(this);
  limit->setSingleShot(true);
  connect(limit, &QTimer::timeout, this, &ExamSession::windowManagerReady);
  limit->start(kWindowManagerLimitMs);
  return true;
}

void ExamSession::windowManagerReady() {
  // Guards against the second of the two triggers, openbox's signal and the time limit.
  if (examStarted_) return;
  examStarted_ = true;
  std::error_code ec;
  if (folder_.empty() || !fs::is_directory(folder_, ec)) {
    showNotice(Notice::NoExamFolder);
    return;
  }
  // The first action follows from the parts, the sample flag and whether a copy is already
  // running.
  apply(firstAction(examState()));
}

// home is the parent of the openbox folder; setting both XDG variables to it means openbox
// searches only that folder for its configuration files.
void ExamSession::startWindowManager() {
  // openbox looks for the menu file in its configuration folders: only ours.
  const std::string home = paths_.openboxFolder.parent_path().string();
  // Its start-up command tells us when it manages windows.
  const std::string ready = "kill -USR1 " + std::to_string(::getpid());
  windowManager_ = spawn("openbox",
                         {"--config-file", (paths_.openboxFolder / "rc.xml").string(), "--sm-disable", "--startup", ready},
                         true, {"XDG_CONFIG_HOME=" + home, "XDG_CONFIG_DIRS=" + home});
  // A failed start is only logged; the exam still begins when the time limit runs out.
  if (windowManager_ < 0) std::fprintf(stderr, "ktexam-session: openbox cannot be started\n");
}

// With no folder configured the state keeps its defaults, and readExamFacts is not called.
ExamState ExamSession::examState() const {
  ExamState s;
  if (folder_.empty()) return s;
  const ExamFacts facts = readExamFacts();
  s.parts = facts.parts;
  s.sample = facts.sample;
  s.firstUnfinished = nextUnfinishedPart(0, s.parts);
  s.copyRunning = !runningCopies().empty();
  return s;
}

std::vector<std::string> ExamSession::copyNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    if (isCopyFileName(name)) names.push_back(name);
  }
  return names;
}

// Scans /proc instead of trusting startedCopies_, so copies that other copies started detached are
// found too; a process counts when its executable lies directly in folder_ and carries a copy
// name. Processes whose exe link cannot be read are skipped.
std::vector<pid_t> ExamSession::runningCopies() const {
  std::vector<pid_t> pids;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code lec;
    const fs::path exe = fs::read_symlink(e.path() / "exe", lec);
    if (lec || exe.parent_path() != folder_ || !isCopyFileName(exe.filename().string())) continue;
    pids.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return pids;
}

// Called by the notifier whenever bytes wait in the pipe.
void ExamSession::readChildren() {
  char buf[64];
  bool endAsked = false, ready = false;
  // Reads until the non-blocking pipe is empty, so several signals that arrive together are
  // handled in one pass.
  for (ssize_t n; (n = ::read(childPipe_[0], buf, sizeof buf)) > 0;) {
    endAsked = endAsked || std::find(buf, buf + n, kEndByte) != buf + n;
    ready = ready || std::find(buf, buf + n, kReadyByte) != buf + n;
  }
  // The end request is handled first; ending_ then keeps a ready byte of the same batch from
  // starting the exam.
  if (endAsked) end(true);
  if (ready && !ending_) windowManagerReady();
  for (;;) {
    siginfo_t si{};
    // WNOWAIT leaves the ended child unreaped, so its /proc entry, and with it its name, can still
    // be read; si_pid 0 means no child has ended.
    if (::waitid(P_ALL, 0, &si, WEXITED | WNOHANG | WNOWAIT) != 0 || si.si_pid == 0) break;
    const pid_t pid = si.si_pid;
    // Only a dead process's name is left to tell what it was.
    std::string comm = readSmallFile("/proc/" + std::to_string(pid) + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    int status = 0;
    // Reaps the child now; if that fails the child is skipped.
    if (::waitpid(pid, &status, 0) != pid) continue;
    // While the session is ending, openbox's exit only moves the finish along; otherwise openbox
    // is restarted until its crash history reports too many ends.
    if (pid == windowManager_) {
      windowManager_ = -1;
      if (ending_) {
        finishIfDone();
      } else if (!windowManagerCrashes_.record(CrashHistory::Clock::now())) {
        startWindowManager();
      }
      continue;
    }
    // A child counts as a copy when startCopy started it, or when its name matches one of the
    // folder's copy names; the latter catches copies that another copy started and that came to
    // this subreaper.
    const bool ours = startedCopies_.erase(pid) > 0;
    if (ours || commNamesCopy(comm, copyNames())) {
      CopyEnd end;
      end.part = copyPartOf(comm);
      // A start refusal is a nonzero exit and so also counts as crashed, but it is kept out of the
      // crash history.
      end.crashed = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
      end.refused = WIFEXITED(status) && WEXITSTATUS(status) == kStartRefusedExitCode;
      std::fprintf(stderr, "ktexam-session: copy %s (%d) ended: %s %d\n", comm.c_str(), pid,
                   WIFSIGNALED(status) ? "signal" : "exit",
                   WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
      // Once the session is ending, a copy's end only checks whether everything has stopped.
      if (ending_) {
        finishIfDone();
        continue;
      }
      if (end.crashed && !end.refused) end.tooManyCrashes = crashes_.record(CrashHistory::Clock::now());
      apply(afterCopyEnded(end, examState()));
    }
  }
}

void ExamSession::apply(const SessionAction& a) {
  switch (a.kind) {
    case SessionAction::Kind::Wait:
      return;
    case SessionAction::Kind::Start:
      // A copy that cannot be found or started turns into the CopyMissing notice.
      if (startCopy(a.start)) {
        hideNotice();
      } else {
        showNotice(Notice::CopyMissing);
      }
      return;
    case SessionAction::Kind::Notify:
      showNotice(a.notice);
      return;
    case SessionAction::Kind::End:
      end(false);
      return;
  }
}

bool ExamSession::startCopy(const CopyStart& c) {
  // The copy's name is built from the part number and that part's kind name, e.g. "[1]知識試験".
  const fs::path copy = folder_ / programCopyName(c.part, partKindName(c.part));
  std::error_code ec;
  if (!fs::is_regular_file(copy, ec)) return false;
  const pid_t pid = spawn(copy.string(), c.args, false);
  if (pid < 0) return false;
  // Remembered so readChildren can recognize this child's end even when its name does not match a
  // copy name.
  startedCopies_.insert(pid);
  std::fprintf(stderr, "ktexam-session: started %s (%d)\n", copy.filename().c_str(), pid);
  return true;
}

void ExamSession::showNotice(Notice n) {
  // The notice window is built once and reused; its text and its restart button are set again on
  // each call.
  if (!notice_) {
    auto* w = sessionWindow<QWidget>(QStringLiteral("SessionNotice"), QStringLiteral("ktexam-session"),
                                     QStringLiteral("background: white; color: black;"));
    auto* layout = new QVBoxLayout(w);
    auto* text = new QLabel(w);
    text->setObjectName(QStringLiteral("NoticeLbl"));
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    f.setPointSize(20);
    text->setFont(f);
    auto* restart = new QPushButton(QStringLiteral("試験を再開する"), w);
    restart->setObjectName(QStringLiteral("RestartBtn"));
    restart->setFont(f);
    connect(restart, &QPushButton::clicked, this, &ExamSession::restartFromNotice);
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(restart, 0, Qt::AlignHCenter);
    layout->addStretch();
    notice_ = w;
  }
  // The label and button are found by the object names given when the window was built.
  notice_->findChild<QLabel*>(QStringLiteral("NoticeLbl"))->setText(noticeText(n));
  notice_->findChild<QPushButton*>(QStringLiteral("RestartBtn"))->setVisible(noticeOffersRestart(n));
  // Covers the whole primary screen and is raised above the exam windows.
  notice_->setGeometry(QGuiApplication::primaryScreen()->geometry());
  notice_->show();
  notice_->raise();
  notice_->activateWindow();
  std::fprintf(stderr, "ktexam-session: notice %d\n", static_cast<int>(n));
}

void ExamSession::hideNotice() {
  if (notice_) notice_->close();
}

// If a copy already runs, the notice only goes away; otherwise the crash history is cleared so
// that earlier crashes do not stop the restart at once.
void ExamSession::restartFromNotice() {
  const ExamState s = examState();
  if (s.copyRunning) {
    hideNotice();
    return;
  }
  crashes_.clear();
  SessionAction a = firstAction(s);
  apply(a);
}

// No prompt once the session is ending; an open prompt is raised instead of a second one being
// built.
void ExamSession::openProctorPrompt() {
  if (ending_) return;
  if (prompt_) {
    prompt_->raise();
    prompt_->activateWindow();
    return;
  }
  auto* d = sessionWindow<QDialog>(QStringLiteral("ProctorPrompt"), QStringLiteral("試験監督者の確認"),
                                   QStringLiteral("QDialog { background: white; border: 1px solid gray; }"));
  auto* layout = new QVBoxLayout(d);
  auto* caption = new QLabel(QStringLiteral("試験を終了するには試験監督者のパスワードを入力してください。"), d);
  auto* edit = new QLineEdit(d);
  edit->setObjectName(QStringLiteral("PasswordEdt"));
  edit->setEchoMode(QLineEdit::Password);
  auto* message = new QLabel(d);
  message->setObjectName(QStringLiteral("MessageLbl"));
  message->setStyleSheet(QStringLiteral("color: red;"));
  // With no password hash configured the prompt says so at once, but it still opens.
  if (config_.passwordHash.empty()) message->setText(QStringLiteral("試験監督者のパスワードが設定されていません。"));
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"), d);
  ok->setObjectName(QStringLiteral("OkBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), d);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addWidget(caption);
  layout->addWidget(edit);
  layout->addWidget(message);
  layout->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
  // The typed text is checked against the hash from the session config; a wrong password keeps the
  // dialog open with an error message.
  connect(ok, &QPushButton::clicked, d, [this, d, edit, message] {
    QByteArray typed = edit->text().toUtf8();
    const bool right = passwordMatches(std::string_view(typed.constData(), typed.size()), config_.passwordHash);
    // The typed bytes are overwritten and the field cleared after the comparison, whatever the
    // result.
    typed.fill('\0');
    edit->clear();
    if (!right) {
      std::fprintf(stderr, "ktexam-session: proctor password refused\n");
      message->setText(QStringLiteral("パスワードが違います。"));
      return;
    }
    std::fprintf(stderr, "ktexam-session: ended by the proctor\n");
    d->accept();
    // The proctor's end also stops the running copies.
    end(true);
  });
  d->adjustSize();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centered on the primary screen after adjustSize has given the dialog its size.
  d->move(screen.center() - d->rect().center());
  prompt_ = d;
  d->show();
  d->raise();
  d->activateWindow();
  edit->setFocus();
}

// Runs at most once. Copies get SIGTERM only when stopCopies is set; otherwise the session waits
// for them, and the time limit kills whatever is still left.
void ExamSession::end(bool stopCopies) {
  if (ending_) return;
  ending_ = true;
  hideNotice();
  if (stopCopies) {
    for (pid_t p : runningCopies()) ::kill(p, SIGTERM);
  }
  if (windowManager_ > 0) ::kill(windowManager_, SIGTERM);
  // Whatever does not end in time is not waited for.
  endLimit_ = new QTimer(this);
  endLimit_->setSingleShot(true);
  connect(endLimit_, &QTimer::timeout, this, [this] {
    for (pid_t p : runningCopies()) ::kill(p, SIGKILL);
    if (windowManager_ > 0) ::kill(windowManager_, SIGKILL);
    QCoreApplication::quit();
  });
  endLimit_->start(kEndLimitMs);
  // Checked at once, in case nothing was running when the end began.
  finishIfDone();
}

void ExamSession::finishIfDone() {
  // Quits only while ending, once openbox has been reaped (windowManager_ below zero) and /proc
  // shows no copy of the folder still running.
  if (ending_ && windowManager_ < 0 && runningCopies().empty()) QCoreApplication::quit();
}

}  // namespace kt::session
