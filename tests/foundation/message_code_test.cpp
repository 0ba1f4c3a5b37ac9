/*
 * Checks how decodeMessageCode reads the three-character code at the head of a message. The first
 * letter picks the caption and icon, the second picks the buttons (1 Ok, 2 YesNo, 3 YesNoCancel),
 * and the third picks the default button. The default falls back to 1 when the third character is
 * not a digit within the button count. A message whose second character is not 1 to 3 goes to the
 * status bar instead. Otherwise any detail follows the text after an empty line, and the result is
 * cut to 200 UTF-16 units.
 */
#include <gtest/gtest.h>

#include "foundation/message_code.h"
#include "foundation/text_codec.h"

namespace kt {
namespace {

TEST(MessageCode, CodeSelectsCaptionIconButtonsAndDefault) {
  // Each row gives a message and everything the decoder must pick from its first three characters.
  struct Case {
    const char* message;
    const char* caption;
    MessageIcon icon;
    MessageButtons buttons;
    int defaultButton;
  };
  const Case cases[] = {
      {"E11会場コードを入力してください。", "エラー", MessageIcon::Stop, MessageButtons::Ok, 1},
      {"I11試験は終了しています。", "情報", MessageIcon::Information, MessageButtons::Ok, 1},
      {"Q22よろしいですか？", "確認", MessageIcon::Question, MessageButtons::YesNo, 2},
      {"W11注意", "警告", MessageIcon::Warning, MessageButtons::Ok, 1},
      {"X33三つ", "", MessageIcon::None, MessageButtons::YesNoCancel, 3},
      {"Q2xいいえ既定ではない", "確認", MessageIcon::Question, MessageButtons::YesNo, 1},
      {"E13既定は一つ目に戻る", "エラー", MessageIcon::Stop, MessageButtons::Ok, 1},
  };
  for (const auto& c : cases) {
    // An empty detail leaves the text as the message minus its code.
    const MessageBoxSpec s = decodeMessageCode(c.message, "");
    EXPECT_FALSE(s.statusBarMode) << c.message;
    EXPECT_EQ(s.caption, c.caption) << c.message;
    EXPECT_EQ(s.icon, c.icon) << c.message;
    EXPECT_EQ(s.buttons, c.buttons) << c.message;
    EXPECT_EQ(s.defaultButton, c.defaultButton) << c.message;
  }
  EXPECT_EQ(decodeMessageCode("E11会場コードを入力してください。", "").text, "会場コードを入力してください。");
}

TEST(MessageCode, StatusBarModeForEmptyOrInvalidSecondCharacter) {
  // Each of these lacks a valid second character: it is empty, too short, '0', '4' or a space.
  for (const char* m : {"", "E", "E01x", "I41x", "E x"}) {
    const MessageBoxSpec s = decodeMessageCode(m, "detail");
    EXPECT_TRUE(s.statusBarMode) << m;
    EXPECT_EQ(s.statusText, m);  // code kept, detail not added
  }
}

TEST(MessageCode, DetailAfterAnEmptyLineAndTwoHundredCharacterCut) {
  EXPECT_EQ(decodeMessageCode("E11書き込みに失敗しました。", "disk full").text,
            "書き込みに失敗しました。\r\n\r\ndisk full");
  const std::string long250 = "W11" + std::string(250, 'a');
  EXPECT_EQ(decodeMessageCode(long250, "").text, std::string(200, 'a'));
  // The cut counts characters, not bytes, and includes the detail.
  std::string kana;
  for (int i = 0; i < 199; ++i) kana += "あ";
  // 199 kana plus "\r\n\r\n" and "XYZ" make 206 units, and the first 200 of them keep all the kana
  // and the first "\r".
  const std::string text = decodeMessageCode("E11" + kana, "XYZ").text;
  EXPECT_EQ(utf16Length(text), 200u);
  EXPECT_EQ(text, kana + "\r");
}

TEST(MessageCode, ButtonResults) {
  // The second argument is the 1-based position among the box's buttons, so position 2 of YesNo is
  // No and position 3 of YesNoCancel is Cancel.
  EXPECT_EQ(messageButtonResult(MessageButtons::Ok, 1), kIdOk);
  EXPECT_EQ(messageButtonResult(MessageButtons::YesNo, 2), kIdNo);
  EXPECT_EQ(messageButtonResult(MessageButtons::YesNoCancel, 1), kIdYes);
  EXPECT_EQ(messageButtonResult(MessageButtons::YesNoCancel, 3), kIdCancel);
}

}  // namespace
}  // namespace kt
