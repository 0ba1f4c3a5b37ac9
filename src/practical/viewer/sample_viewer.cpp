/*
 * Builds and drives the figure and sample viewer: a row with two lists and five clickable icons,
 * and a scroll area whose canvas holds the picture label, with a note label laid over the view.
 * State that outlives a call lives in the part's setup.ini section 図・仕上り見本 (kind name, number, 倍率,
 * 表示方法), so each handler writes there first and the shared steps read it back. The order is
 * makeZSFileList, then showZSImage, which picks the stored number and reads the picture's size,
 * then fitZSImage, which sizes it with viewer_math and draws it through a one-picture decode
 * cache.
 */
#include "practical/viewer/sample_viewer.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"
#include "foundation/numbers.h"
#include "foundation/operation_log.h"
#include "practical/panel/icon_paint.h"
#include "practical/viewer/picture_decode.h"
#include "practical/viewer/viewer_math.h"
#include "screens/question_browser.h"
#include "widgets/caption_label.h"

namespace kt::practical {

namespace {

// Every write() goes to this section; read() takes a section so that it can also read the
// [図ファイル名称] list.
constexpr std::string_view kState = "図・仕上り見本";
const QString kMinus = QStringLiteral("縮小");
const QString kHundred = QStringLiteral("100%表示");
const QString kPlus = QStringLiteral("拡大");

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// The handler is connected with the image itself as context, so it is disconnected when the image
// is destroyed.
QLabel* makeClickImage(QWidget* parent, const char* name, const QString& hint, std::function<void()> onClick) {
  auto* img = new ClickImage(parent);
  img->setObjectName(QLatin1String(name));
  img->setToolTip(hint);
  img->setCursor(Qt::PointingHandCursor);
  QObject::connect(img, &ClickImage::clicked, img, std::move(onClick));
  return img;
}

// The control names of an icon, one by one.
std::vector<QString> controlNames(std::string_view id) {
  // The icon's controls string is split at single spaces, so "A B" gives {"A", "B"}; an unknown id
  // gives an empty list, and two spaces in a row give an empty name.
  std::vector<QString> out;
  const std::optional<IconEntry> e = iconEntry(id);
  std::string_view names = e ? e->controls : std::string_view{};
  while (!names.empty()) {
    const std::size_t sp = names.find(' ');
    // With no space left, substr(0, npos) takes the whole remaining name.
    out.push_back(QString::fromUtf8(names.data(), qsizetype(names.substr(0, sp).size())));
    names = sp == std::string_view::npos ? std::string_view{} : names.substr(sp + 1);
  }
  return out;
}

// The stored number: not a number counts as 0, and so does a negative one.
int storedIndex(const std::string& text) { return std::max(0, toInt32Def(text, 0)); }

// A file name read from the exam folder, inside dir, in whatever letter case
// the folder was prepared with.
std::optional<fs::path> pictureIn(const fs::path& dir, const std::string& name) {
  // resolveInside is checked first, so a name that would leave dir is refused before any file is
  // touched. Backslashes become slashes so that stored sub-paths match. A directory, a missing
  // file or a file-system error all give nullopt.
  if (!resolveInside(dir, name)) return std::nullopt;
  std::string rel = name;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  const fs::path p = findCaseInsensitive(dir, rel);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  return p;
}

}  // namespace

// Both widgets are children of parent, not of each other, and the viewer itself is a QObject child
// of parent, so all three go with it.
SampleViewer::SampleViewer(Kind kind, const QString& buKbn, int dpi, QWidget* parent)
    : QObject(parent), kind_(kind), buKbn_(buKbn), d_(DpiSizes::at(dpi)) {
  setObjectName(QStringLiteral("SampleViewer"));
  // No layout: the row keeps no minimum width of its own, so a narrow pane
  // clips the buttons instead of holding the panel wide.
  ShiagariBtnTitlePnl = new QWidget(parent);
  ShiagariBtnTitlePnl->setObjectName(QStringLiteral("ShiagariBtnTitlePnl"));
  // placeRow centres each control in this height, so the height must be set before placeRow runs.
  ShiagariBtnTitlePnl->setFixedHeight(scaleDpi(30, d_.dpi));
  ShiagariBtnTitlePnl->setAutoFillBackground(true);
  ShiagariBtnTitlePnl->setPalette(QPalette(Qt::white));
  // Presses on the row and the picture are theirs: they never drag the window.
  ShiagariBtnTitlePnl->setAttribute(Qt::WA_NoMousePropagation);

  ShiagariKbnCmb = new QComboBox(ShiagariBtnTitlePnl);
  ShiagariKbnCmb->setObjectName(QStringLiteral("ShiagariKbnCmb"));
  ShiagariKbnCmb->setToolTip(QStringLiteral("表示内容の切り替え"));
  ShiagariKbnCmb->setFixedWidth(scaleDpi(88, d_.dpi));
  ShiagariFileCmb = new QComboBox(ShiagariBtnTitlePnl);
  ShiagariFileCmb->setObjectName(QStringLiteral("ShiagariFileCmb"));
  ShiagariFileCmb->setToolTip(QStringLiteral("番号の切り替え"));
  ShiagariFileCmb->setFixedWidth(scaleDpi(64, d_.dpi));
  // Only a candidate's choice counts as a change, never a list being refilled.
  connect(ShiagariKbnCmb, &QComboBox::activated, this, [this] { onKindChosen(); });
  connect(ShiagariFileCmb, &QComboBox::activated, this, [this] { onNumberChosen(); });

  ShiagariMinusImg = makeClickImage(ShiagariBtnTitlePnl, "ShiagariMinusImg", kMinus, [this] { onZoom(kMinus); });
  Shiagari100Img = makeClickImage(ShiagariBtnTitlePnl, "Shiagari100Img", kHundred, [this] { onZoom(kHundred); });
  ShiagariPlusImg = makeClickImage(ShiagariBtnTitlePnl, "ShiagariPlusImg", kPlus, [this] { onZoom(kPlus); });
  PageWindowImg = makeClickImage(ShiagariBtnTitlePnl, "PageWindowImg", QStringLiteral("ウィンドウ幅に合わせる"),
                             [this] { onFit(false); });
  Page1Img = makeClickImage(ShiagariBtnTitlePnl, "Page1Img", QStringLiteral("ウィンドウサイズに合わせる"),
                        [this] { onFit(true); });
  for (QLabel* img : {ShiagariMinusImg, Shiagari100Img, ShiagariPlusImg, PageWindowImg, Page1Img})
    img->setFixedSize(img == Shiagari100Img ? d_.icon28 : d_.icon20, d_.icon20);
  placeRow();

  MihonScBox = new QScrollArea(parent);
  MihonScBox->setObjectName(QStringLiteral("MihonScBox"));
  MihonScBox->setFrameShape(QFrame::NoFrame);
  // The canvas is never resized by the scroll area; placePicture sets its size, and that size is
  // the scroll range.
  MihonScBox->setWidgetResizable(false);
  QPalette silver;
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  MihonScBox->setPalette(silver);
  MihonScBox->setAutoFillBackground(true);
  MihonScBox->viewport()->setPalette(silver);
  MihonScBox->viewport()->setAutoFillBackground(true);
  MihonScBox->setAttribute(Qt::WA_NoMousePropagation);
  MihonScBox->verticalScrollBar()->setSingleStep(24);
  // The horizontal step is 24 pixels docked and 8 detached.
  MihonScBox->horizontalScrollBar()->setSingleStep(kind_ == Kind::Docked ? 24 : 8);
  canvas_ = new QWidget;
  canvas_->setObjectName(QStringLiteral("MihonCanvas"));
  // A 0 x 0 canvas gives no scroll range until a picture is placed.
  canvas_->resize(0, 0);
  MihonScBox->setWidget(canvas_);
  canvas_->setPalette(silver);
  // Not filled, so the viewport's silver shows around the picture.
  canvas_->setAutoFillBackground(false);
  MihonImg = new QLabel(canvas_);
  MihonImg->setObjectName(QStringLiteral("MihonImg"));
  MihonImg->resize(0, 0);
  // Over the view, not on the canvas: seen wherever the view is scrolled.
  note_ = new QLabel(MihonScBox->viewport());
  note_->setObjectName(QStringLiteral("MihonNoteLbl"));
  note_->setWordWrap(true);
  note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  note_->hide();

  // The wheel over the viewer is this viewer's alone: one line per notch, and
  // never a silent change of the lists under the pointer.
  for (QWidget* w : std::initializer_list<QWidget*>{MihonScBox, MihonScBox->viewport(), canvas_, MihonImg,
                                                    MihonScBox->verticalScrollBar(), MihonScBox->horizontalScrollBar(),
                                                    ShiagariKbnCmb, ShiagariFileCmb})
    w->installEventFilter(this);
}

SampleViewer::~SampleViewer() = default;

QWidget* SampleViewer::buttonRow() const { return ShiagariBtnTitlePnl; }
QWidget* SampleViewer::scrollBox() const { return MihonScBox; }

// Recomputed on every read and write from buKbn_.
std::string SampleViewer::setupIni() const { return partFile(s(buKbn_), "setup.ini"); }
std::string SampleViewer::read(std::string_view section, std::string_view key) const {
  return ReadIni(setupIni(), section, key);
}
void SampleViewer::write(std::string_view key, const std::string& value) const {
  WriteIni(setupIni(), kState, key, false, value);
}

// Docked and detached actions are told apart in log.txt by their prefix.
void SampleViewer::log(const QString& action) const {
  const QString prefix =
      kind_ == Kind::Docked ? QStringLiteral("KTMainZ：図・仕上り見本＞") : QStringLiteral("KTSM0010：");
  WriteOperationLog(s(prefix + action), s(buKbn_), "log.txt");
}

// Paints icon id onto whichever of the five own icons carry a name listed for that id; listed
// names that are not among the five are ignored.
void SampleViewer::paint(std::string_view id) {
  for (const QString& name : controlNames(id))
    for (QLabel* own : {ShiagariMinusImg, Shiagari100Img, ShiagariPlusImg, PageWindowImg, Page1Img})
      if (own->objectName() == name) PaintIcon(own, id, d_);
  placeRow();
}

// Lays the controls out left to right from a scaled 4-pixel margin with a scaled 3-pixel gap,
// doubling the gap before the zoom group and the fit group. Each control is centred vertically: a
// 20-pixel icon in a 30-pixel row sits at y = 5.
void SampleViewer::placeRow() {
  const int h = ShiagariBtnTitlePnl->height();
  auto centre = [h](QWidget* w) { return static_cast<int>(nearest((h - w->height()) / 2.0)); };
  // Lists, zoom, fit: the whole row fits a 300-pixel pane at any density.
  const int gap = scaleDpi(3, d_.dpi);
  int x = scaleDpi(4, d_.dpi);
  for (QWidget* w : std::initializer_list<QWidget*>{ShiagariKbnCmb, ShiagariFileCmb, ShiagariMinusImg, Shiagari100Img,
                                                    ShiagariPlusImg, PageWindowImg, Page1Img}) {
    if (w == ShiagariMinusImg || w == PageWindowImg) x += gap;  // a wider gap between the groups
    w->move(x, centre(w));
    x += w->width() + gap;
  }
}

QString SampleViewer::paneTitle() const {
  const std::string title = readPart(s(buKbn_), PartText::SamplePaneTitle);
  return title.empty() ? QStringLiteral("図・仕上り見本") : q(title);
}

// Sample kind first, then figure kind, and only names that are not empty, so index 0 is the sample
// kind whenever it is set; with neither, the list is empty and its index is -1.
void SampleViewer::fillKindList() {
  ShiagariKbnCmb->clear();
  for (const PartText key : {PartText::SampleKind, PartText::FigureKind})
    if (const std::string name = readPart(s(buKbn_), key); !name.empty()) ShiagariKbnCmb->addItem(q(name));
  ShiagariKbnCmb->setCurrentIndex(ShiagariKbnCmb->count() > 0 ? 0 : -1);
}

// Resets the stored state: the first kind, 倍率 100 and PAGE are written before makeZSFileList,
// because that function reads the stored kind to choose its source. makeZSFileList then writes
// number 0.
void SampleViewer::setUpDocked() {
  // The panel's own icons and title are painted here too, all at once at
  // start-up. Only the panel's own: the detached window, a child of the
  // panel, has controls of the same names.
  QWidget* window = ShiagariBtnTitlePnl->window();
  // findChildren also returns labels from the detached window, because it is a descendant; the
  // window() test keeps only the panel's own.
  auto own = [window](const QString& name) -> QLabel* {
    for (QLabel* l : window->findChildren<QLabel*>(name))
      if (l->window() == window) return l;
    return nullptr;
  };
  for (const char* id : {"01", "02", "03", "04", "07", "08", "13", "14", "15", "16", "18", "19", "24", "25", "26"})
    for (const QString& name : controlNames(id))
      if (QLabel* control = own(name)) PaintIcon(control, id, d_);
  placeRow();
  if (QLabel* label = own(QStringLiteral("ShiagariTitleLbl"))) {
    // The caption label sizes itself to its text only through its own setter.
    if (auto* caption = qobject_cast<TplLabel*>(label)) caption->setText(paneTitle());
    else label->setText(paneTitle());
  }
  fillKindList();
  write("図・仕上り名称", s(ShiagariKbnCmb->currentText()));
  write("倍率", "100");
  write("表示方法", "PAGE");
  makeZSFileList();
  showZSImage();
}

// 18 and 20 are painted first, and paintFitIcons then replaces them to match the stored mode.
void SampleViewer::setUpDetached() {
  for (const char* id : {"14", "15", "16", "18", "20"}) paint(id);
  paintFitIcons();
  fillKindList();
  // Shown again over lists that hold the stored kind: the kind list says so.
  const int stored = ShiagariKbnCmb->findText(q(read(kState, "図・仕上り名称")), Qt::MatchExactly);
  // Index 0 is already current after fillKindList, and a name that is not found (-1) leaves it
  // there.
  if (stored > 0) ShiagariKbnCmb->setCurrentIndex(stored);
}

// WINDOW paints 17 and 20, PAGE paints 18 and 19, and any other mode, NONE included, paints 18 and
// 20: the same pairs that onFit and onZoom paint.
void SampleViewer::paintFitIcons() {
  const std::string mode = read(kState, "表示方法");
  paint(mode == "WINDOW" ? "17" : "18");
  paint(mode == "PAGE" ? "19" : "20");
}

// Rebuilds FileNameList and the number list together, with one label per file, and resets the
// stored number to 0. A directory error stops the listing silently, leaving only the names read so
// far.
void SampleViewer::makeZSFileList() {
  ShiagariFileCmb->clear();
  FileNameList.clear();
  const std::string figureName = readPart(s(buKbn_), PartText::FigureKind);
  std::vector<std::string> labels;
  // Only a stored kind equal to the figure kind name reads figures; any other value, an empty one
  // included, lists the sample folder.
  if (read(kState, "図・仕上り名称") == figureName) {
    std::vector<std::string> keys;
    ReadIniSection(setupIni(), "図ファイル名称", keys);
    for (const std::string& key : keys) FileNameList << q(read("図ファイル名称", key));
    labels = pictureLabels(readPart(s(buKbn_), PartText::FigureLabel), figureName, static_cast<int>(keys.size()));
  } else {
    // The listing order of the folder is no order at all here; by name, as a candidate reads them.
    const fs::path dir = findCaseInsensitive(ExamFolder::root(), partFile(s(buKbn_), "html/s"));
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    // Byte order of the names, so "10.png" sorts before "2.png".
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) FileNameList << q(n);
    labels = pictureLabels(readPart(s(buKbn_), PartText::SampleLabel), readPart(s(buKbn_), PartText::SampleKind), static_cast<int>(names.size()));
  }
  ZSCount = static_cast<int>(FileNameList.size());
  for (const std::string& l : labels) ShiagariFileCmb->addItem(q(l));
  ShiagariFileCmb->setCurrentIndex(ShiagariFileCmb->count() > 0 ? 0 : -1);
  write("表示番号", "0");
}

