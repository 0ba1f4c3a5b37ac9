// The side panel on the sample exam's practical part, under a real window
// manager (openbox) with a work area of 1920 x 1040 made by a strut window:
// start-up, every layout icon against the layout model, the L-shaped window's
// click-through, the splitters, the preview of a folded panel, moves and sizes
// by the window manager and by the candidate, the wheel, the detached sample
// window, the saved layout, the clock after a restart and the end of the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QComboBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWebEnginePage>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/QTest>

#include <csignal>
#include <filesystem>
#include <map>
#include <sys/prctl.h>
#include <unistd.h>
#include <sys/wait.h>

#include "../support/test_support.h"
#include "../support/fake_office.h"
#include "../support/fake_platform.h"
#include "../support/test_app.h"
#include "app/scenario_driver.h"
#include "app/x11_pointer.h"
#include "foundation/ini_store.h"
#include "ui/message_dialog.h"
#include "practical/viewer/detached_sample_window.h"
#include "practical/layout/layout_commands.h"
#include "practical/office/office_placement.h"
#include "practical/panel/side_panel.h"
#include "screens/exam_clock_driver.h"
#include "screens/question_browser.h"

namespace kt::practical {
namespace {

const QRect kWorkArea(0, 0, 1920, 1040);

// openbox on the test's display for the whole program.
class Openbox : public ::testing::Environment {
 public:
  void SetUp() override {
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      // It goes with this program, also when the program dies.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Ready once the root names a check window that exists (an earlier
    // manager's property may outlive it).
    for (int i = 0; i < 100; ++i) {
      QProcess root;
      root.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      root.waitForFinished(2000);
      const QString id = QString::fromLatin1(root.readAll()).section(QLatin1Char('#'), 1).trimmed();
      if (!id.isEmpty()) {
        QProcess check;
        check.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")});
        check.waitForFinished(2000);
        if (check.exitCode() == 0 && check.readAll().contains("=")) return;
      }
      ::usleep(50000);
    }
    // A failed environment would only skip every test: fail the program instead.
    std::fprintf(stderr, "no window manager on the display\n");
    std::exit(1);
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = 0;
};
const auto* const kOpenbox = ::testing::AddGlobalTestEnvironment(new Openbox);

// A 40-pixel strut along the bottom, as a task bar makes it.
void makeWorkArea() {
  static QWidget* strut = nullptr;
  if (strut) return;
  strut = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  strut->setObjectName(QStringLiteral("StrutWindow"));
  strut->setGeometry(0, 1040, 1920, 40);
  strut->show();
  QProcess::execute(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(strut->winId()), QStringLiteral("-f"),
                     QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("32c"), QStringLiteral("-set"),
                     QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("0,0,0,40,0,0,0,0,0,0,0,1919")});
  ASSERT_TRUE(
      QTest::qWaitFor([] { return QGuiApplication::primaryScreen()->availableGeometry() == kWorkArea; }, 5000));
}

QRect toQRect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }

// Where the X server has the window (absolute, as xwininfo reports it).
QRect xGeometry(QWidget* w) {
  QProcess p;
  p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
  p.waitForFinished(3000);
  const QString out = QString::fromUtf8(p.readAll());
  auto num = [&](const char* label) {
    const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
    return re.match(out).captured(1).toInt();
  };
  return {num("Absolute upper-left X"), num("Absolute upper-left Y"), num("Width"), num("Height")};
}

// Panes on screen exactly where the model has them, the window at its bounds.
::testing::AssertionResult followsModel(TfrmKTMainZ& panel) {
  const PanelWindow& m = panel.panelModel();
  if (panel.geometry() != toQRect(m.bounds))
    return ::testing::AssertionFailure() << "panel at " << panel.geometry().x() << "," << panel.geometry().y() << " "
                                         << panel.geometry().width() << "x" << panel.geometry().height()
                                         << ", model " << m.bounds.left << "," << m.bounds.top << " "
                                         << m.bounds.width << "x" << m.bounds.height;
  for (int i = 0; i < kPaneCount; ++i) {
    const auto p = static_cast<Pane>(i);
    QWidget* w = panel.paneWidget(p);
    if (w->isVisibleTo(&panel) != m.panes.shown(p))
      return ::testing::AssertionFailure() << paneName(p) << " shown " << w->isVisibleTo(&panel);
    if (!m.panes.shown(p)) continue;
    const QRect want = toQRect(m.panes.clientRect(p)).translated(m.border, m.border);
    const QRect got(w->mapTo(&panel, QPoint(0, 0)), w->size());
    if (got != want)
      return ::testing::AssertionFailure() << paneName(p) << " at " << got.x() << "," << got.y() << " "
                                           << got.width() << "x" << got.height() << ", model " << want.x() << ","
                                           << want.y() << " " << want.width() << "x" << want.height();
  }
  return ::testing::AssertionSuccess();
}

// Every caption icon on screen stands at the right edge of its caption (a
// horizontal one), whatever changed the caption's size last.
::testing::AssertionResult captionIconsAtTheRight(TfrmKTMainZ& panel) {
  for (const char* name : {"ToiMimMaxImg", "ShiagariMimMaxImg", "PrintImg"}) {
    auto* icon = panel.findChild<QWidget*>(QString::fromLatin1(name));
    if (!icon || !icon->isVisibleTo(&panel)) continue;
    if (panel.panelModel().folded && std::string_view(name) == "PrintImg") continue;  // at the bar's start
    QWidget* caption = icon->parentWidget();
    if (caption->height() > caption->width()) continue;  // a vertical strip centres it
    const int gap = caption->width() - icon->geometry().right() - 1;
    if (gap != 5 && gap != 8)
      return ::testing::AssertionFailure() << name << " " << gap << " px from the right edge of "
                                           << caption->objectName().toStdString() << " (" << caption->width() << " wide)";
  }
  return ::testing::AssertionSuccess();
}

// The layout keys kept in memory over what setup.ini held before a command.
struct MemoryKeys {
  std::string part;
  std::map<std::string, std::string> values;  // "file|section|key"
  KeySource source() {
    KeySource k;
    const KeySource disk = iniKeySource(part);
    k.read = [this, disk](IniFile f, std::string_view s, std::string_view key) {
      auto it = values.find(id(f, s, key));
      return it != values.end() ? it->second : disk.read(f, s, key);
    };
    k.write = [this](IniFile f, std::string_view s, std::string_view key, std::string_view v) {
      values[id(f, s, key)] = std::string(v);
    };
    return k;
  }
  static std::string id(IniFile f, std::string_view s, std::string_view key) {
    return std::string(f == IniFile::Setup ? "setup" : "layout") + "|" + std::string(s) + "|" + std::string(key);
  }
};

class SidePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    test::testApp();
    makeWorkArea();
    QProcess gen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    gen.setProcessEnvironment(env);
    gen.start(QString::fromUtf8(KT_SAMPLE_EXAM_TOOL), {QString::fromStdString(dir_.path().string()), "--real"});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_TRUE(std::filesystem::exists(dir_ / "system/2/setup.ini"));
    windows_.windows.push_back({7, "libreoffice-calc", "売上データ.fods - LibreOffice Calc", {400, 100, 800, 600}});
    automation_.running = true;
    setMessageBoxResponder([this](QMessageBox& box) {
      messages_.push_back(box.text().toStdString());
      return QMessageBox::Ok;
    });
    setPracticalTestTerminator([this] { terminated_ = true; });
  }
  void TearDown() override {
    panel_.reset();
    setMessageBoxResponder({});
    setPracticalTestTerminator({});
  }

  std::string setup(const char* section, const char* key) { return ReadIni("system/2/setup.ini", section, key); }
  std::string layoutKey(std::string_view key) { return setup("画面情報", std::string(key).c_str()); }

  PracticalDeps deps() {
    PracticalDeps d;
    d.platform = &platform_;
    d.windows = &windows_;
    d.automation = &automation_;
    d.confirmAnswers = [this](QWidget*, const QString& buKbn, bool timeOut) {
      confirmCalls_.push_back({buKbn.toStdString(), timeOut, panel_->isVisible()});
      // A second end request while the status screen is open is refused.
      secondRequestRefused_ = !panel_->ConfirmExamEnd(false);
      return confirmResult_;
    };
    return d;
  }

  // The panel up and its test started, placed where its model says.
  TfrmKTMainZ& start() {
    panel_ = std::make_unique<TfrmKTMainZ>("2", deps());
    if (clockNow_) panel_->setClockNow(clockNow_);
    bool started = false;
    QObject::connect(panel_.get(), &TfrmKTMainZ::testStarted, [&] { started = true; });
    panel_->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return started; }, 10000));
    settle();
    return *panel_;
  }

  // The window manager has done what was asked.
  void settle() {
    // Both our requests and the manager's answers have come in.
    EXPECT_TRUE(QTest::qWaitFor([this] { return xGeometry(panel_.get()) == toQRect(panel_->panelModel().bounds); }, 3000));
    QTest::qWait(300);
  }

  ScenarioResult play(const QString& scenario) { return playScenario(scenario, {}, 5000); }

  struct Call {
    std::string buKbn;
    bool timeOut;
    bool panelVisible;
  };
  test::ScratchFolder dir_;
  test::FakePlatform platform_;
  test::FakeOfficeWindows windows_;
  test::FakeOfficeAutomation automation_;
  std::unique_ptr<TfrmKTMainZ> panel_;
  ClockNow clockNow_;
  std::vector<std::string> messages_;
  bool terminated_ = false;
  bool confirmResult_ = false;
  bool secondRequestRefused_ = false;
  std::vector<Call> confirmCalls_;
};

