#pragma once
// Word that a message box is about to open. A box takes the mouse: a control
// that repeats while the mouse is held down would never see the release and
// would go on repeating under the box, so it listens here and stops. Every
// implementation of the message boxes that stands for a box the user sees
// (the Qt boxes, and the scripted boxes that stand in for them in tests)
// calls BoxOpening first.
#include <functional>

namespace platform {

// Listeners stay for the life of the program; each is called on the thread
// that shows the box.
void AddBoxOpeningListener(std::function<void()> listener);
void BoxOpening();

}  // namespace platform
