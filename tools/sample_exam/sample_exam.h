#pragma once
// Writes the sample exam folder: settings, pages, pictures, the practical
// folder's material and the program copies.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <stdexcept>

namespace ktsample {

struct Options {
  std::filesystem::path dir;
  std::optional<std::filesystem::path> program;  // none: the ktexam built next to this tool
  bool real = false;                             // a real exam instead of a sample exam
  bool force = false;                            // replace an earlier sample exam folder
  bool knowledgeOnly = false;                    // two knowledge parts instead of knowledge and practical
  std::string scoringStep;                       // "1" or "E": the scoring-data step runs a tool reporting that
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws UsageError for a bad target or program, std::exception for I/O failures.
// Progress goes to out, the note about skipped program copies to err.
void writeSampleExam(const Options& options, std::ostream& out, std::ostream& err);

// The ktexam program built beside this tool, or none.
std::optional<std::filesystem::path> defaultProgram();

}  // namespace ktsample
