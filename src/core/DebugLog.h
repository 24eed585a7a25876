#pragma once
// The debug log: timestamped diagnostic lines, held back until the Debug Log
// window exists, and copied to the system's debug output while DebugEnabled.
#include <string>
#include <vector>

namespace core {

extern bool DebugEnabled;

// Records one line. Safe to call from any thread; never fails.
void DebugLog(const std::string& text);

// What the Debug Log window receives for one logged line: with replace set, the
// held-back lines (followed by "WindowDebugForm now exists.") take the place of
// the window's lines; then the lines are added. show asks the window to show
// itself when it is hidden.
struct DebugLogDelivery {
  bool replace = false;
  std::vector<std::string> lines;
  bool show = false;
};

// The Debug Log window as the log sees it. Receive is called under the log's
// lock, from whichever thread logged the line; it must not block on the window
// thread nor call DebugLog.
class DebugLogWindow {
 public:
  virtual ~DebugLogWindow() = default;
  virtual void Receive(DebugLogDelivery delivery) = 0;
};

// From now on lines go to the window (the held-back lines move with the next one).
void AttachDebugLogWindow(DebugLogWindow* window);
// The window is going away; lines are held back again.
void DetachDebugLogWindow(DebugLogWindow* window);

// The user closed the Debug Log window: logs it and switches debugging off.
void DebugWindowClosedByUser();

// The held-back lines; empty when there is no buffer.
std::vector<std::string> DebugLogBufferLines();
bool DebugLogBufferExists();

// Back to the state at program start: no window, no buffer, debugging off.
void ResetDebugLog();

}  // namespace core
