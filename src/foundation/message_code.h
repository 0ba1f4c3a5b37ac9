#pragma once
// Messages shown to the user begin with a three-character code that selects
// caption, icon, buttons and default button ("E11…", "I11…", "W11…").
#include <string>
#include <string_view>

namespace kt {

enum class MessageIcon { None, Stop, Information, Question, Warning };
enum class MessageButtons { Ok, YesNo, YesNoCancel };

// Results as the platform's message box reports them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

struct MessageBoxSpec {
  bool statusBarMode = false;   // no box: the message goes to a status bar
  std::string statusText;       // the whole message, code included, no detail
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  int defaultButton = 1;        // 1-based position among the buttons
  std::string text;             // at most 200 characters after the code, detail included
};

MessageBoxSpec decodeMessageCode(std::string_view message, std::string_view detail);

// Results of the buttons of a spec, by position (1-based).
int messageButtonResult(MessageButtons buttons, int position);

}  // namespace kt
