// A file written in place has its old content kept as it is stored: a
// sparse file of some GiB that stores a few stretches is kept, put back
// after a kill at its last copy, and put back by a copy that failed, with
// its holes as holes and every byte where it was. Where the private
// folder's disk has no room for the stored blocks, the write is refused
// before anything is asked, naming the folder and the sizes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SafeWriteFixture.h"
#include "core/safewrite/Journal.h"
#include "support/SmallDisk.h"

namespace safewrite_test {
namespace {

constexpr off_t kKiB = 1 << 10, kMiB = 1 << 20, kGiB = off_t{1} << 30;

// A stretch of stored bytes: `length` bytes at `at`, each `first` plus its
// offset's remainder by 13, so that a byte copied to another offset shows.
struct Stretch {
  off_t at;
  off_t length;
  char first;
};

// A file of `size` bytes that stores the stretches alone (holes between them).
struct StoredFile {
  off_t size;
  std::vector<Stretch> stretches;

  // The byte at the offset: a stretch's, else zero (a hole).
  char At(off_t offset) const {
    for (const Stretch& s : stretches) {
      if (offset >= s.at && offset < s.at + s.length) return static_cast<char>(s.first + offset % 13);
    }
    return 0;
  }
  off_t Stored() const {
    off_t stored = 0;
    for (const Stretch& s : stretches) stored += s.length;
    return stored;
  }
  // Writes it at the path, holes as holes, or with its zeros written too.
  void Make(const std::string& path, bool dense = false) const {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    std::vector<char> bytes;
    for (off_t at = 0; dense && at < size; at += static_cast<off_t>(bytes.size())) {
      bytes.assign(static_cast<size_t>(std::min<off_t>(size - at, kMiB)), 0);
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = At(at + static_cast<off_t>(i));
      ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    }
    for (const Stretch& s : stretches) {
      bytes.resize(static_cast<size_t>(s.length));
      for (off_t i = 0; i < s.length; ++i) bytes[static_cast<size_t>(i)] = At(s.at + i);
      ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), s.at), static_cast<ssize_t>(bytes.size()));
    }
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  }
};

// The bytes stored on the disk for the file.
off_t StoredBytes(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<off_t>(st.st_blocks) * 512 : -1;
}

// The first n bytes of the file.
std::string FirstBytes(const std::string& path, size_t n) {
  std::string bytes(n, '?');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bytes.resize(static_cast<size_t>(std::max<ssize_t>(::pread(fd, bytes.data(), n, 0), 0)));
  ::close(fd);
  return bytes;
}

// Compares the bytes at [at, at + length) of the open file with the file's
// own; the first offset that differs, or -1.
off_t FirstDifference(int fd, const StoredFile& file, off_t at, off_t length) {
  std::vector<char> bytes(static_cast<size_t>(std::min<off_t>(length, kMiB)));
  for (off_t done = 0; done < length;) {
    const ssize_t got = ::pread(fd, bytes.data(), static_cast<size_t>(std::min<off_t>(length - done, kMiB)), at + done);
    if (got <= 0) return at + done;
    for (ssize_t i = 0; i < got; ++i) {
      if (bytes[static_cast<size_t>(i)] != file.At(at + done + i)) return at + done + i;
    }
    done += got;
  }
  return -1;
}

// The named file holds the file's content whole and stores at most
// `stored` bytes: its size, each stretch where it was, and whatever it stores
// anywhere (a hole reads as zeros) the file's bytes.
void ExpectHolds(const std::string& path, const StoredFile& file, off_t stored) {
  SCOPED_TRACE(path);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, file.size);
  EXPECT_LE(static_cast<off_t>(st.st_blocks) * 512, stored) << "holes filled";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (const Stretch& s : file.stretches) EXPECT_EQ(FirstDifference(fd, file, s.at, s.length), -1) << "a stretch";
  for (off_t at = 0; (at = ::lseek(fd, at, SEEK_DATA)) >= 0;) {
    const off_t end = ::lseek(fd, at, SEEK_HOLE);
    EXPECT_EQ(FirstDifference(fd, file, at, end - at), -1) << "stored at " << at;
    at = end;
  }
  ::close(fd);
}