// Nothing changes when the list is empty, the stored number is past its end, or the file cannot be
// found; the picture shown so far stays. The old size and scroll are kept for the NONE case below.
void SampleViewer::showZSImage() {
  const bool figures = read(kState, "図・仕上り名称") == readPart(s(buKbn_), PartText::FigureKind);
  const int n = storedIndex(read(kState, "表示番号"));
  if (FileNameList.isEmpty() || n >= FileNameList.size()) return;
  const fs::path dir =
      findCaseInsensitive(ExamFolder::root(), partFile(s(buKbn_), figures ? "html/z" : "html/s"));
  const std::optional<fs::path> path = pictureIn(dir, s(FileNameList[n]));
  if (!path) return;  // the picture shown so far stays

  const QSize before = MihonImg->size();
  const int scrollX = MihonScBox->horizontalScrollBar()->value();
  const int scrollY = MihonScBox->verticalScrollBar()->value();
  MihonImg->clear();
  note_->hide();
  ZSFilePath = QString::fromStdString(path->string());
  // Emptying sourcePath_ forces drawPicture to decode again.
  sourcePath_.clear();  // decoded afresh: the file may have been replaced
  // Cleared so that a failure of this same file is logged again after it is shown afresh.
  loggedFailure_.clear();
  // The size from the file's header; a file that is no picture has none and shows only the note.
  QImageReader header(ZSFilePath);
  const QSize size = header.size();
  ZSWidth = size.isValid() ? size.width() : 0;
  ZSHeight = size.isValid() ? size.height() : 0;
  // A 0 x 0 placement empties the scroll range, and fitZSImage then returns at once because the
  // width is 0.
  if (ZSWidth == 0 || ZSHeight == 0) {
    ZSWidth = ZSHeight = 0;
    placePicture({0, 0}, {0, 0});
    showFailure(header.errorString());
  }
  fitZSImage();

  // In WINDOW and PAGE the offset from fitZSImage and its zero scroll stand; only NONE keeps the
  // middle of the view where it was.
  if (read(kState, "表示方法") != "NONE") return;
  const QSize after = MihonImg->size();
  const AxisPlacement x = keepMiddle(MihonScBox->width(), before.width(), after.width(), scrollX, false);
  const AxisPlacement y = keepMiddle(MihonScBox->height(), before.height(), after.height(), scrollY, false);
  placePicture({x.offset, y.offset}, after);
  MihonScBox->horizontalScrollBar()->setValue(x.scroll);
  MihonScBox->verticalScrollBar()->setValue(y.scroll);
}

