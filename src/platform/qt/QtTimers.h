#pragma once
// The window code's timers: on the real clock (a precise QTimer owned by the
// application), or on the test's clock while one is installed.
#include <memory>

#include "platform/Timers.h"

namespace platform {

std::unique_ptr<Timer> NewTimer();

}  // namespace platform
