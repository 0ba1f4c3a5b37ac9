// ktexam-check EXAMFOLDER: lists every problem of a prepared exam folder with
// its file and a fix. Exit status 0 only for a clean folder.
// ktexam-check --install-copies PROGRAM EXAMFOLDER: places the program copies.
#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "exam_check.h"
#include "tool_language.h"

namespace {

// Marked with QT_TRANSLATE_NOOP only so the translation tools collect it; main translates it at
// run time in the "ktexam-check" context and prints it for --help on stdout and for bad arguments
// on stderr.
const char* const kHelp = QT_TRANSLATE_NOOP("ktexam-check", R"(usage: ktexam-check EXAMFOLDER
       ktexam-check --install-copies PROGRAM EXAMFOLDER

Checks a prepared exam folder before exam day and prints every problem with
its file and a fix: parts and their settings, program copies, question pages
of every display mode that is switched on (and the pages the program opens
at start), page anchors, pictures and links inside pages, declared page
character sets, answer limits and choice letters, correct answers, pictures,
INI encodings, sections and keys the program does not read (with the
nearest known name), material update_check.ini names but the practical
folder lacks, program copies that are not the installed ktexam (another
program, or a copy left from before an upgrade) or belong to a renamed part,
pictures too large to show at 100 %, paths that leave their folder, the
scoring-data tool, and
whether the folder was used by a candidate already (ktexam-reset returns it
to its fresh state).

--install-copies PROGRAM EXAMFOLDER
    places the copy of PROGRAM (the ktexam program, e.g. /usr/bin/ktexam)
    for every part, named "[" + part + "]" + 部種名称 from the part's
    setup.ini: a hard link where possible, else an executable copy, never a
    symbolic link. Copies named for Windows ("[1]知識試験.exe") are listed to
    be deleted.

exit status: 0 clean folder (or copies placed), 1 problems found (or the
copies could not be placed), 2 bad arguments.
)");

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  QCoreApplication app(argc, argv);
  // Installed before any translate call, so the help text and every later message come out in the
  // tool's language.
  kt::installToolLanguage(app);
  const std::string help = kt::toolOut(QCoreApplication::translate("ktexam-check", kHelp));
  const auto say = [](const QString& text) { return kt::toolOut(text); };
  // --help and -h count only as the first argument; elsewhere they fall through to the argument
  // checks below.
  if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(help.c_str(), stdout);
    return 0;
  }
  if (argc >= 2 && std::string_view(argv[1]) == "--install-copies") {
    // The program name, the flag, PROGRAM and EXAMFOLDER make exactly four; any other count prints
    // the usage text and exits with status 2.
    if (argc != 4) {
      std::fputs(help.c_str(), stderr);
      return 2;
    }
    try {
      // One line for each placed copy, e.g. "[1]知識試験: hard link to /usr/bin/ktexam", followed by a
      // delete hint for each other file named for the same part.
      for (const kt::PlacedCopy& c : kt::installProgramCopies(argv[2], argv[3])) {
        const QString copy = QString::fromStdString(c.copy), program = QString::fromStdString(c.program);
        QString line = c.hardLink ? QCoreApplication::translate("ktexam-check", "%1: hard link to %2").arg(copy, program)
                                  : QCoreApplication::translate("ktexam-check", "%1: copy of %2").arg(copy, program);
        for (const std::string& other : c.unused)
          line += QCoreApplication::translate("ktexam-check", " (%1 is not used on this system; delete it)")
                      .arg(QString::fromStdString(other));
        std::printf("%s\n", say(line).c_str());
      }
    } catch (const kt::InstallError& e) {
      using R = kt::InstallError::Reason;
      const QString subject = QString::fromStdString(e.subject);
      QString text;
      // Each reason turns into its own sentence about subject, the file or folder the installer
      // names.
      switch (e.reason) {
        case R::NotAProgram:
          text = QCoreApplication::translate("ktexam-check", "%1 is not an executable program file").arg(subject);
          break;
        case R::NotAnExamFolder:
          text = QCoreApplication::translate("ktexam-check", "%1 is not an exam folder (no system/system.ini)").arg(subject);
          break;
        case R::NoPartCount:
          text = QCoreApplication::translate("ktexam-check", "%1: [基本情報] 部数 is not set").arg(subject);
          break;
        case R::BadKindName:
          text = QCoreApplication::translate("ktexam-check",
                                             "%1: [基本情報] 部種名称 is empty or not a file name: run ktexam-check first")
                     .arg(subject);
          break;
      }
      std::fprintf(stderr, "%s\n", say(QCoreApplication::translate("ktexam-check", "ktexam-check: %1").arg(text)).c_str());
      return 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", say(QCoreApplication::translate("ktexam-check", "ktexam-check: %1").arg(QString::fromStdString(e.what()))).c_str());
      return 1;
    }
    return 0;
  }
  // The check mode takes exactly one argument, and a leading '-' marks an unknown option, so
  // "--foo" gets the usage text and status 2 rather than being taken for a folder.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(help.c_str(), stderr);
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code ec;
  // A missing path, or one whose status cannot be read, counts as a bad argument (status 2), not
  // as a problem of the folder (status 1).
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "%s\n", say(QCoreApplication::translate("ktexam-check", "ktexam-check: %1 is not a folder").arg(QString::fromLocal8Bit(argv[1]))).c_str());
    return 2;
  }
  // Notes come before the problems and never change the exit status.
  for (const auto& note : kt::examFolderNotes(folder)) std::printf("note: %s\n", note.c_str());
  // The installed program beside this tool (the package puts both in /usr/bin):
  // the program copies must be that program.
  const fs::path installed = fs::read_symlink("/proc/self/exe", ec).parent_path() / "ktexam";
  // The comparison with the installed program runs only when that file is a regular file;
  // otherwise the copies are checked without it.
  const auto problems = fs::is_regular_file(installed, ec) ? kt::checkExamFolder(folder, installed)
                                                           : kt::checkExamFolder(folder);
  // Each problem takes two lines: "file: problem", then an indented arrow with the fix.
  for (const auto& p : problems)
    std::printf("%s: %s\n    → %s\n", p.file.c_str(), p.problem.c_str(), p.fix.c_str());
  // Status 0 only when no problem was found; otherwise the count is printed and the status is 1.
  if (problems.empty()) {
    std::printf("%s\n", say(QCoreApplication::translate("ktexam-check", "ktexam-check: %1 has no problems").arg(QString::fromLocal8Bit(argv[1]))).c_str());
    return 0;
  }
  std::printf("%s\n", say(QCoreApplication::translate("ktexam-check", "ktexam-check: %1 problem(s)").arg(problems.size())).c_str());
  return 1;
}
