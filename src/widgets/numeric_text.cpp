/*
 * Holds the text and value model of the numeric box. Edits split the text, with commas removed,
 * into sign, integer digits, point and decimals (bare, split), change the parts, rejoin them with
 * optional grouping (join, groupDigits) and read the value back with shownValue, so text and
 * scaled value agree. formatValue goes the other way, rounding a value to fixDecimal places for
 * display. assignValue rewrites the text only when it does not already show the value, which lets
 * unfinished forms such as "-" or "12." survive typing.
 */
#include "widgets/numeric_text.h"

#include <limits>

namespace kt {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Only commas are dropped; any other stray character stays for allDigits to reject.
std::string bare(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ',') out += c;
  return out;
}

struct Parts {
  bool negative = false;
  bool point = false;
  std::string integer;
  std::string decimals;
};

Parts split(std::string_view bareText) {
  Parts p;
  // Only a leading '-' is a sign; a '-' further in stays in the integer part and fails allDigits.
  if (!bareText.empty() && bareText.front() == '-') {
    p.negative = true;
    bareText.remove_prefix(1);
  }
  // Only the first point splits; a second one lands in the decimals and fails allDigits.
  const auto dot = bareText.find('.');
  if (dot == std::string_view::npos) {
    p.integer = bareText;
  } else {
    p.point = true;
    p.integer = bareText.substr(0, dot);
    p.decimals = bareText.substr(dot + 1);
  }
  return p;
}

std::string join(const Parts& p, bool group) {
  std::string sign = p.negative ? "-" : "";
  // Grouping the signed integer lets groupDigits step over the sign; a lone "-" stays "-".
  std::string out = group ? groupDigits(sign + p.integer) : sign + p.integer;
  // The point is kept with no decimals after it, so "12." survives a rejoin.
  if (p.point) out += "." + p.decimals;
  return out;
}

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // An empty part counts as digits, which is why "", "-" and "." all read as 0.
  return true;
}

}  // namespace

std::string groupDigits(std::string_view s) {
  std::string sign;
  if (!s.empty() && s.front() == '-') {
    sign = "-";
    s.remove_prefix(1);
  }
  std::string out;
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes before index i when a multiple of three digits remain: "1234567" (n = 7) gets
    // commas before i = 1 and i = 4.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += s[i];
  }
  return sign + out;
}

std::optional<std::int64_t> shownValue(std::string_view text) {
  const Parts p = split(bare(text));
  // More than four decimals cannot be held at scale 10000.
  if (!allDigits(p.integer) || !allDigits(p.decimals) || p.decimals.size() > 4) return std::nullopt;
  std::int64_t units = 0;
  for (char c : p.integer) {
    // Keeps units * 10 + digit within kMax / kNumScale, so the scaling below cannot overflow.
    if (units > (kMax / kNumScale - (c - '0')) / 10) return std::nullopt;
    units = units * 10 + (c - '0');
  }
  std::int64_t frac = 0;
  std::int64_t weight = kNumScale;
  for (char c : p.decimals) {
    // The decimals weigh 1000, 100, 10 and 1: "12.5" gives 120000 + 5000 = 125000.
    weight /= 10;
    frac += (c - '0') * weight;
  }
  // The fraction is added last, so one more check guards that sum.
  if (units > (kMax - frac) / kNumScale) return std::nullopt;
  const std::int64_t v = units * kNumScale + frac;
  // v never exceeds kMax, so its negation is always defined.
  return p.negative ? -v : v;
}

std::string formatValue(std::int64_t value, const NumEditRules& rules) {
  const bool negative = value < 0;
  // Negating as unsigned gives a correct magnitude even for the most negative value.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                     : static_cast<std::uint64_t>(value);
  std::uint64_t decimalsScale = 1;
  for (int i = 0; i < rules.fixDecimal; ++i) decimalsScale *= 10;
  // The scale units rounded away: 10000 / 100 = 100 for fixDecimal 2.
  const std::uint64_t dropped = static_cast<std::uint64_t>(kNumScale) / decimalsScale;
  // Half away from zero, as a printed number is read.
  const std::uint64_t q = magnitude / dropped + (magnitude % dropped * 2 >= dropped ? 1 : 0);
  const std::uint64_t units = q / decimalsScale;
  std::string frac;
  if (rules.fixDecimal > 0) {
    frac = std::to_string(q % decimalsScale);
    // Leading zeros are restored: a remainder of 5 with fixDecimal 2 becomes "05".
    frac.insert(0, static_cast<std::size_t>(rules.fixDecimal) - frac.size(), '0');
  }
  // Without zeroDisplay, 1.50 shows "1.5" and 2.00 shows "2".
  if (!rules.zeroDisplay)
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
  // Without zeroDisplay, 0.5 shows ".5" and zero shows "".
  std::string integer = units == 0 ? (rules.zeroDisplay ? "0" : "") : std::to_string(units);
  if (rules.putAComma) integer = groupDigits(integer);
  std::string out = integer;
  if (!frac.empty()) out += "." + frac;
  // The sign follows the rounded number, so -0.0001 at fixDecimal 0 rounds to 0 and shows no '-'.
  if (negative && q != 0) out.insert(0, "-");
  return out;
}

