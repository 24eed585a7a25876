#include "core/safewrite/Sweep.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/ReplacingOutput.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/Locks.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kSetAsideSeconds = std::time_t{kSetAsideDays} * 24 * 60 * 60;

// The set-aside copies of any target that are older than their time.
void SweepAgedSetAside() {
  const std::time_t limit = std::time(nullptr) - kSetAsideSeconds;
  std::error_code ec;
  fs::directory_iterator it(PrivateFolder(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    struct stat st {};
    if ((name.starts_with(kPresent) || name.starts_with(kUnsaved)) && OwnRegularFile(it->path().string(), st) &&
        st.st_mtime < limit) {
      RemoveIfUnheld(it->path().string());
    }
  }
}

// The copies of one kind of the target beyond the newest ones kept.
void SweepBeyondNewest(const std::string& mark, std::string_view prefix) {
  std::vector<std::pair<struct timespec, std::string>> copies;
  for (const std::string& name : InPlaceFilesOf(mark, {prefix})) {
    struct stat st {};
    if (OwnRegularFile(name, st)) copies.emplace_back(st.st_mtim, name);
  }
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
    return a.second > b.second;
  });
  for (size_t i = kNewestSetAside; i < copies.size(); ++i) RemoveIfUnheld(copies[i].second);
}

}  // namespace

void SweepSetAside(const std::string& mark) {
  SweepBeyondNewest(mark, kPresent);
  SweepBeyondNewest(mark, kUnsaved);
  SweepAgedSetAside();
}

void RemoveLeftInPlaceFiles(const OutputStream& stream) {
  if (stream.mark.empty() || !WhyNotPrivate(PrivateFolder()).empty()) return;
  IdentityLock taken;
  int error = 0;
  if (stream.identityLock.fd < 0 && !LockIdentity(stream.mark, taken, error)) return;
  for (const std::string& name : InPlaceFilesOf(stream.mark, {kKept, kScratch})) RemoveIfUnheld(name);
  for (const std::string& journal : InPlaceFilesOf(stream.mark, {kJournal})) {
    struct stat kept {};
    if (::lstat(Sibling(journal, kJournal, kKept).c_str(), &kept) != 0 && errno == ENOENT) {
      ::unlink(journal.c_str());
    }
  }
  SweepSetAside(stream.mark);
  UnlockIdentity(taken);
}

}  // namespace core::safewrite
