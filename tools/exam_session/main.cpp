// ktexam-session: the X session of an exam PC, or with --set-password the
// tool that stores the proctor password's hash in the session's settings.
//   ktexam-session [--config FILE]
//   ktexam-session --set-password [--config FILE]
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "exam_session.h"
#include "foundation/atomic_file.h"
#include "session_rules.h"

namespace fs = std::filesystem;
using namespace kt::session;

namespace {

constexpr const char* kDefaultConfig = "/etc/ktexam/session.ini";

// One line from the terminal without echo; from a pipe as it comes.
bool readSecret(const char* prompt, std::string& out) {
  // Echo is turned off only for a terminal; piped input, as from a script, is read as it arrives
  // and gets no prompt.
  const bool tty = ::isatty(STDIN_FILENO);
  termios old{};
  if (tty) {
    std::fprintf(stderr, "%s", prompt);
    ::tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const bool ok = static_cast<bool>(std::getline(std::cin, out));
  if (tty) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The Enter key was not echoed, so this newline ends the prompt's line.
    std::fprintf(stderr, "\n");
  }
  return ok;
}

int setPassword(const fs::path& config) {
  std::string first, second;
  // Input that ends before either line (a closed pipe, Ctrl+D) counts as no password; input
  // problems return 2, a failed write returns 1.
  if (!readSecret("Proctor password: ", first) || !readSecret("Again: ", second)) {
    std::fprintf(stderr, "ktexam-session: no password given\n");
    return 2;
  }
  const bool same = first == second;
  // The hash is made before the wipe below and stays empty when the entries differ or are empty,
  // which the two checks that follow tell apart.
  std::string hash = same && !first.empty() ? hashPassword(first) : std::string();
  std::fill(first.begin(), first.end(), '\0');
  std::fill(second.begin(), second.end(), '\0');
  if (!same) {
    std::fprintf(stderr, "ktexam-session: the two entries differ; nothing changed\n");
    return 2;
  }
  if (hash.empty()) {
    std::fprintf(stderr, "ktexam-session: an empty password is not accepted, or no hash could be made\n");
    return 2;
  }
  std::string text;
  {
    // A missing or unreadable file reads as empty text, so the written file then holds only the
    // password line.
    std::ifstream in(config, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  try {
    kt::writeFileAtomically(config, withPasswordHash(text, hash));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ktexam-session: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "ktexam-session: proctor password stored in %s\n", config.c_str());
  return 0;
}

// The openbox settings installed beside the program: <prefix>/share/ktexam/openbox.
fs::path openboxConfigFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // With the program at /usr/bin/ktexam-session this gives /usr/share/ktexam/openbox.
  return exe.parent_path().parent_path() / "share" / "ktexam" / "openbox";
}

}  // namespace

int main(int argc, char** argv) {
  fs::path config = kDefaultConfig;
  bool set = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--set-password") == 0) {
      set = true;
    } else if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
      config = argv[++i];
    } else {
      std::fprintf(stderr, "usage: ktexam-session [--set-password] [--config FILE]\n");
      return 2;
    }
  }
  // Setting the password needs no display, so it runs before any QApplication is made.
  if (set) return setPassword(config);

  QApplication app(argc, argv);
  // Closing a session window does not quit the event loop on its own.
  app.setQuitOnLastWindowClosed(false);
  ExamSession session({config, openboxConfigFolder()});
  if (!session.start()) return 1;
  return app.exec();
}