TEST_F(SidePanel, StartsInTheRecommendedLeftLayout) {
  // What an earlier start left behind is reset; other remembered sizes stay.
  WriteIni("system/2/setup.ini", "画面情報", "位置", false, "2");
  WriteIni("system/2/setup.ini", "画面情報", "全体表示フラグ", false, "0");
  WriteIni("system/2/setup.ini", "画面情報", "ウィンドウを並べて配置", false, "2");
  WriteIni("system/2/setup.ini", "画面情報", "移動後メイン横幅", false, "500");
  WriteIni("system/2/setup.ini", "画面情報", "格納前フォーム横幅", false, "444");
  WriteIni("system/shiken.ini", "試験情報", "試験日", false, "");

  TfrmKTMainZ& panel = start();

  EXPECT_EQ(setup("基本情報", "試験開始"), "1");
  const std::map<std::string, std::string> reset = {
      {"位置", "1"},           {"問題状況", "1"},           {"仕上り見本状況", "1"},
      {"仕上り見本縦横", "0"}, {"全体表示フラグ", "1"},     {"プレビュー表示フラグ", "0"},
      {"ウィンドウを並べて配置", "1"}, {"移動後メイン横幅", ""}, {"移動後メイン縦幅", ""},
      {"格納前フォーム横幅", "444"}};
  for (const auto& [k, v] : reset) EXPECT_EQ(layoutKey(k), v) << k;
  EXPECT_EQ(ReadIni("system/shiken.ini", "試験情報", "試験日").size(), 8u);
  EXPECT_EQ(ReadIni("system/shiken.ini", "試験情報", "試験時間").size(), 19u);

  // Exactly at the model's rectangle, slightly off screen, also for openbox.
  EXPECT_EQ(panel.geometry(), QRect(-3, -3, 365, 1046));
  EXPECT_EQ(xGeometry(&panel), QRect(-3, -3, 365, 1046));
  EXPECT_TRUE(followsModel(panel));
  EXPECT_TRUE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);

  auto* cmb = panel.findChild<QComboBox*>("PrintCmb");
  ASSERT_TRUE(cmb);
  EXPECT_EQ(cmb->count(), 3);
  EXPECT_EQ(cmb->currentText(), QStringLiteral("設問別"));
  EXPECT_TRUE(panel.browser()->requestedUrl().path().endsWith("system/2/html/q/setsumon/1-1/index.html"))
      << panel.browser()->requestedUrl().toString().toStdString();
  EXPECT_TRUE(panel.findChild<QWidget*>("BackBtn")->isEnabled());

  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "実技用"));
  ASSERT_EQ(platform_.openedFolders.size(), 1u);
  EXPECT_EQ(std::filesystem::path(platform_.openedFolders[0]), dir_.path() / "実技用");
  ASSERT_TRUE(panel.detachedWindow());
  EXPECT_FALSE(panel.detachedWindow()->isVisible());
  EXPECT_TRUE(panel.clockDriver()->running());
  EXPECT_FALSE(panel.findChild<QWidget*>("SaveImg")->isVisible());
  EXPECT_FALSE(panel.findChild<QWidget*>("LoadImg")->isVisible());
  // The end button's twin is never seen.
  EXPECT_LT(panel.findChild<QWidget*>("NoVisibledBtn")->y(), 0);

  // The folder icon opens the folder again; without the folder nothing happens.
  ASSERT_TRUE(play("click FolderImg").ok);
  EXPECT_EQ(platform_.openedFolders.size(), 2u);
  std::filesystem::remove_all(dir_ / "実技用");
  ASSERT_TRUE(play("click FolderImg").ok);
  EXPECT_EQ(platform_.openedFolders.size(), 2u);
}

