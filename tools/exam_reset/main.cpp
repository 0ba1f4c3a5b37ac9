// ktexam-reset EXAMFOLDER [--dry-run] [--force]: returns a used exam folder to
// the state of a freshly prepared one, for the next candidate.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exam_reset.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

const char* kHelp = R"(usage: ktexam-reset EXAMFOLDER [--dry-run] [--force]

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
)";

}  // namespace

int main(int argc, char** argv) {
  bool dryRun = false, force = false;
  std::string folderArg;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--dry-run") {
      dryRun = true;
    } else if (a == "--force") {
      force = true;
    } else if (!a.empty() && a[0] != '-' && folderArg.empty()) {
      folderArg = argv[i];
    } else {
      std::fprintf(stderr, "ktexam-reset: unexpected argument %s\n\n%s", argv[i], kHelp);
      return 2;
    }
  }
  if (folderArg.empty()) {
    std::fputs(kHelp, stderr);
    return 2;
  }
  const fs::path folder = folderArg;
  std::error_code ec;
  if (!fs::is_regular_file(folder / "system" / "system.ini", ec)) {
    std::fprintf(stderr, "ktexam-reset: %s is not an exam folder (no system/system.ini)\n", folderArg.c_str());
    return 2;
  }

  // Held until the reset is done, so that no copy can start in the middle of it.
  const auto platform = kt::makeLinuxPlatform();
  std::vector<std::unique_ptr<kt::InstanceLock>> locks;
  std::vector<std::string> running;
  for (const std::string& name : kt::programCopyNames(folder)) {
    auto lock = platform->tryLockInstance(name);
    if (lock) locks.push_back(std::move(lock));
    else running.push_back(name);
  }
  for (const std::string& name : kt::copiesRunFromFolder(folder))
    if (std::find(running.begin(), running.end(), name) == running.end()) running.push_back(name);
  // A dry run still lists what it would do after saying why it would refuse.
  bool refused = false;
  for (const auto& name : running) {
    std::fprintf(stderr,
                 "ktexam-reset: %s is running (a copy of that name holds its instance lock or runs from the folder); "
                 "end it before resetting the folder\n",
                 name.c_str());
    refused = true;
  }
  const kt::CandidateArchives archives = kt::candidateArchives(folder);
  if (!archives.missing.empty() && !force) {
    for (const auto& p : archives.missing) std::fprintf(stderr, "ktexam-reset: archive not found: %s\n", p.c_str());
    std::fprintf(stderr,
                 "ktexam-reset: this candidate's archives were not written (finish the exam, or write them with a "
                 "copy for answer-file mode); --force resets anyway and the candidate's answers are lost\n");
    refused = true;
  }
  if (refused && !dryRun) return 1;

  kt::ResetPlan plan;
  try {
    plan = kt::planReset(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ktexam-reset: %s\n", e.what());
    return 1;
  }
  std::fflush(stderr);
  for (const auto& s : plan.steps) std::printf("%s%s\n", dryRun ? "would " : "", s.text().c_str());
  if (!dryRun) {
    try {
      kt::applyReset(folder, plan);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ktexam-reset: %s\n", e.what());
      return 1;
    }
  }
  for (const auto& n : plan.stillNeeded) std::printf("still needed: %s\n", n.c_str());
  for (const auto& f : plan.unlisted)
    std::printf("left in place: %s is named in no update_check.ini, so it would count as an answer file: "
                "list it there if it is material, else delete it\n", f.c_str());
  if (plan.steps.empty() && plan.unlisted.empty()) std::printf("ktexam-reset: %s was not used; nothing to do\n", folderArg.c_str());
  else if (!dryRun) std::printf("ktexam-reset: %s reset (%zu steps)\n", folderArg.c_str(), plan.steps.size());
  return plan.stillNeeded.empty() && plan.unlisted.empty() && !refused ? 0 : 1;
}
