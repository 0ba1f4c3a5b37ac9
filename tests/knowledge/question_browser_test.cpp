// The question view with the real HTML engine (run under an X display).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/test_support.h"
#include "foundation/exam_folder.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/text_codec.h"
#include "screens/question_browser.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

QApplication& app() {
  static int argc = 1;
  static char name[] = "knowledge_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    kt::choosePageRendering();
    return new QApplication(argc, argv);
  }();
  return *a;
}

std::string html(const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"></head><body style=\"margin:0\">" + body +
         "</body></html>";
}

// Three questions, each a screen and a half tall.
std::string tallPage() {
  std::string b;
  b += "<div style=\"height:300px\">top</div>";
  b += "<a id=\"t1\"></a><div style=\"height:1500px\">question 1</div>";
  b += "<a name=\"t2\"></a><div style=\"height:1500px\">question 2</div>";  // anchor by name only
  b += "<h2 id=\"t3\">question 3</h2><div style=\"height:1500px\"></div>";
  return html(b);
}

class QuestionView : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    // An exam folder whose name needs escaping in a URL and in HTML.
    root_ = dir_ / "第1回 A&B<試験>";
    fs::create_directories(root_);
    ExamFolder::setRoot(root_);
    window_ = std::make_unique<QWidget>();
    window_->resize(640, 480);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QuestionBrowser(window_.get());
    layout->addWidget(browser_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    setMessageBoxResponder({});
  }

  fs::path page(const std::string& rel, const std::string& content) {
    const fs::path f = root_ / rel;
    test::writeBytes(f, content);
    return f;
  }

  bool open(const fs::path& file, const std::string& anchor = {}) {
    QSignalSpy done(browser_, &QuestionBrowser::documentComplete);
    browser_->navigateFile(file, anchor);
    return done.wait(20000) && done.takeFirst().at(0).toBool();
  }

  QVariant js(const QString& script) {
    QVariant result;
    QEventLoop loop;
    browser_->page()->runJavaScript(script, [&](const QVariant& v) {
      result = v;
      loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
  }

  double scrollY() { return js("window.scrollY").toDouble(); }

  // Waits until the page reports the expected value (zoom and overlay updates are asynchronous).
  bool settle(const QString& script, const QVariant& expected) {
    for (int i = 0; i < 100; ++i) {
      if (js(script) == expected) return true;
      QTest::qWait(20);
    }
    return false;
  }

  void clickAt(QPoint posInBrowser) {
    const QPoint p = browser_->mapTo(window_.get(), posInBrowser);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
  }

  test::ScratchFolder dir_;
  fs::path root_;
  std::unique_ptr<QWidget> window_;
  QuestionBrowser* browser_ = nullptr;
};

TEST_F(QuestionView, AnchorNavigationScrollsToTheAnchor) {
  const fs::path f = page("system/1/html/q/all/index.html", tallPage());
  ASSERT_TRUE(open(f, "#t2"));
  EXPECT_NEAR(js("document.getElementsByName('t2')[0].getBoundingClientRect().top").toDouble(), 0, 1);
  EXPECT_GT(scrollY(), 1000);
  ASSERT_TRUE(open(f, "#t3"));
  EXPECT_NEAR(js("document.getElementById('t3').getBoundingClientRect().top").toDouble(), 0, 1);
  ASSERT_TRUE(open(f, "#t-1"));  // names nothing: the top of the page
  EXPECT_EQ(scrollY(), 0);
  ASSERT_TRUE(open(f));
  EXPECT_EQ(scrollY(), 0);
}

TEST_F(QuestionView, EveryVisitReadsThePageFromDisk) {
  const std::string rel = "system/1/html/q/all/index.html";
  const fs::path f = page(rel, html("<p id=\"t1\">first</p>"));
  ASSERT_TRUE(open(f, "#t1"));
  EXPECT_EQ(js("document.body.innerText").toString(), "first");
  page(rel, html("<p id=\"t1\">second</p><p id=\"t2\">x</p>"));
  ASSERT_TRUE(open(f, "#t2"));  // same file, other anchor
  EXPECT_EQ(js("document.getElementById('t1').innerText").toString(), "second");
  page(rel, html("<p id=\"t1\">third</p><p id=\"t2\">x</p>"));
  ASSERT_TRUE(open(f, "#t2"));  // the very same address
  EXPECT_EQ(js("document.getElementById('t1').innerText").toString(), "third");
}

TEST_F(QuestionView, FirstFolderElementGetsTheExamFolderName) {
  const fs::path f = page("system/1/html/c/index1.html",
                          html("<p>受験フォルダ：<span name=\"FOLDER\">?</span></p><div name=\"FOLDER\">keep</div>"));
  ASSERT_TRUE(open(f));
  const QVariantList got = js("Array.from(document.getElementsByName('FOLDER')).map(e => e.innerText)").toList();
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].toString(), QStringLiteral("第1回 A&B<試験>"));
  EXPECT_EQ(got[1].toString(), "keep");
}

