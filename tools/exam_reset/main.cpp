// ktexam-reset EXAMFOLDER [--dry-run] [--force]: returns a used exam folder to
// the state of a freshly prepared one, for the next candidate.
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flow/folder_reset.h"
#include "foundation/exam_folder.h"
#include "platform/platform.h"
#include "submission/archive_naming.h"
#include "tool_language.h"

namespace {

namespace fs = std::filesystem;

// Collected for translation by QT_TRANSLATE_NOOP and translated through tr in main; printed on
// stdout for --help and on stderr for bad arguments.
const char* const kHelp = QT_TRANSLATE_NOOP("ktexam-reset", R"(usage: ktexam-reset EXAMFOLDER [--dry-run] [--force]

Returns a used exam folder to the state of a freshly prepared one, so the next
candidate can take the exam in it. Removed or cleared, and listed as it goes:
  system/shiken.ini      the candidate record and the exam-day stamps
  system/N/setup.ini     試験開始, 正常終了, [試験時間] now and add,
                         the layout sections [画面情報] and [図・仕上り見本]
  system/N/              a.csv, log.txt, cpu.txt, layout.ini
  system/                log.txt, Error.log, temp.zip, bk_temp.zip
  実技用/                 every file the candidate saved (all but the material
                         named in update_check.ini) and office lock files
  scoring-data step      連携未実行 back to "1" when its tool is in the folder
The exam content (settings, pages, pictures, correct answers, material) is not
touched. Material that the end of a real exam deleted is listed as still
needed: copy it from the prepared original.

Refused while a program copy of the folder runs, and when this candidate's
answer archive or backup archive is not beside the folder (in its parent
folder) -- the candidate's answers would be lost.

options:
  --dry-run   list what would be done and change nothing
  --force     reset even though the candidate's archives are missing
  -h, --help  show this text

exit status: 0 reset (or nothing to do), 1 refused or something is still
needed, 2 bad arguments.
)");

// Uses the same "ktexam-reset" context as QT_TRANSLATE_NOOP, so the help text and the messages
// find their translations.
QString tr(const char* text) { return QCoreApplication::translate("ktexam-reset", text); }
std::string say(const QString& text) { return kt::toolOut(text); }

// A step in the words of the locale.
QString stepText(const kt::ResetStep& s) {
  using K = kt::ResetStep::Kind;
  // was holds the value found before the reset, so the printed line shows what was cleared or
  // replaced; each Kind has one message, and an enum value none of them covers yields an empty
  // text.
  const QString file = QString::fromStdString(s.file), section = QString::fromStdString(s.section),
                key = QString::fromStdString(s.key), was = QString::fromStdString(s.was);
  switch (s.kind) {
    case K::RemoveFile: return QCoreApplication::translate("ktexam-reset", "remove %1").arg(file);
    case K::RemoveFolder: return QCoreApplication::translate("ktexam-reset", "remove folder %1/").arg(file);
    case K::ClearKey:
      return QCoreApplication::translate("ktexam-reset", "%1: [%2] %3 cleared (was \"%4\")").arg(file, section, key, was);
    case K::SetKey:
      return QCoreApplication::translate("ktexam-reset", "%1: [%2] %3 set to \"%4\" (was \"%5\")")
          .arg(file, section, key, QString::fromStdString(s.value), was);
    case K::RemoveKey:
      return QCoreApplication::translate("ktexam-reset", "%1: [%2] %3 removed (was \"%4\")").arg(file, section, key, was);
    case K::RemoveSection:
      return QCoreApplication::translate("ktexam-reset", "%1: section [%2] removed").arg(file, section);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  kt::installToolLanguage(app);
  const std::string help = say(tr(kHelp));
  bool dryRun = false, force = false;
  std::string folderArg;
  // Options may come in any order; the first argument that is not empty and does not start with
  // '-' is the folder. An empty argument, a second folder or an unknown option stops with status
  // 2; e.g. "ktexam-reset A B" reports B as unexpected.
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(help.c_str(), stdout);
      return 0;
    } else if (a == "--dry-run") {
      dryRun = true;
    } else if (a == "--force") {
      force = true;
    } else if (!a.empty() && a[0] != '-' && folderArg.empty()) {
      folderArg = argv[i];
    } else {
      std::fprintf(stderr, "%s\n\n%s",
                   say(QCoreApplication::translate("ktexam-reset", "ktexam-reset: unexpected argument %1").arg(argv[i])).c_str(),
                   help.c_str());
      return 2;
    }
  }
  if (folderArg.empty()) {
    std::fputs(help.c_str(), stderr);
    return 2;
  }
  const fs::path folder = folderArg;
  std::error_code ec;
  // A folder counts as an exam folder only when system/system.ini is a regular file; anything else
  // gives status 2 before any lock or scan.
  if (!fs::is_regular_file(folder / "system" / "system.ini", ec)) {
    std::fprintf(stderr, "%s\n",
                 say(QCoreApplication::translate("ktexam-reset", "ktexam-reset: %1 is not an exam folder (no system/system.ini)")
                         .arg(QString::fromLocal8Bit(folderArg))).c_str());
    return 2;
  }

