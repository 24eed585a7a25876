#include "core/safewrite/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/safewrite/FileSteps.h"
#include "core/safewrite/OutputStream.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

namespace fs = std::filesystem;

namespace {

uint64_t Hash(uint64_t hash, std::string_view bytes) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string PrintText(const Fingerprint& print) {
  return Concat({std::to_string(print.size), " ", HexText(print.checksum)});
}

// The journal's lines, and an end line that only a whole journal has.
std::string JournalText(const Journal& journal) {
  return Concat({"device ", std::to_string(journal.device), "\ninode ", std::to_string(journal.inode), "\nold ",
                 PrintText(journal.old), "\nnew ", PrintText(journal.fresh), "\nscratch ", journal.scratch,
                 "\ntarget ", std::to_string(journal.target.size()), "\n", journal.target, "\nend\n"});
}

}  // namespace

bool FingerprintOf(int fd, Fingerprint& print) {
  print = Fingerprint{};
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ReadAt(fd, buffer, sizeof buffer, static_cast<off_t>(print.size));
    if (n < 0) return false;
    print.size += static_cast<unsigned long long>(n);
    print.checksum = Hash(print.checksum, std::string_view(buffer, static_cast<size_t>(n)));
    if (static_cast<size_t>(n) < sizeof buffer) return true;
  }
}

bool ReadJournal(const std::string& path, Journal& journal) {
  constexpr size_t kMaxJournal = 1 << 14;
  struct stat named {}, opened {};
  if (!OwnRegularFile(path, named)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text(kMaxJournal, '\0');
  const ssize_t length =
      ::fstat(fd, &opened) == 0 && SameFile(opened, named) ? ReadAt(fd, text.data(), text.size(), 0) : -1;
  ::close(fd);
  if (length <= 0) return false;
  text.resize(static_cast<size_t>(length));
  unsigned long long oldSum = 0, newSum = 0;
  char scratch[256] = {};
  size_t nameLength = 0;
  int used = 0;
  if (std::sscanf(text.c_str(),
                  "device %llu\ninode %llu\nold %llu %16llx\nnew %llu %16llx\nscratch %255s\ntarget %zu\n%n",
                  &journal.device, &journal.inode, &journal.old.size, &oldSum, &journal.fresh.size, &newSum, scratch,
                  &nameLength, &used) != 8 ||
      used <= 0 || nameLength > text.size() - static_cast<size_t>(used)) {
    return false;
  }
  journal.old.checksum = oldSum;
  journal.fresh.checksum = newSum;
  journal.scratch = scratch;
  journal.target = text.substr(static_cast<size_t>(used), nameLength);
  return text == JournalText(journal);
}

bool WriteJournal(const ReplacingOutput& output, int& error) {
  const OutputStream& stream = *output.stream;
  Journal journal{stream.device, stream.inode, {}, {}, fs::path(output.scratch).filename().string(),
                  FullName(output.target)};
  if (!FingerprintOf(stream.keptLock, journal.old) || !FingerprintOf(stream.lock, journal.fresh)) {
    error = errno != 0 ? errno : EIO;
    return false;
  }
  const std::string name = JournalOf(output.kept);
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = WriteText(fd, JournalText(journal), error);
  if (ok && (::fsync(fd) != 0 || ::fsync(stream.keptLock) != 0 || ::fsync(stream.lock) != 0)) {
    error = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  const int folder = ::open(PrivateFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  if (!ok) ::unlink(name.c_str());
  return ok;
}

}  // namespace core::safewrite
