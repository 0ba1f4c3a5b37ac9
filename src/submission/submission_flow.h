#pragma once
// The end of an exam: the answer archive, the backup, the clean-up and the
// final screen, after the last part or in answer-file mode.
#include <QString>

class QWidget;

namespace kt {

// After the last part: writes the answer archive, then the backup; cleans up
// only when both were written; then shows KTTF0020 with the archive's name
// (empty when the answer archive failed).
void finishExamAfterLastPart(QWidget* launcher, const QString& buKbn);

// Answer-file mode: KTTF0010 until the candidate goes back (false) or both
// archives were written, the folder cleaned up and KTTF0020 closed (true).
bool runAnswerFileModeFlow(QWidget* launcher);

// The steps by themselves, each reporting its own failure ("E11…") and
// showing progress while it writes. The answer archive returns its full name,
// empty on failure.
QString WriteAnswerArchive(QWidget* owner, const QString& buKbn);
bool WriteBackupArchive(QWidget* owner, const QString& buKbn);
void CleanUpAnswerFiles();

}  // namespace kt
