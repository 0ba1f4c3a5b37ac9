#pragma once
// Texts of a part's start screen, built from the part's setup.ini.
#include <string>
#include <string_view>

namespace kt {

// 部種名称 of the part ("知識試験").
std::string partKindName(std::string_view part);
// name + "開始".
std::string startButtonCaption(std::string_view kindName);
// The two-line instruction naming the part twice (lines joined by CR LF).
std::string startInstruction(std::string_view kindName);
// "試験時間　60分".
std::string shikenTimeLabel(int minutes);

}  // namespace kt
