#pragma once
// What writes in place leave in the private folder, and when it goes.
namespace core {
struct OutputStream;
}

namespace core::safewrite {

// What writes of the stream's target in place left in the private folder
// when they were killed, where no one holds it any more: the kept copies and
// new contents, then the journals whose kept copy is gone. Only while the
// lock of the target's identity is held (taken here when the stream holds
// none).
void RemoveLeftInPlaceFiles(const OutputStream& stream);

}  // namespace core::safewrite
