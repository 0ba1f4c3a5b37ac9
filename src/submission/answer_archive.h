#pragma once
// The answer archive (.jkp) the candidate hands in, the backup of the whole
// candidate folder, and the clean-up once both are written. Everything is
// relative to the exam folder (ExamFolder::root()).
#include <filesystem>
#include <string>
#include <vector>

#include "submission/zip_writer.h"

namespace kt {

namespace fs = std::filesystem;

inline constexpr const char* kDefaultArchivePassword = "Wq7!mZr2%Lx9";

// The archive password: [archive] password of ktexam.ini in the user's
// configuration folder ($XDG_CONFIG_HOME/ktexam, else ~/.config/ktexam), never
// inside the exam folder; the default when it is absent or empty.
std::string archivePassword();
fs::path archiveSettingsFile();

// Entries in the order they are added: system.ini, shiken.ini, log.txt of
// system/, then per part its practical folder (once, however many practical
// parts) or its a.csv, then its log.txt and cpu.txt.
std::vector<ArchiveEntry> answerArchiveEntries();
// Every visible file below system/ as "system/…" (the backup's own temporary
// file left out), then below the practical folder as "実技用/…".
std::vector<ArchiveEntry> backupArchiveEntries();

struct ArchiveOutcome {
  bool ok = false;
  fs::path name;      // the final name (set even when the move failed)
  std::string error;  // why it failed, for the message's detail
};

// Written to system/temp.zip (resp. bk_temp.zip), then moved beside the exam
// folder under the first free name. A failed move is a failure: the complete
// archive stays under its temporary name and the error says so.
ArchiveOutcome writeAnswerArchiveFile(const std::string& password, const ArchiveProgress& progress = {});
ArchiveOutcome writeBackupArchiveFile(const std::string& password, const ArchiveProgress& progress = {});

// Removes the practical folder (hidden files too; symbolic links are removed,
// never followed) and the knowledge parts' a.csv, unless this is a sample
// exam. A practical folder that is itself a link to a folder is emptied and
// the link removed (never when it leads into or around the exam folder). The first failure ends it silently. Call only after both archives
// were written.
void removeAnswerFiles();

// The exam is over (every part has its end mark) but the answers the clean-up
// would have removed are still there (the practical folder, a knowledge
// part's a.csv): the archives after the last part were not written.
bool answersAwaitArchive();

}  // namespace kt