  // Held until the reset is done, so that no copy can start in the middle of it.
  const auto platform = kt::makeLinuxPlatform();
  // The locks live until main returns, which keeps the folder's copies from starting until after
  // applyReset; a copy whose lock cannot be taken counts as running.
  std::vector<std::unique_ptr<kt::InstanceLock>> locks;
  std::vector<std::string> running;
  for (const std::string& name : kt::programCopyNames(folder)) {
    auto lock = platform->tryLockInstance(name);
    if (lock) locks.push_back(std::move(lock));
    else running.push_back(name);
  }
  // The /proc scan also catches copies that hold no lock; a name found both ways is listed only
  // once.
  for (const std::string& name : kt::copiesRunFromFolder(folder))
    if (std::find(running.begin(), running.end(), name) == running.end()) running.push_back(name);
  // A dry run still lists what it would do after saying why it would refuse.
  bool refused = false;
  // Every running copy is reported and the reset is refused; the refusal takes effect after the
  // archive check, so both reasons are shown together.
  for (const auto& name : running) {
    std::fprintf(stderr, "%s\n",
                 say(QCoreApplication::translate("ktexam-reset",
                                                 "ktexam-reset: %1 is running (a copy of that name holds its instance lock "
                                                 "or runs from the folder); end it before resetting the folder")
                         .arg(QString::fromStdString(name))).c_str());
    refused = true;
  }
  // The folder root is set from the canonical path before candidateArchives, which is called here
  // without a folder argument.
  kt::ExamFolder::setRoot(fs::canonical(folder));
  const kt::CandidateArchives archives = kt::candidateArchives();
  // --force overrides only the missing archives; a running copy still refuses the reset.
  if (!archives.missing.empty() && !force) {
    for (const auto& p : archives.missing)
      std::fprintf(stderr, "%s\n",
                   say(QCoreApplication::translate("ktexam-reset", "ktexam-reset: archive not found: %1")
                           .arg(QString::fromStdString(p))).c_str());
    std::fprintf(stderr, "%s\n",
                 say(QCoreApplication::translate("ktexam-reset",
                                                 "ktexam-reset: this candidate's archives were not written (finish the "
                                                 "exam, or write them with a copy for answer-file mode); --force resets "
                                                 "anyway and the candidate's answers are lost")).c_str());
    refused = true;
  }
  // A real run stops here, before anything is planned or changed; a dry run goes on to list its
  // plan.
  if (refused && !dryRun) return 1;

  kt::ResetPlan plan;
  try {
    // An error while planning ends with status 1 and nothing changed.
    plan = kt::planReset(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ktexam-reset: %s\n", e.what());
    return 1;
  }
  // Flushed so the refusal messages on stderr come out ahead of the plan lines on stdout.
  std::fflush(stderr);
  // A dry run prefixes every step with "would"; a real run lists the steps before carrying them
  // out.
  for (const auto& s : plan.steps)
    std::printf("%s\n", say(dryRun ? QCoreApplication::translate("ktexam-reset", "would %1").arg(stepText(s)) : stepText(s)).c_str());
  if (!dryRun) {
    try {
      // The steps have already been listed at this point, so a failure names the step that failed
      // after them; the status is 1.
      kt::applyReset(folder, plan);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ktexam-reset: %s\n", e.what());
      return 1;
    }
  }
  const QString folderName = QString::fromLocal8Bit(folderArg);
  // Still-needed material and unlisted files are reported in dry runs too, and either one makes
  // the status 1.
  for (const auto& n : plan.stillNeeded)
    std::printf("%s\n", say(QCoreApplication::translate("ktexam-reset", "still needed: %1").arg(QString::fromStdString(n))).c_str());
  for (const auto& f : plan.unlisted)
    std::printf("%s\n", say(QCoreApplication::translate("ktexam-reset",
                                                         "left in place: %1 is named in no update_check.ini, so it would "
                                                         "count as an answer file: list it there if it is material, else "
                                                         "delete it")
                                 .arg(QString::fromStdString(f))).c_str());
  // "Nothing to do" is printed only when there are no steps and no unlisted files; a dry run that
  // has steps prints no summary line.
  if (plan.steps.empty() && plan.unlisted.empty())
    std::printf("%s\n", say(QCoreApplication::translate("ktexam-reset", "ktexam-reset: %1 was not used; nothing to do").arg(folderName)).c_str());
  else if (!dryRun)
    std::printf("%s\n", say(QCoreApplication::translate("ktexam-reset", "ktexam-reset: %1 reset (%2 steps)")
                                 .arg(folderName).arg(plan.steps.size())).c_str());
  // Status 0 needs no refusal, no still-needed material and no unlisted files; e.g. a dry run that
  // a running copy refuses still returns 1.
  return plan.stillNeeded.empty() && plan.unlisted.empty() && !refused ? 0 : 1;
}
