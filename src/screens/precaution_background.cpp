/*
 * Shows a white full-screen background with a header band, logo and bottom band. On its first show
 * it creates the precaution viewer and lays it out between the header band and the bottom band.
 * The viewer takes this screen as its parent form, so its close button closes this screen.
 */
#include "screens/precaution_background.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "screens/header_band.h"
#include "foundation/numbers.h"
#include "screens/precaution_viewer_screen.h"

namespace kt {

TfrmKTBG0020::TfrmKTBG0020(const QString& buKbn, QWidget* parent) : TfrmKTForm(parent), BuKbn(buKbn) {
  setObjectName(QStringLiteral("frmKTBG0020"));
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  DebugFlg = QApplication::arguments().contains(QStringLiteral("-debug"));
  headerBand_ = new QWidget(this);
  headerBand_->setObjectName(QStringLiteral("MidashiAlignPnl"));
  logoPnl_ = new QWidget(headerBand_);
  logoPnl_->setObjectName(QStringLiteral("LogoPnl"));
  logoImg_ = new QLabel(logoPnl_);
  logoImg_->setObjectName(QStringLiteral("LogoImg"));
  bottomPnl_ = makeBottomBand(this);
  // The launcher's shortcut exists here too, but does nothing on this screen.
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
  shortcut->setObjectName(QStringLiteral("ShortCutSCT"));
  // Covers the whole primary screen. Without a primary screen the geometry is left as it is.
  if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());
  applyUiFont();
}

void TfrmKTBG0020::resizeEvent(QResizeEvent* e) {
  TfrmKTForm::resizeEvent(e);
  // The header band is 145 px high, and FirstActivation also uses that height as the viewer's top
  // limit.
  headerBand_->setGeometry(0, 0, width(), 145);
  placeBottomBand(bottomPnl_, this);
}

void TfrmKTBG0020::showEvent(QShowEvent* e) {
  TfrmKTForm::showEvent(e);
  // The logo is redrawn on every show, but the viewer is created only once.
  drawLogo(logoImg_, logoPnl_, screenDpi(this));
  if (shown_) return;
  shown_ = true;
  // A zero-delay timer runs FirstActivation after this show event has returned.
  QTimer::singleShot(0, this, &TfrmKTBG0020::FirstActivation);
}

void TfrmKTBG0020::FirstActivation() {
  viewer_ = new TfrmKTTP0040(BuKbn, this);
  viewer_->move(static_cast<int>(nearest((width() - viewer_->width()) / 2.0)), viewer_->y());
  // On a 1080 px high screen, free is 1080 - 23 - 145 = 912. A 565 px viewer then fits and is
  // centred at (1057 - 565) / 2 = 246.
  const int free = height() - kBottomBandHeight - headerBand_->height();
  if (free < viewer_->height()) {
    // A viewer taller than the free area is cut to that height and placed directly under the
    // header band.
    viewer_->setGeometry(viewer_->x(), headerBand_->height(), viewer_->width(), free);
  } else {
    const int bottomTop = height() - kBottomBandHeight;
    viewer_->move(viewer_->x(), static_cast<int>(nearest((bottomTop - viewer_->height()) / 2.0)));
  }
  viewer_->show();
}

}  // namespace kt