TEST_F(QuestionView, ZoomLimitsStepsAndNewPages) {
  const fs::path f = page("system/1/html/q/all/index.html", tallPage());
  ASSERT_TRUE(open(f));
  ZoomImages images(browser_, window_.get(), kTestScreenZoomLog, "1");
  EXPECT_EQ(browser_->zoomRitu(), 100);

  std::vector<int> seen;
  for (int k = 0; k < 6; ++k) {
    QTest::mouseClick(images.minusImg(), Qt::LeftButton);
    seen.push_back(browser_->zoomRitu());
  }
  EXPECT_EQ(seen, (std::vector<int>{90, 80, 70, 60, 50, 50}));
  EXPECT_TRUE(settle("document.body.style.zoom", "0.5"));

  int clicks = 0;
  while (browser_->zoomIn()) ++clicks;
  EXPECT_EQ(clicks, 15);
  EXPECT_EQ(browser_->zoomRitu(), 200);
  QTest::mouseClick(images.plusImg(), Qt::LeftButton);
  EXPECT_EQ(browser_->zoomRitu(), 200);
  EXPECT_TRUE(settle("document.body.style.zoom", "2"));

  QTest::mouseClick(images.hundredImg(), Qt::LeftButton);
  EXPECT_EQ(browser_->zoomRitu(), 100);
  EXPECT_TRUE(settle("document.body.style.zoom", "1"));

  // A new page opens at the current zoom, at its anchor.
  browser_->zoomIn();
  for (int k = 0; k < 4; ++k) browser_->zoomIn();
  ASSERT_EQ(browser_->zoomRitu(), 150);
  ASSERT_TRUE(open(f, "#t3"));
  EXPECT_EQ(js("document.body.style.zoom").toString(), "1.5");
  EXPECT_NEAR(js("document.getElementById('t3').getBoundingClientRect().top").toDouble(), 0, 2);

  // Every click wrote its line, also those at the limits.
  const std::string log = cp932ToUtf8(test::readBytes(root_ / "system/1/log.txt"));
  auto count = [&](const std::string& line) {
    int n = 0;
    for (auto p = log.find(line); p != std::string::npos; p = log.find(line, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("KTMain：縮小ボタン押下"), 6);
  EXPECT_EQ(count("KTMain：拡大ボタン押下"), 1);
  EXPECT_EQ(count("KTMain：標準ボタン押下"), 1);
}

TEST_F(QuestionView, OneWheelNotchScrollsOneLine) {
  ASSERT_TRUE(open(page("system/1/html/q/all/index.html", tallPage())));
  const QPoint centre = browser_->rect().center();
  ASSERT_EQ(browser_->childAt(centre), browser_->overlay());
  auto wheel = [&](int delta) {
    const QPointF global = browser_->overlay()->mapToGlobal(QPointF(centre));
    QWheelEvent e(QPointF(centre), global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(browser_->overlay(), &e);
    return scrollY();
  };
  const double line = QuestionBrowser::kLinePixels;
  EXPECT_EQ(wheel(-120), line);
  EXPECT_EQ(wheel(-360), 2 * line);  // one message, one line, however large its delta
  EXPECT_EQ(wheel(120), line);
  EXPECT_EQ(wheel(15), 0);           // a fine-grained wheel: still one line per message
  EXPECT_EQ(wheel(120), 0);          // not above the top
}

TEST_F(QuestionView, AClickFocusesThePageButFollowsNothingInIt) {
  const fs::path f = page("system/1/html/q/mondai/1/index.html",
                          html("<a id=\"link\" href=\"other.html\" style=\"display:block;height:150px\">link</a>"
                               "<input id=\"box\" type=\"checkbox\" style=\"width:80px;height:80px;margin:0\">"));
  page("system/1/html/q/mondai/1/other.html", html("other"));
  ASSERT_TRUE(open(f));
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const QPoint onLink(100, 75), onBox(40, 190);

  clickAt(onLink);
  clickAt(onBox);
  QTest::qWait(500);
  EXPECT_TRUE(browser_->url().path().endsWith("/index.html")) << browser_->url().toString().toStdString();
  EXPECT_FALSE(js("document.getElementById('box').checked").toBool());
  EXPECT_TRUE(browser_->hasFocus());
  EXPECT_TRUE(js("document.hasFocus()").toBool());

  // The same click given to the page itself does reach the box: the points are right.
  QTest::mouseClick(browser_->focusProxy(), Qt::LeftButton, Qt::NoModifier, onBox);
  EXPECT_TRUE(settle("document.getElementById('box').checked", true));
}

TEST_F(QuestionView, ScrollBarStripsStayFree) {
  const fs::path wide = page("system/1/html/q/all/index.html",
                             html("<div style=\"width:2000px;height:3000px\">wide</div>"));
  const fs::path narrow = page("system/1/html/q/mondai/1/index.html", html("<p>narrow</p>"));
  for (int k = 0; k < 5; ++k) browser_->zoomIn();
  ASSERT_TRUE(open(wide));
  const QRect view = browser_->rect();
  const QRect cover = browser_->overlay()->geometry();
  EXPECT_LT(cover.right(), view.right() - 5);
  EXPECT_LT(cover.bottom(), view.bottom() - 5);
  const QPoint vBar(view.right() - 3, view.height() / 2), hBar(view.width() / 2, view.bottom() - 3);
  EXPECT_NE(browser_->childAt(vBar), browser_->overlay());
  EXPECT_NE(browser_->childAt(hBar), browser_->overlay());
  EXPECT_EQ(browser_->childAt(view.center()), browser_->overlay());

  // The bars work: a click into the lower vertical track pages down, into the right horizontal track pages right.
  clickAt(QPoint(view.right() - 3, view.bottom() - 60));
  EXPECT_TRUE(settle("window.scrollY > 0", true));
  clickAt(QPoint(view.right() - 60, view.bottom() - 3));
  EXPECT_TRUE(settle("window.scrollX > 0", true));

  ASSERT_TRUE(open(narrow));
  EXPECT_EQ(browser_->overlay()->geometry().bottom(), view.bottom());
  EXPECT_LT(browser_->overlay()->geometry().right(), view.right() - 5);
}

TEST_F(QuestionView, ThePageShowsThroughTheOverlayOnScreen) {
  ASSERT_TRUE(open(page("system/1/html/q/all/index.html", html("<div style=\"background:#00c000;height:3000px\"></div>"))));
  const QPoint centre = browser_->rect().center();
  ASSERT_EQ(browser_->childAt(centre), browser_->overlay());
  // What the X server shows, not what the widgets would paint on their own.
  QColor seen;
  for (int i = 0; i < 50 && seen != QColor(0, 0xc0, 0); ++i) {
    QTest::qWait(20);
    const QPoint at = browser_->mapTo(window_.get(), centre);
    seen = window_->screen()->grabWindow(window_->winId(), at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
  }
  EXPECT_EQ(seen, QColor(0, 0xc0, 0)) << seen.name().toStdString();
}

// The engine starts at the first call into the page and adds its render widget
// to the view then; started from a resize inside the window's show, Qt WebEngine
// 6.4 crashes now and then. Zoom, wheel and refit before the first page leave
// it unstarted, and the first page still opens at the zoom chosen before it.
TEST_F(QuestionView, NothingTouchesThePageBeforeTheFirstNavigation) {
  const fs::path f = page("system/1/html/c/index1.html", tallPage());
  QWidget window;
  window.resize(500, 400);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new QuestionBrowser(&window);
  layout->addWidget(view);
  // The render widget becomes the view's focus proxy the moment the engine starts.
  auto started = [&] { return view->focusProxy() != nullptr; };

  view->zoomIn();
  view->scrollLines(2);
  view->fitWheelOverlay();
  window.show();  // the view's first resize events arrive inside this call
  window.resize(560, 420);
  view->zoomIn();
  view->zoomOut();
  view->scrollLines(-1);
  EXPECT_FALSE(started());
  // The overlay is placed all the same, clear of the vertical bar strip.
  EXPECT_EQ(view->overlay()->geometry().height(), view->height());
  EXPECT_LT(view->overlay()->geometry().width(), view->width());

  QSignalSpy done(view, &QuestionBrowser::documentComplete);
  view->navigateFile(f, "#t2");
  ASSERT_TRUE(done.wait(20000));
  EXPECT_TRUE(started());
  QVariant zoom;
  QEventLoop loop;
  view->page()->runJavaScript("document.body.style.zoom", [&](const QVariant& v) {
    zoom = v;
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(zoom.toString(), "1.1");
  EXPECT_EQ(view->childAt(view->rect().center()), view->overlay());
}

// Records what a view is given while it is being destroyed.
class DyingViewWatch : public QObject {
 public:
  QObject* dying = nullptr;
  int childrenAdded = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (dying && o == dying && e->type() == QEvent::ChildAdded) ++childrenAdded;
    return false;
  }
};

// Script results still pending when a view is destroyed are delivered from
// inside the engine page's destructor. A view that answers them there makes a
// new page on itself, the engine starts and adds its render widget to a window
// already torn down: the program crashed in QWidget::setParent.
TEST_F(QuestionView, AViewDestroyedWithScriptsPendingStartsNothing) {
  const fs::path f = page("system/1/html/q/all/index.html", tallPage());
  struct Case {
    const char* name;
    bool loadFirst;
    std::function<void(QWidget&, QuestionBrowser&)> leavePending;
  };
  const std::vector<Case> cases = {
      {"zoom", true, [](QWidget&, QuestionBrowser& v) { v.zoomIn(); }},
      {"refit after a resize", true, [](QWidget& w, QuestionBrowser&) { w.resize(w.width() + 37, w.height() + 11); }},
      {"wheel and refit", true,
       [](QWidget&, QuestionBrowser& v) {
         v.scrollLines(1);
         v.fitWheelOverlay();
       }},
      {"a page still loading", false, [&](QWidget&, QuestionBrowser& v) { v.navigateFile(f, "#t2"); }},
      {"a second page loading", true, [&](QWidget&, QuestionBrowser& v) { v.navigateFile(f, "#t3"); }},
  };
  DyingViewWatch watch;
  app().installEventFilter(&watch);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_unique<QWidget>();
    window->resize(480, 360);
    auto* layout = new QVBoxLayout(window.get());
    auto* view = new QuestionBrowser(window.get());
    layout->addWidget(view);
    window->show();
    if (c.loadFirst) {
      QSignalSpy done(view, &QuestionBrowser::documentComplete);
      view->navigateFile(f, "#t1");
      ASSERT_TRUE(done.wait(20000));
    }
    c.leavePending(*window, *view);
    watch.dying = view;
    watch.childrenAdded = 0;
    window.reset();
    watch.dying = nullptr;
    EXPECT_EQ(watch.childrenAdded, 0);
    QTest::qWait(50);
  }
  app().removeEventFilter(&watch);
}

TEST_F(QuestionView, AMissingPageShowsTheErrorPageSilently) {
  int boxes = 0;
  setMessageBoxResponder([&](QMessageBox&) { return ++boxes, 1; });
  QSignalSpy done(browser_, &QuestionBrowser::documentComplete);
  browser_->navigate(setsumonPageAddress("1", 9, 9));
  ASSERT_TRUE(done.wait(20000));
  EXPECT_FALSE(done.takeFirst().at(0).toBool());
  EXPECT_GT(js("document.body ? document.body.innerText.length : 0").toInt(), 0);  // the engine's own page
  EXPECT_EQ(boxes, 0);
  EXPECT_FALSE(fs::exists(root_ / "system/1/log.txt"));
  EXPECT_FALSE(fs::exists(root_ / "system/log.txt"));
  EXPECT_FALSE(fs::exists(root_ / "system/Error.log"));
}

}  // namespace
}  // namespace kt
