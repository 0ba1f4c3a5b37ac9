// The backup archive of a 200 MB candidate folder of mixed files, written by
// our archive writer and by the reference tools on the same folder in one
// run; prints the ratios at the end (goal: not slower than either).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "foundation/exam_folder.h"
#include "submission/answer_archive.h"

namespace {

namespace fs = std::filesystem;

// Holds the exam folder and, next to it, the archives each iteration writes; removeArchives clears
// everything here except the exam folder.
fs::path g_scratch;
fs::path g_exam;
// The same password goes to our writer and to both tools, so each produces an encrypted archive.
const char* kPassword = "Wq7!mZr2%Lx9";

// Creates the parent directories first, because makeFolder writes into nested folders that do not
// exist yet.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Text the way logs, CSV and office XML look: compressible but not trivially.
std::string text(std::mt19937& rng, std::size_t size) {
  // Fifteen fragments, matching the range 0 to 14 of the distribution w.
  static const char* words[] = {"売上", "支店", "合計", "平均", "<table:table-cell>", "office:value", "2024/05/12",
                                "10:20:30", "知識試験", "設問", "A1", "=SUM(B3:D3)", "\r\n", ",", "12345"};
  std::string s;
  // The extra 32 bytes cover the last append's overshoot: the longest fragment is 18 bytes, plus
  // at most 5 digits.
  s.reserve(size + 32);
  std::uniform_int_distribution<int> w(0, 14), n(0, 99999);
  while (s.size() < size) {
    s += words[w(rng)];
    s += std::to_string(n(rng));
  }
  // The loop can overshoot, so the string is cut back to exactly size bytes.
  s.resize(size);
  return s;
}

std::string noise(std::mt19937& rng, std::size_t size) {
  std::string s(size, '\0');
  // Each byte takes the low 8 bits of a Mersenne Twister output, which leaves nothing for
  // compression to gain.
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// 80 MB of text, 80 MB of already compressed pictures and documents, 40 MB of small files.
void makeFolder() {
  // The fixed seed makes every run build the same folder, so runs can be compared.
  std::mt19937 rng(42);
  writeFile(g_exam / "system/system.ini", "[基本情報]\r\n部数=2\r\n");
  // 400 files of 200 KiB each, spread over 8 subfolders by i % 8.
  for (int i = 0; i < 400; ++i)
    writeFile(g_exam / "実技用" / ("設問" + std::to_string(i % 8)) / ("表" + std::to_string(i) + ".csv"),
              text(rng, 200 * 1024));
  const char* kinds[] = {".png", ".jpg", ".xlsx", ".docx"};
  // 80 files of 1 MiB each; the extension cycles through the four kinds.
  for (int i = 0; i < 80; ++i)
    writeFile(g_exam / "実技用/資料" / ("図" + std::to_string(i) + kinds[i % 4]), noise(rng, 1024 * 1024));
  // 2000 files of 20 KiB each, split between system/1 and system/2.
  for (int i = 0; i < 2000; ++i)
    writeFile(g_exam / "system" / std::to_string(1 + i % 2) / "html" / ("p" + std::to_string(i) + ".html"),
              text(rng, 20 * 1024));
}

// The tools run inside the exam folder and write ../out.zip, which lands here.
void removeArchives() {
  for (const auto& e : fs::directory_iterator(g_scratch))
    if (e.path() != g_exam) fs::remove(e.path());
}

void BM_OurBackupWriter(benchmark::State& state) {
  for (auto _ : state) {
    const kt::ArchiveOutcome r = kt::writeBackupArchiveFile(kPassword);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    // The deletion runs with the clock paused, so each timed iteration starts with no archive
    // present and only the writing is measured.
    state.PauseTiming();
    removeArchives();
    state.ResumeTiming();
  }
}

void runTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    // Any nonzero exit status from the shell, such as from a tool that is not installed, marks the
    // run as an error.
    if (std::system(command.c_str()) != 0) state.SkipWithError(command.c_str());
    state.PauseTiming();
    removeArchives();
    state.ResumeTiming();
  }
}

void BM_InfoZip(benchmark::State& state) {
  // Running from inside the exam folder stores the archive paths relative to it, starting at
  // system and 実技用.
  runTool(state, "cd '" + g_exam.string() + "' && zip -q -r -P '" + kPassword + "' ../out.zip system 実技用");
}

void BM_SevenZip(benchmark::State& state) {
  runTool(state, "cd '" + g_exam.string() + "' && 7z a -bd -bso0 -tzip -mem=ZipCrypto '-p" + kPassword +
                     "' ../out.zip system 実技用");
}

// Real time is used because the tools run as child processes, whose CPU time this process does not
// count.
BENCHMARK(BM_OurBackupWriter)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InfoZip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SevenZip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Keyed by the full benchmark name, which carries suffixes for the iterations and real time,
    // so the lookups below match by prefix.
    for (const auto& r : runs) perIter_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    auto find = [&](const std::string& prefix) {
      for (const auto& [name, t] : perIter_)
        if (name.rfind(prefix, 0) == 0) return t;
      return 0.0;
    };
    const double ours = find("BM_OurBackupWriter"), zip = find("BM_InfoZip"), sz = find("BM_SevenZip");
    // For example 1800 ms against 2000 ms prints 0.90x; a missing tool gives 0.00x instead of a
    // division by zero.
    std::printf("\nbackup writer / zip -r -P:                   %.2fx (goal: at most 1x)\n", zip > 0 ? ours / zip : 0.0);
    std::printf("backup writer / 7z a -tzip -mem=ZipCrypto:   %.2fx (goal: at most 1x)\n", sz > 0 ? ours / sz : 0.0);
  }

 private:
  std::map<std::string, double> perIter_;
};

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/var/tmp/ktarchive-bench-XXXXXX";
  g_scratch = ::mkdtemp(tmpl);
  g_exam = g_scratch / "exam";
  makeFolder();
  // Set before the benchmarks run, because writeBackupArchiveFile is given no folder of its own.
  kt::ExamFolder::setRoot(g_exam);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  fs::remove_all(g_scratch);
  return 0;
}