TEST_F(SidePanel, MissingQuestionFilesEndTheProgram) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const Case cases[] = {
      {"no display mode",
       [](const std::filesystem::path&) {
         for (const char* k : {"全体", "問題別", "設問別"}) WriteIni("system/2/setup.ini", "基本情報", k, false, "0");
       }},
      {"first page missing",
       [](const std::filesystem::path& root) {
         std::filesystem::remove(root / "system/2/html/q/setsumon/1-1/index.html");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* k : {"全体", "問題別", "設問別"}) WriteIni("system/2/setup.ini", "基本情報", k, false, "1");
    c.damage(dir_.path());
    messages_.clear();
    terminated_ = false;
    runPracticalTestScreen(nullptr, "2", deps());
    EXPECT_TRUE(terminated_);
    EXPECT_EQ(messages_, std::vector<std::string>{"試験ファイルが存在しません。"});
  }
}

// Each icon, clicked as a candidate clicks it, does to setup.ini and to the
// window what the layout model says the command does from that state.
TEST_F(SidePanel, LayoutIconsFollowTheModel) {
  TfrmKTMainZ& panel = start();
  using Command = Steps (*)(const CommandContext&);
  struct Row {
    const char* control;
    Command command;
    bool previewFirst = false;  // a folded panel is opened by the pointer over it first
  };
  const Row rows[] = {
      {"BottomIconImg", &bottomIconClick},     {"ToiMimMaxImg", &questionIconClick},
      {"ToiMimMaxImg", &questionIconClick},    {"ShiagariMimMaxImg", &sampleIconClick},
      {"ShiagariMimMaxImg", &sampleIconClick}, {"TateImg", &leftRightClick},
      {"LeftIconImg", &leftIconClick},         {"YokoImg", &topBottomClick},
      {"ShiagariMimMaxImg", &sampleIconClick}, {"PrintImg", &foldClick},
      {"PrintImg", &foldClick, true},          {"BottomIconImg", &bottomIconClick},
      {"PrintImg", &foldClick},                {"MidashiTopPnl", &titleClick, true},
      {"WindowImg", &modeSwitchClick},         {"ToiMimMaxImg", &questionIconClick},
      {"ShiagariOutBtn", &detachClick},        {"WindowImg", &modeSwitchClick},
      {"LeftIconImg", &leftIconClick},
  };
  // The pointer rests where no layout puts the panel.
  const QPoint away(1900, 5);
  ASSERT_TRUE(x11PointerAvailable());
  x11MovePointer(away.x(), away.y());
  int n = 0, officePlaced = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(++n) + " " + r.control);
    // A preview shown before has taken its last look at the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.previewTimer()->isActive(); }, 3000));
    if (r.previewFirst) {
      QWidget* bar = panel.paneWidget(Pane::MidashiTopPnl);
      const QPoint over = bar->mapToGlobal(bar->rect().center());
      x11MovePointer(over.x(), over.y());
      ASSERT_TRUE(QTest::qWaitFor([&] { return layoutKey("プレビュー表示フラグ") == "1"; }, 3000));
      settle();
    }
    MemoryKeys mem{"2", {}};
    const KeySource keys = mem.source();
    PanelWindow expected = panel.panelModel();
    CommandContext c = panel.commandContext();
    c.panel = &expected;
    const Size before{expected.bounds.width, expected.bounds.height};
    runSteps(keys, r.command(c), expected, panel.sizes(), panel.workArea());
    if (Size{expected.bounds.width, expected.bounds.height} != before) {
      // The panel's own resize handler runs after every change of its size.
      CommandContext rc = readCommandContext(keys, expected, panel.sizes(), panel.workArea());
      rc.mondai100Right = c.mondai100Right;
      rc.shiagari100Right = c.shiagari100Right;
      runSteps(keys, panelResized(rc, keys.read(IniFile::Setup, "図・仕上り見本", "表示方法")), expected,
               panel.sizes(), panel.workArea());
    }
    ASSERT_FALSE(mem.values.empty());

    const ScenarioResult res = play(QStringLiteral("click ") + r.control);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    settle();

    for (const auto& [id, value] : mem.values) {
      const auto bar1 = id.find('|'), bar2 = id.find('|', bar1 + 1);
      const std::string file = id.substr(0, bar1) == "setup" ? "system/2/setup.ini" : "system/2/layout.ini";
      EXPECT_EQ(ReadIni(file, id.substr(bar1 + 1, bar2 - bar1 - 1), id.substr(bar2 + 1)), value) << id;
    }
    EXPECT_EQ(panel.panelModel().bounds, expected.bounds);
    EXPECT_TRUE(panel.panelModel().panes == expected.panes);
    EXPECT_EQ(panel.panelModel().region, expected.region);
    EXPECT_EQ(panel.windowAutoFlg(), expected.windowAutoFlg);
    EXPECT_TRUE(followsModel(panel));
    EXPECT_EQ(xGeometry(&panel), toQRect(expected.bounds));
    // Side by side, the office window fills what the panel leaves.
    const LayoutState state = readLayoutState(keys);
    if (state.sideBySide()) {
      const auto office = officeRectangle(state, expected, panel.sizes(), panel.workArea());
      if (office) {
        EXPECT_EQ(windows_.find(7)->rect, *office);
        ++officePlaced;
      }
    }
    x11MovePointer(away.x(), away.y());
  }
  EXPECT_GE(officePlaced, 10);
}

