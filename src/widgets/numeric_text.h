#pragma once
// Editing rules of the numeric edit box, free of Qt: the box hands every typed
// character and key to these functions and shows the resulting text. Values
// are fixed-point numbers with four decimals held as integers scaled by 10000.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kt {

inline constexpr std::int64_t kNumScale = 10000;

struct NumEditRules {
  bool canNegative = true;
  bool zeroDisplay = false;  // zero shows "0" and decimals are always shown
  bool putAComma = true;
  int maxDegits = 9;         // 1 ... 17
  int fixDecimal = 0;        // 0 ... 3
};

struct NumEditState {
  std::string text;
  std::int64_t value = 0;
};

enum class EditOutcome {
  Changed,  // text or value changed
  Beep,     // refused; the user hears it
  Ignored,  // not a character the box takes
};

// "1234567" -> "1,234,567", "-1234" -> "-1,234"; the sign never gets a comma after it.
std::string groupDigits(std::string_view signedInteger);
// The number a text shows, commas ignored; "" and "-" read as 0. Nothing for a
// text that is not a number or does not fit.
std::optional<std::int64_t> shownValue(std::string_view text);
// A value as the box displays it.
std::string formatValue(std::int64_t value, const NumEditRules& rules);

// Writing the value: the text is replaced unless it already shows that number.
void assignValue(NumEditState& s, const NumEditRules& rules, std::int64_t value);
EditOutcome typeChar(NumEditState& s, const NumEditRules& rules, char c, bool hasSelection);
void backspace(NumEditState& s, const NumEditRules& rules);
// Leaving the box pads the decimals; the value stays as it is.
void padDecimalsOnLeave(NumEditState& s, const NumEditRules& rules);
// A text put in by other means (paste, delete of a selection): its regrouped
// form when it is a number the box could have been typed into, else nothing.
std::optional<std::string> acceptedText(std::string_view text, const NumEditRules& rules);

}  // namespace kt
