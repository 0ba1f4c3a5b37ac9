// Every #include of src/ against the layers written down in src/layers.txt, and
// foundation kept free of Qt's widget and picture headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder → its layer (0 lowest).
std::map<std::string, int> readLayers(std::istream& in) {
  std::map<std::string, int> layers;
  std::string line;
  // Only lines that name folders get a layer: the first is layer 0, and all folders on one line
  // share it, so the table in TheRuleItself gives foundation 0, widgets 1, registration and
  // knowledge 2, flow 3.
  int layer = 0;
  while (std::getline(in, line)) {
    // Blank and # lines are skipped before the counter moves, so they never open an empty layer.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    // A folder named on two lines ends up with the later line's layer.
    for (std::string folder; words >> folder;) layers[folder] = layer;
    ++layer;
  }
  return layers;
}

// Empty when a file of folder `from` may include one of folder `to`.
std::string edgeProblem(const std::map<std::string, int>& layers, const std::string& from, const std::string& to) {
  // A folder may include itself even without a layer, since this returns before the lookups.
  if (from == to) return {};
  const auto f = layers.find(from), t = layers.find(to);
  if (f == layers.end()) return "folder " + from + " has no layer";
  if (t == layers.end()) return "folder " + to + " has no layer";
  // Only a strictly lower layer is allowed: flow (3) may include registration (2), but
  // registration to knowledge (both 2) and foundation (0) to widgets (1) are refused.
  if (t->second < f->second) return {};
  return t->second == f->second ? from + " and " + to + " are one layer" : from + " is below " + to;
}

// The includes of text that name a header of one of the module folders: <QDialog>
// found in .../QtWidgets, or <QtWidgets/QDialog> outright.
std::vector<std::string> screenHeaderIncludes(std::istream& text, const std::vector<fs::path>& moduleDirs) {
  // Group 1 is an optional Qt module prefix and group 2 the header name; only angle-bracket
  // includes at the start of a line match, so quoted and commented-out includes are passed over.
  const std::regex include(R"(^\s*#\s*include\s*<(?:(Qt\w+)/)?(\w+)>)");
  std::vector<std::string> found;
  for (std::string line; std::getline(text, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    for (const fs::path& dir : moduleDirs) {
      const bool moduleNamed = m[1].matched && m[1] == dir.filename().string();
      std::error_code ec;
      // A prefixed include counts when its prefix equals a module folder's name, an unprefixed one
      // when that folder holds a file of the header's name; the error_code turns a failing lookup
      // into a miss instead of an exception.
      if (moduleNamed || (!m[1].matched && fs::exists(dir / m[2].str(), ec))) {
        found.push_back(line);
        // A line is recorded once even if several folders would match.
        break;
      }
    }
  }
  return found;
}

std::vector<fs::path> qtScreenHeaderDirs() {
  std::vector<fs::path> dirs;
  // KT_QT_SCREEN_HEADERS holds folders joined by colons; empty pieces, such as after a trailing
  // colon, are dropped.
  std::istringstream list(KT_QT_SCREEN_HEADERS);
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty()) dirs.emplace_back(dir);
  return dirs;
}

std::map<std::string, int> projectLayers() {
  std::ifstream in(fs::path(KT_SOURCE_DIR) / "src/layers.txt");
  return readLayers(in);
}

TEST(Layers, TheRuleItself) {
  std::istringstream table("# comment\nfoundation\nwidgets\nregistration knowledge\nflow\n");
  const auto layers = readLayers(table);
  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"flow", "registration", true},     {"knowledge", "foundation", true}, {"knowledge", "knowledge", true},
      {"registration", "flow", false},    {"registration", "knowledge", false}, {"foundation", "widgets", false},
      {"practical", "foundation", false},  // a folder without a layer
  };
  for (const auto& c : cases) EXPECT_EQ(edgeProblem(layers, c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

TEST(Layers, EveryIncludeOfTheSourcePointsDown) {
  const auto layers = projectLayers();
  // A missing layers.txt reads as an empty map, which this stops before every include is reported
  // as having no layer.
  ASSERT_GE(layers.size(), 8u);
  const fs::path src = fs::path(KT_SOURCE_DIR) / "src";
  // Only quoted includes starting with a lowercase folder name are checked, and that folder is
  // group 1; headers in angle brackets are never matched.
  const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]+")");
  std::vector<std::string> problems;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    const fs::path rel = p.lexically_relative(src);
    // src/main.cpp stands above everything.
    const std::string folder = rel.has_parent_path() ? rel.begin()->string() : "";
    if (folder.empty()) continue;
    ++files;
    std::ifstream in(p);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      if (const std::string problem = edgeProblem(layers, folder, m[1]); !problem.empty())
        problems.push_back(rel.string() + ":" + std::to_string(lineNo) + ": " + line + " (" + problem + ")");
    }
  }
  // Keeps a wrong KT_SOURCE_DIR from passing the test having read nothing.
  EXPECT_GT(files, 50);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}

TEST(Layers, ScreenHeadersAreFoundAsQtNamesThem) {
  const auto dirs = qtScreenHeaderDirs();
  ASSERT_EQ(dirs.size(), 2u) << KT_QT_SCREEN_HEADERS;
  std::istringstream text(
      "#include <QDialog>\n#include <QtWidgets/QWidget>\n#include <QImage>\n"
      "#include <QString>\n#include <QtCore/QString>\n#include <string>\n#include \"foundation/ini_store.h\"\n"
      "// #include <QWidget> in a comment\n");
  // QString in either spelling, <string>, the quoted include and the commented line are expected
  // to stay out.
  const std::vector<std::string> want = {"#include <QDialog>", "#include <QtWidgets/QWidget>", "#include <QImage>"};
  EXPECT_EQ(screenHeaderIncludes(text, dirs), want);
}

// foundation is plain C++ (Qt Core at most): what shows windows or pictures lives in ui/.
TEST(Layers, FoundationIncludesNoWidgetOrPictureHeader) {
  const auto dirs = qtScreenHeaderDirs();
  ASSERT_EQ(dirs.size(), 2u) << KT_QT_SCREEN_HEADERS;
  std::vector<std::string> problems;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(KT_SOURCE_DIR) / "src/foundation")) {
    const fs::path& p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    ++files;
    std::ifstream in(p);
    for (const std::string& line : screenHeaderIncludes(in, dirs))
      problems.push_back(p.filename().string() + ": " + line);
  }
  // Over ten files, so a wrong path cannot pass vacuously.
  EXPECT_GT(files, 10);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace
