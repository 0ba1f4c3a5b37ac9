/*
 * Converts text between the exam folders' byte encodings and UTF-8 through iconv, with the
 * encoding chosen by the byte-order mark. Each direction keeps one converter per thread.
 * Converter::run feeds it through a 4096-byte output buffer and hands each bad sequence to a
 * callback for that direction, which skips input and writes a replacement, so conversions never
 * fail. The length helpers count UTF-16 units straight from UTF-8 lead bytes without converting.
 */
#include "foundation/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace kt {
namespace {

constexpr std::string_view kUtf8Bom{"\xEF\xBB\xBF", 3};
constexpr std::string_view kUtf16LeBom{"\xFF\xFE", 2};
constexpr std::string_view kReplacement{"\xEF\xBF\xBD", 3};

// One converter per direction and thread; iconv_open is far slower than a conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; on an invalid or unconvertible sequence calls
  // onBad(in, left, out) which must advance the input and may append to out.
  template <typename OnBad>
  std::string run(std::string_view in, OnBad onBad) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    // Clears any shift state left by an earlier call on this thread's converter.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.reserve(in.size() * 3 / 2 + 8);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buf[4096];
    while (left > 0) {
      char* dst = buf;
      std::size_t room = sizeof buf;
      std::size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, dst - buf);
      if (r == static_cast<std::size_t>(-1)) {
        // E2BIG only means the buffer is full; its contents were appended above, so the loop goes
        // on with the remaining input.
        if (errno == E2BIG) continue;
        // After EILSEQ or EINVAL (an incomplete sequence at the end), src points at the bad bytes;
        // the state is reset before onBad skips them.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        onBad(src, left, out);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& cp932Decoder() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& cp932Encoder() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}
Converter& utf16Decoder() {
  thread_local Converter c("UTF-8", "UTF-16LE");
  return c;
}
Converter& utf16Encoder() {
  thread_local Converter c("UTF-16LE", "UTF-8");
  return c;
}

std::size_t utf8SeqLen(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  // A stray continuation byte or an invalid lead byte counts as one byte on its own.
  return 1;
}

// Bytes of one UTF-8 character that cannot be converted: the lead byte and
// the continuation bytes that follow it. A broken sequence must not swallow
// the next characters (a comma of a record, for one).
std::size_t badSeqLen(const char* src, std::size_t left) {
  // Never reaches past the input: a three-byte lead with only two bytes left gives at most 2.
  const std::size_t len = std::min(left, utf8SeqLen(static_cast<unsigned char>(*src)));
  std::size_t n = 1;
  while (n < len && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

TextEncoding detectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8Bom;
  if (bytes.starts_with(kUtf16LeBom)) return TextEncoding::Utf16LeBom;
  return TextEncoding::Cp932;
}

std::string_view bomBytes(TextEncoding enc) {
  switch (enc) {
    case TextEncoding::Utf8Bom: return kUtf8Bom;
    case TextEncoding::Utf16LeBom: return kUtf16LeBom;
    default: return {};
  }
}

std::size_t bomLength(TextEncoding enc) { return bomBytes(enc).size(); }

std::string cp932ToUtf8(std::string_view cp932) {
  return cp932Decoder().run(cp932, [](char*& src, std::size_t& left, std::string& out) {
    // A lead byte with a valid-looking trail is one bad character, else one bad byte.
    std::size_t skip = (left >= 2 && isCp932LeadByte(static_cast<unsigned char>(*src))) ? 2 : 1;
    // A trail byte below 0x40, such as a comma or a line end, never forms a CP932 pair, so only
    // the lead byte is dropped and that byte is converted next.
    if (skip == 2 && (static_cast<unsigned char>(src[1]) < 0x40)) skip = 1;
    src += skip;
    left -= skip;
    out += kReplacement;
  });
}

std::string utf8ToCp932(std::string_view utf8, bool* lossless) {
  bool ok = true;
  std::string out = cp932Encoder().run(utf8, [&ok](char*& src, std::size_t& left, std::string& o) {
    const std::size_t skip = badSeqLen(src, left);
    src += skip;
    left -= skip;
    o += '?';
    ok = false;
  });
  if (lossless) *lossless = ok;
  return out;
}

std::string utf16leToUtf8(std::string_view utf16le) {
  return utf16Decoder().run(utf16le, [](char*& src, std::size_t& left, std::string& out) {
    // A bad UTF-16 unit is skipped two bytes at a time; a lone byte at the very end is skipped by
    // itself.
    std::size_t skip = std::min<std::size_t>(left, 2);
    src += skip;
    left -= skip;
    out += kReplacement;
  });
}

std::string utf8ToUtf16le(std::string_view utf8) {
  return utf16Encoder().run(utf8, [](char*& src, std::size_t& left, std::string& out) {
    const std::size_t skip = badSeqLen(src, left);
    src += skip;
    left -= skip;
    // U+FFFD written as UTF-16LE bytes.
    out.append("\xFD\xFF", 2);
  });
}

std::string decodeText(std::string_view bytes, TextEncoding* detected) {
  TextEncoding enc = detectEncoding(bytes);
  if (detected) *detected = enc;
  std::string_view body = bytes.substr(bomLength(enc));
  switch (enc) {
    case TextEncoding::Utf8Bom: return std::string(body);
    case TextEncoding::Utf16LeBom: return utf16leToUtf8(body);
    default: return cp932ToUtf8(body);
  }
}

std::string encodeText(std::string_view utf8, TextEncoding enc) {
  std::string out(bomBytes(enc));
  switch (enc) {
    case TextEncoding::Utf8Bom: out += utf8; break;
    case TextEncoding::Utf16LeBom: out += utf8ToUtf16le(utf8); break;
    default: out += utf8ToCp932(utf8); break;
  }
  return out;
}

bool isUtf8(std::string_view b, bool* multibyte) {
  bool multi = false;
  for (std::size_t i = 0; i < b.size();) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    // Lead bytes are classified by their high bits; 0xC0 and 0xC1, which can only start overlong
    // two-byte forms, are refused.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || (n == 2 && c < 0xC2) || i + n > b.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80) return false;
    multi |= n > 1;
    i += n;
  }
  // *multibyte is set only when the whole text is valid.
  if (multibyte) *multibyte = multi;
  return true;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = utf8SeqLen(static_cast<unsigned char>(utf8[i]));
    // Four-byte characters take a surrogate pair: "a😀" gives 1 + 2 = 3 units.
    n += (len == 4) ? 2 : 1;
    i += len;
  }
  return n;
}

std::string_view utf16Prefix(std::string_view utf8, std::size_t maxUnits) {
  std::size_t n = 0, i = 0;
  while (i < utf8.size()) {
    std::size_t len = utf8SeqLen(static_cast<unsigned char>(utf8[i]));
    std::size_t units = (len == 4) ? 2 : 1;
    // Stops before a character that would not fit whole, so a surrogate pair is never split: with
    // maxUnits 1, "😀" gives an empty prefix.
    if (n + units > maxUnits) break;
    n += units;
    // Clamped so that a lead byte promising more bytes than remain ends the prefix at the text's
    // end.
    i = std::min(utf8.size(), i + len);
  }
  return utf8.substr(0, i);
}

}  // namespace kt
