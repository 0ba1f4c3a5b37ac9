/*
 * Exercises the widget set (TplButton, TplLabel, TNumEdit, SplitterBar) under GoogleTest, with one
 * QApplication on Qt's offscreen platform so no display is needed. Each test first makes sure the
 * application exists, either through app() or through Screen's AppFirst base. Screen builds a
 * shown, active dialog holding a line edit, a number field and a button, and it counts the
 * button's clicks. The tests drive it with QTest key and mouse clicks, or with hand-built mouse
 * events from sendMouse, then check the emitted signals, the focus, the window masks and the
 * pixels of grabbed images.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <string>
#include <vector>

#include "widgets/caption_label.h"
#include "widgets/numeric_edit.h"
#include "widgets/rounded_button.h"
#include "widgets/splitter_bar.h"

namespace kt {
namespace {

// Builds the application once per process and returns it on every later call. argc and argv are
// static because QApplication keeps references to them for its whole life. The platform variable
// is set inside the initialiser so it is in place before the constructor reads it.
QApplication& app() {
  static int argc = 1;
  static char name[] = "widgets_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *a;
}

// A dialog with an edit, a number field and a button, shown and active.
struct AppFirst {
  // Base classes are built before members, so deriving Screen from this type creates the
  // QApplication before Screen's QDialog member exists.
  AppFirst() { app(); }
};
struct Screen : AppFirst {
  QDialog form;
  // The child widgets are owned by form and are deleted with it, so Screen does not delete them
  // itself.
  QLineEdit* other = new QLineEdit(&form);
  TNumEdit* num = new TNumEdit(&form);
  TplButton* btn = new TplButton(&form);
  int clicks = 0;
  Screen() {
    form.resize(300, 120);
    other->setGeometry(10, 10, 100, 24);
    num->setGeometry(10, 40, 100, 24);
    num->setObjectName("TimeNEdt");
    btn->setObjectName("CancelBtn");
    btn->move(150, 10);
    // The lambda captures this, which stays valid because the button and its connection are
    // destroyed together with the Screen.
    QObject::connect(btn, &TplButton::clicked, [this] { ++clicks; });
    form.show();
    form.activateWindow();
    // Focus changes and key events only reach widgets of an active window, so every test that
    // builds a Screen waits for activation here.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
};

// Sends the event straight to the widget, so a move can carry a held button that QTest's helpers
// would not set. The button is always LeftButton, and held gives the buttons still down after the
// event.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons held) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(TplButtonKeys, EscClicksTheCancelButtonWhereverTheFocusIs) {
  struct Case {
    const char* name;
    bool cancel, hasFocus;
    Qt::KeyboardModifiers mods;
    bool clicked;
  } const cases[] = {
      {"cancel button", true, true, Qt::NoModifier, true},
      {"not a cancel button", false, true, Qt::NoModifier, false},
      {"cancel without HasFocus", true, false, Qt::NoModifier, false},
      {"with Shift", true, true, Qt::ShiftModifier, false},
      {"with Ctrl", true, true, Qt::ControlModifier, false},
  };
  // Each case gets a fresh Screen, so clicks starts at 0. Escape is typed into the other edit, not
  // into the button, and only the case with Cancel set, HasFocus set and no modifier counts one
  // click.
  for (const auto& c : cases) {
    Screen s;
    s.btn->setCancel(c.cancel);
    s.btn->setHasFocus(c.hasFocus);
    s.other->setFocus();
    QTest::keyClick(s.other, Qt::Key_Escape, c.mods);
    EXPECT_EQ(s.clicks, c.clicked ? 1 : 0) << c.name;
  }
  // From the number field as well.
  Screen s;
  s.btn->setCancel(true);
  s.num->setFocus();
  QTest::keyClick(s.num, Qt::Key_Escape);
  EXPECT_EQ(s.clicks, 1);
}

// Return clicks only the button that holds the focus; a disabled button ignores it, so the count
// stays at 1.
TEST(TplButtonKeys, EnterClicksTheFocusedButtonOnly) {
  Screen s;
  s.btn->setFocus();
  QTest::keyClick(s.btn, Qt::Key_Return);
  EXPECT_EQ(s.clicks, 1);
  // The button must not stay drawn as pressed after a keyboard click.
  EXPECT_FALSE(s.btn->isPressed());
  s.btn->setEnabled(false);
  QTest::keyClick(s.btn, Qt::Key_Return);
  EXPECT_EQ(s.clicks, 1);
}

TEST(TplButtonClick, ModalResultReachesTheDialogBeforeTheHandler) {
  Screen s;
  s.btn->setDialogResult(mrCancel);
  int seen = -1;
  QObject::connect(s.btn, &TplButton::clicked, [&] { seen = s.form.result(); });
  // The dialog starts at mrOk, so a result written only after the handler would make seen read
  // mrOk instead of mrCancel.
  s.form.setResult(mrOk);
  QTest::mouseClick(s.btn, Qt::LeftButton);
  EXPECT_EQ(seen, mrCancel);
  EXPECT_EQ(s.clicks, 1);
  // A non-modal dialog stays open.
  EXPECT_TRUE(s.form.isVisible());

  // A modal dialog ends with the button's result; none leaves it open.
  QDialog form;
  auto* none = new TplButton(&form);
  auto* yes = new TplButton(&form);
  yes->move(0, 30);
  yes->setDialogResult(mrYes);
  bool stillOpenAfterNone = false;
  // A zero timer runs inside exec()'s event loop, once the modal dialog is up. Clicking the button
  // without a result must leave the dialog open, and clicking yes then ends exec() with mrYes.
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(none, Qt::LeftButton);
    stillOpenAfterNone = form.isVisible();
    QTest::mouseClick(yes, Qt::LeftButton);
  });
  // If neither click ends the dialog, reject() stops exec() after five seconds, and the EXPECT_EQ
  // below then fails instead of hanging.
  QTimer::singleShot(5000, &form, &QDialog::reject);  // a failing test must not hang
  EXPECT_EQ(form.exec(), mrYes);
  EXPECT_TRUE(stillOpenAfterNone);
}

TEST(TplButtonMouse, LeavingWhilePressedCancelsTheClick) {
  Screen s;
  const QPoint inside(10, 10), outside(200, 10);
  // Pressing inside the button marks it pressed and moves the focus to it, because HasFocus is on
  // by default in this Screen.
  sendMouse(s.btn, QEvent::MouseButtonPress, inside, Qt::LeftButton);
  EXPECT_TRUE(s.btn->isPressed());
  EXPECT_TRUE(s.btn->hasFocus());
  sendMouse(s.btn, QEvent::MouseMove, outside, Qt::LeftButton);
  EXPECT_FALSE(s.btn->isPressed());
  sendMouse(s.btn, QEvent::MouseMove, inside, Qt::LeftButton);
  EXPECT_TRUE(s.btn->isPressed());
  sendMouse(s.btn, QEvent::MouseMove, outside, Qt::LeftButton);
  // The release carries NoButton as the held state, since the left button has just come up. The
  // pointer is outside, so no click is counted.
  sendMouse(s.btn, QEvent::MouseButtonRelease, outside, Qt::NoButton);
  EXPECT_EQ(s.clicks, 0);
  EXPECT_FALSE(s.btn->isPressed());

  // Without HasFocus the button is clicked but takes no focus.
  s.other->setFocus();
  // With HasFocus off, the click still counts but the focus stays on the other edit.
  s.btn->setHasFocus(false);
  QTest::mouseClick(s.btn, Qt::LeftButton);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_TRUE(s.other->hasFocus());
}

TEST(TplButtonFocus, FocusIsReportedOnlyWithHasFocus) {
  Screen s;
  int enters = 0, exits = 0;
  QObject::connect(s.btn, &TplButton::focusEnter, [&] { ++enters; });
  QObject::connect(s.btn, &TplButton::focusExit, [&] { ++exits; });
  s.btn->setFocus();
  s.other->setFocus();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // This second focus counts the second enter, with HasFocus still on.
  s.btn->setFocus();
  // Turning HasFocus off while the button holds the focus takes the focus away from it without a
  // focusExit.
  s.btn->setHasFocus(false);
  EXPECT_FALSE(s.btn->hasFocus());
  EXPECT_EQ(exits, 1);  // dropping the focus with HasFocus off is not reported
  s.num->setFocus();
  // Tab order is other, num, btn; Tab from num skips the button and wraps to other.
  QTest::keyClick(s.num, Qt::Key_Tab);  // Tab passes over the button
  EXPECT_TRUE(s.other->hasFocus());
  s.btn->setFocus();
  EXPECT_EQ(enters, 2);
}

TEST(TplButtonShape, RoundedStylesClipTheWindowAndOthersDoNot) {
  app();
  struct Case {
    TplButton::TplButtonStyle style;
    bool clipped;
  } const cases[] = {
      {TplButton::bsRoundRect, true},      {TplButton::bsRoundRectNoFrame, true},
      {TplButton::bsNormal, false},        {TplButton::bsFlat, false},
      {TplButton::bsFlatNoFrame, false},
  };
  for (const auto& c : cases) {
    TplButton b;
    b.setButtonStyle(TplButton::bsRoundRect);
    // Every case starts from a rounded style, so the styles without rounding must clear a mask
    // that was already set.
    b.setButtonStyle(c.style);  // from rounded to each style
    EXPECT_EQ(!b.mask().isEmpty(), c.clipped) << c.style;
    if (c.clipped) {
      // The corner point must lie outside the rounded outline, and the midpoints of the top and
      // right edges inside it.
      EXPECT_FALSE(b.mask().contains(QPoint(0, 0))) << c.style;
      EXPECT_TRUE(b.mask().contains(QPoint(37, 0))) << c.style;
      EXPECT_TRUE(b.mask().contains(QPoint(74, 13))) << c.style;
    }
  }
  // Rebuilt on resize and on a new diameter.
  TplButton b;
  b.setButtonStyle(TplButton::bsRoundRect);
  b.show();
  b.resize(120, 40);
  // The mask is rebuilt for the new size, so its bounds follow the resize to 120 by 40.
  EXPECT_EQ(b.mask().boundingRect(), QRect(0, 0, 120, 40));
  EXPECT_FALSE(b.mask().contains(QPoint(0, 0)));
  // A diameter of 0 gives square corners, so the corner pixel becomes part of the mask.
  b.setRoundDiameter(0);
  EXPECT_TRUE(b.mask().contains(QPoint(0, 0)));
  b.setRoundDiameter(30);
  EXPECT_FALSE(b.mask().contains(QPoint(3, 3)));
}

TEST(TplButtonCaption, NameUntilACaptionIsSetAndTopsFollowTheFont) {
  app();
  QWidget parent;
  auto* b = new TplButton(&parent);
  b->setObjectName("NextBtn");
  // Until a caption is set, the first caption shows the object name; after one is set, renaming
  // the widget leaves it alone.
  EXPECT_EQ(b->captionA().caption(), "NextBtn");
  b->captionA().setCaption(QStringLiteral("次へ"));
  b->setObjectName("Other");
  EXPECT_EQ(b->captionA().caption(), QStringLiteral("次へ"));

  const int a = QFontMetrics(b->font()).height();
  b->resize(75, 26);
  // One line is centred and then moved one pixel down. With a font height of 10: (26 - 10) / 2 + 1
  // = 9.
  EXPECT_EQ(b->captionTop(), (26 - a) / 2 + 1);
  b->captionB().setCaption("2");
  // Two lines with a 4-pixel gap are centred without the extra pixel. With height 10: (26 - 20 -
  // 4) / 2 = 1.
  EXPECT_EQ(b->captionTop(), (26 - 2 * a - 4) / 2);
  // An explicit top turns vertical centring off and is kept exactly.
  b->setCaptionTop(9);
  EXPECT_FALSE(b->captionVertCenter());
  EXPECT_EQ(b->captionTop(), 9);
}

// Counts pixels of a colour (within a small tolerance) in a rectangle.
int countNear(const QImage& img, const QRect& r, QColor want, int tol = 40) {
  // Both edges of the rectangle are included, because QRect's right() and bottom() are inclusive.
  // Each channel must lie within tol of want; for example (220, 230, 250) counts as white at tol
  // 40.
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - want.red()) <= tol && std::abs(c.green() - want.green()) <= tol &&
          std::abs(c.blue() - want.blue()) <= tol)
        ++n;
    }
  return n;
}

TEST(TplButtonPaint, RoundedOrangeButtonWithWhiteText) {
  app();
  QWidget back;
  back.resize(140, 60);
  back.setAutoFillBackground(true);
  QPalette pal = back.palette();
  // A pure blue background makes any clipped corner show the parent's colour in the grab.
  pal.setColor(QPalette::Window, QColor(0, 0, 255));
  back.setPalette(pal);
  auto* b = new TplButton(&back);
  b->setGeometry(20, 10, 100, 40);
  b->setButtonStyle(TplButton::bsRoundRect);
  b->setRoundDiameter(16);
  b->setGradation(false);
  // The value is given in blue-green-red order: bytes 00, 80, FF read as B, G, R give the RGB
  // orange FF, 80, 00 checked below.
  b->setColor(colorFromBgr(0x0080FF));  // orange
  b->setFontColor(Qt::white);
  QFont f = b->font();
  f.setPixelSize(20);
  f.setBold(true);
  b->setFont(f);
  b->captionA().setCaption("OK");
  // Grabbing the parent captures the child button together with the background around its clipped
  // corners.
  const QImage img = back.grab().toImage();

  const QColor orange(0xFF, 0x80, 0x00), blue(0, 0, 255), frame(0x75, 0x75, 0x75);
  EXPECT_EQ(img.pixelColor(20 + 50, 10 + 3), orange);
  EXPECT_EQ(img.pixelColor(20 + 5, 10 + 35), orange);
  EXPECT_EQ(img.pixelColor(20 + 50, 10), frame);            // top edge
  // With a 16-pixel diameter, both the top-left and bottom-right corner pixels fall outside the
  // mask and show the blue parent.
  EXPECT_EQ(img.pixelColor(20, 10), blue);                  // clipped corner
  EXPECT_EQ(img.pixelColor(20 + 99, 10 + 39), blue);
  const QRect text(20 + 30, 10 + 8, 40, 24);
  // Bold white text drawn at 20 pixels must leave well over 20 white pixels in the middle of the
  // button, and none in the strip to its left.
  EXPECT_GT(countNear(img, text, Qt::white), 20);
  EXPECT_EQ(countNear(img, QRect(20 + 3, 10 + 8, 20, 24), Qt::white), 0);  // left of the text
}

TEST(TplButtonPaint, FocusMarkOnlyOnTheFocusedButton) {
  Screen s;
  s.btn->setButtonStyle(TplButton::bsRoundRect);
  s.btn->captionA().setCaption("");
  const QColor mark(0x20, 0x20, 0x20);
  // Row 2 runs along the dotted focus outline, and x from 10 to 64 keeps clear of the rounded
  // corners.
  const QRect topRow(10, 2, 55, 1);  // along the dotted outline, away from the corners
  EXPECT_EQ(countNear(s.btn->grab().toImage(), topRow, mark, 0), 0);
  s.btn->setFocus();
  const int dots = countNear(s.btn->grab().toImage(), topRow, mark, 0);
  // The tolerance is 0, so only exact mark pixels count. A dot on every other pixel of 55 gives 27
  // or 28, and the bounds allow one pixel of slack each way.
  EXPECT_GE(dots, 26);  // every other pixel
  EXPECT_LE(dots, 29);
}

TEST(TplButtonPaint, GradientRowsAndDisabledCaption) {
  app();
  TplButton b;
  b.resize(75, 26);
  b.captionA().setCaption("");
  QImage img = b.grab().toImage();
  EXPECT_EQ(img.pixelColor(37, 2), QColor(250, 250, 250));  // 255 - 63 * 2 / 25
  // The same rule as row 2 gives 255 - 63 * 13 / 25 = 255 - 32 = 223, with integer division.
  EXPECT_EQ(img.pixelColor(37, 13), QColor(223, 223, 223));
  b.captionA().setCaption("WWW");
  b.setEnabled(false);
  img = b.grab().toImage();
  // A disabled caption is drawn in grey (about A0) and never in black, so the text area holds grey
  // pixels and no near-black ones.
  EXPECT_GT(countNear(img, QRect(20, 5, 35, 16), QColor(0xA0, 0xA0, 0xA0), 8), 5);
  EXPECT_EQ(countNear(img, QRect(20, 5, 35, 16), Qt::black, 30), 0);
}

TEST(TplLabelVertical, SizeSwapsAndTextReadsUpwardsAtItsAlignment) {
  app();
  TplLabel label(QStringLiteral("MMMMMM"));
  const QFontMetrics fm(label.font());
  // With auto size on, the label fits the text width and one line's height; vertical mode swaps
  // the two.
  EXPECT_EQ(label.size(), QSize(fm.horizontalAdvance("MMMMMM"), fm.height()));
  label.setVertical(true);
  EXPECT_EQ(label.size(), QSize(fm.height(), fm.horizontalAdvance("MMMMMM")));

  // In a tall label the ink sits at the top or the bottom as aligned.
  label.setAutoSize(false);
  label.resize(fm.height(), 300);
  label.setColor(Qt::white);
  // Sets the alignment, grabs the label and returns the first and last rows holding any near-black
  // pixel, or -1 for both when there are none.
  auto inkRows = [&](Qt::Alignment a) {
    label.setAlignment(a);
    const QImage img = label.grab().toImage();
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
      if (countNear(img, QRect(0, y, img.width(), 1), Qt::black, 100) > 0) {
        if (top < 0) top = y;
        bottom = y;
      }
    return std::pair{top, bottom};
  };
  const int w = fm.horizontalAdvance("MMMMMM");
  const auto [t1, b1] = inkRows(Qt::AlignLeft | Qt::AlignTop);
  EXPECT_GE(t1, 0);
  // Top-aligned text that reads upwards covers at most the text's width in rows, starting from the
  // top.
  EXPECT_LE(b1, w);
  const auto [t2, b2] = inkRows(Qt::AlignLeft | Qt::AlignBottom);
  // Bottom-aligned text ends inside the 300 rows and starts no higher than 300 minus the text
  // width.
  EXPECT_GE(t2, 300 - w);
  EXPECT_LT(b2, 300);
}

TEST(TNumEditWidget, TypingGroupsAndKeepsTheValue) {
  Screen s;
  s.num->setFocus();
  int changes = 0;
  QObject::connect(s.num, &TNumEdit::changed, [&] { ++changes; });
  QTest::keyClicks(s.num, "1234567");
  EXPECT_EQ(s.num->text(), "1,234,567");
  // The value is kept scaled by 10000, so 1,234,567 is stored as 12345670000; changed fires once
  // per typed digit.
  EXPECT_EQ(s.num->value(), 1234567LL * 10000);
  EXPECT_EQ(changes, 7);
  // Minus adds a sign in front wherever the caret is.
  QTest::keyClick(s.num, Qt::Key_Minus);
  EXPECT_EQ(s.num->text(), "-1,234,567");
  QTest::keyClick(s.num, Qt::Key_Backspace);
  // Backspace at the end drops the 7 and the grouping is redone: -1,234,56 becomes -123,456.
  EXPECT_EQ(s.num->text(), "-123,456");
  EXPECT_EQ(s.num->value(), -123456LL * 10000);
  QTest::keyClick(s.num, Qt::Key_Left);
  QTest::keyClick(s.num, Qt::Key_Home);
  // Left and Home do not move the caret, so the 7 is appended: -123,4567 regroups to -1,234,567,
  // with the caret still at the end.
  QTest::keyClicks(s.num, "7");
  EXPECT_EQ(s.num->text(), "-1,234,567");
  EXPECT_EQ(s.num->cursorPosition(), s.num->text().size());
}

TEST(TNumEditWidget, EnteringSelectsAllLeavingPadsDecimals) {
  Screen s;
  ASSERT_TRUE(s.num->setFixDecimal(2));
  // 125000 / 10000 = 12.5, shown without padding to two decimals while the field is set from code.
  s.num->setValue(125000);
  EXPECT_EQ(s.num->text(), "12.5");
  s.other->setFocus();
  QTest::keyClick(s.other, Qt::Key_Tab);
  ASSERT_TRUE(s.num->hasFocus());
  // Entering with Tab selects the whole text, so the next digit replaces it.
  EXPECT_EQ(s.num->selectedText(), "12.5");
  QTest::keyClicks(s.num, "3");
  EXPECT_EQ(s.num->text(), "3");
  QTest::keyClicks(s.num, ".");
  // A trailing point leaves the value unchanged: 3 becomes 30000.
  EXPECT_EQ(s.num->value(), 30000);
  s.other->setFocus();
  // Leaving the field pads the text to two decimals; the value does not change.
  EXPECT_EQ(s.num->text(), "3.00");
  EXPECT_EQ(s.num->value(), 30000);

  // A click only puts the caret at the end.
  QTest::mouseClick(s.num, Qt::LeftButton, {}, QPoint(5, 12));
  EXPECT_TRUE(s.num->hasFocus());
  EXPECT_FALSE(s.num->hasSelectedText());
  // A click gives no selection and puts the caret after the fourth character of "3.00".
  EXPECT_EQ(s.num->cursorPosition(), 4);
}

TEST(TNumEditWidget, LimitsBeepsAndSettings) {
  Screen s;
  ASSERT_TRUE(s.num->setMaxDegits(3));
  // 18 and 0 are refused, and the setting stays at 3.
  EXPECT_FALSE(s.num->setMaxDegits(18));
  EXPECT_FALSE(s.num->setMaxDegits(0));
  EXPECT_EQ(s.num->maxDegits(), 3);
  // 4 and -1 are refused, and the decimals stay at 0.
  EXPECT_FALSE(s.num->setFixDecimal(4));
  EXPECT_FALSE(s.num->setFixDecimal(-1));
  EXPECT_EQ(s.num->fixDecimal(), 0);
  int beeps = 0;
  QObject::connect(s.num, &TNumEdit::beeped, [&] { ++beeps; });
  s.num->setFocus();
  QTest::keyClicks(s.num, "1234.x");
  EXPECT_EQ(s.num->text(), "123");
  // The 'x' is dropped silently, so only the over-long digit and the point, which is not allowed
  // with no decimals, emit beeped.
  EXPECT_EQ(beeps, 2);  // the fourth digit and the point
  EXPECT_FALSE(s.num->testAttribute(Qt::WA_InputMethodEnabled));
}

// Up and Down belong to the screen; every other key is reported.
class KeyCounter : public QObject {
 public:
  int up = 0, down = 0;
  // Counts Up and Down key presses that reach the filtered object, and returns false so that
  // normal delivery goes on.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      up += k == Qt::Key_Up;
      down += k == Qt::Key_Down;
    }
    return false;
  }
};

TEST(TNumEditWidget, ArrowsGoToTheScreenAndForeignTextIsChecked) {
  Screen s;
  KeyCounter counter;
  s.form.installEventFilter(&counter);
  std::vector<int> reported;
  QObject::connect(s.num, &TNumEdit::keyDown, [&](int k, Qt::KeyboardModifiers) {
    reported.push_back(k);
  });
  s.num->setFocus();
  // Up and Down must travel on to the form, where the filter counts them, and they are not
  // reported through keyDown.
  QTest::keyClick(s.num, Qt::Key_Up);
  QTest::keyClick(s.num, Qt::Key_Down);
  // Backspace is handled by the field itself and is not reported either; only the digit key is.
  QTest::keyClick(s.num, Qt::Key_Backspace);
  QTest::keyClick(s.num, Qt::Key_5);
  EXPECT_EQ(counter.up, 1);
  EXPECT_EQ(counter.down, 1);
  EXPECT_EQ(reported, std::vector<int>{Qt::Key_5});

  QApplication::clipboard()->setText("abc");
  // Pasting text that is not a number leaves the field unchanged.
  QTest::keyClick(s.num, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(s.num->text(), "5");
  QApplication::clipboard()->setText("12345");
  QTest::keyClick(s.num, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(s.num, Qt::Key_V, Qt::ControlModifier);
  // This assertion stops the test if the offscreen platform's clipboard does not hold the text,
  // before the paste result below is judged.
  ASSERT_EQ(QApplication::clipboard()->text(), "12345");
  EXPECT_EQ(s.num->text(), "12,345");
  EXPECT_EQ(s.num->value(), 12345LL * 10000);
  QTest::keyClick(s.num, Qt::Key_A, Qt::ControlModifier);
  // Deleting the whole text leaves an empty field with the value 0.
  QTest::keyClick(s.num, Qt::Key_Delete);
  EXPECT_EQ(s.num->text(), "");
  EXPECT_EQ(s.num->value(), 0);
}

// The splitter reports the pointer's way since the press, the last one at the
// release; other buttons and moves without a press report nothing.
TEST(SplitterBarDrag, ReportsTheWaySinceThePressUntilTheRelease) {
  app();
  QWidget host;
  host.resize(200, 200);
  auto* bar = new SplitterBar(QStringLiteral("Bar"), Qt::gray, &host);
  bar->setGeometry(50, 0, 5, 200);
  std::vector<std::string> seen;
  QObject::connect(bar, &SplitterBar::pressed, [&] { seen.push_back("pressed"); });
  QObject::connect(bar, &SplitterBar::dragged, [&](QPoint d) {
    seen.push_back("dragged " + std::to_string(d.x()) + "," + std::to_string(d.y()));
  });
  QObject::connect(bar, &SplitterBar::released, [&] { seen.push_back("released"); });
  host.show();

  // A move with no button held reports nothing, and a right-button press and release are ignored
  // as well.
  QTest::mouseMove(bar, {2, 100});
  QTest::mousePress(bar, Qt::RightButton, {}, {2, 100});
  QTest::mouseRelease(bar, Qt::RightButton, {}, {2, 100});
  EXPECT_TRUE(seen.empty());

  QTest::mousePress(bar, Qt::LeftButton, {}, {2, 100});
  // The move is built by hand so it carries the held left button; the offset is taken from the
  // press at (2, 100): (32 - 2, 90 - 100) gives 30, -10.
  QMouseEvent move(QEvent::MouseMove, QPointF(32, 90), bar->mapToGlobal(QPointF(32, 90)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  // The release position gives the last offset: (-8 - 2, 104 - 100) = (-10, 4), reported just
  // before released.
  QTest::mouseRelease(bar, Qt::LeftButton, {}, {-8, 104});
  EXPECT_EQ(seen, (std::vector<std::string>{"pressed", "dragged 30,-10", "dragged -10,4", "released"}));
}

}  // namespace
}  // namespace kt
