// Recording one answer, as the answer sheet's click handler does it (log line,
// answer line built from the INI files, a.csv replaced durably), against the
// bare durable replace of the same bytes, measured side by side in one run;
// prints the ratios and absolute times at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/exam_folder.h"
#include "foundation/operation_log.h"
#include "foundation/text_codec.h"
#include "knowledge/answer_sheet.h"

namespace fs = std::filesystem;

namespace {

// Scratch exam folder made by main with mkdtemp and removed after the report; both benchmarks
// build their paths under it, so the INI files main writes must exist before any benchmark runs.
fs::path g_dir;

// Writes the bytes verbatim in binary mode, truncating any old file; the temporary stream is
// flushed and closed at the end of the statement. It creates no directories, which is why main
// makes system/1 first.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A knowledge part of 10 questions with 4 sub-questions each.
kt::AnswerSheetLayout partSheet() {
  // setumonSuList gets 10 entries of 4 and the choice counts are 10 rows of 4 entries, each 4, so
  // the sheet holds 10 × 4 = 40 answers.
  kt::QuestionStructure s;
  s.setumonSuList.assign(10, 4);
  kt::ChoiceCounts counts(10, std::vector<int>(4, 4));
  return kt::buildAnswerSheetLayout(s, kt::QuestionLayout::Grouped, {}, counts, "");
}

void BM_RecordAnswer(benchmark::State& state) {
  // The layout and the answer vector are built once, outside the timed loop, so only the log line
  // and the saved record are measured.
  const kt::AnswerSheetLayout plan = partSheet();
  std::vector<std::string> answers(kt::kAnswerPanelCount);
  unsigned step = 0;
  for (auto _ : state) {
    // Cycles through the 40 answers: step 0 gives answer 1, step 39 gives 40, step 40 gives 1
    // again.
    const int a = static_cast<int>(step % 40) + 1;
    kt::WriteOperationLog("KTMainT：知識試験：設問ラジオボタン押下", "1", "log.txt");
    // The chosen value is step / 40 % 5 + 1: 1 for steps 0 to 39, 2 for 40 to 79, up to 5 for 160
    // to 199, then 1 again, so it changes once per full pass over the sheet.
    kt::SaveAnswerRecord("1", plan, answers, plan.panelOfAnswer(a), static_cast<int>(step / 40 % 5) + 1);
    ++step;
  }
}

// Forty answers of "3" with header fields equal to the values main writes into system.ini,
// setup.ini and shiken.ini, to be written by the bare replace.
std::string sameBytes() {
  std::vector<std::string> answers(40, "3");
  return kt::formatAnswerRecord({"2", "1", "12345", "1001"}, answers);
}

// Each iteration writes a temporary file, fsyncs and closes it, then renames it over bare.csv, so
// the same target is replaced every time; with syncFolder it also fsyncs the directory so that the
// rename itself is on disk.
void bareReplace(benchmark::State& state, bool syncFolder) {
  const fs::path p = g_dir / "system/1/bare.csv";
  const fs::path tmp = g_dir / "system/1/.bare.csv.tmp";
  const std::string bytes = sameBytes();
  // The directory descriptor is opened once, outside the loop, so only its fsync falls inside the
  // timed region.
  const int dir = ::open((g_dir / "system/1").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (auto _ : state) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), p.c_str());
    if (syncFolder) ::fsync(dir);
  }
  ::close(dir);
}

void BM_BareWriteFsyncRename(benchmark::State& state) { bareReplace(state, false); }
void BM_BareWriteFsyncRenameFolderSync(benchmark::State& state) { bareReplace(state, true); }

// The disk is shared with whatever else runs: short repetitions, interleaved at
// random, and the medians compared.
BENCHMARK(BM_RecordAnswer)->MinTime(0.3)->Repetitions(12)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWriteFsyncRename)->MinTime(0.3)->Repetitions(12)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWriteFsyncRenameFolderSync)->MinTime(0.3)->Repetitions(12)->ReportAggregatesOnly(true);

// Keeps each benchmark's median time per iteration and, after the normal console output, prints
// the medians and ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      // Only the median aggregate is kept, and it is keyed by the bare function name, so the
      // lookups in printRatios need no suffix for MinTime or Repetitions.
      if (r.aggregate_name == "median") perIterNs_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    auto at = [&](const char* name) {
      auto it = perIterNs_.find(name);
      // A benchmark left out by a filter reads as 0.0; the ratio lines check for this before
      // dividing.
      return it == perIterNs_.end() ? 0.0 : it->second;
    };
    const double record = at("BM_RecordAnswer");
    const double bare = at("BM_BareWriteFsyncRename");
    const double bareSync = at("BM_BareWriteFsyncRenameFolderSync");
    // Median times are in nanoseconds, the default unit; for example 2500 ns prints as 2.5 us.
    std::printf("\nmedians\nrecord one answer:                          %.1f us\n", record / 1000.0);
    std::printf("bare write+fsync+rename:                    %.1f us\n", bare / 1000.0);
    std::printf("bare write+fsync+rename+folder fsync:       %.1f us\n", bareSync / 1000.0);
    // For example a record median of 3000 ns against a bare median of 2600 ns prints 1.15x.
    if (bare > 0) std::printf("record / bare write+fsync+rename:           %.2fx (goal: within 1.2x)\n", record / bare);
    if (bareSync > 0) std::printf("record / bare with folder fsync:            %.2fx\n", record / bareSync);
  }

 private:
  std::map<std::string, double> perIterNs_;
};

}  // namespace

int main(int argc, char** argv) {
  // mkdtemp replaces the XXXXXX in place, so the template must be a writable array.
  char tmpl[] = "/var/tmp/ktbench-XXXXXX";
  g_dir = ::mkdtemp(tmpl);
  fs::create_directories(g_dir / "system/1");
  // The INI files are CP932 bytes with CRLF line ends, like the files the other benchmarks write.
  writeFile(g_dir / "system/system.ini", kt::utf8ToCp932("[基本情報]\r\n級コード=2\r\n"));
  writeFile(g_dir / "system/shiken.ini", kt::utf8ToCp932("[受験者情報]\r\n会場コード=12345\r\n受験番号=1001\r\n"));
  writeFile(g_dir / "system/1/setup.ini", kt::utf8ToCp932("[基本情報]\r\n試験区分=1\r\n"));
  // Set before RunSpecifiedBenchmarks, since the kt calls are given only a part number and
  // relative file names.
  kt::ExamFolder::setRoot(g_dir);
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Inserted right after the program name so that Initialize parses it like a flag typed on the
  // command line; n is the argument count that includes it.
  args.insert(args.begin() + 1, interleave);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  fs::remove_all(g_dir);
  return 0;
}