// Hands the box, the picture and the stored state to practical::fitZSImage, then applies the
// result. It returns without drawing when no size is known or that function gives nothing. The
// scroll goes back to 0 on every fit.
void SampleViewer::fitZSImage() {
  if (ZSWidth == 0 || ZSHeight == 0) return;
  const std::string mode = read(kState, "表示方法");
  const int stored = toInt32Def(read(kState, "倍率"), 100);
  FitInput in;
  in.box = {MihonScBox->width(), MihonScBox->height()};
  in.image = {ZSWidth, ZSHeight};
  in.mode = mode;
  in.storedZoom = stored;
  in.currentZoom = ZoomRituZS;
  in.detached = kind_ == Kind::Detached;
  in.scrollBarWidth = MihonScBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MihonScBox);
  in.zoomCap = maxDrawableZoom(in.image);
  const std::optional<FitResult> r = practical::fitZSImage(in);
  if (!r) return;
  // fitZoom is set only in WINDOW and PAGE; keeping it lets onZoom start from the zoom the fit
  // chose.
  if (r->fitZoom) ZoomRtTypeWP = *r->fitZoom;
  ZoomRituZS = r->zoom;
  // A stored zoom beyond what can be drawn is stored as the zoom shown.
  if (mode == "NONE" && r->zoom != stored) write("倍率", std::to_string(r->zoom));
  const QSize size(r->picture.width, r->picture.height);
  placePicture({r->offset.x, r->offset.y}, size);
  MihonScBox->horizontalScrollBar()->setValue(0);
  MihonScBox->verticalScrollBar()->setValue(0);
  drawPicture(size);
}

