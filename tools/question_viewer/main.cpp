// ktexam-preview: pages through the questions of a knowledge part the way
// the test screen (question list) or the practical panel (two counters) does.
//
//   ktexam-preview EXAM_FOLDER [--part N] [--panel] [--walk] [--screenshot file.png]
//
// --walk pages through every display mode of the part (Back to its beginning,
// then Next to its end; in "全問" every list node), prints each page with
// whether it loaded and whether its anchor exists, and exits 1 when one did not.
// --screenshot saves the window (after the walk, if any) and exits.
#include <QApplication>
#include <QCommandLineParser>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

#include "tool_language.h"
#include <memory>
#include <optional>
#include <variant>

#include "foundation/exam_folder.h"
#include "ui/kt_application.h"
#include "screens/question_bar.h"
#include "screens/question_browser.h"
#include "questions/question_navigation.h"
#include "widgets/rounded_button.h"

namespace {

using namespace kt;

// A window that pages through one part's question pages with one of two navigation objects held in
// a variant: a list navigation with a question tree, or a counter navigation for the panel. Every
// action (tree selection, display-mode combo, Back or Next) asks the navigation for
// NavigationEffects, and apply() turns them into log lines, button states, a tree selection and
// one browser navigation. The browser's documentComplete handler records the loaded URL and
// whether it loaded, and check() and waitLoaded() read that record. start() must succeed before
// walk() or show(); walk() drives every mode in turn through nested event loops and returns the
// count of failed pages and anchors.
class Viewer : public QWidget {
 public:
  Viewer(const std::string& part, bool panel) : part_(part) {
    setWindowTitle(QStringLiteral("問題ビューア [%1]").arg(QString::fromStdString(part)));
    resize(1100, 720);
    const QuestionStructure structure = readQuestionStructure(part);
    const std::vector<DisplayMode> modes = readDisplayModes(part);
    if (panel) {
      // Replaces the empty counter navigation that nav_ holds by default; in list mode a list
      // navigation is emplaced instead.
      nav_.emplace<CounterNavigation>(part, modes, structure);
    } else {
      const QuestionLayout layout = readQuestionLayout();
      nav_.emplace<ListNavigation>(part, modes, structure,
                                   QuestionList(layout, structure, readQuestionNames(part, structure)));
    }

    auto* split = new QSplitter(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(split, 1);
    status_ = new QLabel(this);
    outer->addWidget(status_);

    // The tree exists only in list mode; tree_ stays null with --panel, and apply() and walk()
    // test that.
    if (!panel) {
      auto* select = new QWidget(split);
      auto* sl = new QVBoxLayout(select);
      sl->setContentsMargins(0, 0, 0, 0);
      auto* heading = new QLabel(QString::fromStdString(list()->heading()), select);
      heading->setObjectName("QuestionLbl");
      heading->setStyleSheet("background: rgb(157,195,230); padding: 4px;");
      tree_ = new QTreeWidget(select);
      tree_->setObjectName("QuestionTree");
      tree_->setHeaderHidden(true);
      tree_->setRootIsDecorated(false);
      tree_->setIndentation(19);
      sl->addWidget(heading);
      sl->addWidget(tree_);
      fillTree();
      connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // apply() sets the current item itself; without the syncing_ guard that would call
        // selectNode again and navigate twice. items_ was filled in node order, so indexOf gives
        // the node number.
        if (!item || syncing_) return;
        apply(std::get<ListNavigation>(nav_).selectNode(items_.indexOf(item)));
      });
    }

