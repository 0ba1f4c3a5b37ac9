// One side-panel layout, INI reads included, against the INI reads alone, side
// by side in one run. Goal: the layout's arithmetic adds less than 10 % to its reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "foundation/exam_folder.h"
#include "foundation/text_codec.h"
#include "practical/layout/layout_engine.h"

namespace fs = std::filesystem;
using namespace kt::practical;

namespace {

fs::path g_dir;
const kt::Rect kWorkArea{0, 0, 1920, 1040};

// A part's setup.ini as a running practical part has it.
std::string setupIni(const char* position, const char* arrangement, const char* mode) {
  std::string s = "[基本情報]\r\n試験区分=2\r\n部種名称=実技試験\r\n試験開始=1\r\n正常終了=\r\n全体=1\r\n問題別=1\r\n";
  s += "[試験時間]\r\nall=60\r\nadd=0\r\nnow=12\r\n[画面情報]\r\n";
  s += std::string("位置=") + position + "\r\n問題状況=1\r\n仕上り見本状況=1\r\n仕上り見本縦横=" + arrangement +
       "\r\n全体表示フラグ=1\r\nプレビュー表示フラグ=0\r\nウィンドウを並べて配置=" + mode + "\r\n";
  s += "移動後メイン横幅=\r\n移動後メイン縦幅=\r\n移動後サブ横幅=\r\n移動後サブ縦幅=\r\n格納前フォーム横幅=365\r\n"
       "格納前フォーム縦幅=1046\r\n格納前メイン横幅=359\r\n格納前メイン縦幅=568\r\n格納前サブ横幅=359\r\n"
       "格納前サブ縦幅=467\r\n";
  s += "[図ファイル名称]\r\n";
  for (int i = 0; i < 7; ++i) s += "図" + std::to_string(i) + "=z" + std::to_string(i) + ".png\r\n";
  s += "[図・仕上り見本]\r\n図・仕上り名称=図\r\n表示番号=0\r\n表示方法=PAGE\r\n倍率=100\r\n";
  return kt::utf8ToCp932(s);
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Arguments: 0 the start-up layout (left, "0"), 1 the bottom L-shape, 2 overlapped at the bottom.
void prepare(int which) {
  const char* pos[] = {"1", "2", "2"};
  const char* arr[] = {"0", "1", "0"};
  const char* mode[] = {"1", "1", "2"};
  writeFile(g_dir / "system/1/setup.ini", setupIni(pos[which], arr[which], mode[which]));
}

void BM_LayoutReads(benchmark::State& state) {
  prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(readLayoutInputs("1", false));
}

void BM_ApplyLayout(benchmark::State& state) {
  prepare(static_cast<int>(state.range(0)));
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow panel = PanelWindow::created(d);
  for (auto _ : state) benchmark::DoNotOptimize(ApplyLayout("1", false, true, d, kWorkArea, panel));
}

// The arithmetic alone, for the record.
void BM_LayoutArithmetic(benchmark::State& state) {
  prepare(static_cast<int>(state.range(0)));
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow panel = PanelWindow::created(d);
  const LayoutInputs in = readLayoutInputs("1", false);
  for (auto _ : state) benchmark::DoNotOptimize(computeLayout(in, false, true, d, kWorkArea, panel));
}

// Both measured in turn inside one loop, so that a busy moment of the shared
// machine falls on both alike; the ratio is a counter of the run.
void BM_SideBySide(benchmark::State& state) {
  prepare(static_cast<int>(state.range(0)));
  const DpiSizes d = DpiSizes::at(96);
  PanelWindow panel = PanelWindow::created(d);
  using Clock = std::chrono::steady_clock;
  Clock::duration reads{}, layout{};
  auto timeReads = [&] {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(readLayoutInputs("1", false));
    reads += Clock::now() - t0;
  };
  auto timeLayout = [&] {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ApplyLayout("1", false, true, d, kWorkArea, panel));
    layout += Clock::now() - t0;
  };
  bool readsFirst = true;
  for (auto _ : state) {
    // Whichever goes second finds the file warmer; take turns at going first.
    if (readsFirst) timeReads(), timeLayout();
    else timeLayout(), timeReads();
    readsFirst = !readsFirst;
  }
  state.counters["layout_per_reads"] = std::chrono::duration<double>(layout).count() /
                                       std::chrono::duration<double>(reads).count();
}

// Medians of repeated runs, in CPU time: the machine is shared, and the ratio
// should not follow whoever else is busy at the moment.
BENCHMARK(BM_LayoutReads)->DenseRange(0, 2)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ApplyLayout)->DenseRange(0, 2)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayoutArithmetic)->DenseRange(0, 2)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_SideBySide)->DenseRange(0, 2)->Repetitions(7)->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.aggregate_name != "median") continue;
      const std::string name = r.run_name.function_name + "/" + r.run_name.args;
      perIter_[name] = r.GetAdjustedCPUTime();
      if (auto c = r.counters.find("layout_per_reads"); c != r.counters.end()) sideBySide_[name] = c->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    const char* names[] = {"start-up left", "bottom L-shape", "overlapped bottom"};
    std::printf("\n");
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      const std::string a = "BM_ApplyLayout/" + n, r = "BM_LayoutReads/" + n, m = "BM_LayoutArithmetic/" + n;
      if (!perIter_.count(a) || !perIter_.count(r) || !perIter_.count(m)) continue;
      const std::string sb = "BM_SideBySide/" + n;
      std::printf("%-18s ApplyLayout / its INI reads %.3fx in turn (%.3fx apart); the arithmetic alone is %.1f %% "
                  "of the reads (goal: below 10 %%)\n",
                  names[i], sideBySide_.count(sb) ? sideBySide_.at(sb) : 0.0, perIter_.at(a) / perIter_.at(r),
                  100.0 * perIter_.at(m) / perIter_.at(r));
    }
  }

 private:
  std::map<std::string, double> perIter_;
  std::map<std::string, double> sideBySide_;
};

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/var/tmp/ktbench-XXXXXX";
  g_dir = ::mkdtemp(tmpl);
  fs::create_directories(g_dir / "system/1");
  kt::ExamFolder::setRoot(g_dir);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  fs::remove_all(g_dir);
  return 0;
}
