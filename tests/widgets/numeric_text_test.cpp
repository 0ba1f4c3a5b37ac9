/*
 * Exercises the numeric edit rules without a widget. Keystrokes are replayed through typeChar,
 * backspace and padDecimalsOnLeave on a NumEditState, which holds the shown text and a value
 * scaled by 10000, so 12.34 is 123400. Further tests cover formatting a value for display, writing
 * a value into the state, and the helpers that group digits, parse shown text and accept whole
 * text. A Beep outcome marks a refused key, and the tests count those to show which keys are
 * refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "widgets/numeric_text.h"

namespace kt {
namespace {

// The defaults fit the common case, so each test case states only the rules it changes, in
// positional order.
NumEditRules rules(int maxDegits = 9, int fixDecimal = 0, bool zeroDisplay = false,
                   bool putAComma = true, bool canNegative = true) {
  NumEditRules r;
  r.maxDegits = maxDegits;
  r.fixDecimal = fixDecimal;
  r.zeroDisplay = zeroDisplay;
  r.putAComma = putAComma;
  r.canNegative = canNegative;
  return r;
}

// Keys: characters are typed; '<' is Backspace, '|' leaves the field, '^'
// selects the text before the next character.
struct Typed {
  NumEditState state;
  int beeps = 0;
};
// A '^' sets selected for the next key only: its continue skips the reset at the loop's end, and
// any other key clears the flag once it has run. Only characters refused by typeChar count as
// beeps; backspace and leaving never do.
Typed type(const std::string& keys, const NumEditRules& r, NumEditState start = {}) {
  Typed t{start};
  bool selected = false;
  for (char k : keys) {
    if (k == '<') {
      backspace(t.state, r);
    } else if (k == '|') {
      padDecimalsOnLeave(t.state, r);
    } else if (k == '^') {
      selected = true;
      continue;
    } else if (typeChar(t.state, r, k, selected) == EditOutcome::Beep) {
      ++t.beeps;
    }
    selected = false;
  }
  return t;
}

TEST(NumEditTyping, SequencesGiveTextAndValue) {
  const std::string fifteenNines(15, '9');
  struct Case {
    const char* name;
    std::string keys;
    NumEditRules rules;
    std::string text;
    std::int64_t value;
    int beeps;
  } const cases[] = {
      {"fourth digit over three", "1234", rules(3), "123", 1230000, 1},
      {"grouped by three", "1234567", rules(), "1,234,567", 1234567LL * 10000, 0},
      {"no grouping", "1234567", rules(9, 0, false, false), "1234567", 1234567LL * 10000, 0},
      {"minus toggles on", "1234-", rules(), "-1,234", -12340000, 0},
      {"minus toggles off", "1234--", rules(), "1,234", 12340000, 0},
      {"minus first", "-1234", rules(), "-1,234", -12340000, 0},
      {"minus refused", "-5", rules(9, 0, false, true, false), "5", 50000, 1},
      {"no comma after the sign", "-123456", rules(), "-123,456", -1234560000, 0},
      {"leading zeros collapse", "0005", rules(), "5", 50000, 0},
      {"zero alone stays", "00", rules(), "0", 0, 0},
      {"point refused without decimals", "1.", rules(), "1", 10000, 1},
      {"decimals", "12.34", rules(9, 2), "12.34", 123400, 0},
      {"third decimal over two", "1.234", rules(9, 2), "1.23", 12300, 1},
      {"second point refused", "12.3.4", rules(9, 2), "12.34", 123400, 1},
      {"point on empty gets a zero", ".5", rules(9, 2), "0.5", 5000, 0},
      {"point after a lone minus", "-.5", rules(9, 2), "-0.5", -5000, 0},
      {"trailing point keeps the value", "12.", rules(9, 2), "12.", 120000, 0},
      {"backspace regroups", "1234<", rules(), "123", 1230000, 0},
      {"backspace on a decimal", "12.5<", rules(9, 2), "12.", 120000, 0},
      {"backspace over the point", "12.5<<", rules(9, 2), "12", 120000, 0},
      {"backspace to empty", "5<", rules(), "", 0, 0},
      {"backspace to zero with zero display", "5<", rules(9, 0, true), "0", 0, 0},
      {"backspace on a minus number", "-5<", rules(), "-", 0, 0},
      {"selection is replaced", "123^9", rules(), "9", 90000, 0},
      {"selection and minus", "123^-", rules(), "-", 0, 0},
      {"letters are dropped silently", "1a2 b", rules(), "12", 120000, 0},
      {"leaving pads the decimals", "12|", rules(9, 2), "12.00", 120000, 0},
      {"leaving pads one decimal", "12.5|", rules(9, 2), "12.50", 125000, 0},
      {"leaving without decimals changes nothing", "12|", rules(), "12", 120000, 0},
      {"the value cannot overflow", std::string(17, '9'), rules(17),
       "99,999,999,999,999", 99999999999999LL * 10000, 3},
      {"largest fifteen digits that fit", "922337203685477", rules(17), "922,337,203,685,477",
       922337203685477LL * 10000, 0},
      {"fifteen nines do not fit", fifteenNines, rules(17), "99,999,999,999,999",
       99999999999999LL * 10000, 1},
  };
  // The last three cases show the 10000 scale limiting the digits. INT64_MAX / 10000 is
  // 922337203685477.58, so fifteen integer digits fit only up to 922337203685477. Of seventeen
  // nines, the fifteenth, sixteenth and seventeenth each beep.
  for (const auto& c : cases) {
    const Typed t = type(c.keys, c.rules);
    EXPECT_EQ(t.state.text, c.text) << c.name;
    EXPECT_EQ(t.state.value, c.value) << c.name;
    EXPECT_EQ(t.beeps, c.beeps) << c.name;
  }
}

TEST(NumEditTyping, LeavingAnEmptyFieldOrAValueBelowOne) {
  EXPECT_EQ(type("|", rules(9, 2)).state.text, "");
  // A value below one is displayed without its zero; leaving gives it back.
  EXPECT_EQ(type("|", rules(9, 2), {".5", 5000}).state.text, "0.50");
  // A lone minus holds value 0 yet keeps its sign when the decimals are padded.
  EXPECT_EQ(type("|", rules(9, 2), {"-", 0}).state.text, "-0.00");
}

TEST(NumEditValue, FormatFollowsTheDisplayMask) {
  struct Case {
    std::int64_t value;
    NumEditRules rules;
    std::string text;
  } const cases[] = {
      {0, rules(), ""},
      {0, rules(9, 0, true), "0"},
      {0, rules(9, 2, true), "0.00"},
      {12345670000, rules(), "1,234,567"},
      {12345670000, rules(9, 0, false, false), "1234567"},
      {-12340000, rules(), "-1,234"},
      {125000, rules(9, 2), "12.5"},
      {125000, rules(9, 2, true), "12.50"},
      {5000, rules(9, 1), ".5"},
      {12345, rules(), "1"},
      {15000, rules(), "2"},     // halves away from zero
      {-15000, rules(), "-2"},
      {-4000, rules(), ""},      // rounds to nothing: no lone minus
      {123456789012345678LL, rules(17, 3), "12,345,678,901,234.568"},
      {INT64_MAX, rules(17, 3), "922,337,203,685,477.581"},
  };
  // Formatting rounds to fixDecimal places, halves away from zero: 15000 is 1.5 and shows as 2.
  // -4000 is -0.4, rounds to zero and, without zeroDisplay, shows as empty text. A value below one
  // drops its leading zero, so 5000 with one decimal gives ".5".
  for (const auto& c : cases) EXPECT_EQ(formatValue(c.value, c.rules), c.text) << c.value;
}

TEST(NumEditValue, WritingTheShownNumberKeepsTheTypedText) {
  struct Case {
    NumEditState before;
    std::int64_t value;
    NumEditRules rules;
    std::string text;
  } const cases[] = {
      {{"12.", 120000}, 120000, rules(9, 2), "12."},
      {{"-", 0}, 0, rules(), "-"},
      {{"12.", 120000}, 130000, rules(9, 2), "13"},
      {{"", 0}, 0, rules(9, 0, true), "0"},
      {{"", 0}, 0, rules(), ""},
      {{"1,234", 12340000}, -12340000, rules(), "-1,234"},
      {{"abc", 0}, 10000, rules(), "1"},
  };
  for (const auto& c : cases) {
    NumEditState s = c.before;
    // A value equal to the current one keeps partial text such as "12." and "-". A different value
    // is formatted afresh, as formatValue would show it.
    assignValue(s, c.rules, c.value);
    EXPECT_EQ(s.text, c.text) << c.before.text << " <- " << c.value;
    EXPECT_EQ(s.value, c.value);
  }
  NumEditState s;
  // INT64_MIN has no positive counterpart in int64, so it is stored as -INT64_MAX, and typing '-'
  // then flips it to INT64_MAX without overflow.
  assignValue(s, rules(), INT64_MIN);  // could not be negated
  EXPECT_EQ(s.value, -INT64_MAX);
  EXPECT_EQ(type("-", rules(), s).state.value, INT64_MAX);
}

TEST(NumEditText, GroupingParsingAndForeignText) {
  EXPECT_EQ(groupDigits(""), "");
  EXPECT_EQ(groupDigits("-"), "-");
  EXPECT_EQ(groupDigits("123"), "123");
  EXPECT_EQ(groupDigits("-123"), "-123");
  EXPECT_EQ(groupDigits("1234"), "1,234");
  EXPECT_EQ(groupDigits("-1234567"), "-1,234,567");

  // shownValue skips commas and scales by 10000. It refuses two points, foreign characters, and an
  // integer part whose scaled value exceeds int64: 922337203685478 is one above the largest that
  // fits.
  EXPECT_EQ(shownValue(""), 0);
  EXPECT_EQ(shownValue("-"), 0);
  EXPECT_EQ(shownValue("1,234.5"), 12345000);
  EXPECT_EQ(shownValue("-0.05"), -500);
  EXPECT_EQ(shownValue("1.2.3"), std::nullopt);
  EXPECT_EQ(shownValue("12a"), std::nullopt);
  EXPECT_EQ(shownValue("922337203685478"), std::nullopt);

  // acceptedText checks the whole text against the rules. It returns the text regrouped, or
  // nothing when a foreign character, too many digits, a point without decimals or a refused minus
  // breaks them.
  EXPECT_EQ(acceptedText("12345", rules()), "12,345");
  EXPECT_EQ(acceptedText("", rules()), "");
  EXPECT_EQ(acceptedText("abc", rules()), std::nullopt);
  EXPECT_EQ(acceptedText("1234", rules(3)), std::nullopt);
  EXPECT_EQ(acceptedText("1.5", rules()), std::nullopt);
  EXPECT_EQ(acceptedText("-5", rules(9, 0, false, true, false)), std::nullopt);
}

}  // namespace
}  // namespace kt
