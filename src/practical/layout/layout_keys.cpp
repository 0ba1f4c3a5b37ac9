/*
 * Turns the texts of the seven state keys in setup.ini [画面情報] into enum values and back, and binds
 * the key store to a part's two INI files. Each enumeration has a table of texts whose index is
 * the enum value, so parsing is an exact match against the table and any unmatched text falls
 * through to Other. iniKeySource picks setup.ini or layout.ini by IniFile on every read and write.
 * readLayoutState fetches each key from the setup.ini section through a KeySource and parses it.
 */
#include "practical/layout/layout_keys.h"

#include <array>

#include "foundation/exam_folder.h"
#include "foundation/ini_store.h"

namespace kt::practical {

namespace {

// The key texts of an enumeration's values, in the order of its values; the
// value after the last listed is Other.
constexpr std::array<std::string_view, 2> kPositionTexts{"1", "2"};
constexpr std::array<std::string_view, 4> kArrangementTexts{"0", "1", "2", "3"};
constexpr std::array<std::string_view, 2> kModeTexts{"1", "2"};
constexpr std::array<std::string_view, 2> kFlagTexts{"0", "1"};

// Exact comparison, as the layouts have always tested the keys: " 1" is not "1".
template <class E, std::size_t N>
E parsed(std::string_view text, const std::array<std::string_view, N>& texts) {
  // The index is cast straight to E, so table order must match declaration order: "2" in
  // kArrangementTexts is index 2, TopBottom. E::Other must be the enumerator right after the
  // listed ones.
  for (std::size_t i = 0; i < N; ++i)
    if (text == texts[i]) return static_cast<E>(i);
  return E::Other;
}

template <class E, std::size_t N>
std::string_view textOf(E v, const std::array<std::string_view, N>& texts) {
  // Other sits at index N, so it fails i < N and gets the empty text. For example, Position::Other
  // is 2 with N = 2.
  const auto i = static_cast<std::size_t>(v);
  return i < N ? texts[i] : std::string_view();
}

}  // namespace

Position parsePosition(std::string_view t) { return parsed<Position>(t, kPositionTexts); }
Arrangement parseArrangement(std::string_view t) { return parsed<Arrangement>(t, kArrangementTexts); }
Mode parseMode(std::string_view t) { return parsed<Mode>(t, kModeTexts); }
Flag parseFlag(std::string_view t) { return parsed<Flag>(t, kFlagTexts); }
// Only "1" means open; "2", "" and any other text read as collapsed.
bool parseOpen(std::string_view t) { return t == "1"; }

std::string_view keyText(Position v) { return textOf(v, kPositionTexts); }
std::string_view keyText(Arrangement v) { return textOf(v, kArrangementTexts); }
std::string_view keyText(Mode v) { return textOf(v, kModeTexts); }
std::string_view keyText(Flag v) { return textOf(v, kFlagTexts); }

LayoutState startupState() {
  // The values are given in LayoutState's field order: Left, question open, sample open, Together,
  // whole On, preview Off, SideBySide.
  return {Position::Left, true, true, Arrangement::Together, Flag::On, Flag::Off, Mode::SideBySide};
}

KeySource iniKeySource(std::string_view part) {
  // The paths are built once and captured by value, so the closures still hold them after this
  // returns.
  const std::string setup = partFile(part, "setup.ini"), layout = partFile(part, "layout.ini");
  KeySource k;
  k.read = [setup, layout](IniFile f, std::string_view section, std::string_view name) {
    return ReadIni(f == IniFile::Setup ? setup : layout, section, name);
  };
  k.write = [setup, layout](IniFile f, std::string_view section, std::string_view name, std::string_view value) {
    WriteIni(f == IniFile::Setup ? setup : layout, section, name, false, value);
  };
  return k;
}

LayoutState parseLayoutState(const std::function<std::string(std::string_view key)>& text) {
  LayoutState s;
  s.position = parsePosition(text(key::kPosition));
  s.questionOpen = parseOpen(text(key::kQuestion));
  s.sampleOpen = parseOpen(text(key::kSample));
  s.arrangement = parseArrangement(text(key::kArrangement));
  s.whole = parseFlag(text(key::kWhole));
  s.preview = parseFlag(text(key::kPreview));
  s.mode = parseMode(text(key::kMode));
  return s;
}

LayoutState readLayoutState(const KeySource& keys) {
  // State keys are read only from setup.ini, section kSection; layout.ini is never consulted here.
  return parseLayoutState([&](std::string_view k) { return keys.read(IniFile::Setup, key::kSection, k); });
}

LayoutState readLayoutState(std::string_view part) { return readLayoutState(iniKeySource(part)); }

}  // namespace kt::practical
