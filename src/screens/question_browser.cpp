#include "screens/question_browser.h"

#include <QChildEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWheelEvent>

#include <algorithm>

#include "foundation/exam_folder.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"

namespace kt {

namespace {

// A JavaScript string literal for any text.
QString jsString(const QString& s) {
  const QByteArray json = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString examFolderName() {
  std::filesystem::path root = ExamFolder::root();
  while (root.has_relative_path() && root.filename().empty()) root = root.parent_path();
  return QString::fromStdString(root.filename().string());
}

// Scroll-bar thickness of the engine, and the viewport's horizontal bar when
// shown; quirks-mode pages scroll the body, standard ones the root element.
const char* const kMeasureScript = R"JS(
(function () {
  var d = document.documentElement;
  if (!d) return [0, 0];
  var s = document.scrollingElement || d;
  var p = document.createElement('div');
  p.style.cssText = 'position:absolute;left:-500px;top:-500px;width:100px;height:100px;overflow:scroll;visibility:hidden';
  d.appendChild(p);
  var t = p.offsetWidth - p.clientWidth;
  d.removeChild(p);
  return [t, window.innerHeight - s.clientHeight];
})()
)JS";

// Zoom, anchor and "FOLDER" of a loaded page. Zoom and folder name are
// written only where the page differs: an unchanged page draws no new frame.
const char* const kStepsScript = R"JS(
(function (zoom, folder) {
  var b = document.body;
  if (b && b.style.zoom !== zoom) b.style.zoom = zoom;
  if (location.hash.length > 1) {
    var id = decodeURIComponent(location.hash.substring(1));
    var e = document.getElementById(id) || document.getElementsByName(id)[0];
    if (e) e.scrollIntoView();
  }
  var f = document.getElementsByName('FOLDER');
  if (f.length > 0 && f[0].innerHTML !== folder) f[0].innerHTML = folder;
})(%1, %2);
)JS";

QPointer<QWebEnginePage> g_warmPage;
bool g_warmDone = false;

}  // namespace

void warmPageEngine(QObject* owner) {
  if (g_warmPage || g_warmDone) return;
  // Owned by the caller (the launcher): gone before the application and its profile.
  g_warmPage = new QWebEnginePage(QWebEngineProfile::defaultProfile(), owner);
  QObject::connect(g_warmPage, &QWebEnginePage::loadFinished, g_warmPage, [] { g_warmDone = true; });
  g_warmPage->setUrl(QUrl(QStringLiteral("about:blank")));
}

bool pageEngineWarm() { return g_warmDone; }

// --- overlay -----------------------------------------------------------------

NkTransparent::NkTransparent(QuestionBrowser* browser) : QWidget(browser), browser_(browser) {
  setObjectName(QStringLiteral("NkTransparent"));
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void NkTransparent::mousePressEvent(QMouseEvent* e) {
  // The page gets the keyboard focus (arrow keys scroll it); nothing in it is clicked.
  if (e->button() == Qt::LeftButton) browser_->setFocus(Qt::MouseFocusReason);
  e->accept();
}

void NkTransparent::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void NkTransparent::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

void NkTransparent::wheelEvent(QWheelEvent* e) {
  const QPoint d = e->angleDelta();
  e->accept();
  if (d.y() == 0 && d.x() != 0) return;  // a sideways tilt is no notch of the wheel
  browser_->scrollLines(d.y() <= 0 ? 1 : -1);
}

// --- browser -----------------------------------------------------------------

QuestionBrowser::QuestionBrowser(QWidget* parent) : QWebEngineView(parent) {
  overlay_ = new NkTransparent(this);
  setObjectName(QStringLiteral("QuestionBrowser"));
  setContextMenuPolicy(Qt::NoContextMenu);
  // Pages are prepared on disk and may change between two visits; never reuse one.
  page()->profile()->setHttpCacheType(QWebEngineProfile::NoCache);
  settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
  settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  connect(this, &QWebEngineView::loadFinished, this, &QuestionBrowser::documentCompleteSteps);
  placeOverlay();
  overlay_->raise();
}

QuestionBrowser::~QuestionBrowser() {
  // The base destructor deletes the page, which delivers pending results and
  // may report an aborted load: neither may reach this half-destroyed object.
  alive_.reset();
  disconnect(this, &QWebEngineView::loadFinished, this, &QuestionBrowser::documentCompleteSteps);
}

void QuestionBrowser::runScript(const QString& script, std::function<void(const QVariant&)> done) {
  std::weak_ptr<int> alive = alive_;
  page()->runJavaScript(script, [alive, done = std::move(done)](const QVariant& v) {
    if (!alive.expired() && done) done(v);
  });
}

void QuestionBrowser::navigate(const PageAddress& address) { navigateFile(pageFile(address), address.anchor); }

void QuestionBrowser::navigateFile(const std::filesystem::path& file, const std::string& anchor) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  // A new query for every visit makes even a visit to the page on screen (other
  // anchor, same file) a fresh load from disk instead of a jump inside it.
  url.setQuery(QStringLiteral("v=%1").arg(++loadSerial_));
  if (!anchor.empty()) {
    QString a = QString::fromStdString(anchor);
    if (a.startsWith(QLatin1Char('#'))) a.remove(0, 1);
    url.setFragment(a);
  }
  requested_ = url;
  pageStarted_ = true;
  load(url);
}

