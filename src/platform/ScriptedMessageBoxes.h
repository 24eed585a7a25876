#pragma once
// Message boxes for tests and scripted runs: every box is recorded, and the
// answers are taken from a queue filled beforehand (the default button once
// the queue is empty).
#include <deque>
#include <mutex>
#include <vector>

#include "platform/MessageBoxes.h"

namespace platform {

class ScriptedMessageBoxes final : public MessageBoxes {
 public:
  // Queues the modal result that the next box answers.
  void Answer(int16_t result);
  int16_t Show(const MessageRequest& request) override;

  std::vector<MessageRequest> Shown() const;
  // Text of the last box shown; empty when none.
  std::string LastText() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<int16_t> answers_;
  std::vector<MessageRequest> shown_;
};

// Installs the boxes for the lifetime of this object, then goes back to the
// implementation that was installed before.
class ScopedMessageBoxes {
 public:
  explicit ScopedMessageBoxes(MessageBoxes& boxes);
  ~ScopedMessageBoxes();
  ScopedMessageBoxes(const ScopedMessageBoxes&) = delete;
  ScopedMessageBoxes& operator=(const ScopedMessageBoxes&) = delete;

 private:
  MessageBoxes* previous_;
};

}  // namespace platform
