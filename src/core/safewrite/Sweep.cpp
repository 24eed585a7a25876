#include "core/safewrite/Sweep.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

void RemoveLeftInPlaceFiles(const OutputStream& stream) {
  if (stream.mark.empty() || !WhyNotPrivate(PrivateFolder()).empty()) return;
  IdentityLock taken;
  int error = 0;
  if (stream.identityLock.fd < 0 && !LockIdentity(stream.mark, {}, taken, error)) return;
  for (const std::string& name : InPlaceFilesOf(stream.mark, {kKept, kScratch})) RemoveIfUnheld(name);
  for (const std::string& journal : InPlaceFilesOf(stream.mark, {kJournal})) {
    struct stat kept {};
    if (::lstat(Sibling(journal, kJournal, kKept).c_str(), &kept) != 0 && errno == ENOENT) {
      ::unlink(journal.c_str());
    }
  }
  UnlockIdentity(taken);
}

}  // namespace core::safewrite
