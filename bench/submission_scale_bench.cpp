// How the submission's cost grows with the practical folder: the answer-file
// rule and KTKT0020's list fill with 10, 1 000 and 10 000 files in 実技用 (a
// line per size and the growth ratio, a plain directory walk of the same tree
// beside it), then the answer archive and the backup of 10 000 small files and
// of 500 MB against `zip -r -P` of the same trees in the same run. Needs an X
// display for the screen (Xvfb), and Info-ZIP's zip.
//   submission_scale_bench [--rounds N] [--no-archives]
#include <QApplication>
#include <QListWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/exam_folder.h"
#include "foundation/text_codec.h"
#include "platform/platform.h"
#include "submission/answer_archive.h"
#include "submission/answer_files.h"
#include "submission/answer_status_screen.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int g_rounds = 5;
const char* kPassword = "Wq7!mZr2%Lx9";

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A practical part with `files` files of `size` bytes in 実技用, 100 to a
// folder, and two handed-out files excluded by update_check.ini. Half the
// bytes are text, half noise (pictures, zipped documents).
void makeExam(const fs::path& root, int files, std::size_t size) {
  writeFile(root / "system/system.ini", kt::utf8ToCp932("[基本情報]\r\n部数=2\r\n"));
  writeFile(root / "system/shiken.ini", kt::utf8ToCp932("[試験情報]\r\n試験日=20260101\r\n"));
  writeFile(root / "system/2/setup.ini", kt::utf8ToCp932("[基本情報]\r\n試験区分=2\r\n部種名称=実技試験\r\n"));
  writeFile(root / "system/2/update_check.ini",
            kt::utf8ToCp932("[更新チェック]\r\n1=資料/売上.fods\r\n2=資料/支店.fods\r\n"));
  writeFile(root / "system/log.txt", "log\r\n");
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < size / 2) text += "売上,支店,=SUM(B3:D3)," + std::to_string(rng() % 100000) + "\r\n";
  text.resize(size / 2);
  for (int i = 0; i < files; ++i) {
    std::string bytes = text;
    bytes.resize(size);
    for (std::size_t k = size / 2; k < size; ++k) bytes[k] = static_cast<char>(rng());
    writeFile(root / "実技用" / ("設問" + std::to_string(i / 100)) / ("答案" + std::to_string(i) + ".ods"), bytes);
  }
  writeFile(root / "実技用/資料/売上.fods", text);
  writeFile(root / "実技用/資料/支店.fods", text);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F>
double timeMedian(F f) {
  std::vector<double> v;
  for (int r = 0; r < g_rounds; ++r) {
    const auto t0 = Clock::now();
    f();
    v.push_back(ms(Clock::now() - t0));
  }
  return median(v);
}

// Nothing here is opened or started.
class QuietPlatform : public kt::Platform {
 public:
  std::unique_ptr<kt::InstanceLock> tryLockInstance(const std::string&) override { return nullptr; }
  bool startDetached(const std::string&, const std::vector<std::string>&, std::string*) override { return false; }
  void closeWindowsTitled(const std::vector<std::string>&) override {}
  void pauseMs(int) override {}
  bool openFolder(const std::string&) override { return false; }
};

struct Line {
  int files;
  double rule, screen, walk;
};

