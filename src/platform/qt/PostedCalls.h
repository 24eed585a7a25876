#pragma once
// Window messages posted to a window become queued calls: Post runs the call
// from the event loop after the events already waiting, and a message of the
// same number still waiting for the same window is dropped first, so that
// only the newest one runs. Calls for a window that is gone are skipped.
#include <functional>

class QObject;

namespace platform {

void PostMessageCall(QObject* window, int message, std::function<void()> call);
// True while a message of that number waits for the window.
bool MessagePending(const QObject* window, int message);
// Removes a waiting message of that number; true when there was one.
bool RemovePendingMessage(const QObject* window, int message);

}  // namespace platform
