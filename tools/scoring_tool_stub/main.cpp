// kt-scoring-tool-stub: stands in for the tool that unpacks an exam folder's
// scoring data. Installed as system/CorrectExample/seitoureisakusei, started
// without arguments; it reports through system.ini [Information] status in
// its own folder: "1" when done, "E" when it failed.
//
// What it reports and how long it works first come from seitoureisakusei.ini
// beside it: [Behaviour] result=1|E, delay_ms=<milliseconds> (default 1, 800).
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "foundation/ini_store.h"
#include "foundation/numbers.h"

namespace fs = std::filesystem;

int main() {
  std::error_code ec;
  // The program's own folder, whatever the working directory.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "kt-scoring-tool-stub: cannot find its own folder: " << ec.message() << "\n";
    return 1;
  }
  const fs::path dir = self.parent_path();
  const fs::path behaviour = dir / "seitoureisakusei.ini";
  std::string result = kt::iniRead(behaviour, "Behaviour", "result");
  if (result != "E") result = "1";
  const int delay = kt::toInt32Def(kt::iniRead(behaviour, "Behaviour", "delay_ms"), 800);
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  // The exam client polls this file while it is written: the INI writer replaces it atomically.
  try {
    kt::iniWriteRetrying(dir / "system.ini", "Information", "status", result, true);
  } catch (const std::exception& e) {
    std::cerr << "kt-scoring-tool-stub: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