// In the L-shape the cut-away corner belongs to the window below: a click
// there reaches it, a click on the panel does not.
TEST_F(SidePanel, LShapeLetsClicksThroughItsCutAwayCorner) {
  ASSERT_TRUE(x11PointerAvailable());
  struct Catcher : QWidget {
    std::vector<QPoint> presses;
    void mousePressEvent(QMouseEvent* e) override { presses.push_back(e->globalPosition().toPoint()); }
  } below;
  below.setGeometry(kWorkArea);
  below.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return xGeometry(&below).width() == 1920; }, 3000));

  TfrmKTMainZ& panel = start();
  ASSERT_TRUE(play("click YokoImg").ok);
  settle();
  const PanelWindow& m = panel.panelModel();
  ASSERT_FALSE(m.region.empty());
  // A point of the window outside its region: right of the question column, above the sample row.
  const Rect sub = m.panes.clientRect(Pane::SubPnl);
  const Rect main = m.panes.clientRect(Pane::MainPnl);
  const QPoint inCut(m.border + main.right() + 40, m.border + sub.top / 2);
  ASSERT_LT(inCut.x(), m.bounds.width);
  ASSERT_FALSE(regionContains(m.region, inCut.x(), inCut.y()));
  const QPoint cutGlobal = panel.mapToGlobal(inCut);
  x11MovePointer(cutGlobal.x(), cutGlobal.y());
  x11LeftButton(true);
  x11LeftButton(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !below.presses.empty(); }, 3000));
  ASSERT_EQ(below.presses.size(), 1u);
  EXPECT_EQ(below.presses[0], cutGlobal);

  QWidget* title = panel.paneWidget(Pane::MondaiTitlePnl);
  const QPoint onPanel = title->mapToGlobal(QPoint(title->width() / 3, title->height() / 2));
  x11MovePointer(onPanel.x(), onPanel.y());
  x11LeftButton(true);
  x11LeftButton(false);
  QTest::qWait(300);
  EXPECT_EQ(below.presses.size(), 1u);
}