void SampleViewer::placePicture(QPoint offset, QSize size) {
  MihonImg->setGeometry(QRect(offset, size));
  // The scroll range is the picture's far edge.
  canvas_->resize(offset.x() + size.width(), offset.y() + size.height());
}

// Decodes the file once per path, at the largest size any zoom can draw, and scales that copy for
// each zoom. For example, z = 50 on an 8000 x 6000 picture decodes at 4000 x 3000. An empty size
// leaves the label cleared.
void SampleViewer::drawPicture(QSize size) {
  MihonImg->clear();
  if (size.isEmpty()) return;
  if (sourcePath_ != ZSFilePath) {
    // Decoded once a picture and scaled for every zoom, at most at the
    // largest size the viewer ever draws it: nothing larger is kept.
    sourcePath_ = ZSFilePath;
    const std::int64_t z = maxDrawableZoom({ZSWidth, ZSHeight});
    const QSize at = z >= 100 ? QSize(ZSWidth, ZSHeight) : QSize(int(ZSWidth * z / 100), int(ZSHeight * z / 100));
    DecodedPicture decoded = decodePictureAt(ZSFilePath, at);
    source_ = std::move(decoded.image);
    failure_ = decoded.error;
  }
  if (source_.isNull()) {
    // The cached failure_ is shown again without decoding the file a second time.
    showFailure(failure_);
    return;
  }
  note_->hide();
  // Moved, not copied: at the largest zoom the picture is 64 MiB.
  MihonImg->setPixmap(QPixmap::fromImage(
      source_.size() == size ? source_ : source_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  MihonImg->update();
}

// Writes one line per picture to Error.log with the name, the header size and the reason, then
// lays the note over the viewport with an 8-pixel margin. raise() puts it above the canvas.
void SampleViewer::showFailure(const QString& why) {
  const QString name = QFileInfo(ZSFilePath).fileName();
  // Once a picture: every zoom click would repeat it.
  if (loggedFailure_ != ZSFilePath) {
    loggedFailure_ = ZSFilePath;
    const QString prefix = kind_ == Kind::Docked ? QStringLiteral("KTMainZ：図・仕上り見本＞") : QStringLiteral("KTSM0010：");
    WriteOperationLog(s(prefix + QStringLiteral("画像を表示できません：") + name + QStringLiteral("：") +
                        QString::number(ZSWidth) + QStringLiteral("x") + QString::number(ZSHeight) +
                        QStringLiteral("：") + why),
                      "", "Error.log");
  }
  note_->setText(QStringLiteral("画像を表示できません（%1）").arg(name));
  note_->setGeometry(MihonScBox->viewport()->rect().adjusted(8, 8, -8, -8));
  note_->show();
  note_->raise();
}

// Checked on each click, because the file may have gone since it was shown.
bool SampleViewer::pictureFileExists() const {
  if (ZSFilePath.isEmpty()) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(ZSFilePath.toStdString()), ec);
}

// The click is logged even when there is no picture. The zoom starts from the fit zoom in WINDOW
// or PAGE and from the stored 倍率 otherwise. The mode becomes NONE before fitZSImage, so that
// fitZSImage uses the written 倍率. For example, 15 % minus gives 5 %, 5 % minus gives 1 %, and 100
// % plus gives 110 %.
void SampleViewer::onZoom(const QString& hint) {
  log(hint + QStringLiteral("アイコンをクリック"));
  if (!pictureFileExists()) return;
  paint("18");
  paint("20");
  const std::string mode = read(kState, "表示方法");
  const int start = mode == "WINDOW" || mode == "PAGE" ? ZoomRtTypeWP : toInt32Def(read(kState, "倍率"), 100);
  write("表示方法", "NONE");
  const QSize before = MihonImg->size();
  QScrollBar* hbar = MihonScBox->horizontalScrollBar();
  QScrollBar* vbar = MihonScBox->verticalScrollBar();
  const bool reset = hint == kHundred;
  const int scrollX = reset ? 0 : hbar->value();
  const int scrollY = reset ? 0 : vbar->value();
  int z = zoomButton(s(hint), start);
  if (ZSWidth > 0 && ZSHeight > 0) z = std::min(z, maxDrawableZoom({ZSWidth, ZSHeight}));
  write("倍率", std::to_string(z));
  fitZSImage();
  const QSize after = MihonImg->size();
  // fitZSImage has just reset the scroll to 0; keepMiddle restores it shifted by half the growth.
  // A width going from 1000 to 1100 with the scroll at 200 gives 250.
  const AxisPlacement x = keepMiddle(MihonScBox->width(), before.width(), after.width(), scrollX, reset);
  const AxisPlacement y = keepMiddle(MihonScBox->height(), before.height(), after.height(), scrollY, reset);
  placePicture({x.offset, y.offset}, after);
  hbar->setValue(x.scroll);
  vbar->setValue(y.scroll);
}

void SampleViewer::onFit(bool wholePage) {
  log(wholePage ? QStringLiteral("ウィンドウサイズに合わせるアイコンをクリック")
                : QStringLiteral("ウィンドウ幅に合わせるアイコンをクリック"));
  if (!pictureFileExists()) return;
  paint(wholePage ? "18" : "17");
  paint(wholePage ? "19" : "20");
  write("表示方法", wholePage ? "PAGE" : "WINDOW");
  fitZSImage();
}

// The number resets to 0 in makeZSFileList, so a new kind always opens at its first picture.
void SampleViewer::onKindChosen() {
  log(QStringLiteral("表示内容の切り替え"));
  write("図・仕上り名称", s(ShiagariKbnCmb->currentText()));
  makeZSFileList();
  showZSImage();
}

void SampleViewer::onNumberChosen() {
  log(QStringLiteral("番号の切り替え"));
  // An index of -1 is stored as is, and storedIndex reads it back as 0.
  write("表示番号", std::to_string(ShiagariFileCmb->currentIndex()));
  showZSImage();
}

// The number is read before makeZSFileList resets it to 0, then set back on the list. Out of range
// gives -1, which is written and then shown as the first picture.
void SampleViewer::takeOverStoredState() {
  const QString kindName = q(read(kState, "図・仕上り名称"));
  const int n = toInt32Def(read(kState, "表示番号"), 0);
  const int k = ShiagariKbnCmb->findText(kindName, Qt::MatchExactly);
  if (k >= 0) ShiagariKbnCmb->setCurrentIndex(k);
  makeZSFileList();
  showZSImage();
  ShiagariFileCmb->setCurrentIndex(n >= 0 && n < ShiagariFileCmb->count() ? n : -1);
  write("表示番号", std::to_string(ShiagariFileCmb->currentIndex()));
  showZSImage();
}

bool SampleViewer::wheelAt(const QPoint& globalPos, int delta) {
  auto over = [&globalPos](const QWidget* w) {
    return w->isVisible() && w->rect().contains(w->mapFromGlobal(globalPos));
  };
  // The picture counts only where it can be seen, inside the view.
  const bool onPicture = over(MihonImg) && over(MihonScBox->viewport());
  // Docked, anywhere over the scroll box counts; detached, only the visible picture does.
  if (!onPicture && !(kind_ == Kind::Docked && over(MihonScBox))) return false;
  MihonScBox->verticalScrollBar()->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                                           : QAbstractSlider::SliderSingleStepAdd);
  return true;
}

// Every wheel event on the watched widgets is consumed, whether or not wheelAt scrolled, so the
// lists never change under the wheel and the scroll area never scrolls on its own.
bool SampleViewer::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::Wheel) return QObject::eventFilter(watched, e);
  auto* we = static_cast<QWheelEvent*>(e);
  // A sideways tilt is no turn of the wheel: taken, and nothing scrolls.
  if (we->angleDelta().y() != 0) wheelAt(we->globalPosition().toPoint(), we->angleDelta().y());
  return true;
}

}  // namespace kt::practical
