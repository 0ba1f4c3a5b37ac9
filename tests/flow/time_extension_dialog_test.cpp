// The three extension dialogs driven as the proctor drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <optional>

#include "../support/test_support.h"
#include "../support/test_app.h"
#include "dialog_script.h"
#include "flow/time_extension.h"
#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"
#include "ui/kt_application.h"
#include "ui/message_dialog.h"
#include "foundation/text_codec.h"
#include "widgets/numeric_edit.h"
#include "widgets/rounded_button.h"

namespace kt {

// One application for this program, on Qt's offscreen platform: no WebEngine here.
namespace {

using test::DialogScript;

// Finds a TplButton child by object name and clicks it. A failed ASSERT_TRUE in a void helper
// returns only from this helper, so the calling script step goes on after the missing button is
// reported.
void click(QWidget* dialog, const char* name) {
  auto* b = dialog->findChild<TplButton*>(QString::fromLatin1(name));
  ASSERT_TRUE(b) << name;
  b->click();
}

// Replaces the field's text with the keys typed.
void typeMinutes(QWidget* dialog, const QString& keys) {
  // The field is found by the object name "TimeNEdt". Selecting everything first makes the typed
  // keys replace the text rather than add to it, so typing "23" over "10" leaves "23", not "1023".
  auto* edit = dialog->findChild<TNumEdit*>(QStringLiteral("TimeNEdt"));
  ASSERT_TRUE(edit);
  edit->selectAll();
  QTest::keyClicks(edit, keys);
}

// Each test gets the offscreen application, a scratch exam folder in dir_, and a responder that
// answers every QMessageBox instead of showing it. writeSetup and add() use the same relative
// path, so the folder must be where ReadIni resolves it.
class TimeExtension : public ::testing::Test {
 protected:
  void SetUp() override {
    test::testApp(test::Display::Offscreen);
    // Records the box text and whether the box's centre falls inside its parent's frame, then
    // returns 1 so the box closes with no input. messages_ stays empty in every flow that is
    // expected to show no box.
    setMessageBoxResponder([this](QMessageBox& box) {
      messages_.push_back(box.text());
      QWidget* owner = box.parentWidget();
      overOwner_.push_back(owner && owner->frameGeometry().contains(box.geometry().center()));
      return 1;
    });
  }
  // Clearing the responder stops later tests from writing into this fixture's vectors once it is
  // gone.
  void TearDown() override { setMessageBoxResponder({}); }
  // Writes part 1's setup.ini in CP932 with 試験区分=1 and the part time all. add is written only when
  // given, so std::nullopt leaves no add key; writeSetup(45, 10) gives all=45 and add=10.
  void writeSetup(int all, std::optional<int> add) {
    std::string text = "[基本情報]\r\n試験区分=1\r\n[試験時間]\r\nall=" + std::to_string(all) + "\r\n";
    if (add) text += "add=" + std::to_string(*add) + "\r\n";
    test::writeBytes(dir_ / "system/1/setup.ini", test::sjis(text));
  }
  // An absent add key reads as "", which the cases use for "never written".
  std::string add() { return ReadIni("system/1/setup.ini", "試験時間", "add"); }

