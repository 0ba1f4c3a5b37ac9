// kt-layout --work-area L,T,R,B --dpi N [--set KEY=VALUE]... [--from-layout-file FILE]
//           [--no-reposition] [--png FILE] [--all DIR]
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "foundation/numbers.h"
#include "tools/kt_layout/layout_drawing.h"
#include "tools/kt_layout/layout_report.h"

namespace {

// Prints the reason and the usage to standard error and gives exit status 2 for the caller to
// return.
int usage(const std::string& why) {
  std::cerr << "kt-layout: " << why << "\n"
            << "usage: kt-layout --work-area L,T,R,B --dpi N [--set KEY=VALUE]... [--from-layout-file FILE]\n"
               "                 [--no-reposition] [--png FILE] [--all DIR]\n";
  return 2;
}

// 1 << 20 is 1048576; any edge beyond ±1048576 is refused.
constexpr int kMaxCoordinate = 1 << 20;

std::optional<kt::Rect> parseArea(const std::string& s) {
  int v[4];
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    // The first three values end at a comma and the last at the string's end: "0,0,1920,1040"
    // reads 0, 0, 1920 and 1040.
    const std::size_t end = i < 3 ? s.find(',', pos) : s.size();
    if (end == std::string::npos) return std::nullopt;
    auto n = kt::toInt32(s.substr(pos, end - pos));
    // Screens are far smaller; the engine's sums must not overflow.
    if (!n || *n < -kMaxCoordinate || *n > kMaxCoordinate) return std::nullopt;
    v[i] = *n;
    pos = end + 1;
  }
  // The values are the left, top, right and bottom edges; an empty or inverted area is refused.
  if (v[2] <= v[0] || v[3] <= v[1]) return std::nullopt;
  return kt::Rect::fromEdges(v[0], v[1], v[2], v[3]);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<kt::Rect> wa;
  int dpi = 0;
  std::map<std::string, std::string> keys;
  std::optional<std::string> layoutFile, png, all;
  bool reposition = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the option's value and moves i past it; at the last argument it returns nothing, and
    // the option reports its own usage error.
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      std::cout << "usage: kt-layout --work-area L,T,R,B --dpi N [--set KEY=VALUE]... [--from-layout-file FILE]\n"
                   "                 [--no-reposition] [--png FILE] [--all DIR]\n"
                   "Applies the side panel's start-up layout on the work area at the dpi, then the [画面情報]\n"
                   "keys given, and prints the panel, its limits and clamp, every pane, the office window\n"
                   "and the window region; --png draws it, --all writes a contact sheet of every state.\n";
      return 0;
    }
    if (a == "--work-area") {
      auto v = next();
      if (!v || !(wa = parseArea(*v))) return usage("--work-area needs L,T,R,B with R > L and B > T");
    } else if (a == "--dpi") {
      auto v = next();
      auto n = v ? kt::toInt32(*v) : std::nullopt;
      if (!n || *n <= 0) return usage("--dpi needs a positive number");
      dpi = *n;
    } else if (a == "--set") {
      auto v = next();
      const std::size_t eq = v ? v->find('=') : std::string::npos;
      if (eq == std::string::npos) return usage("--set needs KEY=VALUE");
      // Only the first "=" splits, so a value may contain more of them; a key set twice keeps its
      // last value.
      keys[v->substr(0, eq)] = v->substr(eq + 1);
    } else if (a == "--from-layout-file") {
      if (!(layoutFile = next())) return usage("--from-layout-file needs a file");
    } else if (a == "--no-reposition") {
      reposition = false;
    } else if (a == "--png") {
      if (!(png = next())) return usage("--png needs a file");
    } else if (a == "--all") {
      if (!(all = next())) return usage("--all needs a folder");
    } else {
      return usage("unknown argument " + a);
    }
  }
  if (!wa) return usage("--work-area is required");
  // 0 can only mean --dpi was absent, since the option refuses values below 1.
  if (dpi == 0) return usage("--dpi is required");

  kt::tools::LayoutRun run;
  // Unknown keys surface here as a usage error, before anything is printed.
  if (auto err = kt::tools::runLayout(*wa, dpi, keys, layoutFile, reposition, run)) return usage(*err);
  std::cout << kt::tools::reportText(run);
  // Drawing needs fonts, hence an application; it draws into files only.
  std::unique_ptr<QGuiApplication> app;
  if (png || all) {
    // A platform already chosen is kept; otherwise the offscreen one lets drawing run without a
    // display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  if (png && !kt::tools::drawLayout(run, *png)) {
    std::cerr << "kt-layout: cannot write " << *png << "\n";
    return 1;
  }
  // The contact sheet ignores --set and the layout file and covers the state keys on its own.
  if (all && !kt::tools::drawContactSheet(*wa, dpi, *all)) {
    std::cerr << "kt-layout: cannot write the contact sheet into " << *all << "\n";
    return 1;
  }
  return 0;
}
