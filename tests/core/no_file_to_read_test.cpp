// The one open of a user's file for reading refuses at once what is neither
// a regular file nor a named pipe: a device (a read of /dev/zero never ends)
// or a socket is looked at before the open and never opened, and is told as
// "Not a regular file"; a folder is told with the system's word for it.
// Nothing of it counts as opened, so no reader calls it damaged. Each way a
// reader opens a user's file: for its content, for a look at its first
// bytes, read whole, and as a stream.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "core/ReadBound.h"
#include "core/ReplacingOutput.h"
#include "core/UserFileStream.h"
#include "support/DeviceWatch.h"
#include "support/FileBytes.h"
#include "support/FileReaders.h"
#include "support/GrowingFile.h"
#include "support/MemoryLimit.h"
#include "support/SparseLines.h"
#include "support/StartedProgram.h"
#include "support/SwappedDevice.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// What a way of opening the file gave: whether it was opened, the error
// number and the failure; and the first bytes it read (of a descriptor, its
// first 64).
struct Outcome {
  bool opened = false;
  int error = 0;
  std::string failure;
  std::string bytes;
};

Outcome Opened(const std::string& path, core::OpenFor use) {
  Outcome outcome;
  const int fd = core::OpenUserFile(path, outcome.error, outcome.failure, use);
  outcome.opened = fd >= 0;
  if (fd >= 0) {
    char first[64];
    const ssize_t n = ::read(fd, first, sizeof first);
    outcome.bytes.assign(first, static_cast<size_t>(std::max<ssize_t>(n, 0)));
    ::close(fd);
  }
  return outcome;
}

Outcome Streamed(const std::string& path, core::OpenFor use) {
  core::UserFileStream in(path, use);
  Outcome outcome{in.is_open(), in.error(), in.failure(), {}};
  outcome.bytes.assign(std::istreambuf_iterator<char>(in), {});
  return outcome;
}

enum class Way { kContent, kLook, kWhole, kStream, kLookStream };

const struct {
  const char* what;
  Way way;
  std::function<Outcome(const std::string& path)> open;
} kWays[] = {
    {"the open for its content", Way::kContent,
     [](const std::string& p) { return Opened(p, core::OpenFor::kReading); }},
    {"the look at its first bytes", Way::kLook,
     [](const std::string& p) { return Opened(p, core::OpenFor::kFirstBytes); }},
    {"the whole read", Way::kWhole,
     [](const std::string& p) {
       core::FileRead read;
       const bool whole = core::ReadBesideWriters(p, read);
       return Outcome{whole || read.opened, read.error, read.failure, read.bytes.str()};
     }},
    {"the stream", Way::kStream, [](const std::string& p) { return Streamed(p, core::OpenFor::kReading); }},
    {"the stream of its first bytes", Way::kLookStream,
     [](const std::string& p) { return Streamed(p, core::OpenFor::kFirstBytes); }},
};

// A socket bound at the path; false when it could not be made.
bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return bound;
}

TEST(NoFileToReadTest, WhatIsNeitherAFileNorAPipeIsRefusedAtOnceAndNeverOpened) {
  const test_support::TempDir folder("pelmar_no_file_");
  const std::string device = folder.File("zero.pmt"), socket = folder.File("s.pmt"), dir = folder.File("d.pmt");
  fs::create_symlink("/dev/zero", device);
  ASSERT_TRUE(MakeSocket(socket));
  fs::create_directory(dir);
  const struct {
    const char* what;
    const std::string& path;
    int error;
    std::string failure;
  } targets[] = {
      {"a link to /dev/zero", device, -1, core::kNotARegularFile},
      {"a socket", socket, -1, core::kNotARegularFile},
      {"a folder", dir, EISDIR, "Is a directory"},
  };
  for (const auto& t : targets) {
    for (const auto& way : kWays) {
      SCOPED_TRACE(std::string(t.what) + ", " + way.what);
      // Should the device be opened, its reads end, and the test fails rather than hangs.
      test_support::DeviceOpenWatch watch(0, "/dev/zero", test_support::DeviceOpenWatch::EndTheRead);
      const Outcome outcome = way.open(t.path);
      EXPECT_FALSE(outcome.opened) << outcome.bytes.size();
      EXPECT_FALSE(watch.Opened()) << "the device was opened";
      EXPECT_EQ(outcome.error, t.error);
      EXPECT_EQ(outcome.failure, t.failure);
    }
  }
}

