#include "foundation/operation_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "foundation/exam_folder.h"
#include "foundation/text_codec.h"

namespace kt {
namespace {

LogClock& clockStorage() {
  static LogClock clock;
  return clock;
}

bool appendOnce(int fd, const std::string& data) {
  for (;;) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n >= 0) return static_cast<std::size_t>(n) == data.size();
    if (errno != EINTR) return false;
  }
}

}  // namespace

void setLogClock(LogClock clock) { clockStorage() = std::move(clock); }

std::string formatLogLine(std::chrono::system_clock::time_point when, std::string_view text) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch());
  std::time_t secs = static_cast<std::time_t>(floor<seconds>(ms).count());
  int millis = static_cast<int>(ms.count() - floor<seconds>(ms).count() * 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d\t%02d:%02d:%02d.%03d\t", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  std::string line(stamp);
  line += text;
  line += "\r\n";
  return line;
}

void WriteOperationLog(std::string_view text, std::string_view part, std::string_view fileName) noexcept {
  try {
    const auto now = clockStorage() ? clockStorage()() : std::chrono::system_clock::now();
    std::string rel = part.empty() ? systemFile(fileName) : partFile(part, fileName);
    const fs::path file = ExamFolder::resolve(rel);
    const std::string line = utf8ToCp932(formatLogLine(now, text));
    // Append when the file exists; otherwise create it with its header. O_EXCL
    // keeps a copy that raced us from emptying a log another copy just made.
    for (int tries = 0; tries < 3; ++tries) {
      int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (fd >= 0) {
        appendOnce(fd, line);
        ::close(fd);
        return;
      }
      if (errno != ENOENT) return;
      fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        appendOnce(fd, utf8ToCp932(kLogHeader) + line);
        ::close(fd);
        return;
      }
      if (errno != EEXIST) return;  // missing folder, read-only disk: the line is lost
    }
  } catch (...) {
    // a log line must never disturb the exam
  }
}

}  // namespace kt