// The splitters as a candidate drags them: the pane beside each follows the
// pointer, and in the L-shape the cut-away corner follows the splitter.
TEST_F(SidePanel, SplittersFollowThePointer) {
  TfrmKTMainZ& panel = start();
  const PanelWindow& m = panel.panelModel();
  const int sub = m.panes.height(Pane::SubPnl);
  ASSERT_TRUE(play("drag MSSlr 0 -100").ok);
  settle();
  EXPECT_EQ(m.panes.height(Pane::SubPnl), sub + 100);
  EXPECT_TRUE(followsModel(panel));
  EXPECT_FALSE(panel.resizing());

  ASSERT_TRUE(play("click YokoImg").ok);
  settle();
  const int clear = m.panes.height(Pane::SubClearPnl);
  const std::vector<Point> region = m.region;
  ASSERT_FALSE(region.empty());
  ASSERT_TRUE(play("drag SubSlr 0 50").ok);
  settle();
  EXPECT_EQ(m.panes.height(Pane::SubClearPnl), clear + 50);
  EXPECT_NE(m.region, region);
  EXPECT_EQ(m.region, windowRegion(readLayoutState("2"), m, panel.sizes()));
  EXPECT_TRUE(followsModel(panel));
  EXPECT_TRUE(captionIconsAtTheRight(panel));
  EXPECT_FALSE(panel.resizing());
}

// The sample caption as a candidate meets it: collapsed at the bottom it is a
// strip with nothing above its icon, opened again it is a caption high, and
// its icons stay at its right edge when the splitter narrows the pane.
TEST_F(SidePanel, SampleCaptionThroughCollapseExpandAndSplitter) {
  TfrmKTMainZ& panel = start();
  QWidget* caption = panel.paneWidget(Pane::ShiagariTitlePnl);
  QWidget* pane = panel.paneWidget(Pane::ShiagariPnl);
  auto* icon = panel.findChild<QWidget*>(QStringLiteral("ShiagariMimMaxImg"));
  ASSERT_TRUE(play("click BottomIconImg\nclick ShiagariMimMaxImg").ok);
  settle();
  ASSERT_EQ(layoutKey("仕上り見本状況"), "2");
  ASSERT_LT(caption->width(), caption->height()) << "a vertical strip";
  // From the top of the strip down to its icon only the caption takes a click.
  for (int y = 1; y < icon->mapTo(pane, QPoint(0, 0)).y(); y += 4) {
    QWidget* hit = QApplication::widgetAt(pane->mapToGlobal(QPoint(pane->width() / 2, y)));
    ASSERT_TRUE(hit == caption || caption->isAncestorOf(hit))
        << "at " << y << ": " << (hit ? hit->objectName().toStdString() : "nothing");
  }

  ASSERT_TRUE(play("click ShiagariMimMaxImg").ok);
  settle();
  ASSERT_EQ(layoutKey("仕上り見本状況"), "1");
  EXPECT_EQ(caption->height(), panel.sizes().titleH);
  EXPECT_GT(panel.paneWidget(Pane::MihonScBox)->height(), 100) << "the picture has its room back";
  EXPECT_TRUE(followsModel(panel));

  ASSERT_TRUE(play("click LeftIconImg\nclick TateImg").ok);
  settle();
  const int width = caption->width();
  ASSERT_TRUE(play("drag MSSlr 100 0").ok);
  settle();
  ASSERT_EQ(caption->width(), width - 100);
  EXPECT_TRUE(captionIconsAtTheRight(panel));
  EXPECT_EQ(QApplication::widgetAt(icon->mapToGlobal(icon->rect().center())), icon) << "not covered";
  EXPECT_TRUE(followsModel(panel));
}