// Every way of reading a user's file, on what would make a reader hold
// more than it may or read what is no file's bytes:
//  - a regular file of 20 GB, made sparse (ftruncate): refused at once by
//    every read of its content, naming its size (nothing of it is read);
//    a look at its first bytes takes those alone;
//  - a file that grows whenever it is read (as a log another program
//    writes into): read up to the bound and refused, so that a reader never
//    holds more than the bound;
//  - /proc/self/mem, which the system calls a regular file of no size and
//    whose reads fail: refused at once as no regular file;
//  - a device put at the name between the look at what the name names and
//    the open of it: the file looked at is opened and read, the device is
//    never opened.
// The bound of a read lowered to 8 MiB while a test runs, so that a file
// that grows is read up to it in a moment (the tools' test reads up to the
// programs' own bound).
constexpr long long kTestBound = 8 << 20;
struct LowerBound {
  LowerBound() { core::BoundReadsForTests(kTestBound); }
  ~LowerBound() { core::BoundReadsForTests(0); }
  LowerBound(const LowerBound&) = delete;
  LowerBound& operator=(const LowerBound&) = delete;
};

TEST(NoFileToReadTest, EachWayOfReadingTakesAFileWithinTheBoundAndOpensOnlyWhatItLookedAt) {
  const LowerBound bound;
  const test_support::TempDir folder("pelmar_bounded_");
  const std::string content = "estcreate \"Bounded\"\r\ndsi 12000\r\n";
  const long long kHuge = 20ll << 30;
  const std::string huge = core::TooLargeToRead(kHuge);
  const struct {
    const char* what;
    std::function<std::string(const std::string& path)> make;  // the file to read
  } targets[] = {
      {"a sparse file of 20 GB",
       [&](const std::string& path) {
         test_support::WriteBytes(path, content);
         EXPECT_EQ(::truncate(path.c_str(), kHuge), 0);
         return path;
       }},
      {"a file that grows whenever it is read",
       [&](const std::string& path) {
         test_support::WriteBytes(path, content);
         return path;
       }},
      {"/proc/self/mem", [](const std::string&) { return std::string("/proc/self/mem"); }},
      {"a device put at the name after the look",
       [&](const std::string& path) {
         test_support::WriteBytes(path, content);
         return path;
       }},
  };
  for (const auto& t : targets) {
    for (const auto& way : kWays) {
      SCOPED_TRACE(std::string(t.what) + ", " + way.what);
      const std::string path = t.make(folder.File("target.cmd"));
      const bool growing = t.what == targets[1].what, swapping = t.what == targets[3].what;
      std::optional<test_support::GrowingFile> grows;
      if (growing) grows.emplace(path, 1 << 20, 1 << 20);  // a step well within the bound
      std::optional<test_support::SwappedDevice> device;
      if (swapping) device.emplace(folder.Path().string(), path);
      if ((growing && !grows->Watching()) || (swapping && !device->Made())) {
        ADD_FAILURE() << "the test cannot make its file (it needs root)";
        continue;
      }
      const Outcome outcome = way.open(path);
      const bool forContent = way.way != Way::kLook && way.way != Way::kLookStream;
      const bool whole = way.way == Way::kWhole || way.way == Way::kStream;
      if (t.what == targets[0].what) {
        EXPECT_EQ(outcome.opened, !forContent);
        EXPECT_EQ(outcome.error, forContent ? -1 : 0);
        EXPECT_EQ(outcome.failure, forContent ? huge : "");
        EXPECT_LE(outcome.bytes.size(), static_cast<size_t>(core::kLookBytes));
      } else if (growing) {
        EXPECT_EQ(outcome.error, whole ? -1 : 0);
        EXPECT_EQ(outcome.failure, whole ? core::GrewPastTheBound() : "");
        EXPECT_TRUE(outcome.bytes.empty() || !whole);
        // What it read, and so held: no more than the bound (and one piece).
        EXPECT_LE(grows->Reads(), kTestBound / 65536 + 2);
        if (whole) {
          EXPECT_GE(grows->Reads(), kTestBound / 65536);
        }
      } else if (swapping) {
        EXPECT_TRUE(device->Swapped());
        EXPECT_FALSE(device->Opened()) << "the device was opened";
        EXPECT_TRUE(outcome.opened);
        EXPECT_EQ(outcome.error, 0);
        EXPECT_EQ(outcome.bytes, content);
      } else {
        EXPECT_FALSE(outcome.opened);
        EXPECT_EQ(outcome.error, -1);
        EXPECT_EQ(outcome.failure, core::kNotARegularFile);
      }
      grows.reset();
      device.reset();
      fs::remove(folder.File("target.cmd"));
    }
  }
}