QString QuestionBrowser::stepsScript() const {
  return QString::fromLatin1(kStepsScript)
      .arg(jsString(QString::fromStdString(bodyZoomValue(zoomRitu_))), jsString(examFolderName().toHtmlEscaped()));
}

void QuestionBrowser::documentCompleteSteps(bool ok) {
  pageStarted_ = true;
  // A view runs the engine now: the warm-up page has done its part.
  if (g_warmPage) {
    g_warmPage->deleteLater();
    g_warmDone = true;
  }
  // The steps and the measuring in one round trip to the page.
  runScript(stepsScript() + QString::fromLatin1(kMeasureScript), [this, ok](const QVariant& v) {
    applyMeasure(v);
    emit documentComplete(ok);
  });
}

void QuestionBrowser::applyZoom() {
  setFocus(Qt::OtherFocusReason);
  if (!pageStarted_) {  // the first page opens at this zoom
    placeOverlay();
    emit zoomApplied(zoomRitu_);
    return;
  }
  const QString script = QStringLiteral("if (document.body) document.body.style.zoom = %1;")
                             .arg(jsString(QString::fromStdString(bodyZoomValue(zoomRitu_))));
  runScript(script, [this](const QVariant&) { measure([this] { emit zoomApplied(zoomRitu_); }); });
}

bool QuestionBrowser::zoomOut() {
  const int z = zoomOutStep(zoomRitu_);
  if (z == zoomRitu_) return false;
  zoomRitu_ = z;
  applyZoom();
  return true;
}

bool QuestionBrowser::zoomIn() {
  const int z = zoomInStep(zoomRitu_);
  if (z == zoomRitu_) return false;
  zoomRitu_ = z;
  applyZoom();
  return true;
}

void QuestionBrowser::zoom100() {
  zoomRitu_ = kZoomStart;
  applyZoom();
}

void QuestionBrowser::scrollLines(int lines) {
  if (!pageStarted_) return;
  runScript(QStringLiteral("window.scrollBy(0, %1);").arg(lines * kLinePixels));
}

void QuestionBrowser::measure(std::function<void()> then) {
  if (!pageStarted_) {  // no page to measure: keep the last bar sizes
    placeOverlay();
    if (then) then();
    return;
  }
  runScript(QString::fromLatin1(kMeasureScript), [this, then](const QVariant& v) {
    applyMeasure(v);
    if (then) then();
  });
}

void QuestionBrowser::applyMeasure(const QVariant& v) {
  const QVariantList m = v.toList();
  if (m.size() == 2) {
    const int thickness = m[0].toInt();
    const int horizontal = m[1].toInt();
    verticalBar_ = horizontalBar_ = std::max(0, thickness);
    horizontalShown_ = horizontal > 0;
    if (horizontal > 0) horizontalBar_ = horizontal;
  }
  placeOverlay();
}