void assignValue(NumEditState& s, const NumEditRules& rules, std::int64_t value) {
  if (value == std::numeric_limits<std::int64_t>::min()) value = -kMax;  // keeps negation defined
  const auto shown = shownValue(s.text);
  // The text is rewritten only when it is empty, unreadable or shows another number, so "-"
  // (reading 0) is kept while the value is 0.
  if (s.text.empty() || !shown || *shown != value) s.text = formatValue(value, rules);
  s.value = value;
}

EditOutcome typeChar(NumEditState& s, const NumEditRules& rules, char c, bool hasSelection) {
  const bool digit = c >= '0' && c <= '9';
  if (!digit && c != '-' && c != '.') return EditOutcome::Ignored;
  if (hasSelection) {
    // Typing over a selection starts from an empty text and zero.
    s.text.clear();
    s.value = 0;
  }
  if (digit) {
    Parts p = split(bare(s.text));
    // A lone "0" is replaced, not extended: typing 5 after "0" gives "5".
    if (!p.point && p.integer == "0") p.integer.clear();
    (p.point ? p.decimals : p.integer) += c;
    // Digits are counted without commas or sign; with maxDegits 9 the tenth integer digit beeps.
    if (static_cast<int>(p.integer.size()) > rules.maxDegits ||
        static_cast<int>(p.decimals.size()) > rules.fixDecimal)
      return EditOutcome::Beep;
    // Each digit regroups the whole text: "1,234" plus 5 becomes "12,345".
    const std::string text = join(p, rules.putAComma);
    const auto v = shownValue(text);
    if (!v) return EditOutcome::Beep;  // beyond what the value can hold
    s.text = text;
    // The new text already shows *v, so assignValue keeps it and only stores the value.
    assignValue(s, rules, *v);
    return EditOutcome::Changed;
  }
  if (c == '-') {
    if (!rules.canNegative) return EditOutcome::Beep;
    // '-' toggles the sign. On an empty text it gives "-", which assignValue keeps because it
    // reads 0.
    if (!s.text.empty() && s.text.front() == '-')
      s.text.erase(0, 1);
    else
      s.text.insert(0, "-");
    // s.value is never the most negative value, because assignValue maps that value away, so this
    // negation stays defined.
    assignValue(s, rules, -s.value);
    return EditOutcome::Changed;
  }
  // A point needs room for decimals, and a second point beeps.
  if (rules.fixDecimal == 0) return EditOutcome::Beep;
  // A leading zero is supplied, so "." types as "0." and "-" as "-0.".
  if (s.text.empty()) s.text = "0";
  if (s.text == "-") s.text = "-0";
  if (s.text.find('.') != std::string::npos) return EditOutcome::Beep;
  // The value is unchanged by a trailing point, so only the text is updated.
  s.text += '.';
  return EditOutcome::Changed;
}

void backspace(NumEditState& s, const NumEditRules& rules) {
  // A single character, digit or lone '-', leaves "0" or "" depending on zeroDisplay.
  if (s.text.size() == 1) {
    s.text = rules.zeroDisplay ? "0" : "";
  } else if (!s.text.empty()) {
    std::string b = bare(s.text);
    b.pop_back();
    // The text is regrouped after the removal: "12,345" becomes "1,234", and "-5" becomes "-".
    s.text = join(split(b), rules.putAComma);
  }
  // The value is read back from the new text; an unreadable one counts as 0.
  assignValue(s, rules, shownValue(s.text).value_or(0));
}

void padDecimalsOnLeave(NumEditState& s, const NumEditRules& rules) {
  // Nothing is padded when no decimals are allowed or the box is empty.
  if (rules.fixDecimal <= 0 || s.text.empty()) return;
  auto dot = s.text.find('.');
  if (dot == std::string::npos) {
    s.text += '.';
    dot = s.text.size() - 1;
  }
  // ".5" (a value below one shown without its zero) reads as "0.5".
  if (dot == 0 || (dot == 1 && s.text.front() == '-')) s.text.insert(dot++, "0");
  while (static_cast<int>(s.text.size() - dot - 1) < rules.fixDecimal) s.text += '0';
}

std::optional<std::string> acceptedText(std::string_view text, const NumEditRules& rules) {
  const Parts p = split(bare(text));
  // The text must read as a number that typing could have produced: sign only if negatives are
  // allowed, digit counts within the limits, and a point only with decimals. A pasted "1234.5"
  // with fixDecimal 0 is refused.
  if (!shownValue(text) || (p.negative && !rules.canNegative) ||
      static_cast<int>(p.integer.size()) > rules.maxDegits ||
      static_cast<int>(p.decimals.size()) > rules.fixDecimal || (p.point && rules.fixDecimal == 0))
    return std::nullopt;
  return join(p, rules.putAComma);
}

}  // namespace kt
