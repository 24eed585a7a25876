#pragma once
// What writes in place leave in the private folder, and when it goes. What
// killed writes left (a kept copy whose copy over the target never began, a
// new content) goes with the next save of their target. The copies a
// put-back sets aside (the target's bytes as it found them, and the new
// content the cut write was copying) hold no byte that is not elsewhere (the
// old content went back, and those bytes are the old and the new content's):
// they go after kSetAsideDays, and beyond the newest kNewestSetAside of a
// target. A copy that holds the only bytes of something (the "old-" copy of
// a file the user changed since) stays until the user removes it.
//
// Files are known by their device and inode, so what killed writes left of a
// file that was then replaced whole (by another user's save, by the user's
// other programs, by a copy or a rename by hand) is no longer found by the
// file of that name. The journal and the lock file of a write in place hold
// the target's name: the next write of the same name sweeps what writes of
// an earlier file of that name left, once no name in its folder leads to
// that file any more (a file only renamed beside it keeps its put-back).
#include <cstddef>
#include <string>

namespace core {
struct OutputStream;
}

namespace core::safewrite {

struct Place;

inline constexpr int kSetAsideDays = 28;
inline constexpr size_t kNewestSetAside = 3;

// What writes of the stream's target in place left in the private folder
// when they were killed, where no one holds it any more: the kept copies and
// new contents, then the journals whose kept copy is gone; and the set-aside
// copies past their time. Only while the lock of the target's identity is
// held (taken here when the stream holds none). Then the same for earlier
// files of the target's name that it replaced.
void RemoveLeftInPlaceFiles(const OutputStream& stream, const Place& target);

// The set-aside copies of the target with this mark beyond the newest ones
// kept, and those of any target older than kSetAsideDays. Only while the lock
// of the target's identity is held.
void SweepSetAside(const std::string& mark);

}  // namespace core::safewrite
