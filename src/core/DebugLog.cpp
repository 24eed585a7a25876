/*
 * Stamps each diagnostic text with the time and either holds it in a buffer or hands it to the
 * attached window. One mutex guards the window pointer and the buffer. The first line logged after
 * a window attaches carries the held-back lines along, so attaching alone delivers nothing.
 */
#include "core/DebugLog.h"

#include <mutex>
#include <optional>

#include "core/Clock.h"
#include "platform/DebugOutput.h"

namespace core {

bool DebugEnabled = false;

namespace {

struct LogState {
  std::mutex mutex;
  DebugLogWindow* window = nullptr;
  // Absent differs from empty: only a buffer that exists makes the next delivery replace the
  // window's lines.
  std::optional<std::vector<std::string>> buffer;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void DebugLog(const std::string& text) {
  try {
    const bool enabled = DebugEnabled;
    if (enabled) platform::SystemDebugOutput().Write(text);
    std::string line = CurrentLongTimeText() + ": " + text;
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.window) {
      if (!state.buffer) state.buffer.emplace();
      state.buffer->push_back(std::move(line));
      return;
    }
    DebugLogDelivery delivery;
    if (state.buffer) {
      delivery.replace = true;
      delivery.lines = std::move(*state.buffer);
      // Dropping the buffer makes the replacement happen once; later lines are simply added.
      state.buffer.reset();
      delivery.lines.emplace_back("WindowDebugForm now exists.");
    }
    delivery.lines.push_back(std::move(line));
    delivery.show = enabled;
    state.window->Receive(std::move(delivery));
  } catch (...) {
    // The log never fails its caller.
  }
}

void AttachDebugLogWindow(DebugLogWindow* window) {
  std::lock_guard lock(State().mutex);
  State().window = window;
}

void DetachDebugLogWindow(DebugLogWindow* window) {
  std::lock_guard lock(State().mutex);
  // A window that has already been succeeded by another must not detach its successor.
  if (State().window == window) State().window = nullptr;
}

void DebugWindowClosedByUser() {
  // Logged before the switch goes off, so this line still reaches the system's debug output.
  DebugLog("User closed debug window.");
  DebugEnabled = false;
}

std::vector<std::string> DebugLogBufferLines() {
  std::lock_guard lock(State().mutex);
  return State().buffer ? *State().buffer : std::vector<std::string>();
}

bool DebugLogBufferExists() {
  std::lock_guard lock(State().mutex);
  return State().buffer.has_value();
}

void ResetDebugLog() {
  std::lock_guard lock(State().mutex);
  State().window = nullptr;
  State().buffer.reset();
  DebugEnabled = false;
}

}  // namespace core
