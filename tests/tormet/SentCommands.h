#pragma once
// The model command lines sent while a test runs, in order, as the command
// window's echo sees them.
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/Hooks.h"

namespace tormettest {

class SentCommands {
 public:
  SentCommands() {
    core::DebugEnabled = true;
    core::hooks().EchoModelCommand = [this](const std::string& line, int16_t) { lines_.push_back(line); };
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace tormettest