void QuestionBrowser::placeOverlay() {
  const Rect r = kt::fitWheelOverlay(width(), height(), verticalBar_, horizontalBar_, horizontalShown_);
  const QRect want(r.left, r.top, r.width, r.height);
  if (overlay_->geometry() != want) overlay_->setGeometry(want);
  // Raising repaints the whole page area under the overlay (the page is drawn
  // as a texture): only when another widget has come above it.
  for (auto it = children().crbegin(); it != children().crend(); ++it) {
    if (*it == overlay_) break;
    if ((*it)->isWidgetType()) {
      overlay_->raise();
      break;
    }
  }
}

void QuestionBrowser::fitWheelOverlay() {
  placeOverlay();
  measure({});
}

void QuestionBrowser::resizeEvent(QResizeEvent* e) {
  QWebEngineView::resizeEvent(e);
  fitWheelOverlay();
}

void QuestionBrowser::childEvent(QChildEvent* e) {
  QWebEngineView::childEvent(e);
  // The engine adds its render widget when a page is first shown; keep the overlay above it.
  if (overlay_ && e->added() && e->child() != overlay_) {
    QPointer<NkTransparent> o(overlay_);
    QTimer::singleShot(0, this, [o] {
      if (o) o->raise();
    });
  }
}

// --- zoom images ---------------------------------------------------------------

void ClickImage::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  e->accept();
}

void ClickImage::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click) emit clicked();
}

const ZoomLogLines kTestScreenZoomLog{"KTMain：縮小ボタン押下", "KTMain：拡大ボタン押下", "KTMain：標準ボタン押下"};
const ZoomLogLines kPanelZoomLog{"KTMainZ：問題＞縮小アイコンをクリック", "KTMainZ：問題＞拡大アイコンをクリック",
                                 "KTMainZ：問題＞100%表示アイコンをクリック"};

ZoomImages::ZoomImages(QuestionBrowser* browser, QWidget* parent, ZoomLogLines lines, std::string part)
    : QObject(parent),
      browser_(browser),
      minus_(new ClickImage(parent)),
      hundred_(new ClickImage(parent)),
      plus_(new ClickImage(parent)),
      lines_(std::move(lines)),
      part_(std::move(part)) {
  minus_->setObjectName(QStringLiteral("MondaiMinusImg"));
  hundred_->setObjectName(QStringLiteral("Mondai100Img"));
  plus_->setObjectName(QStringLiteral("MondaiPlusImg"));
  minus_->setToolTip(QStringLiteral("縮小"));
  hundred_->setToolTip(QStringLiteral("100%表示"));
  plus_->setToolTip(QStringLiteral("拡大"));
  for (ClickImage* img : {minus_, hundred_, plus_}) img->setCursor(Qt::PointingHandCursor);
  connect(minus_, &ClickImage::clicked, this, [this] {
    WriteOperationLog(lines_.minus, part_, "log.txt");
    if (browser_) browser_->zoomOut();
  });
  connect(plus_, &ClickImage::clicked, this, [this] {
    WriteOperationLog(lines_.plus, part_, "log.txt");
    if (browser_) browser_->zoomIn();
  });
  connect(hundred_, &ClickImage::clicked, this, [this] {
    WriteOperationLog(lines_.hundred, part_, "log.txt");
    if (browser_) browser_->zoom100();
  });
}

void ZoomImages::DrawZoomIcon(char which, int dpi) {
  const int s = scaleDpi(20, dpi);
  ClickImage* target = minus_;
  const char* file = "minus.png";
  int w = s;
  if (which == '2') {
    target = plus_;
    file = "plus.png";
  } else if (which == '3') {
    target = hundred_;
    file = "percent100.png";
    w = scaleDpi(28, dpi);
  }
  QPixmap pm(w, s);
  pm.fill(Qt::transparent);
  QImage picture;
  const std::filesystem::path path = ExamFolder::resolve(systemFile(std::string("Image/") + file));
  if (picture.load(QString::fromStdString(path.string()))) {
    QPainter p(&pm);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, w, s), picture);
  }
  target->setPixmap(pm);
  target->setFixedSize(w, s);
}

}  // namespace kt