void fileLists(const fs::path& base) {
  std::vector<Line> lines;
  QuietPlatform platform;
  for (int files : {10, 1000, 10000}) {
    const fs::path root = base / ("files" + std::to_string(files));
    makeExam(root, files, 200);
    kt::ExamFolder::setRoot(root);
    Line l{files, 0, 0, 0};
    std::size_t listed = 0;
    l.rule = timeMedian([&] { listed = kt::answerFileListing(root, "2", "").size(); });
    if (listed != static_cast<std::size_t>(files)) {
      std::fprintf(stderr, "the rule listed %zu of %d files\n", listed, files);
      std::exit(1);
    }
    l.walk = timeMedian([&] {
      std::size_t n = 0;
      for (const auto& e : fs::recursive_directory_iterator(root / "実技用"))
        if (e.is_regular_file()) ++n;
      listed = n;
    });
    l.screen = timeMedian([&] {
      kt::TfrmKTKT0020 screen(QStringLiteral("2"), false, platform, {}, {}, nullptr);
      screen.show();  // the list is filled in the show sequence
      auto* list = screen.findChild<QListWidget*>(QStringLiteral("KaitoFileLBox"));
      if (!list || list->count() != files) {
        std::fprintf(stderr, "KTKT0020 listed %d of %d files\n", list ? list->count() : -1, files);
        std::exit(1);
      }
      QCoreApplication::processEvents();
      screen.hide();
    });
    lines.push_back(l);
    fs::remove_all(root);
  }
  std::printf("Answer files in 実技用 (medians of %d):\n", g_rounds);
  for (const Line& l : lines)
    std::printf("  %6d files: answer-file rule %8.1f ms, KTKT0020 shown with its list %8.1f ms, plain walk %7.1f ms\n",
                l.files, l.rule, l.screen, l.walk);
  const Line& a = lines.front();
  const Line& b = lines.back();
  const double sizes = static_cast<double>(b.files) / a.files;
  std::printf("  growth for %.0fx the files: answer-file rule %.1fx, KTKT0020 %.1fx, plain walk %.1fx\n", sizes,
              b.rule / a.rule, b.screen / a.screen, b.walk / a.walk);
  std::printf("answer-file rule at 10000 files / plain walk: %.2fx\n", b.rule / b.walk);
}

void removeArchives(const fs::path& dir, const fs::path& keep) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path() != keep) fs::remove_all(e.path());
  fs::remove(keep / "system/temp.zip");
  fs::remove(keep / "system/bk_temp.zip");
}

// Our answer archive and backup against zip -r -P of the same trees, alternating.
void archives(const fs::path& base, const std::string& name, int files, std::size_t size) {
  const fs::path dir = base / name;
  const fs::path root = dir / "exam";
  makeExam(root, files, size);
  kt::ExamFolder::setRoot(root);
  const int rounds = std::max(1, g_rounds / 2);
  std::vector<double> ours, zip;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    const kt::ArchiveOutcome a = kt::writeAnswerArchiveFile(kPassword);
    const kt::ArchiveOutcome b = kt::writeBackupArchiveFile(kPassword);
    ours.push_back(ms(Clock::now() - t0));
    if (!a.ok || !b.ok) {
      std::fprintf(stderr, "archive failed: %s %s\n", a.error.c_str(), b.error.c_str());
      std::exit(1);
    }
    removeArchives(dir, root);
    // The answer archive holds the practical folder, the backup system/ and the practical folder.
    const std::string cd = "cd '" + root.string() + "' && ";
    t0 = Clock::now();
    const int rc = std::system((cd + "zip -q -r -P '" + kPassword + "' ../a.zip 実技用 system/system.ini && " + cd +
                                "zip -q -r -P '" + kPassword + "' ../b.zip system 実技用")
                                   .c_str());
    zip.push_back(ms(Clock::now() - t0));
    if (rc != 0) {
      std::fprintf(stderr, "zip failed\n");
      std::exit(1);
    }
    removeArchives(dir, root);
  }
  std::printf("answer archive + backup of %s / zip -r -P of the same trees: %.2fx  (ours %.0f ms, zip %.0f ms)\n",
              name.c_str(), median(ours) / median(zip), median(ours), median(zip));
  fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  bool withArchives = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) g_rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--no-archives") withArchives = false;
    else {
      std::fprintf(stderr, "usage: submission_scale_bench [--rounds N] [--no-archives]\n");
      return 2;
    }
  }
  QApplication app(argc, argv);
  char tmpl[] = "/var/tmp/ktsubmit-bench-XXXXXX";
  const fs::path base = ::mkdtemp(tmpl);
  fileLists(base);
  if (withArchives) {
    archives(base, "10000 small files", 10000, 2 * 1024);
    archives(base, "500 MB", 500, 1024 * 1024);
  }
  fs::remove_all(base);
  return 0;
}