    auto* main = new QWidget(split);
    auto* ml = new QVBoxLayout(main);
    ml->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    ml->addLayout(bar);
    browser_ = new QuestionBrowser(main);
    ml->addWidget(browser_, 1);
    qbar_ = makeQuestionBar(browser_, main, panel ? kPanelZoomLog : kTestScreenZoomLog, part);
    const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    for (char k : {'1', '2', '3'}) qbar_.zoom->DrawZoomIcon(k, dpi);
    bar->addWidget(new QLabel(QStringLiteral("問題"), main));
    bar->addWidget(qbar_.zoom->minusImg());
    bar->addWidget(qbar_.zoom->hundredImg());
    bar->addWidget(qbar_.zoom->plusImg());
    // The combo holds the mode texts, and selectMode() maps a text back to its mode, so the
    // entries follow the order of modes.
    for (DisplayMode m : modes) qbar_.printCmb->addItem(QString::fromUtf8(displayModeText(m).data()));
    bar->addWidget(qbar_.printCmb);
    for (TplButton* b : {qbar_.backBtn, qbar_.nextBtn}) {
      b->setFixedSize(40, 26);
      bar->addWidget(b);
    }
    bar->addStretch(1);
    split->setSizes({220, 880});

    // activated fires only on a user's choice, not on setCurrentIndex, so walk() calls
    // selectMode() itself.
    connect(qbar_.printCmb, &QComboBox::activated, this, [this](int index) { selectMode(index); });
    connect(qbar_.backBtn, &TplButton::clicked, this, [this] { press(NavButton::Back); });
    connect(qbar_.nextBtn, &TplButton::clicked, this, [this] { press(NavButton::Next); });
    connect(browser_, &QuestionBrowser::documentComplete, this, [this](bool ok) {
      lastOk_ = ok;
      loaded_ = browser_->url();
    });
  }

  // Returns false when the part cannot be shown (no mode, no first page).
  bool start() {
    NavigationEffects fx = std::visit([](auto& n) { return n.start(); }, nav_);
    // Returns before touching the combo or the browser, and main then exits with status 1.
    if (fx.examFilesMissing) return false;
    // The combo is set to the navigation's starting mode before its first page is requested.
    syncCombo();
    apply(fx);
    return true;
  }

  int walk() {
    int failures = 0;
    for (int m = 0; m < qbar_.printCmb->count(); ++m) {
      qbar_.printCmb->setCurrentIndex(m);
      selectMode(m);
      const DisplayMode mode = state().mode;
      std::printf("== %s\n", displayModeText(mode).data());
      // In the all-questions mode, list mode selects and checks each node, and panel mode checks
      // only the page already on screen.
      if (mode == DisplayMode::All) {
        if (tree_) {
          for (int n = 0; n < list()->size(); ++n) {
            failures += report(std::get<ListNavigation>(nav_).selectNode(n));
            // The list keeps the lead-in anchor while it is shown; the question anchors must exist all the same.
            const auto [i, j] = list()->target(n);
            failures += checkAnchor(allPageAddress(part_, i, j, false).anchor);
          }
        } else {
          failures += check(current_);
        }
        continue;
      }
      // Presses Back until a press loads no new page, then checks that first page and every page
      // that Next loads. Example: with pages A, B, C and B shown, Back loads A, the next Back
      // loads nothing, then A, B and C are checked and the Next after C ends the loop.
      while (press(NavButton::Back)) {
      }
      failures += check(current_);
      while (press(NavButton::Next)) failures += check(current_);
    }
    return failures;
  }

 private:
  // Null in panel mode; callers use it only when tree_ is set or in list mode.
  const QuestionList* list() const {
    auto* l = std::get_if<ListNavigation>(&nav_);
    return l ? &l->list() : nullptr;
  }
  const NavigationState& state() const {
    return std::visit([](auto& n) -> const NavigationState& { return n.state(); }, nav_);
  }

  void fillTree() {
    const QuestionList& l = *list();
    for (int n = 0; n < l.size(); ++n) {
      const QuestionNode& node = l.node(n);
      // A node with a negative parent is top level; otherwise its parent must come earlier in the
      // list, because items_ is indexed before the child is added.
      auto* item = node.parent < 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(items_[node.parent]);
      item->setText(0, QString::fromStdString(node.caption));
      item->setForeground(0, l.answered(n, {}) ? Qt::black : Qt::red);  // no answers in the viewer
      items_.push_back(item);
    }
    tree_->expandAll();
  }

