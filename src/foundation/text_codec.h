#pragma once
// Text as stored in exam folders: CP932 without a byte-order mark, or UTF-8 /
// UTF-16LE with one. Inside the program all text is UTF-8.
#include <string>
#include <string_view>

namespace kt {

enum class TextEncoding { Cp932, Utf8Bom, Utf16LeBom };

// Encoding chosen by the byte-order mark; anything without one is CP932.
TextEncoding detectEncoding(std::string_view bytes);
// Length of the byte-order mark of that encoding (0 for CP932).
std::size_t bomLength(TextEncoding enc);
std::string_view bomBytes(TextEncoding enc);

// CP932 -> UTF-8. Bytes that are not valid CP932 become U+FFFD; never fails.
std::string cp932ToUtf8(std::string_view cp932);
// UTF-8 -> CP932. Characters CP932 cannot hold become "?"; *lossless tells
// whether that happened.
std::string utf8ToCp932(std::string_view utf8, bool* lossless = nullptr);

std::string utf16leToUtf8(std::string_view utf16le);
std::string utf8ToUtf16le(std::string_view utf8);

// Whole-file helpers: bytes (with their mark) <-> UTF-8 and back with the same mark.
std::string decodeText(std::string_view bytes, TextEncoding* detected = nullptr);
std::string encodeText(std::string_view utf8, TextEncoding enc);

// True when b is a CP932 lead byte (the next byte belongs to the same character).
constexpr bool isCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True when bytes are well-formed UTF-8; *multibyte tells whether any
// character took more than one byte.
bool isUtf8(std::string_view bytes, bool* multibyte = nullptr);

// Number of UTF-16 code units the UTF-8 text takes.
std::size_t utf16Length(std::string_view utf8);
// The longest prefix of the UTF-8 text that fits in max UTF-16 code units.
std::string_view utf16Prefix(std::string_view utf8, std::size_t maxUnits);

}  // namespace kt
