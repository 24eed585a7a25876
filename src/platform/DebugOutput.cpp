/*
 * Routes diagnostic lines to the installed output, or to one shared stderr writer while the
 * installed pointer is null.
 */
#include "platform/DebugOutput.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<DebugOutput*> installed{nullptr};
std::mutex stderrMutex;
}  // namespace

void StderrDebugOutput::Write(const std::string& line) {
  // Held over all three calls, so that a line and its newline stay together when several threads
  // write.
  std::lock_guard lock(stderrMutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void RecordingDebugOutput::Write(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<std::string> RecordingDebugOutput::Lines() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so the caller gets a snapshot that later writes do not
  // change.
  return lines_;
}

void RecordingDebugOutput::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

DebugOutput& SystemDebugOutput() {
  static StderrDebugOutput standardError;
  DebugOutput* output = installed.load();
  return output ? *output : standardError;
}

void InstallDebugOutput(DebugOutput* output) { installed.store(output); }

}  // namespace platform
