#pragma once
// QuestionBrowser: the HTML view that shows question and precaution pages.
// Pages are read from disk at every navigation, open at the current zoom, get
// the exam folder's name in their first "FOLDER" element, and lie under a
// transparent overlay (NkTransparent) that keeps clicks away from the page:
// a click only gives the page the keyboard focus, a wheel notch scrolls it by
// one line, and the scroll-bar strips stay free so the bars can be used.
// Script results come back asynchronously, and those still pending when the
// view is destroyed are delivered from inside the engine page's destructor,
// after this class's destructor has run. They must not reach the view then:
// a call into page() there makes a new page on the dying view, the engine
// starts and adds its render widget to a window already torn down, and the
// program crashes in QWidget::setParent. Every callback is therefore tied to
// alive_, which ends with this class's destructor. Nothing calls into the page
// before the first navigation either: there is nothing to measure or zoom,
// and the engine starts at the first load instead of in a resize event.
#include <QLabel>
#include <QPointer>
#include <QWebEngineView>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "screens/page_zoom.h"
#include "questions/question_structure.h"

namespace kt {

class QuestionBrowser;

class NkTransparent : public QWidget {
  Q_OBJECT
 public:
  explicit NkTransparent(QuestionBrowser* browser);

 protected:
  void paintEvent(QPaintEvent*) override {}
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  QuestionBrowser* browser_;
};

class QuestionBrowser : public QWebEngineView {
  Q_OBJECT
 public:
  // Pixels one wheel notch scrolls the page (the engine's own line step).
  static constexpr int kLinePixels = 40;

  explicit QuestionBrowser(QWidget* parent = nullptr);
  ~QuestionBrowser() override;

  // Opens the page at its anchor; a missing file shows the view's error page.
  void navigate(const PageAddress& address);
  void navigateFile(const std::filesystem::path& file, const std::string& anchor = {});
  // The address of the last navigation; url() equals it once that page is complete.
  QUrl requestedUrl() const { return requested_; }

  int zoomRitu() const { return zoomRitu_; }
  // The three zoom images: each applies the zoom, refits the overlay and
  // focuses the view. Minus and plus return false at their limit.
  bool zoomOut();
  bool zoomIn();
  void zoom100();

  // One wheel notch: lines > 0 scrolls down.
  void scrollLines(int lines);
  // Places the overlay; the page's scroll bars are measured asynchronously.
  void fitWheelOverlay();
  NkTransparent* overlay() const { return overlay_; }
  // Whether a page has been asked for (zoom, wheel and measuring wait for it).
  bool pageStarted() const { return pageStarted_; }

 signals:
  // After every load (also of an error page), once zoom, anchor, "FOLDER" and
  // the overlay have been applied.
  void documentComplete(bool ok);
  // After a zoom change has been applied to the page.
  void zoomApplied(int zoomRitu);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void childEvent(QChildEvent* e) override;

 private:
  void documentCompleteSteps(bool ok);
  QString stepsScript() const;
  // Takes the page's scroll bars as measured and places the overlay.
  void applyMeasure(const QVariant& measured);
  void applyZoom();
  void placeOverlay();
  void measure(std::function<void()> then);
  // Runs a script; its result reaches done only while this browser is whole.
  void runScript(const QString& script, std::function<void(const QVariant&)> done = {});

  NkTransparent* overlay_ = nullptr;  // set first thing in the constructor; child events come earlier
  int zoomRitu_ = kZoomStart;
  int verticalBar_ = 15;      // scroll-bar thickness of the page, view pixels
  int horizontalBar_ = 15;
  bool horizontalShown_ = false;
  quint64 loadSerial_ = 0;
  bool pageStarted_ = false;
  QUrl requested_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Starts the page engine before the first page view needs it: a blank page in
// the views' profile, owned by owner and dropped once a view has shown its
// first page. The launcher calls it while the candidate is still on its first
// screens.
void warmPageEngine(QObject* owner);
// Whether the warm-up page has loaded (the engine and a renderer are up).
bool pageEngineWarm();

// A picture that reports clicks (the zoom images).
class ClickImage : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool pressed_ = false;
};

// Log lines of the zoom images on each screen.
struct ZoomLogLines {
  std::string minus, plus, hundred;
};
extern const ZoomLogLines kTestScreenZoomLog;   // knowledge test screen
extern const ZoomLogLines kPanelZoomLog;        // practical side panel

// The images MondaiMinusImg, Mondai100Img and MondaiPlusImg, wired to a
// browser: each click writes its log line, then zooms.
class ZoomImages : public QObject {
  Q_OBJECT
 public:
  ZoomImages(QuestionBrowser* browser, QWidget* parent, ZoomLogLines lines, std::string part);

  ClickImage* minusImg() const { return minus_; }
  ClickImage* hundredImg() const { return hundred_; }
  ClickImage* plusImg() const { return plus_; }
  // "1" minus, "2" plus, "3" 100 %: paints the picture from system/Image at the
  // display's dpi (20 × 20 at 96 dpi, the 100 % image 28 wide).
  void DrawZoomIcon(char which, int dpi);

 private:
  QPointer<QuestionBrowser> browser_;
  ClickImage* minus_;
  ClickImage* hundred_;
  ClickImage* plus_;
  ZoomLogLines lines_;
  std::string part_;
};

}  // namespace kt