// Every reader of a user's file in both programs, given what would make it
// hold more than a file may or read what is no file's bytes:
//  - a file of 20 GB, its first bytes those of the reader's own kind of file
//    and the rest a hole (ftruncate): refused at once, naming the file and
//    its size, before anything past its first bytes is read;
//  - a file that grows whenever it is read (a log another program writes
//    into): read up to the bound and refused, naming the file; the reader
//    reads, and so holds, no more than the bound (a reader of lines refuses
//    it sooner, at its first line longer than a line may be: the file grows
//    by holes, which read as one long line);
//  - /proc/self/mem, which the system calls a regular file and whose reads
//    fail: refused as no regular file, not taken as an empty file;
//  - a device put at the name between a look at what the name names and the
//    open of it: never opened (a reader that looks at the name again later
//    finds it there and refuses it).
// Each refusal is the one message of a file that cannot be opened: never a
// format error, never a crash.
using Reader = test_support::FileReader;
const std::vector<Reader>& Readers() { return test_support::FileReaders(); }

class BoundedReadersTest : public test_support::StartedProgram {
 protected:
  test_support::TempDir folder_{"pelmar_bounded_readers_"};
};

TEST_F(BoundedReadersTest, EveryReaderRefusesAHugeAGrowingAndAKernelFileAndNeverOpensADeviceSwappedIn) {
  const LowerBound bound;
  const long long kHuge = 20ll << 30;
  for (const Reader& reader : Readers()) {
    const std::string path = folder_.File("target");
    const struct {
      const char* what;
      std::string path;      // the file read
      std::string refusal;   // what the one message says of it
    } cases[] = {
        {"a sparse file of 20 GB", path,
         "Can't open file.  " + core::TooLargeToRead(kHuge) + ":\r" + path},
        {"a file that grows whenever it is read", path,
         "Can't open file.  " + (reader.lines ? core::LineTooLong(2) : core::GrewPastTheBound()) + ":\r" + path},
        {"/proc/self/mem", "/proc/self/mem",
         "Can't open file.  " + std::string(core::kNotARegularFile) + ":\r/proc/self/mem"},
        {"a device put at the name", path,
         "Can't open file.  " + std::string(core::kNotARegularFile) + ":\r" + path},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(reader.what) + ", " + c.what);
      Restart();
      fs::remove(path);
      test_support::WriteBytes(path, reader.start);
      const bool growing = c.what == cases[1].what, swapping = c.what == cases[3].what;
      if (c.what == cases[0].what) {
        ASSERT_EQ(::truncate(path.c_str(), kHuge), 0);
      }
      std::optional<test_support::GrowingFile> grows;
      if (growing) grows.emplace(path, 1 << 20, 1 << 20);  // a step well within the bound
      std::optional<test_support::SwappedDevice> device;
      if (swapping) device.emplace(folder_.Path().string(), path);
      if ((growing && !grows->Watching()) || (swapping && !device->Made())) {
        ADD_FAILURE() << "the test cannot make its file (it needs root)";
        continue;
      }
      boxes_.Clear();
      reader.read(c.path);
      const std::vector<std::string> told = BoxTexts();
      if (swapping) {
        EXPECT_TRUE(device->Swapped());
        EXPECT_FALSE(device->Opened()) << "the device was opened";
        // Read as it was looked at (what it holds is the reader's to judge),
        // or refused where the name was looked at again.
        for (const std::string& text : told) {
          if (text.starts_with("Can't open file.")) {
            EXPECT_EQ(text, c.refusal);
          }
        }
      } else {
        EXPECT_EQ(told, std::vector<std::string>{c.refusal});
      }
      if (growing) {
        EXPECT_LE(grows->Reads(), kTestBound / 65536 + 4);
      }
      if (!swapping) {
        EXPECT_EQ(core::FindEstimate("Bounded"), nullptr);
      }
    }
    fs::remove(path);
  }
}

