#pragma once
// The office reached over its automation pipe. Every call connects afresh
// (the office may have been restarted since) and blocks as long as the
// office does: a stopped office never answers. Call only from a worker
// thread with a time limit; no office types appear here.
#include <optional>
#include <string>

namespace kt {

struct UnoCloseOutcome {
  bool reached = false;  // the office answered on the pipe
  bool failed = false;   // a call raised an error
  int dialogsEnded = 0;
  int closed = 0;           // documents of the module closed
  int asked = 0;            // documents handed to the office's own close, which asks
  int moduleLeft = 0;       // documents of the module still open
  int documentsLeft = 0;    // documents of any module still open
  bool terminated = false;  // told to quit
};

class UnoOfficeSession {
 public:
  explicit UnoOfficeSession(std::string pipeName);

  bool reachable();
  // The configuration's major.minor version; nullopt when unreadable.
  std::optional<std::string> version();
  // Ends the office's open dialogs, discards the changes of the documents of
  // documentService and closes them; quits when no document is left.
  UnoCloseOutcome closeDiscarding(const std::string& documentService);
  // Closes the documents of documentService the way the office's own Close
  // does: unchanged ones at once, changed ones through the office's close
  // command, which asks the candidate whether to save. Quits when no
  // document is left.
  UnoCloseOutcome closeAsking(const std::string& documentService);

 private:
  std::string pipe_;
};

}  // namespace kt
