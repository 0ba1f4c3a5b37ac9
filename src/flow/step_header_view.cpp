/*
 * Builds the step header out of Qt widgets from the layout that layoutStepHeader computes: rebuild
 * measures the header fonts, runs the layout, paints the part brackets onto one pixmap label and
 * then places named circle, digit, title, connector and part-name children. Widgets are found
 * again by object name on every rebuild, so one set of children is reused across states. Children
 * the new layout does not use are left hidden. setConnectorFill later changes only the navy fill
 * of a connector that a rebuild already created, and the next rebuild overwrites it from the
 * layout.
 */
#include "flow/step_header_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "ui/base_screen.h"

namespace kt {
namespace {

// Every header text uses the UI font family at a fixed pixel size: 24 for the circle glyph and 13
// for digits, titles and part names.
QFont headerFont(int px) {
  QFont f(chooseUiFontFamily());
  f.setPixelSize(px);
  return f;
}

// The step colours are stored as BGR by bgrFromRgb, so they are turned back into RGB components
// before building a QColor.
QColor rgb(Colour c) {
  const Rgb v = rgbFromBgr(c);
  return QColor(v.r, v.g, v.b);
}

// The layout marks title line breaks with "\r\n", while QLabel and QFontMetrics break on "\n";
// converting in one place keeps the measured size and the shown text the same.
QString titleText(const std::string& t) { return QString::fromStdString(t).replace("\r\n", "\n"); }

}  // namespace

StepHeaderPanel::StepHeaderPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MidashiPnl"));
  canvas_ = new QLabel(this);
  canvas_->setObjectName(QStringLiteral("MidashiImg"));
}

// Direct children only, so a nested widget with the same name is never returned. A missing label
// is created, which makes repeated rebuilds reuse labels instead of adding new ones.
QLabel* StepHeaderPanel::label(const QString& name) {
  auto* l = findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
  if (!l) {
    l = new QLabel(this);
    l->setObjectName(name);
  }
  return l;
}

// Like label, but under the given parent. Auto-fill is turned on so the palette's window colour
// paints the whole rectangle.
QWidget* StepHeaderPanel::panel(const QString& name, QWidget* parent) {
  auto* w = parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  if (!w) {
    w = new QWidget(parent);
    w->setObjectName(name);
    w->setAutoFillBackground(true);
  }
  return w;
}

// The height is the larger of the line height and the glyph's bounding box, so a glyph taller than
// the line is not clipped.
Size StepHeaderPanel::circleSize() const {
  const QFontMetrics fm(headerFont(24));
  const QRect r = fm.boundingRect(QStringLiteral("●"));
  return {fm.horizontalAdvance(QStringLiteral("●")), std::max(fm.height(), r.height())};
}

int StepHeaderPanel::numberHeight() const { return QFontMetrics(headerFont(13)).height(); }

Size StepHeaderPanel::titleSize(const std::string& title) const {
  const QFontMetrics fm(headerFont(13));
  // The 2000 by 2000 box is only there so that short titles do not wrap; the rectangle returned
  // spans every line of a "\n" title.
  const QRect r = fm.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignCenter, titleText(title));
  return {r.width(), r.height()};
}