TEST_F(SidePanel, FoldedPanelPreviewsWhileThePointerIsOverIt) {
  ASSERT_TRUE(x11PointerAvailable());
  TfrmKTMainZ& panel = start();
  x11MovePointer(1500, 500);
  ASSERT_TRUE(play("click PrintImg").ok);
  settle();
  ASSERT_EQ(layoutKey("全体表示フラグ"), "0");
  const QRect folded = panel.geometry();
  ASSERT_LT(folded.width(), 100);

  QWidget* bar = panel.paneWidget(Pane::MidashiTopPnl);
  const QPoint over = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() - 40));
  x11MovePointer(over.x(), over.y());
  ASSERT_TRUE(QTest::qWaitFor([&] { return layoutKey("プレビュー表示フラグ") == "1"; }, 3000));
  settle();
  EXPECT_GT(panel.geometry().width(), 300);
  EXPECT_TRUE(followsModel(panel));
  // Still over the panel after several looks of the timer: the preview stays.
  QTest::qWait(1200);
  EXPECT_EQ(layoutKey("プレビュー表示フラグ"), "1");

  x11MovePointer(1500, 500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return layoutKey("プレビュー表示フラグ") == "0"; }, 3000));
  settle();
  EXPECT_EQ(panel.geometry(), folded);
  EXPECT_EQ(layoutKey("全体表示フラグ"), "0");
}

// Folded into an L-shape, a look at the panel and away leaves the office
// window where it was, however often.
TEST_F(SidePanel, PreviewOfAFoldedLShapeLeavesTheOfficeWhereItWas) {
  ASSERT_TRUE(x11PointerAvailable());
  TfrmKTMainZ& panel = start();
  const QPoint away(1500, 100);  // over the office window, above the sample row
  x11MovePointer(away.x(), away.y());
  ASSERT_TRUE(play("click YokoImg").ok);
  settle();
  ASSERT_TRUE(play("click PrintImg").ok);
  settle();
  ASSERT_EQ(layoutKey("全体表示フラグ"), "0");
  const Rect office = windows_.find(7)->rect;
  const QRect folded = panel.geometry();
  for (int hover = 1; hover <= 3; ++hover) {
    SCOPED_TRACE(hover);
    QWidget* bar = panel.paneWidget(Pane::MidashiTopPnl);
    const QPoint over = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2));
    x11MovePointer(over.x(), over.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return layoutKey("プレビュー表示フラグ") == "1"; }, 3000));
    settle();
    x11MovePointer(away.x(), away.y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return layoutKey("プレビュー表示フラグ") == "0"; }, 3000));
    settle();
    EXPECT_EQ(windows_.find(7)->rect, office);
    EXPECT_EQ(panel.geometry(), folded);
  }
}

TEST_F(SidePanel, WindowManagerMoveGoesBackToTheClampedPlace) {
  TfrmKTMainZ& panel = start();
  QTest::qWait(1000);  // long after the panel's own placing
  struct MoveSeen : QObject {
    bool moved = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Move && static_cast<QMoveEvent*>(e)->pos() == QPoint(300, 200)) moved = true;
      return false;
    }
  } seen;
  panel.installEventFilter(&seen);
  QProcess::execute(QStringLiteral("xdotool"),
                    {QStringLiteral("windowmove"), QString::number(panel.winId()), QStringLiteral("300"),
                     QStringLiteral("200")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.moved; }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return xGeometry(&panel) == QRect(-3, -3, 365, 1046); }, 3000))
      << xGeometry(&panel).x() << "," << xGeometry(&panel).y();
  EXPECT_EQ(panel.geometry(), QRect(-3, -3, 365, 1046));
  panel.removeEventFilter(&seen);
}

