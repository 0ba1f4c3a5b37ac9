// Widget gallery: every button style, the caption alignments, pictures, the
// turned caption label and the number fields on one screen.
//   kt-widget-gallery [--screenshot file.png]
#include <QCommandLineParser>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "ui/base_screen.h"
#include "ui/kt_application.h"
#include "widgets/caption_label.h"
#include "widgets/numeric_edit.h"
#include "widgets/rounded_button.h"

namespace {

// Draws a 16x16 sample with a blue disc on a white ground, or on a magenta ground when keyed is
// set; KeyedBtn pairs the keyed version with setTransparent so the two picture buttons can be
// compared.
QPixmap samplePicture(bool keyed) {
  QPixmap pm(16, 16);
  pm.fill(keyed ? Qt::magenta : Qt::white);
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x70, 0xC0));
  p.drawEllipse(2, 2, 12, 12);
  return pm;
}

// Every gallery button comes from here: the parent owns it through Qt's object tree, and the
// object name is what findChild uses later to reach NextBtn for the screenshot.
kt::TplButton* button(QWidget* parent, const QString& name, const QString& caption, QRect geom) {
  auto* b = new kt::TplButton(parent);
  b->setObjectName(name);
  b->captionA().setCaption(caption);
  b->setGeometry(geom);
  return b;
}

// Builds on button() and switches it to a flat round-rect look: gradation off, one fill colour
// taken from a BGR-ordered value through colorFromBgr, and white caption text.
kt::TplButton* rounded(QWidget* parent, const QString& name, const QString& caption, QRect geom,
                       quint32 bgr) {
  auto* b = button(parent, name, caption, geom);
  b->setButtonStyle(kt::TplButton::bsRoundRect);
  b->setGradation(false);
  b->setColor(kt::colorFromBgr(bgr));
  b->setFontColor(Qt::white);
  return b;
}

// Section titles are TplLabels placed by their top-left corner at their natural size, with the
// label's own font made bold.
void heading(QWidget* parent, const QString& text, int x, int y) {
  auto* l = new kt::TplLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->move(x, y);
}

}  // namespace