// Every reader given a file within the bound for which the system has no
// memory left (a child of the test whose memory is limited to less than
// the file): the one message of error 37, that there is not enough memory
// to read it, naming the file; never a format error, never a crash, and
// nothing of the file taken.
TEST_F(BoundedReadersTest, EveryReaderSaysWhenThereIsNotEnoughMemoryForAFile) {
  const std::string path = folder_.File("large");
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.what);
    Restart();
    test_support::WriteBytes(path, reader.start);
    ASSERT_EQ(::truncate(path.c_str(), 256ll << 20), 0);
    const std::string told = test_support::InChildWithMemoryLimit(128ll << 20, [&] {
      boxes_.Clear();
      reader.read(path);
      std::string texts;
      for (const std::string& text : BoxTexts()) texts += text + "\n";
      if (core::FindEstimate("Bounded") != nullptr) texts += "the estimate was made\n";
      return texts;
    });
    EXPECT_EQ(told, "Out of memory -- command aborted.  There is not enough memory to read the file:\r" + path + "\n");
  }
}

// Every reader given a file of exactly the bound of a file (512 MiB) reads
// it whole and then judges it by what it holds (a READ runs its first line);
// one byte more is refused at once, naming the file and its size. The file
// is the reader's own first bytes and then lines of at most 64 KiB (mostly
// holes), so that a reader of lines takes it as well. A test for each
// reader, so that the suite's shards share out the reads.
class ReaderAtTheBoundTest : public BoundedReadersTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ReaderAtTheBoundTest, TakesAFileOfExactlyTheBoundAndRefusesOneByteMore) {
  const Reader& reader = Readers()[GetParam()];
  const std::string path = folder_.File("edge");
  const std::string refusal =
      "Can't open file.  The file holds 536,870,913 bytes, more than a file may hold (512 MiB):\r" + path;
  ASSERT_TRUE(test_support::WriteSparseLines(path, reader.start, core::kFileBytes));
  for (const long long size : {core::kFileBytes, core::kFileBytes + 1}) {
    SCOPED_TRACE(std::string(reader.what) + ", " + std::to_string(size) + " bytes");
    Restart();
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    boxes_.Clear();
    reader.read(path);
    const std::vector<std::string> told = BoxTexts();
    const bool taken = size == core::kFileBytes;
    if (taken) {
      for (const std::string& text : told) {
        EXPECT_FALSE(text.starts_with("Can't open file.") || text.starts_with("Out of memory")) << text;
      }
    } else {
      EXPECT_EQ(told, std::vector<std::string>{refusal});
    }
    EXPECT_EQ(core::FindEstimate("Bounded") != nullptr, taken && reader.what == Readers().front().what);
  }
  fs::remove(path);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderAtTheBoundTest, ::testing::Range<size_t>(0, Readers().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name;
                           for (const char c : std::string(Readers()[info.param].what)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
