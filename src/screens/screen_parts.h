#pragma once
// Small pieces the registration screens share: the framed heading and value
// panels, the picture control, and the scroll box holding a fixed-size design.
#include <QColor>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <optional>

class QLabel;

namespace kt {

class TplButton;

// A panel drawn as a frame colour around a fill colour.
class FramedPanel : public QWidget {
  Q_OBJECT
 public:
  FramedPanel(const QColor& fill, const QColor& frame, QWidget* parent);
  // A child kept covering the whole panel (the centred caption of a heading).
  void setFillChild(QWidget* child);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QColor fill_, frame_;
  QWidget* fillChild_ = nullptr;
};

// Light blue heading panel with a centred caption, and the white value panel beside it.
FramedPanel* makeHeadingPanel(const QString& name, const QString& labelName, const QString& caption,
                              QWidget* parent);
FramedPanel* makeValuePanel(const QString& name, QWidget* parent);

// A flat coloured panel (rules, lines, the panels screens are built of).
QWidget* makePanel(const QString& name, const QColor& colour, QWidget* parent);

// Image control: draws its picture at an offset inside itself.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);
  void setPicture(const QPixmap& picture, QPoint at);
  const QPixmap& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPixmap picture_;
  QPoint at_;
};

// Label with a pixel font size, sized to its text; names the control. A
// colour, when given, is its text colour.
QLabel* makeLabel(const QString& name, const QString& text, int pixelSize, QWidget* parent,
                  std::optional<QColor> colour = std::nullopt);

// Flat rounded button of the test screens (end button, "<" / ">"): colours,
// hint, hand cursor, 14-pixel caption.
TplButton* makeRoundButton(const QString& name, const QString& caption, const QString& hint, const QColor& colour,
                           const QColor& fontColour, QWidget* parent);

// Rounded step button ("≫", "≪") with its hint.
TplButton* makeStepButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent);

// Borderless scroll box around a design page of fixed size; it scrolls when the
// launcher gives the screen less height than the design.
QScrollArea* makeScrollBox(const QString& name, QWidget* screen, QWidget* page);

}  // namespace kt
