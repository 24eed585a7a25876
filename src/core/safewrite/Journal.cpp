/*
 * Turns a write in place into a small text record and reads such a record back. On the way out,
 * both open files are fingerprinted, the fields are laid out as text, and the text is synced along
 * with the two files it describes. On the way in, the text is parsed and then rendered again, and
 * it counts only if both texts agree byte for byte. The renderer and the parser therefore have to
 * change together. Fingerprints skip the holes of sparse files yet come out as if each zero had
 * been read.
 */
#include "core/safewrite/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Journals on the disk hold sums made with this factor, so another value would no longer match
// them.
constexpr uint64_t kHashPrime = 1099511628211ull;

uint64_t Hash(uint64_t hash, std::string_view bytes) {
  // The bytes are taken as unsigned: a sign-extended one above 127 would also flip the hash's
  // upper bits.
  for (unsigned char c : bytes) hash = (hash ^ c) * kHashPrime;
  return hash;
}

// Hash() of n zero bytes, each of which multiplies the hash by the prime:
// a hole of a file is hashed without being read.
uint64_t HashZeros(uint64_t hash, unsigned long long n) {
  // Repeated squaring, modulo 2^64 as in Hash(): for n = 5 (binary 101) the hash is multiplied by
  // the prime and by its fourth power, so even a huge hole takes at most 64 rounds.
  for (uint64_t factor = kHashPrime; n != 0; n >>= 1, factor *= factor) {
    if ((n & 1) != 0) hash *= factor;
  }
  return hash;
}

// Hashes the stretch [start, end) of the open file into the print; false
// when it cannot be read. `end` comes back earlier where the file ends
// before it.
bool HashStretch(int fd, off_t start, off_t& end, Fingerprint& print, Pace& pace) {
  char buffer[1 << 16];
  for (off_t at = start; at < end;) {
    const ssize_t n = ReadAt(fd, buffer, static_cast<size_t>(std::min<off_t>(end - at, sizeof buffer)), at);
    if (n < 0) return false;
    if (n == 0) end = at;
    print.size += static_cast<unsigned long long>(n);
    print.checksum = Hash(print.checksum, std::string_view(buffer, static_cast<size_t>(n)));
    at += n;
    pace.Done(static_cast<unsigned long long>(n));
  }
  return true;
}

std::string PrintText(const Fingerprint& print) {
  return Concat({std::to_string(print.size), " ", HexText(print.checksum)});
}

// Stands for an empty birth time in the text, since the parser's %s cannot match an empty field.
constexpr const char* kUnknownBirth = "-";

std::string ModeText(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

// The journal's lines, and an end line that only a whole journal has.
std::string JournalText(const Journal& journal) {
  const std::string born = journal.born.empty() ? kUnknownBirth : journal.born;
  // The target goes last and behind its length, so a name that itself holds line breaks is still
  // read back whole.
  return Concat({"device ", std::to_string(journal.device), "\ninode ", std::to_string(journal.inode),
                 journal.bornLine ? "\nborn " + born : "", journal.modeLine ? "\nmode " + ModeText(journal.mode) : "",
                 "\nold ", PrintText(journal.old), "\nnew ",
                 PrintText(journal.fresh), "\nscratch ", journal.scratch, "\ntarget ",
                 std::to_string(journal.target.size()), "\n", journal.target, "\nend\n"});
}

// Takes the journal's lines from the text; true when they are all there.
bool ParseJournal(const std::string& text, Journal& journal) {
  unsigned long long oldSum = 0, newSum = 0;
  char born[64] = {}, scratch[256] = {};
  size_t nameLength = 0;
  int used = 0, identity = 0;
  // sscanf does not count %n in its result, so 2 means that both numbers were read; `identity` is
  // then the offset of the next line.
  if (std::sscanf(text.c_str(), "device %llu\ninode %llu\n%n", &journal.device, &journal.inode, &identity) != 2 ||
      identity <= 0) {
    return false;
  }
  const char* rest = text.c_str() + identity;
  journal.bornLine = std::string_view(rest).starts_with("born ");
  if (journal.bornLine && std::sscanf(rest, "born %63s\n%n", born, &used) != 1) return false;
  rest += used;
  // Back to 0, so that a journal without a mode line does not advance `rest` by the born line's
  // length a second time.
  used = 0;
  journal.modeLine = std::string_view(rest).starts_with("mode ");
  if (journal.modeLine && std::sscanf(rest, "mode %4o\n%n", &journal.mode, &used) != 1) return false;
  rest += used;
  if (std::sscanf(rest, "old %llu %16llx\nnew %llu %16llx\nscratch %255s\ntarget %zu\n%n", &journal.old.size,
                  &oldSum, &journal.fresh.size, &newSum, scratch, &nameLength, &used) != 6 ||
      used <= 0) {
    return false;
  }
  used += static_cast<int>(rest - text.c_str());
  // A length that runs past the text would otherwise give a silently shortened name.
  if (nameLength > text.size() - static_cast<size_t>(used)) return false;
  journal.born = !journal.bornLine || std::string_view(born) == kUnknownBirth ? std::string() : born;
  journal.old.checksum = oldSum;
  journal.fresh.checksum = newSum;
  journal.scratch = scratch;
  journal.target = text.substr(static_cast<size_t>(used), nameLength);
  return true;
}

}  // namespace