// The panel's own border sizes it through the window manager; the panes and
// the office window follow when the candidate lets go.
TEST_F(SidePanel, BorderSizesThePanel) {
  ASSERT_TRUE(x11PointerAvailable());
  TfrmKTMainZ& panel = start();
  const QRect before = panel.geometry();
  // From the window's geometry, which the X server has confirmed: Qt's own
  // idea of the window's place may lag behind it (see screenPoint).
  const QPoint edge = panel.geometry().topLeft() + QPoint(panel.width() - 1, panel.height() / 2);
  x11MovePointer(edge.x(), edge.y());
  QTest::qWait(100);
  x11LeftButton(true);
  for (int i = 1; i <= 8; ++i) {
    QTest::qWait(40);
    x11MovePointer(edge.x() + 15 * i, edge.y());
  }
  QTest::qWait(100);
  x11LeftButton(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.resizing() && panel.width() > before.width() + 60; }, 3000))
      << panel.width();
  QTest::qWait(300);
  EXPECT_EQ(panel.pos(), before.topLeft());
  EXPECT_TRUE(followsModel(panel));
  EXPECT_TRUE(captionIconsAtTheRight(panel));
  const auto office = officeRectangle(readLayoutState("2"), panel.panelModel(), panel.sizes(), panel.workArea());
  ASSERT_TRUE(office);
  EXPECT_EQ(windows_.find(7)->rect, *office);
  EXPECT_EQ(office->left, panel.geometry().x() + panel.geometry().width());
}

// Overlapped, the title bar drags the panel through the window manager, and
// the panel stays where it was put down.
TEST_F(SidePanel, OverlappedPanelMovesByItsTitleBar) {
  TfrmKTMainZ& panel = start();
  ASSERT_TRUE(play("click WindowImg").ok);
  settle();
  ASSERT_FALSE(panel.windowAutoFlg());
  const QPoint before = panel.pos();
  const ScenarioResult res = play("drag TitleLbl 240 160");
  ASSERT_TRUE(res.ok) << res.message.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.pos().x() > before.x() + 150; }, 3000));
  QTest::qWait(500);
  const QPoint moved = panel.pos() - before;
  EXPECT_GT(moved.y(), 100);
  EXPECT_LE(moved.x(), 240);
  EXPECT_EQ(panel.geometry(), toQRect(panel.panelModel().bounds));
  EXPECT_EQ(xGeometry(&panel), panel.geometry());
  EXPECT_FALSE(panel.resizing());
  EXPECT_EQ(layoutKey("全体表示フラグ"), "1");
}

// One notch of the wheel over the question page or the sample picture moves it by one line.
TEST_F(SidePanel, WheelScrollsQuestionAndPictureByOneLine) {
  std::string tall = "<html><body>";
  for (int i = 0; i < 200; ++i) tall += "<p>" + std::to_string(i) + "</p>";
  test::writeBytes(dir_ / "system/2/html/q/setsumon/1-1/index.html", tall + "</body></html>");
  TfrmKTMainZ& panel = start();
  QuestionBrowser* view = panel.browser();
  bool loaded = false;
  QObject::connect(view, &QuestionBrowser::documentComplete, [&](bool) { loaded = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded || view->url() == view->requestedUrl(); }, 10000));
  QTest::qWait(300);
  auto scrollY = [&] {
    int y = -1;
    view->page()->runJavaScript(QStringLiteral("window.scrollY"), [&](const QVariant& v) { y = v.toInt(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return y >= 0; }, 3000));
    return y;
  };
  ASSERT_EQ(scrollY(), 0);
  QWidget* overlay = view->overlay();
  QWindow* handle = panel.windowHandle();
  const QPoint global = overlay->mapToGlobal(overlay->rect().center());
  const QPointF local = handle->mapFromGlobal(global);
  QWheelEvent notch(local, QPointF(global), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QGuiApplication::sendEvent(handle, &notch);
  EXPECT_TRUE(QTest::qWaitFor([&] { return scrollY() == QuestionBrowser::kLinePixels; }, 3000)) << scrollY();

  // Over the sample picture, enlarged until it scrolls, a notch moves it by one line too.
  auto* box = qobject_cast<QAbstractScrollArea*>(panel.paneWidget(Pane::MihonScBox));
  ASSERT_TRUE(box);
  QScrollBar* bar = box->verticalScrollBar();
  for (int i = 0; i < 10 && bar->maximum() <= bar->singleStep(); ++i) {
    ASSERT_TRUE(play("click frmKTMainZ/ShiagariPlusImg").ok);
    QTest::qWait(50);
  }
  ASSERT_GT(bar->maximum(), bar->singleStep());
  const int top = bar->value();
  const QPoint onPicture = box->viewport()->mapToGlobal(box->viewport()->rect().center());
  const QPointF at = handle->mapFromGlobal(onPicture);
  QWheelEvent down(at, QPointF(onPicture), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QGuiApplication::sendEvent(handle, &down);
  EXPECT_EQ(bar->value(), top + bar->singleStep());
}

TEST_F(SidePanel, DetachedSampleWindowDocksBack) {
  TfrmKTMainZ& panel = start();
  ASSERT_TRUE(play("click WindowImg\nclick ShiagariOutBtn").ok);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.detachedWindow() && panel.detachedWindow()->isVisible(); }, 3000));
  EXPECT_EQ(layoutKey("仕上り見本縦横"), "3");
  EXPECT_FALSE(panel.paneWidget(Pane::ShiagariPnl)->isVisibleTo(&panel));

  const ScenarioResult res = play("click frmKTSM0010/ShiagariMimMaxImg");
  ASSERT_TRUE(res.ok) << res.message.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.detachedWindow()->isVisible(); }, 3000));
  settle();
  EXPECT_EQ(layoutKey("仕上り見本縦横"), "0");
  EXPECT_TRUE(panel.paneWidget(Pane::ShiagariPnl)->isVisibleTo(&panel));
  EXPECT_TRUE(followsModel(panel));
}

