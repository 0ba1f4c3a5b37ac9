#pragma once
// Decisions of the launcher that need no screen: the part number and switches
// of a program start, which step screens come first, how the display stage
// moves, which part comes next, and the part start check.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kt {

// Display stages of the launcher.
enum Stage : int {
  kStageNone = 0,
  kStageScoringData = 10,
  kStageCandidate = 20,
  kStagePrecautions = 25,
  kStagePartStart = 30,
  kStageTest = 40,
  kStageResult = 50,
  kStageAnswerFile = 60,
};

inline constexpr const char* kAnswerFilePart = "99";

struct StartArgs {
  std::string buKbn;  // part number text as given (not yet checked)
  bool debug = false;
  bool next = false;
};

// The file name of the program without its directory.
std::string programFileName(const std::string& fullPath);
// Part number from the file name's second character, then the arguments: "-debug",
// "-next", anything else replaces the part number (the last one wins).
StartArgs parseStartArgs(const std::string& fileName, const std::vector<std::string>& args);

// Program copy of part k: "[" + k + "]" + 部種名称 (no suffix on this platform).
std::string programCopyName(int part, const std::string& kindName);

// Exam-folder facts the launcher reads, gathered for the decisions below.
struct ExamFacts {
  int parts = 0;              // 部数 (0 when absent or malformed)
  bool scoringPending = false;  // 連携未実行 = "1"
  bool sample = false;          // サンプル問題 = "1"
};
ExamFacts readExamFacts();
bool partHasPrecautions(const std::string& part);
std::string partKindName(int part);

// Screens created in part mode and which one is in front.
struct InitialScreens {
  int candidateAlpha = 0, precautionsAlpha = 0, partStartAlpha = 0;
  bool createPrecautions = false;
  int stage = kStageNone;
  // Start the page engine ahead: a page view comes later (precautions, the
  // test), not at once in front, whose own start would run beside the warm-up.
  bool warmEngine = false;
};
InitialScreens initialScreens(bool next, bool hasPrecautions, bool scoringPending);

// The step screens the launcher lays over itself.
enum class StepScreen { None, ScoringData, Candidate, Precautions, PartStart, Result };

// What the launcher's hidden Next / Back buttons do at a stage: the screen
// applies it (the launcher decides nothing of its own).
struct StageMove {
  enum class Kind {
    Nothing,
    Switch,            // hide one step screen, show another, new stage, redraw the header
    HandOver,          // to the next unfinished part, or the archives after the last
    AnswerFiles,       // answer-file mode: confirmation and archives
    ShowAnswerFileEntry,  // back from the confirmation: launcher and KTTP0020 again
  } kind = Kind::Nothing;
  int stage = kStageNone;  // the stage afterwards (Switch)
  StepScreen hide = StepScreen::None, show = StepScreen::None;
  bool fade = false;                  // the two-frame fades while connector 1 fills
  bool refreshCandidateTime = false;  // KTTP0020's exam-time text before it shows again
  bool showCloseImage = false;        // hidden while the scoring-data step runs
};
StageMove launcherNext(int stage, bool hasPrecautions);
StageMove launcherBack(int stage, bool hasPrecautions);

// First part after `part` (up to 部数) whose 正常終了 is empty.
std::optional<int> nextUnfinishedPart(int part, int parts);

// Why a copy must not start: the file (relative to the exam folder) and what is
// wrong with it. A misread folder would otherwise run the exam in the wrong mode:
// an unreadable 部数 turns every copy into answer-file mode (archive, then the
// practical folder deleted), an unreadable 試験区分 a knowledge part into a practical one.
struct StartRefusal {
  std::string file, problem;
};
// system.ini decodes and holds a number of parts in 部数; unless the part is
// above it (answer-file mode), the part's setup.ini decodes and holds 試験区分.
std::optional<StartRefusal> startRefusal(int part);
// The E11 message of such a refusal (the detail names the file and its fault).
inline constexpr const char* kStartRefusedMessage =
    "E11試験フォルダーの設定ファイルが読めないため、試験を開始できません。試験監督者に連絡してください。";
// The exit status of a copy that refused to start: starting it again cannot
// help until the proctor has mended the folder (a crash exits otherwise).
inline constexpr int kStartRefusedExitCode = 3;

// The part start check: writes 試験開始 = "0" (re-raised failure = refuse with
// the E11 write message), then looks at 正常終了.
// WriteArchives: the part has ended, and so has the exam, but its archives
// were never written (a full disk at the end): the copy offers to write them
// as answer-file mode does, instead of refusing.
enum class PartStartResult { Go, GoThenClose, Refuse, WriteArchives };
struct PartStartUi {
  std::function<void(const std::string& message, const std::string& detail)> showMessage;
  // The time-over notice; returns its result (1 = OK).
  std::function<int()> showTimeOver;
  std::function<void(const std::string& line)> log;
};
PartStartResult runPartStartCheck(const std::string& part, const PartStartUi& ui);

// After the test screen closed: the exam moves on (hand-over, archives, clean-up)
// only when that screen ended the part — its end mark 正常終了 is "E" or "T" —
// or when no mark is kept (a sample exam, -debug). Anything else (a screen that
// could not run, a failure) must leave the part to be taken again.
bool partEndedByTest(const std::string& part, bool debug);

}  // namespace kt
