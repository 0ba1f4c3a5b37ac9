/*
 * Turns a coded message into the settings of a message box, and maps a button's position back to
 * the platform's result value.
 */
#include "foundation/message_code.h"

#include "foundation/text_codec.h"

namespace kt {

MessageBoxSpec decodeMessageCode(std::string_view message, std::string_view detail) {
  MessageBoxSpec s;
  // A message shorter than two characters, or whose second character is not 1, 2 or 3, is not
  // coded: it goes whole to the status bar and its detail is dropped.
  if (message.empty() || message.size() < 2 || (message[1] != '1' && message[1] != '2' && message[1] != '3')) {
    s.statusBarMode = true;
    s.statusText = std::string(message);
    return s;
  }
  switch (message[0]) {
    case 'E': s.caption = "エラー"; s.icon = MessageIcon::Stop; break;
    case 'I': s.caption = "情報"; s.icon = MessageIcon::Information; break;
    case 'Q': s.caption = "確認"; s.icon = MessageIcon::Question; break;
    case 'W': s.caption = "警告"; s.icon = MessageIcon::Warning; break;
    default: break;
  }
  s.buttons = message[1] == '1' ? MessageButtons::Ok : message[1] == '2' ? MessageButtons::YesNo
                                                                          : MessageButtons::YesNoCancel;
  const char third = message.size() >= 3 ? message[2] : '\0';
  s.defaultButton = third == '2' ? 2 : third == '3' ? 3 : 1;
  const int count = s.buttons == MessageButtons::Ok ? 1 : s.buttons == MessageButtons::YesNo ? 2 : 3;
  // A default past the last button falls back to the first: "I13" has only OK, so 3 becomes 1.
  if (s.defaultButton > count) s.defaultButton = 1;

  std::string full(message);
  if (!detail.empty()) {
    full += "\r\n\r\n";
    full += detail;
  }
  // The code is three characters only when the message has them all.
  std::string_view body = std::string_view(full).substr(message.size() >= 3 ? 3 : message.size());
  // The text is cut to 200 UTF-16 units without splitting a character, so a long detail may be
  // shortened or dropped entirely.
  s.text = std::string(utf16Prefix(body, 200));
  return s;
}

int messageButtonResult(MessageButtons buttons, int position) {
  switch (buttons) {
    case MessageButtons::Ok: return kIdOk;
    case MessageButtons::YesNo: return position == 1 ? kIdYes : kIdNo;
    case MessageButtons::YesNoCancel: return position == 1 ? kIdYes : position == 2 ? kIdNo : kIdCancel;
  }
  return 0;
}

}  // namespace kt