// Four GiB that store three stretches of 64 KiB; the first MiB is a hole,
// which the new content is copied over.
const StoredFile kSparse{4 * kGiB,
                         {{kMiB, 64 * kKiB, 'a'}, {2 * kGiB, 64 * kKiB, 'k'}, {4 * kGiB - 64 * kKiB, 64 * kKiB, 'u'}}};
// What the file systems store beside the stretches, at most.
constexpr off_t kSlack = 256 * kKiB;

class StoredContentTest : public ReplacingOutputTest {
 public:
  // The sparse file at "big.pmt" with a second name, so that it is written
  // in place; false where the test folder's file system keeps no holes.
  bool SparseTargetWithTwoNames(std::string& target) {
    fs::remove_all(dir_);
    UsePrivateFolder();
    target = PathOf("big.pmt");
    kSparse.Make(target);
    fs::create_hard_link(target, PathOf("other name.pmt"));
    return StoredBytes(target) <= kSparse.Stored() + kSlack;
  }
};

// The new content is copied over the target under a write limit (the
// kept copy's stored bytes, the new content's, and `copied` bytes of the
// last copy). Stopped there and killed: the kept copy stored only the
// stretches, and the next read puts them back, holes as holes, the new
// content's bytes over the first hole gone again. A copy that fails there
// puts the old content back itself. A copy that runs to its end leaves the
// new content under both names, and nothing kept.
TEST_F(StoredContentTest, ALargeSparseFileIsKeptAndPutBackAsItIsStored) {
  const std::string fresh = "899 the new estimate\r\n" + std::string(5000, 'n');
  const long long before = kSparse.Stored() + static_cast<long long>(fresh.size());
  const off_t stored = kSparse.Stored() + kSlack;
  std::string target;
  {
    SCOPED_TRACE("stopped in the last copy, then killed");
    if (!SparseTargetWithTwoNames(target)) GTEST_SKIP() << "the test folder's file system keeps no holes";
    const pid_t child = ::fork();
    if (child == 0) {
      core::StopWritesForTests(before + 100);
      bool opened = false;
      Write(target, fresh, opened);
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    const std::string kept = PrivateFile("kept-");
    ASSERT_FALSE(kept.empty());
    ExpectHolds(kept, kSparse, stored);
    EXPECT_EQ(FirstBytes(target, 101), fresh.substr(0, 100) + '\0');
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    boxes.Clear();
    core::RecoverInterruptedWrite(target);
    ExpectHolds(target, kSparse, stored);
    const std::string present = PrivateFile("present-"), unsaved = PrivateFile("unsaved-");
    EXPECT_LE(StoredBytes(present), stored + static_cast<off_t>(fresh.size()));
    EXPECT_EQ(boxes.LastText(), PutBackMessage(target, unsaved, present));
  }
  {
    SCOPED_TRACE("the last copy fails");
    ASSERT_TRUE(SparseTargetWithTwoNames(target));
    core::LimitWritesForTests(before + 100, ENOSPC);
    bool opened = false;
    EXPECT_FALSE(Write(target, fresh, opened));
    EXPECT_TRUE(opened);
    core::LimitWritesForTests(-1);
    ExpectHolds(target, kSparse, stored);
    EXPECT_EQ(PrivateNames(), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("written");
    ASSERT_TRUE(SparseTargetWithTwoNames(target));
    bool opened = false;
    EXPECT_TRUE(Write(target, fresh, opened));
    EXPECT_EQ(Read(PathOf("other name.pmt")), fresh);
    EXPECT_EQ(PrivateNames(), std::vector<std::string>{});
  }
}

// The checksum of a journal is that of the content, however it is stored:
// a file with holes (at its start, between stretches, at its end) gives
// the checksum of the same bytes written out, and both are the FNV-1a hash
// of its bytes, worked out here byte by byte.
TEST_F(StoredContentTest, AContentsChecksumDoesNotDependOnItsHoles) {
  const StoredFile files[] = {
      {3 * kMiB, {{kMiB, 64 * kKiB, 'a'}, {2 * kMiB, 4 * kKiB, 'k'}}},
      {3 * kMiB, {{0, 4 * kKiB, 'a'}, {3 * kMiB - 4 * kKiB, 4 * kKiB, 'u'}}},
      {2 * kMiB + 5, {{kMiB, 8 * kKiB, 'k'}}},
      {0, {}},
  };
  fs::create_directories(dir_);
  for (const StoredFile& file : files) {
    SCOPED_TRACE("a file of " + std::to_string(file.size) + " bytes");
    uint64_t hash = core::safewrite::kHashStart;
    for (off_t at = 0; at < file.size; ++at) hash = (hash ^ static_cast<unsigned char>(file.At(at))) * 1099511628211ull;
    for (const bool dense : {false, true}) {
      const std::string path = PathOf(dense ? "dense" : "sparse");
      file.Make(path, dense);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      core::safewrite::Fingerprint print;
      EXPECT_TRUE(core::safewrite::FingerprintOf(fd, print));
      ::close(fd);
      EXPECT_EQ(print.size, static_cast<unsigned long long>(file.size)) << path;
      EXPECT_EQ(print.checksum, hash) << path;
    }
  }
}

// The private folder on a disk of 24 MiB: a write in place needs the
// target's stored bytes there and 16 MiB left free. A file that stores
// 1 MiB, and one of 4 GiB that stores 192 KiB, are written in place; one
// that stores 12 MiB is refused before anything is asked (DecideWrite) and
// by the writer, with the sizes and the folder named and the file as it
// was; and one that grows to 12 MiB after the decision is refused by the
// writer itself.
TEST_F(StoredContentTest, AFileThePrivateFoldersDiskHasNoRoomToKeepIsRefusedFirst) {
  const StoredFile small{kMiB, {{0, kMiB, 'a'}}}, large{12 * kMiB, {{0, 12 * kMiB, 'k'}}};
  const struct {
    const char* what;
    const StoredFile& file;
    const StoredFile* grownTo;  // after the decision
    bool written;
  } cases[] = {
      {"1 MiB stored", small, nullptr, true},
      {"4 GiB, 192 KiB stored", kSparse, nullptr, true},
      {"12 MiB stored", large, nullptr, false},
      {"1 MiB stored, grown to 12 MiB after the decision", small, &large, false},
  };
  fs::create_directories(PathOf("state"));
  const test_support::SmallDisk disk(PathOf("state"), 24 * kMiB);
  if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
  const std::string folder = UsePrivateFolder();
  // What the user is told of the target as it is now, and the disk as it is.
  const auto refusal = [&](const std::string& target) {
    const auto grouped = [](unsigned long long n) {
      const std::string digits = std::to_string(n);
      std::string text;
      for (size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) text += ',';
        text += digits[at];
      }
      return text;
    };
    struct statvfs disk {};
    EXPECT_EQ(::statvfs(PathOf("state").c_str(), &disk), 0);
    return "The file's old content cannot be kept while the file is written in place: the copy takes " +
           grouped(static_cast<unsigned long long>(StoredBytes(target))) +
           " bytes as stored, and 16,777,216 more are left free, in the private folder " + folder +
           ", whose disk has " + grouped(static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize) +
           " bytes free";
  };
  const std::string fresh = "899 the new estimate\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = PathOf("est.pmt"), other = PathOf("other.pmt");
    fs::remove(target);
    fs::remove(other);
    c.file.Make(target);
    fs::create_hard_link(target, other);
    const bool decidedInPlace = c.written || c.grownTo != nullptr;
    const core::WriteDecision decision = core::DecideWrite(target);
    EXPECT_EQ(decision.way, decidedInPlace ? core::WriteWay::kInPlace : core::WriteWay::kRefused);
    EXPECT_EQ(decision.refusal, decidedInPlace ? std::string() : refusal(target));
    core::BeforeAttributesAreGivenForTests([&] {
      if (c.grownTo != nullptr) c.grownTo->Make(target);
    });
    bool opened = false;
    std::string failure;
    EXPECT_EQ(Write(target, fresh, opened, &failure), c.written);
    core::BeforeAttributesAreGivenForTests(nullptr);
    EXPECT_EQ(opened, c.written);
    if (c.written) {
      EXPECT_EQ(Read(other), fresh);
    } else {
      EXPECT_EQ(failure, refusal(target));
      const StoredFile& last = c.grownTo != nullptr ? *c.grownTo : c.file;
      ExpectHolds(other, last, last.Stored() + kSlack);
    }
    EXPECT_EQ(PrivateNames(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace safewrite_test
