// INI access against the bare file operations it is built on, measured side by
// side in one run; prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "foundation/text_codec.h"

namespace fs = std::filesystem;

namespace {

// Scratch exam folder created in main and removed after the report.
fs::path g_dir;

// A part's setup.ini of 60 keys, as prepared exam folders have it.
std::string setupIni() {
  // 60 keys in all: 4 in the first section, 3 in the second, 45 generated, 7 figure names and 1 in
  // the last section; CRLF line ends, converted to CP932.
  std::string s = "[基本情報]\r\n試験区分=2\r\n部種名称=実技試験\r\n試験開始=0\r\n正常終了=\r\n";
  s += "[試験時間]\r\nall=60\r\nadd=0\r\nnow=12\r\n[画面情報]\r\n";
  for (int i = 0; i < 45; ++i) s += "項目" + std::to_string(i) + "=" + std::to_string(i * 37) + "\r\n";
  s += "[図ファイル名称]\r\n";
  for (int i = 0; i < 7; ++i) s += "図" + std::to_string(i) + "=z" + std::to_string(i) + ".png\r\n";
  s += "[図・仕上り見本]\r\n表示方法=PAGE\r\n";
  return kt::utf8ToCp932(s);
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void BM_ReadIni(benchmark::State& state) {
  // Reads the only key of the last section in the file.
  for (auto _ : state) benchmark::DoNotOptimize(kt::ReadIni("system/1/setup.ini", "図・仕上り見本", "表示方法"));
}

void BM_BareRead(benchmark::State& state) {
  const fs::path p = g_dir / "system/1/setup.ini";
  // One read into a 16 KiB buffer is taken as the bare cost of reading the file.
  char buf[16384];
  for (auto _ : state) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    benchmark::DoNotOptimize(n);
  }
}

void BM_WriteIni(benchmark::State& state) {
  int i = 0;
  // ++i % 100 gives 1, 2, ..., 99, 0, 1, so each call writes a different value from the call
  // before it.
  for (auto _ : state) kt::WriteIni("system/1/setup.ini", "試験時間", "now", false, std::to_string(++i % 100));
}

void BM_BareDurableWrite(benchmark::State& state) {
  // A separate file, so the bare writes never change the setup.ini that the INI benchmarks use.
  const fs::path p = g_dir / "system/1/bare.ini";
  const fs::path tmp = g_dir / "system/1/.bare.ini.tmp";
  const std::string bytes = setupIni();
  for (auto _ : state) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), p.c_str());
  }
}

BENCHMARK(BM_ReadIni);
BENCHMARK(BM_BareRead);
// MinTime becomes part of the name, "/min_time:1.000", which printRatios has to use in its
// lookups.
BENCHMARK(BM_WriteIni)->MinTime(1.0);
BENCHMARK(BM_BareDurableWrite)->MinTime(1.0);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Keyed by the full benchmark name including any suffix; a later run with the same name
    // overwrites the earlier one.
    for (const auto& r : runs) perIter_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    auto ratio = [&](const char* a, const char* b) {
      // 0.0 when either benchmark did not run, for example when a filter left it out.
      return perIter_.count(a) && perIter_.count(b) ? perIter_.at(a) / perIter_.at(b) : 0.0;
    };
    std::printf("\nReadIni / bare open+read+close:            %.2fx (goal: within 2x)\n",
                ratio("BM_ReadIni", "BM_BareRead"));
    std::printf("WriteIni / bare write+fsync+rename:        %.2fx (goal: within 1.5x)\n",
                ratio("BM_WriteIni/min_time:1.000", "BM_BareDurableWrite/min_time:1.000"));
  }

 private:
  std::map<std::string, double> perIter_;
};

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/var/tmp/ktbench-XXXXXX";
  g_dir = ::mkdtemp(tmpl);
  fs::create_directories(g_dir / "system/1");
  writeFile(g_dir / "system/1/setup.ini", setupIni());
  // bare.ini exists from the start, so every rename replaces an existing file.
  writeFile(g_dir / "system/1/bare.ini", setupIni());
  kt::ExamFolder::setRoot(g_dir);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  fs::remove_all(g_dir);
  return 0;
}
