#pragma once
// The layout keys of setup.ini [画面情報] and where they are kept. The seven
// state keys are parsed once, as read, into the values the layouts and the
// commands branch on; each command and each layout reads them afresh.
#include <functional>
#include <string>
#include <string_view>

namespace kt::practical {

// Keys of setup.ini [画面情報].
namespace key {
inline constexpr std::string_view kSection = "画面情報";
inline constexpr std::string_view kPosition = "位置";
inline constexpr std::string_view kQuestion = "問題状況";
inline constexpr std::string_view kSample = "仕上り見本状況";
inline constexpr std::string_view kArrangement = "仕上り見本縦横";
inline constexpr std::string_view kWhole = "全体表示フラグ";
inline constexpr std::string_view kPreview = "プレビュー表示フラグ";
inline constexpr std::string_view kMode = "ウィンドウを並べて配置";
inline constexpr std::string_view kAmW = "移動後メイン横幅";
inline constexpr std::string_view kAmH = "移動後メイン縦幅";
inline constexpr std::string_view kAsW = "移動後サブ横幅";
inline constexpr std::string_view kAsH = "移動後サブ縦幅";
inline constexpr std::string_view kBfW = "格納前フォーム横幅";
inline constexpr std::string_view kBfH = "格納前フォーム縦幅";
inline constexpr std::string_view kBmW = "格納前メイン横幅";
inline constexpr std::string_view kBmH = "格納前メイン縦幅";
inline constexpr std::string_view kBsW = "格納前サブ横幅";
inline constexpr std::string_view kBsH = "格納前サブ縦幅";
inline constexpr std::string_view kDetLeft = "分離時サブ左";
inline constexpr std::string_view kDetTop = "分離時サブ上";
inline constexpr std::string_view kDetWidth = "分離時サブ横幅";
inline constexpr std::string_view kDetHeight = "分離時サブ縦幅";
}  // namespace key

// Any text but the listed ones (an empty or missing key, padding, another
// digit) is Other: it matches none of the tests on the key, so it takes the
// branches the listed values do not. The commands never write it.
enum class Position { Left, Bottom, Other };                                // 位置 "1", "2"
enum class Arrangement { Together, LeftRight, TopBottom, OwnWindow, Other };  // 仕上り見本縦横 "0".."3"
enum class Mode { SideBySide, Overlapped, Other };                          // ウィンドウを並べて配置 "1", "2"
enum class Flag { Off, On, Other };  // 全体表示フラグ, プレビュー表示フラグ "0", "1"

Position parsePosition(std::string_view text);
Arrangement parseArrangement(std::string_view text);
Mode parseMode(std::string_view text);
Flag parseFlag(std::string_view text);
// 問題状況 and 仕上り見本状況: "1" open, anything else collapsed ("2").
bool parseOpen(std::string_view text);

// The key text of a value; Other has none ("").
std::string_view keyText(Position v);
std::string_view keyText(Arrangement v);
std::string_view keyText(Mode v);
std::string_view keyText(Flag v);
inline std::string_view openText(bool open) { return open ? "1" : "2"; }

// The seven state keys as parsed.
struct LayoutState {
  Position position = Position::Other;
  bool questionOpen = false, sampleOpen = false;
  Arrangement arrangement = Arrangement::Other;
  Flag whole = Flag::Other, preview = Flag::Other;
  Mode mode = Mode::Other;

  bool sideBySide() const { return mode == Mode::SideBySide; }
  bool left() const { return position == Position::Left; }
  bool folded() const { return whole != Flag::On && preview != Flag::On; }
  bool inPreview() const { return whole != Flag::On && preview == Flag::On; }
  // Overlapped mode moves the sample pane into its own window for these.
  bool detached() const {
    return arrangement == Arrangement::LeftRight || arrangement == Arrangement::TopBottom ||
           arrangement == Arrangement::OwnWindow;
  }
  friend bool operator==(const LayoutState&, const LayoutState&) = default;
};

// The start-up state of the seven keys.
LayoutState startupState();

// Where the layout keys live: setup.ini and layout.ini of the part, read and
// written through the INI store; tests may keep them in memory instead.
enum class IniFile { Setup, Layout };
struct KeySource {
  std::function<std::string(IniFile, std::string_view section, std::string_view key)> read;
  std::function<void(IniFile, std::string_view section, std::string_view key, std::string_view value)> write;
};
KeySource iniKeySource(std::string_view part);

// The seven keys parsed from their texts, text(key) giving each.
LayoutState parseLayoutState(const std::function<std::string(std::string_view key)>& text);
// The seven keys of setup.ini [画面情報], parsed.
LayoutState readLayoutState(const KeySource& keys);
LayoutState readLayoutState(std::string_view part);

}  // namespace kt::practical
