#include "platform/qt/PostedCalls.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>
#include <utility>

namespace platform {

namespace {
// The ticket of the newest waiting message per window and number; a queued
// call whose ticket is no longer there was removed or replaced.
std::map<std::pair<const QObject*, int>, unsigned long long> waiting;
unsigned long long nextTicket = 0;
}  // namespace

void PostMessageCall(QObject* window, int message, std::function<void()> call) {
  auto key = std::make_pair(static_cast<const QObject*>(window), message);
  unsigned long long ticket = ++nextTicket;
  waiting[key] = ticket;
  QPointer<QObject> guard(window);
  QTimer::singleShot(0, window, [guard, key, ticket, call = std::move(call)] {
    auto found = waiting.find(key);
    if (found == waiting.end() || found->second != ticket) return;
    waiting.erase(found);
    if (guard) call();
  });
}

bool MessagePending(const QObject* window, int message) { return waiting.count({window, message}) > 0; }

bool RemovePendingMessage(const QObject* window, int message) { return waiting.erase({window, message}) > 0; }

}  // namespace platform
