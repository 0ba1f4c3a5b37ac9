/*
 * Builds the logo and the bottom band that the full-screen screens share, and finds the dpi that
 * sizes the logo. placeBottomBand takes its sizes from the screen, so it has to run again after
 * each resize of that screen.
 */
#include "screens/header_band.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "ui/image_util.h"
#include "foundation/numbers.h"

namespace kt {

void drawLogo(QLabel* logoImg, QWidget* logoPnl, int dpi) {
  const QImage logo = loadExamImage(QStringLiteral("system/Image/kestrin_logo.bmp"));
  // Both sides scale with dpi, so at 192 dpi the logo is 272 × 54.
  const QSize size(static_cast<int>(nearest(dpi * 1.4166666666666667)), static_cast<int>(nearest(dpi * 0.28125)));
  logoImg->setPixmap(drawnPicture(logo, size, true));
  logoImg->setGeometry(2, 2, size.width(), size.height());
  // The panel is 2 px larger than the picture on each side, and the picture sits at (2, 2) inside
  // it.
  logoPnl->setGeometry(5, 5, size.width() + 4, size.height() + 4);
}

QWidget* makeBottomBand(QWidget* parent) {
  auto* band = new QLabel(QStringLiteral("  試験監督者の指示に従って操作してください。"), parent);
  band->setObjectName(QStringLiteral("BottomPnl"));
  band->setAutoFillBackground(true);
  band->setPalette(QPalette(QColor(245, 245, 245)));
  auto* line = new QWidget(band);
  line->setObjectName(QStringLiteral("Panel1"));
  line->setAutoFillBackground(true);
  line->setPalette(QPalette(QColor(0xC0, 0xC0, 0xC0)));
  return band;
}

void placeBottomBand(QWidget* band, QWidget* screen) {
  band->setGeometry(0, screen->height() - kBottomBandHeight, screen->width(), kBottomBandHeight);
  // The line is found by the object name that makeBottomBand gives it. If a band has no such
  // child, only the band is placed.
  if (auto* line = band->findChild<QWidget*>(QStringLiteral("Panel1"))) line->setGeometry(0, 0, screen->width(), 1);
}

int screenDpi(const QWidget* w) {
  QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  // Without any screen the resolution falls back to 96.
  return s ? static_cast<int>(nearest(s->logicalDotsPerInchX())) : 96;
}

}  // namespace kt