  void syncCombo() {
    // Matches by text; when several entries share a text, the last one stays selected.
    for (int i = 0; i < qbar_.printCmb->count(); ++i) {
      if (qbar_.printCmb->itemText(i).toStdString() == displayModeText(state().mode)) qbar_.printCmb->setCurrentIndex(i);
    }
  }

  void selectMode(int index) {
    const auto mode = displayModeFromText(qbar_.printCmb->itemText(index).toStdString());
    // A text with no matching mode leaves the navigation unchanged.
    if (!mode) return;
    apply(std::visit([&](auto& n) { return n.selectMode(*mode); }, nav_));
  }

  // True when the press loaded a page other than the one on screen.
  bool press(NavButton b) {
    // Copied before apply() overwrites current_, so the press can be compared with the page shown
    // before it.
    const std::optional<PageAddress> before = current_;
    NavigationEffects fx = std::visit([&](auto& n) { return n.press(b); }, nav_);
    apply(fx);
    // True only when the effects hold a page and it differs from the previous one; a press that
    // reloads the same page returns false, which ends walk()'s paging loops.
    return fx.lastPage() && fx.lastPage() != before;
  }

  void apply(const NavigationEffects& fx) {
    for (const auto& line : fx.logLines) std::printf("log: %s\n", line.c_str());
    if (fx.buttonsEnabled) showStepButtons(qbar_, *fx.buttonsEnabled);
    if (tree_) {
      syncing_ = true;
      // A negative node leaves the tree's selection as it is.
      const int sel = state().selectedNode;
      if (sel >= 0) tree_->setCurrentItem(items_[sel]);
      syncing_ = false;
      if (fx.focusList) tree_->setFocus();
    }
    if (auto page = fx.lastPage()) {
      current_ = page;
      // Only the last page matters on screen; earlier ones would be cancelled at once.
      browser_->navigate(*page);
      status_->setText(QString::fromStdString(page->text()));
    }
  }

  int report(const NavigationEffects& fx) {
    apply(fx);
    // Effects without a page count as no failure.
    return fx.lastPage() ? check(fx.lastPage()) : 0;
  }

  // Waits for the page on screen and prints whether it and its anchor exist.
  int check(const std::optional<PageAddress>& page) {
    // No page counts as success.
    if (!page) return 0;
    waitLoaded();
    const bool anchorOk = anchorExists(page->anchor);
    std::printf("%s\t%s%s\n", page->text().c_str(), lastOk_ ? "ok" : "MISSING", anchorOk ? "" : "\tANCHOR MISSING");
    // One failure per page, whether its load failed, its anchor is missing, or both.
    return lastOk_ && anchorOk ? 0 : 1;
  }

  void waitLoaded() {
    // Waits at most three times, 10 seconds each, while the loaded URL differs from the one
    // requested, since a documentComplete may belong to an earlier navigation.
    for (int guard = 0; guard < 3 && loaded_ != browser_->requestedUrl(); ++guard) {
      QEventLoop loop;
      QTimer::singleShot(10000, &loop, &QEventLoop::quit);
      auto c = connect(browser_, &QuestionBrowser::documentComplete, &loop, &QEventLoop::quit);
      loop.exec();
      disconnect(c);
    }
  }

  bool anchorExists(const std::string& anchor) {
    if (anchor.empty() || anchor == "#t-1") return true;  // "#t-1" names nothing on purpose
    // Drops the leading '#' and looks the name up as an element id, then as a name attribute.
    const QString name = QString::fromStdString(anchor.substr(1));
    return runJs(QStringLiteral("!!(document.getElementById('%1') || document.getElementsByName('%1')[0])").arg(name))
        .toBool();
  }

  int checkAnchor(const std::string& anchor) {
    waitLoaded();
    if (anchorExists(anchor)) return 0;
    std::printf("\tanchor %s MISSING\n", anchor.c_str());
    return 1;
  }

  // Blocks in a nested loop until the script's callback or 5 seconds; after a timeout the result
  // is an invalid QVariant, which anchorExists reads as false.
  QVariant runJs(const QString& script) {
    QVariant result;
    QEventLoop loop;
    browser_->page()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
  }

