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

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "core/ReplacingOutput.h"
#include "core/UserFileStream.h"
#include "support/DeviceWatch.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// What a way of opening the file gave: whether it was opened, the error
// number and the failure.
struct Outcome {
  bool opened = false;
  int error = 0;
  std::string failure;
};

Outcome Opened(const std::string& path, core::OpenFor use) {
  Outcome outcome;
  const int fd = core::OpenUserFile(path, outcome.error, outcome.failure, use);
  outcome.opened = fd >= 0;
  if (fd >= 0) ::close(fd);
  return outcome;
}

const struct {
  const char* what;
  std::function<Outcome(const std::string& path)> open;
} kWays[] = {
    {"the open for its content", [](const std::string& p) { return Opened(p, core::OpenFor::kReading); }},
    {"the look at its first bytes", [](const std::string& p) { return Opened(p, core::OpenFor::kFirstBytes); }},
    {"the whole read",
     [](const std::string& p) {
       core::FileRead read;
       const bool whole = core::ReadBesideWriters(p, read);
       return Outcome{whole || read.opened, read.error, read.failure};
     }},
    {"the stream",
     [](const std::string& p) {
       const core::UserFileStream in(p);
       return Outcome{in.is_open(), in.error(), in.failure()};
     }},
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
      EXPECT_FALSE(outcome.opened);
      EXPECT_FALSE(watch.Opened()) << "the device was opened";
      EXPECT_EQ(outcome.error, t.error);
      EXPECT_EQ(outcome.failure, t.failure);
    }
  }
}

}  // namespace
