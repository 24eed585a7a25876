/*
 * Stands in for real message boxes by recording each request and answering from a first-in,
 * first-out queue. One mutex guards both the queue and the record.
 */
#include "platform/ScriptedMessageBoxes.h"

#include "platform/BoxOpening.h"

namespace platform {

void ScriptedMessageBoxes::Answer(int16_t result) {
  std::lock_guard lock(mutex_);
  answers_.push_back(result);
}

int16_t ScriptedMessageBoxes::Show(const MessageRequest& request) {
  // Called before the lock is taken, so the mutex is not held while it runs.
  BoxOpening();
  std::lock_guard lock(mutex_);
  shown_.push_back(request);
  if (answers_.empty()) return DefaultButtonResult(request);
  int16_t result = answers_.front();
  answers_.pop_front();
  return result;
}

std::vector<MessageRequest> ScriptedMessageBoxes::Shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::string ScriptedMessageBoxes::LastText() const {
  std::lock_guard lock(mutex_);
  return shown_.empty() ? std::string() : shown_.back().text;
}

void ScriptedMessageBoxes::Clear() {
  std::lock_guard lock(mutex_);
  answers_.clear();
  shown_.clear();
}

// The previous boxes are fetched before the new ones go in; nested scopes must end in reverse
// order.
ScopedMessageBoxes::ScopedMessageBoxes(MessageBoxes& boxes) : previous_(&Messages()) {
  InstallMessageBoxes(&boxes);
}

ScopedMessageBoxes::~ScopedMessageBoxes() { InstallMessageBoxes(previous_); }

}  // namespace platform