const StepHeaderLayout& StepHeaderPanel::rebuild(StepHeaderInput in, int launcherWidth) {
  // Everything except the canvas is hidden first; only widgets the new layout uses are shown again
  // below, so circles or connectors left over from a state with more steps stay hidden.
  for (QObject* o : children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w != canvas_) w->hide();

  // Font-dependent sizes are measured here and replace whatever the caller passed. The titleSize
  // lambda captures this and is used while layoutStepHeader runs.
  in.circle = circleSize();
  in.numberHeight = numberHeight();
  in.titleSize = [this](const std::string& t) { return titleSize(t); };
  // The panel top is 0 because positions are taken relative to this panel, which is itself placed
  // at y 0.
  layout_ = layoutStepHeader(in, launcherWidth, 0);
  const StepHeaderLayout& l = layout_;

  setGeometry(l.panelLeft, 0, l.panelWidth, l.panelHeight);
  QPixmap canvas(l.panelWidth, l.panelHeight);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    // Brackets are one-pixel gray polylines running from y 64 up to y 40 and across, using the
    // fixed heights that PartBracket documents.
    p.setPen(QPen(rgb(kStepGray), 1));
    for (const auto& b : l.brackets) {
      const QPoint pts[] = {{b.a, 64}, {b.a, 40}, {b.b, 40}, {b.b, 64}};
      p.drawPolyline(pts, 4);
    }
  }
  canvas_->setGeometry(0, 0, l.panelWidth, l.panelHeight);
  canvas_->setPixmap(canvas);
  // Lowered so that the connector panels and labels are drawn over the bracket lines.
  canvas_->lower();

  for (std::size_t i = 0; i < l.connectors.size(); ++i) {
    const auto& c = l.connectors[i];
    const QString k = QString::number(i + 1);
    // The silver panel is the track and the navy child is the fill, anchored at the track's left
    // edge; for example, a width of 40 with a fill of 20 colours the left half navy.
    QWidget* gray = panel(QStringLiteral("Gray%1Pnl").arg(k), this);
    gray->setPalette(QPalette(rgb(kStepSilver)));
    gray->setGeometry(c.left, c.top, c.width, in.connectorHeight);
    QWidget* blue = panel(QStringLiteral("Blue%1Pnl").arg(k), gray);
    blue->setPalette(QPalette(rgb(kStepNavy)));
    blue->setGeometry(0, 0, c.fill, in.connectorHeight);
    blue->setVisible(c.fill > 0);
    gray->show();
  }
  for (std::size_t i = 0; i < l.circles.size(); ++i) {
    const auto& c = l.circles[i];
    const QString k = QString::number(i + 1);
    QLabel* circle = label(QStringLiteral("MidashiEllipse%1Lbl").arg(k));
    circle->setText(QStringLiteral("●"));
    circle->setFont(headerFont(24));
    circle->setAlignment(Qt::AlignCenter);
    circle->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(rgb(c.colour).name()));
    circle->setGeometry(c.left, c.top, in.circle.width, in.circle.height);
    circle->show();
    // The digit shares the circle's column and width, and raise puts the white digit above the
    // circle label.
    QLabel* number = label(QStringLiteral("Midashi%1Lbl").arg(k));
    number->setText(QString::fromStdString(c.number));
    number->setFont(headerFont(13));
    number->setAlignment(Qt::AlignCenter);
    number->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    number->setGeometry(c.left, c.numberTop, in.circle.width, in.numberHeight);
    number->show();
    number->raise();
    QLabel* title = label(QStringLiteral("MidashiTitle%1Lbl").arg(k));
    title->setText(titleText(c.title));
    title->setFont(headerFont(13));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(c.titleLeft, c.titleTop, c.titleSize.width, c.titleSize.height);
    title->show();
  }
  for (std::size_t i = 0; i < l.brackets.size(); ++i) {
    const auto& b = l.brackets[i];
    // The white background hides the bracket's horizontal line behind the part name.
    QLabel* name = label(QStringLiteral("BuName%1Lbl").arg(i + 1));
    name->setText(QString::fromStdString(b.name));
    name->setFont(headerFont(13));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("background: white;"));
    const int h = QFontMetrics(headerFont(13)).height();
    name->setGeometry(b.labelLeft, b.labelTop, b.labelWidth, h);
    name->show();
  }
  return layout_;
}

// k is 1-based, matching the names rebuild gives (index + 1). The search is recursive because each
// navy panel is a child of its silver track. Before any rebuild nothing is found and nothing
// changes.
void StepHeaderPanel::setConnectorFill(int k, int width) {
  if (auto* blue = findChild<QWidget*>(QStringLiteral("Blue%1Pnl").arg(k))) {
    blue->resize(width, blue->height());
    blue->setVisible(width > 0);
  }
}

}  // namespace kt