int main(int argc, char** argv) {
  kt::KtApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption shot("screenshot", "Save the gallery as a PNG and exit.", "file");
  parser.addOption(shot);
  // QCommandLineParser::process handles --help and bad options itself and ends the program, so the
  // code below only runs with valid arguments.
  parser.process(app);

  kt::TfrmKTForm form;
  form.setWindowTitle("ktexam widgets");
  form.resize(640, 420);
  form.setAutoFillBackground(true);

  heading(&form, "TplButton", 16, 10);
  // Five 112-wide buttons step 122 apart, leaving 10-pixel gaps; the last spans x 504 to 616,
  // inside the 640-wide form.
  int x = 16;
  const struct {
    kt::TplButton::TplButtonStyle style;
    const char* name;
  } styles[] = {{kt::TplButton::bsNormal, "bsNormal"},
                {kt::TplButton::bsFlat, "bsFlat"},
                {kt::TplButton::bsFlatNoFrame, "bsFlatNoFrame"},
                {kt::TplButton::bsRoundRect, "bsRoundRect"},
                {kt::TplButton::bsRoundRectNoFrame, "bsRoundRectNoFrame"}};
  for (const auto& s : styles) {
    auto* b = button(&form, s.name, s.name, QRect(x, 34, 112, 26));
    b->setButtonStyle(s.style);
    x += 122;
  }

  rounded(&form, "NextBtn", QStringLiteral("次へ"), QRect(16, 74, 100, 34), 0x0080FF);
  rounded(&form, "BackBtn", QStringLiteral("戻る"), QRect(126, 74, 100, 34), 0x808080);
  auto* start = rounded(&form, "StartBtn", QStringLiteral("試験開始"), QRect(236, 74, 120, 34),
                        0x3C9B1E);
  // taEven with 10-pixel left and right insets gives the even caption layout a narrower band than
  // the button's full width.
  start->captionA().setAlignment(kt::TplBtnCaption::taEven);
  start->captionA().setLeft(10);
  start->captionA().setRight(10);
  auto* cancel = rounded(&form, "CancelBtn", QStringLiteral("キャンセル"),
                         QRect(366, 74, 110, 34), 0x404040);
  cancel->setCancel(true);
  auto* off = rounded(&form, "OffBtn", QStringLiteral("無効"), QRect(486, 74, 100, 34), 0xC0C0C0);
  off->setEnabled(false);

  // The second caption line comes from captionB, so this button needs 50 pixels of height rather
  // than 26.
  auto* two = button(&form, "TwoLineBtn", QStringLiteral("試験を"), QRect(16, 120, 110, 50));
  two->captionB().setCaption(QStringLiteral("終了する"));
  auto* left = button(&form, "LeftBtn", "left", QRect(136, 120, 90, 26));
  left->captionA().setAlignment(kt::TplBtnCaption::taLeft);
  auto* right = button(&form, "RightBtn", "right", QRect(136, 150, 90, 26));
  right->captionA().setAlignment(kt::TplBtnCaption::taRight);
  auto* pic = button(&form, "PictureBtn", QStringLiteral("図"), QRect(236, 120, 90, 26));
  pic->image().setPicture(samplePicture(false));
  pic->image().setLeft(6);
  auto* keyed = button(&form, "KeyedBtn", QStringLiteral("透過"), QRect(236, 150, 90, 26));
  keyed->image().setPicture(samplePicture(true));
  keyed->image().setTransparent(true);
  keyed->image().setLeft(6);
  auto* grad = button(&form, "GradBtn", "gradient", QRect(336, 120, 110, 50));
  grad->setGradBeginColor(kt::colorFromBgr(0xFFE0C0));
  grad->setGradEndColor(kt::colorFromBgr(0x804000));
  grad->setFontColor(Qt::white);
  auto* etched = button(&form, "EtchedBtn", "bffEtched", QRect(456, 120, 110, 26));
  etched->setButtonStyle(kt::TplButton::bsFlat);
  etched->setFlatFrameType(kt::TplButton::bffEtched);
  auto* bump = button(&form, "BumpBtn", "bffBump", QRect(456, 150, 110, 26));
  bump->setButtonStyle(kt::TplButton::bsFlat);
  bump->setFlatFrameType(kt::TplButton::bffBump);

  heading(&form, "TplLabel", 16, 190);
  auto* plain = new kt::TplLabel(QStringLiteral("受験者情報の入力"), &form);
  plain->move(16, 214);
  const struct {
    Qt::Alignment align;
    int x;
  } turned[] = {{Qt::AlignLeft | Qt::AlignTop, 16},
                {Qt::AlignHCenter | Qt::AlignVCenter, 56},
                {Qt::AlignRight | Qt::AlignBottom, 96}};
  // Auto-size is off so each turned label keeps its fixed 32x150 box, and the Qt alignment shows
  // where the text sits inside it; the boxes start 40 apart at x 16, 56 and 96.
  for (const auto& t : turned) {
    auto* v = new kt::TplLabel(QStringLiteral("問題文"), &form);
    v->setVertical(true);
    v->setAutoSize(false);
    v->setAlignment(t.align);
    v->setColor(kt::colorFromBgr(0xF0E0D0));
    v->setGeometry(t.x, 240, 32, 150);
  }
  auto* dim = new kt::TplLabel(QStringLiteral("無効"), &form);
  dim->setVertical(true);
  dim->move(140, 240);
  dim->setEnabled(false);

  heading(&form, "TNumEdit", 240, 190);
  auto* minutes = new kt::TNumEdit(&form);
  minutes->setObjectName("TimeNEdt");
  minutes->setMaxDegits(3);
  minutes->setGeometry(240, 214, 120, 26);
  // TNumEdit values are scaled integers, so 10 is shown by multiplying by kNumScale.
  minutes->setValue(10 * kt::kNumScale);
  auto* money = new kt::TNumEdit(&form);
  money->setObjectName("AmountNEdt");
  money->setFixDecimal(2);
  money->setZeroDisplay(true);
  money->setGeometry(240, 248, 200, 26);
  // The integer part is 12345678 scaled by kNumScale, plus a fraction of 5000 in scale units,
  // shown through setFixDecimal(2).
  money->setValue(12345678 * kt::kNumScale + 5000);
  auto* status = new QLabel(&form);
  status->setGeometry(240, 282, 380, 24);
  // The status label is the receiver context, so the connection ends when that label goes; the
  // pointers are captured by value.
  QObject::connect(money, &kt::TNumEdit::changed, status, [=] {
    status->setText(QStringLiteral("Value = %1").arg(money->value()));
  });
  QObject::connect(cancel, &kt::TplButton::clicked, status,
                   [=] { status->setText("CancelBtn clicked"); });

  form.applyUiFont();
  form.show();
  form.activateWindow();
  // The 200 ms wait lets show and activation settle. NextBtn gets focus and processEvents repaints
  // it before the grab, so the picture shows a focused button. The exit code is 0 when the PNG is
  // saved and 1 when it is not.
  if (parser.isSet(shot)) {
    QTimer::singleShot(200, &form, [&] {
      form.findChild<kt::TplButton*>("NextBtn")->setFocus();
      app.processEvents();
      const bool ok = form.grab().save(parser.value(shot), "PNG");
      app.exit(ok ? 0 : 1);
    });
  }
  return app.exec();
}