  test::ScratchFolder dir_;
  std::vector<QString> messages_;
  std::vector<bool> overOwner_;  // each message box stood over the dialog that showed it
};

// Object names of the three dialogs in the order they open. The log lines below label 0220 as step
// 1/3, 0200 as 2/3 and 0210 as 3/3.
const QString k0220 = QStringLiteral("frmKTTP0220"), k0200 = QStringLiteral("frmKTTP0200"),
              k0210 = QStringLiteral("frmKTTP0210");

// The name is captured as a pointer, so callers must pass string literals that outlive the script.
DialogScript::Action press(const char* name) {
  return [name](QWidget* d) { click(d, name); };
}
// Types the minutes and then confirms either with Return in the field or with OkBtn, so cases can
// show that both paths store the same value.
DialogScript::Action setMinutes(const QString& keys, bool enter = false) {
  return [keys, enter](QWidget* d) {
    typeMinutes(d, keys);
    if (enter)
      QTest::keyClick(d->findChild<TNumEdit*>(QStringLiteral("TimeNEdt")), Qt::Key_Return);
    else
      click(d, "OkBtn");
  };
}

// Each case lists the script steps, whether add changed, add's stored text afterwards, the dialogs
// seen in order, and the closing text. "5-" stores -5, so the sign may be typed after the digits.
// Entering the current value, 10 over 10, ends the flow after step 2 with no third dialog.
TEST_F(TimeExtension, ProctorRunsTheThreeSteps) {
  const struct {
    const char* what;
    int all;
    std::optional<int> before;
    std::vector<DialogScript::Action> actions;
    bool changed;
    std::string addAfter;
    std::vector<QString> dialogs;
    QString finalText;
  } cases[] = {
      {"limit of 45 accepted", 45, std::nullopt, {press("OkBtn"), setMinutes("23"), press("OkBtn")}, true, "23",
       {k0220, k0200, k0210}, QStringLiteral("試験時間を23分延長しました。")},
      {"Enter sets like the button", 45, 0, {press("OkBtn"), setMinutes("20", true), press("OkBtn")}, true, "20",
       {k0220, k0200, k0210}, QStringLiteral("試験時間を20分延長しました。")},
      {"10 to 0 lifts the extension", 45, 10, {press("OkBtn"), setMinutes("0"), press("OkBtn")}, true, "0",
       {k0220, k0200, k0210}, QStringLiteral("試験時間の延長を解除しました。")},
      {"10 to 15 changes it", 45, 10, {press("OkBtn"), setMinutes("15"), press("OkBtn")}, true, "15",
       {k0220, k0200, k0210}, QStringLiteral("試験時間の延長を15分に変更しました。")},
      {"a negative entry shortens the part", 45, 0, {press("OkBtn"), setMinutes("5-"), press("OkBtn")}, true, "-5",
       {k0220, k0200, k0210}, QStringLiteral("試験時間を-5分延長しました。")},
      {"the same value again is no change", 45, 10, {press("OkBtn"), setMinutes("10")}, false, "10", {k0220, k0200},
       QString()},
      {"back on step 1", 45, 10, {press("CancelBtn")}, false, "10", {k0220}, QString()},
      {"back on step 2", 45, std::nullopt, {press("OkBtn"), press("CancelBtn")}, false, "", {k0220, k0200}, QString()},
  };
  // setup.ini is rewritten for every case, so no add value carries over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSetup(c.all, c.before);
    DialogScript script(c.actions);
    // There is no parent and part "1" is used. The result is true only in the cases where the
    // stored add changed.
    EXPECT_EQ(ExtendExamTime(nullptr, QStringLiteral("1")), c.changed);
    EXPECT_EQ(add(), c.addAfter);
    EXPECT_EQ(script.seen, c.dialogs);
    EXPECT_EQ(script.finalText, c.finalText);
    // No case shows a message box, and no modal dialog may stay open once ExtendExamTime returns.
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(QApplication::activeModalWidget());
  }
}

// With all=45 the limit is 23, so 24 is refused. The dialog stays open with add still 5 until 23
// is accepted, and the single refusal box must stand over that dialog.
TEST_F(TimeExtension, EntryAboveTheLimitIsRefusedAndTheDialogStays) {
  writeSetup(45, 5);
  DialogScript script({press("OkBtn"), [&](QWidget* d) {
                         typeMinutes(d, QStringLiteral("24"));
                         click(d, "OkBtn");
                         // Still open, untouched, and the proctor may correct the entry.
                         EXPECT_TRUE(d->isVisible());
                         EXPECT_EQ(add(), "5");
                         typeMinutes(d, QStringLiteral("23"));
                         click(d, "OkBtn");
                       },
                       press("OkBtn")});
  // Accepting 23 over the stored 5 counts as a change and ends with the "changed to" text.
  EXPECT_TRUE(ExtendExamTime(nullptr, QStringLiteral("1")));
  EXPECT_EQ(messages_, std::vector<QString>{QStringLiteral("23分以上は設定できません。")});
  EXPECT_EQ(overOwner_, std::vector<bool>{true});
  EXPECT_EQ(add(), "23");
  EXPECT_EQ(script.finalText, QStringLiteral("試験時間の延長を23分に変更しました。"));
}

TEST_F(TimeExtension, PartWithoutTimeAcceptsNothingAboveZero) {
  // No "all": the limit is 0; nothing divides by the time.
  test::writeBytes(dir_ / "system/1/setup.ini", test::sjis("[基本情報]\r\n試験区分=1\r\n"));
  // With no all key the limit is 0, so 1 is refused. Cancel then ends the flow with false, and no
  // add key is written.
  DialogScript script({press("OkBtn"), [&](QWidget* d) {
                         typeMinutes(d, QStringLiteral("1"));
                         click(d, "OkBtn");
                         click(d, "CancelBtn");
                       }});
  EXPECT_FALSE(ExtendExamTime(nullptr, QStringLiteral("1")));
  EXPECT_EQ(messages_, std::vector<QString>{QStringLiteral("0分以上は設定できません。")});
  EXPECT_EQ(add(), "");
}

// The log is read back from CP932. Each line is searched from where the previous one was found, so
// the four lines must appear in this order. The minutes setting is logged under KTTP0220's prefix
// with the 2/3 step.
TEST_F(TimeExtension, EveryStepIsLogged) {
  writeSetup(50, std::nullopt);
  DialogScript script({press("OkBtn"), setMinutes("25"), press("OkBtn")});
  ASSERT_TRUE(ExtendExamTime(nullptr, QStringLiteral("1")));
  const std::string log = cp932ToUtf8(test::readBytes(dir_ / "system/1/log.txt"));
  std::size_t at = 0;
  for (const char* line : {"KTTP0220：試験時間延長(1/3)：表示処理", "KTTP0200：試験時間延長(2/3)：表示処理",
                           "KTTP0220：試験時間延長(2/3)：延長時間設定：25分", "KTTP0210：試験時間延長(3/3)：表示処理"}) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kt
