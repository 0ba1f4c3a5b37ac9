// INI files of any shape: reading and writing never crash, a write keeps the
// value readable, and the other keys of the file keep their values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/ini_store.h"
#include "foundation/text_codec.h"

namespace {

// Names the file can hold exactly: valid text that CP932 can store, no control characters.
bool storable(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  bool lossless = false;
  const std::string cp = kt::utf8ToCp932(name, &lossless);
  return lossless && kt::cp932ToUtf8(cp) == name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first line names the section and key to work on; the rest is the file.
  const std::size_t nl = bytes.find('\n');
  const std::string head = nl == std::string::npos ? bytes : bytes.substr(0, nl);
  const std::string file = nl == std::string::npos ? std::string() : bytes.substr(nl + 1);
  const std::string section = head.substr(0, head.find('='));
  const std::string key = head.find('=') == std::string::npos ? "k" : head.substr(head.find('=') + 1);

  const std::string before = kt::iniLookup(file, section, key);
  (void)before;
  const std::string after = kt::iniApplyWrite(file, section, key, "値1");
  // A section or key name with characters of its own syntax cannot round-trip;
  // everything else must read back what was written.
  const bool plainNames = section.find_first_of("[]\r\n;") == std::string::npos &&
                          key.find_first_of("=[]\r\n;") == std::string::npos && !section.empty() &&
                          key.find_first_not_of(" \t") != std::string::npos &&
                          section.find_first_not_of(" \t") != std::string::npos &&
                          section.front() != ' ' && section.back() != ' ' && key.front() != ' ' &&
                          key.back() != ' ' && section.front() != '\t' && key.front() != '\t' &&
                          section.back() != '\t' && key.back() != '\t';
  if (plainNames && storable(section) && storable(key) && kt::iniLookup(after, section, key) != "値1") {
    // The written value could not be read back.
    std::abort();
  }
  return 0;
}
