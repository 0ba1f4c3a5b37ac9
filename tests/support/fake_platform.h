#pragma once
// The operating system as the screen tests see it: programs are "started" by
// being recorded, windows "closed" by title, pauses recorded and skipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kt::test {

struct FakePlatform : Platform {
  std::vector<std::string> started;       // "program arg …" of every start
  std::vector<std::string> closedTitles;
  std::vector<int> pauses;
  bool startable = true;                  // false: every start fails
  std::function<void()> onStart;          // what a started program does at once

  std::unique_ptr<InstanceLock> tryLockInstance(const std::string&) override {
    return std::make_unique<InstanceLock>();
  }
  bool startDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) override {
    std::string line = program;
    for (const auto& a : args) line += " " + a;
    started.push_back(line);
    if (!startable) {
      if (error) *error = "No such file or directory";
      return false;
    }
    if (onStart) onStart();
    return true;
  }
  void closeWindowsTitled(const std::vector<std::string>& titles) override {
    closedTitles.insert(closedTitles.end(), titles.begin(), titles.end());
  }
  void pauseMs(int ms) override { pauses.push_back(ms); }
  std::vector<std::string> openedFolders;
  bool openFolder(const std::string& path) override {
    openedFolders.push_back(path);
    return true;
  }
};

}  // namespace kt::test
