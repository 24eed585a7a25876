/*
 * Keeps a list of callbacks and runs them in the order they were added.
 */
#include "platform/BoxOpening.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex listenersMutex;

std::vector<std::function<void()>>& Listeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

}  // namespace

void AddBoxOpeningListener(std::function<void()> listener) {
  std::lock_guard lock(listenersMutex);
  Listeners().push_back(std::move(listener));
}

void BoxOpening() {
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard lock(listenersMutex);
    // Calling a copy after the lock is released lets a listener add another without deadlock; the
    // newcomer is first called next time.
    listeners = Listeners();
  }
  for (const auto& listener : listeners) listener();
}

}  // namespace platform