bool FingerprintOf(int fd, Fingerprint& print) {
  print = Fingerprint{};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  Pace pace;
  off_t size = st.st_size, start = 0, end = 0;
  // For a size of 10 with data only in [4, 6), the rounds add 4 zeros and 2 bytes, then 4 zeros:
  // print.size ends at 10.
  for (off_t at = 0; at < size; at = end) {
    if (!NextData(fd, at, size, start, end)) start = end = size;
    print.size += static_cast<unsigned long long>(start - at);
    print.checksum = HashZeros(print.checksum, static_cast<unsigned long long>(start - at));
    const off_t stretchEnd = end;
    if (!HashStretch(fd, start, end, print, pace)) return false;
    // The file shrank while it was read: the loop stops at its new end.
    if (end < stretchEnd) size = end;
  }
  return true;
}

bool ReadJournal(const std::string& path, Journal& journal) {
  constexpr size_t kMaxJournal = 1 << 14;
  struct stat named {}, opened {};
  // The file is looked at by name first and compared again once open, so one swapped in between is
  // refused.
  if (!OwnRegularFile(path, named)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text(kMaxJournal, '\0');
  const ssize_t length =
      ::fstat(fd, &opened) == 0 && SameFile(opened, named) ? ReadAt(fd, text.data(), text.size(), 0) : -1;
  ::close(fd);
  if (length <= 0) return false;
  text.resize(static_cast<size_t>(length));
  // sscanf is lax about white space and never looks at the end line; the comparison catches both,
  // and also a journal cut off at kMaxJournal.
  return ParseJournal(text, journal) && text == JournalText(journal);
}

std::string BirthTime(int fd) {
  struct statx found {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &found) != 0 || (found.stx_mask & STATX_BTIME) == 0) return {};
  char text[48];
  // Nanoseconds are padded to nine digits, so 5 s and 42 ns gives "5.000000042" and equal times
  // give equal texts.
  std::snprintf(text, sizeof text, "%lld.%09u", static_cast<long long>(found.stx_btime.tv_sec),
                static_cast<unsigned>(found.stx_btime.tv_nsec));
  return text;
}

bool WriteJournal(const ReplacingOutput& output, int& error) {
  const OutputStream& stream = *output.stream;
  Journal journal;
  journal.device = stream.device;
  journal.inode = stream.inode;
  journal.born = stream.born;
  journal.mode = stream.mode & 07777;
  journal.scratch = fs::path(output.scratch).filename().string();
  journal.target = FullName(output.target);
  if (!FingerprintOf(stream.keptLock, journal.old) || !FingerprintOf(stream.lock, journal.fresh)) {
    error = errno != 0 ? errno : EIO;
    return false;
  }
  const std::string name = JournalOf(output.kept);
  // With O_EXCL an existing journal makes this fail instead of being overwritten, and the return
  // below leaves that one in place.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = WriteText(fd, JournalText(journal), error) && SyncFile(fd, name, error) &&
            SyncFile(stream.keptLock, output.kept, error) && SyncFile(stream.lock, output.scratch, error);
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  // The folder is synced after the files, so that their names last as well as their content.
  ok = ok && SyncFolder(PrivateFolder(), error);
  // Only a journal created by this call gets here; a failed one is removed so that no later read
  // takes it for a finished record.
  if (!ok) ::unlink(name.c_str());
  return ok;
}

}  // namespace core::safewrite