  std::string part_;
  std::variant<ListNavigation, CounterNavigation> nav_{
      std::in_place_type<CounterNavigation>, std::string(), std::vector<DisplayMode>{}, QuestionStructure{}};
  QTreeWidget* tree_ = nullptr;
  QList<QTreeWidgetItem*> items_;
  QuestionBrowser* browser_ = nullptr;
  QuestionBar qbar_;
  QLabel* status_ = nullptr;
  std::optional<PageAddress> current_;
  bool syncing_ = false;
  // Stays false until the first documentComplete, so a page that never reports counts as missing.
  bool lastOk_ = false;
  QUrl loaded_;
};

}  // namespace

int main(int argc, char** argv) {
  kt::choosePageRendering();
  QApplication app(argc, argv);
  installToolLanguage(app);
  const auto tr = [](const char* text) { return QCoreApplication::translate("ktexam-preview", text); };
  QCommandLineParser parser;
  parser.setApplicationDescription(tr(QT_TRANSLATE_NOOP("ktexam-preview", "Pages through the question pages of a part in its display modes.")));
  parser.addHelpOption();
  parser.addPositionalArgument("folder", tr(QT_TRANSLATE_NOOP("ktexam-preview", "the exam folder")));
  QCommandLineOption partOpt("part", tr(QT_TRANSLATE_NOOP("ktexam-preview", "part number (default 1)")), "N", "1");
  QCommandLineOption panelOpt(
      "panel", tr(QT_TRANSLATE_NOOP("ktexam-preview", "page with two counters like the practical panel (no question list)")));
  QCommandLineOption walkOpt(
      "walk", tr(QT_TRANSLATE_NOOP("ktexam-preview", "page through every display mode and report each page")));
  QCommandLineOption shotOpt("screenshot", tr(QT_TRANSLATE_NOOP("ktexam-preview", "save the window as PNG and exit")), "file");
  parser.addOptions({partOpt, panelOpt, walkOpt, shotOpt});
  parser.process(app);
  // Exactly one exam folder is required; otherwise help is shown and the exit status is 2.
  if (parser.positionalArguments().size() != 1) parser.showHelp(2);

  // Pages are loaded by absolute file URLs, whatever the working folder; each
  // report line goes out at once, also into a pipe.
  ExamFolder::setRoot(std::filesystem::absolute(parser.positionalArguments().front().toStdString()).lexically_normal());
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The part number comes from --part, 1 when it is not given.
  Viewer viewer(parser.value(partOpt).toStdString(), parser.isSet(panelOpt));
  if (!viewer.start()) {
    std::fprintf(stderr, "%s\n", toolOut(tr(QT_TRANSLATE_NOOP("ktexam-preview", "The part's question pages are missing."))).c_str());
    return 1;
  }
  viewer.show();
  int failures = 0;
  // The walk runs before app.exec(), driven by its own nested event loops.
  if (parser.isSet(walkOpt)) failures = viewer.walk();
  if (parser.isSet(shotOpt)) {
    // 800 milliseconds of event processing first, so the window is drawn before it is grabbed.
    QEventLoop settle;
    QTimer::singleShot(800, &settle, &QEventLoop::quit);
    settle.exec();
    const bool saved = viewer.grab().save(parser.value(shotOpt), "PNG");
    if (!saved)
      std::fprintf(stderr, "%s\n",
                   toolOut(QCoreApplication::translate("ktexam-preview", "could not write %1").arg(parser.value(shotOpt))).c_str());
    // Fails when the image could not be written or any walked page failed.
    return saved && failures == 0 ? 0 : 1;
  }
  if (parser.isSet(walkOpt)) {
    std::printf("%s\n", toolOut(QCoreApplication::translate("ktexam-preview", "%1 page(s) failed").arg(failures)).c_str());
    return failures == 0 ? 0 : 1;
  }
  // Without --walk or --screenshot the window stays open for interactive paging.
  return app.exec();
}
