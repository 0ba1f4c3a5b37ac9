/*
 * Builds the texts of a part's start screen: the part's kind name read through readPart, a button
 * caption made by appending to that name, and lines made by putting the name or a minute count
 * into fixed templates in place of a placeholder.
 */
#include "registration/part_start_info.h"

#include "foundation/exam_folder.h"
#include "foundation/exam_settings.h"
#include "foundation/ini_store.h"

namespace kt {
namespace {

std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
  // The search starts again after the text just inserted, so a replacement that itself contains
  // the placeholder is not matched again. The instruction template holds its placeholder twice,
  // and both are replaced.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

std::string partKindName(std::string_view part) {
  return readPart(part, PartText::KindName);
}

std::string startButtonCaption(std::string_view kindName) { return std::string(kindName) + "開始"; }

std::string startInstruction(std::string_view kindName) {
  return replaceAll("試験監督者の指示に従って［#部別名称#開始］ボタンをクリックし、\r\n#部別名称#を開始してください。",
                    "#部別名称#", kindName);
}

std::string shikenTimeLabel(int minutes) {
  return replaceAll("試験時間　#試験時間#分", "#試験時間#", std::to_string(minutes));
}

}  // namespace kt
