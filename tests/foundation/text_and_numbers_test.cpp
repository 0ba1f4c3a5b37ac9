/*
 * Covers the text conversions between UTF-8, CP932 and UTF-16LE, the shared integer parser,
 * round-half-to-even with its DPI scaling, and the rule that names resolved in the exam folder
 * stay inside it. Bad input to the converters becomes '?' or U+FFFD rather than an error, and the
 * decoder reports which encoding a byte-order mark chose.
 */
#include <gtest/gtest.h>

#include "foundation/exam_folder.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"

namespace kt {
namespace {

TEST(TextCodec, SystemTextsSurviveTheRoundTrip) {
  const char* texts[] = {
      "以下のログを検出しました。", "E11試験ファイルが存在しません。", "例外発生：", "①②髙﨑～－",
      "ｶﾀｶﾅ半角", "会場コードは半角で5文字としてください。", "［提出用答案］"};
  for (const char* t : texts) {
    // Set to false when some character has no CP932 form.
    bool lossless = false;
    const std::string cp = utf8ToCp932(t, &lossless);
    EXPECT_TRUE(lossless) << t;
    EXPECT_EQ(cp932ToUtf8(cp), t);
  }
  // The trail byte 0x5C is the ASCII backslash, and it must pass through as part of the character.
  EXPECT_EQ(utf8ToCp932("表"), "\x95\x5C");
}

TEST(TextCodec, BadInputDegradesInsteadOfFailing) {
  bool lossless = true;
  // The emoji has no CP932 form, so it becomes one '?' and the flag drops.
  EXPECT_EQ(utf8ToCp932("a😀b", &lossless), "a?b");
  EXPECT_FALSE(lossless);
  EXPECT_EQ(cp932ToUtf8("a\x81"), "a\xEF\xBF\xBD");          // lead byte at the end
  EXPECT_EQ(cp932ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");  // not CP932 at all
  // The bytes 0x00 0xD8 form a high surrogate with nothing after it.
  EXPECT_EQ(utf16leToUtf8(std::string("a\0\x00\xD8", 4)), "a\xEF\xBF\xBD");  // lone surrogate
}

TEST(TextCodec, DetectsAndKeepsByteOrderMarks) {
  TextEncoding enc{};
  EXPECT_EQ(decodeText("\xEF\xBB\xBF" "あ", &enc), "あ");
  EXPECT_EQ(enc, TextEncoding::Utf8Bom);
  EXPECT_EQ(decodeText(encodeText("あ", TextEncoding::Utf16LeBom), &enc), "あ");
  EXPECT_EQ(enc, TextEncoding::Utf16LeBom);
  // Without a byte-order mark the bytes are read as CP932.
  EXPECT_EQ(decodeText("\x82\xA0", &enc), "あ");
  EXPECT_EQ(enc, TextEncoding::Cp932);
  // The mark FF FE is followed by U+3042 in little-endian order.
  EXPECT_EQ(encodeText("あ", TextEncoding::Utf16LeBom), std::string("\xFF\xFE\x42\x30", 4));
}

TEST(IntegerConversion, AcceptsOnlyWhatTheSharedConversionAccepts) {
  // Leading spaces pass but trailing ones do not. $, x and 0x mark hex, and hex wraps into 32
  // bits, so $FFFFFFFF is -1. Decimal 2147483648 overflows to no value, and full-width digits are
  // refused.
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"12345", 12345},     {"  42", 42},           {"-17", -17},          {"+8", 8},
      {"$1F", 31},          {"x10", 16},            {"0x10", 16},          {"X0a", 10},
      {"-$10", -16},        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},    {"2147483648", std::nullopt}, {"$100000000", std::nullopt},
      {"", std::nullopt},   {"   ", std::nullopt},  {"12a", std::nullopt}, {"12 ", std::nullopt},
      {"-", std::nullopt},  {"$", std::nullopt},    {"１２", std::nullopt}, {"1.5", std::nullopt},
      {"0x", std::nullopt}, {"0012", 12},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(toInt32(text), want) << '"' << text << '"';
  // toInt32Def returns its second argument when the text does not parse.
  EXPECT_EQ(toInt32Def("abc", 1900), 1900);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  // Exact halves go to the even neighbour: 67.5 gives 68 and 68.5 also gives 68. Values off the
  // half round normally.
  const std::pair<double, std::int64_t> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2},
                                                   {2.4999, 2}, {2.5001, 3}, {67.5, 68}, {68.5, 68}};
  for (auto [x, want] : cases) EXPECT_EQ(nearest(x), want) << x;
  // 96 dpi designs at 144 dpi: 1.5 times, halves to even.
  EXPECT_EQ(scaleDpi(24, 96), 24);
  EXPECT_EQ(scaleDpi(24, 144), 36);
  EXPECT_EQ(scaleDpi(5, 144), 8);   // 7.5 -> 8
  EXPECT_EQ(scaleDpi(7, 144), 10);  // 10.5 -> 10
  EXPECT_EQ(scaleDpi(27, 120), 34);  // 33.75
}

TEST(ExamFolderPaths, NamesFromTheFolderCannotLeaveIt) {
  const fs::path base = "/exam/実技用";
  // A relative name below the base is accepted.
  EXPECT_TRUE(resolveInside(base, "sub/答案.xlsx"));
  // Refused: climbing out with .., absolute POSIX, UNC and drive-letter paths, a bare .. and an
  // empty name.
  const char* bad[] = {"../system/shiken.ini", "a/../../x", "/etc/passwd", "\\\\server\\x", "C:\\x", "..", ""};
  for (const char* p : bad) EXPECT_FALSE(resolveInside(base, p)) << p;
  // Both helpers build paths under system/, with a part's files in a subfolder named after the
  // part.
  EXPECT_EQ(partFile("2", "setup.ini"), "system/2/setup.ini");
  EXPECT_EQ(systemFile("Error.log"), "system/Error.log");
}

}  // namespace
}  // namespace kt
