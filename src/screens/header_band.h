#pragma once
// Pieces shared by the full-screen screens: the logo in the header band and
// the bottom band.
class QLabel;
class QWidget;

namespace kt {

inline constexpr int kBottomBandHeight = 23;

// The logo picture at its display size (136 × 27 at 96 dpi), white keyed.
void drawLogo(QLabel* logoImg, QWidget* logoPnl, int dpi);
// A bottom band with the one-line notice and the silver line along its top.
QWidget* makeBottomBand(QWidget* parent);
void placeBottomBand(QWidget* band, QWidget* screen);
// Horizontal logical resolution of the screen the widget is on.
int screenDpi(const QWidget* w);

}  // namespace kt