TEST_F(SidePanel, SavedLayoutLoadsBack) {
  TfrmKTMainZ& panel = start();
  ASSERT_TRUE(play("click YokoImg").ok);
  settle();
  const Rect saved = panel.panelModel().bounds;
  const std::string arrangement = layoutKey("仕上り見本縦横");
  panel.SaveLayout();
  ASSERT_TRUE(play("click BottomIconImg").ok);
  settle();
  ASSERT_NE(panel.panelModel().bounds, saved);

  panel.LoadLayout();
  settle();
  EXPECT_EQ(layoutKey("位置"), "1");
  EXPECT_EQ(layoutKey("仕上り見本縦横"), arrangement);
  EXPECT_EQ(panel.panelModel().bounds, saved);
  EXPECT_TRUE(followsModel(panel));
}

TEST_F(SidePanel, RestartResumesTheClock) {
  WriteIni("system/2/setup.ini", "試験時間", "now", false, "7");
  const auto now = std::chrono::system_clock::now();
  clockNow_ = [now] { return now; };
  TfrmKTMainZ& panel = start();
  panel.clockDriver()->tick();
  EXPECT_EQ(panel.findChild<QLabel*>("TimeProgressLbl")->text(), QStringLiteral("7/60分"));
  EXPECT_EQ(setup("試験時間", "now"), "7");
}

TEST_F(SidePanel, EndButtonEndsOnlyWhenTheAnswersAreConfirmed) {
  TfrmKTMainZ& panel = start();
  confirmResult_ = false;
  ASSERT_TRUE(play("click EndBtn").ok);
  ASSERT_TRUE(QTest::qWaitFor([&] { return confirmCalls_.size() == 1; }, 3000));
  QTest::qWait(50);
  EXPECT_EQ(confirmCalls_[0].buKbn, "2");
  EXPECT_FALSE(confirmCalls_[0].timeOut);
  EXPECT_TRUE(secondRequestRefused_);
  EXPECT_TRUE(panel.timeOutWatched());
  EXPECT_TRUE(panel.clockDriver()->running());
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(panel.isClosed());

  // A nervous Escape does not end anything; a close from the window manager
  // asks for the confirmation like the end button.
  ASSERT_TRUE(play("key frmKTMainZ Escape").ok);
  QTest::qWait(100);
  EXPECT_FALSE(panel.isClosed());
  EXPECT_EQ(confirmCalls_.size(), 1u);
  panel.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return confirmCalls_.size() == 2; }, 3000));
  QTest::qWait(50);
  EXPECT_FALSE(panel.isClosed());
  EXPECT_TRUE(panel.isVisible());

  confirmResult_ = true;
  ASSERT_TRUE(play("click EndBtn").ok);
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isClosed(); }, 3000));
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(panel.clockDriver()->running());
}

TEST_F(SidePanel, TimeOutAsksWithThePanelHidden) {
  WriteIni("system/system.ini", "基本情報", "タイムコントロール", false, "1");
  WriteIni("system/2/setup.ini", "試験時間", "all", false, "10");
  WriteIni("system/2/setup.ini", "試験時間", "now", false, "10");
  TfrmKTMainZ& panel = start();
  ASSERT_TRUE(panel.timeOutWatched());
  // Cancelled: the panel comes back and the watch is armed again.
  confirmResult_ = false;
  panel.clockDriver()->tick();
  ASSERT_EQ(confirmCalls_.size(), 1u);
  EXPECT_TRUE(confirmCalls_[0].timeOut);
  EXPECT_FALSE(confirmCalls_[0].panelVisible);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(panel.timeOutWatched());
  EXPECT_TRUE(panel.clockDriver()->running());

  confirmResult_ = true;
  panel.clockDriver()->tick();
  ASSERT_EQ(confirmCalls_.size(), 2u);
  EXPECT_TRUE(panel.isClosed());
}

}  // namespace
}  // namespace kt::practical
