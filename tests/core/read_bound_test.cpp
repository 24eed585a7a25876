// The edges of what a read of a user's file takes: a file of exactly the
// bound is read whole and one byte more is refused, the refusal giving the
// size grouped by thousands whatever its number of digits; a reader of
// lines refuses the first line longer than the bound of a line, naming it,
// however the line ends fall across the pieces the file is read in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/ReadBound.h"
#include "core/ReplacingOutput.h"
#include "core/UserFileStream.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace {

// What a read of the whole file gave: the bytes, or why not.
struct Read {
  bool whole = false;
  std::string bytes;
  std::string failure;
};

Read ReadWhole(const std::string& path, size_t longestLine = 0) {
  core::FileRead read;
  const bool whole = core::ReadBesideWriters(path, read, {}, longestLine);
  return {whole, read.bytes.str(), read.failure};
}

// The reads of a file's content at the bound of a file lowered to 8 MiB.
TEST(ReadBoundTest, AFileOfExactlyTheBoundIsReadWholeAndOneByteMoreIsRefused) {
  const test_support::TempDir folder("pelmar_read_bound_");
  const std::string path = folder.File("edge.cmd");
  core::BoundReadsForTests(8 << 20);
  for (const long long size : {8ll << 20, (8ll << 20) + 1}) {
    SCOPED_TRACE(size);
    test_support::WriteBytes(path, "estcreate \"Edge\"\r\n");
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    const Read read = ReadWhole(path);
    core::UserFileStream stream(path);
    if (size == 8ll << 20) {
      EXPECT_TRUE(read.whole) << read.failure;
      EXPECT_EQ(read.bytes.size(), static_cast<size_t>(size));
      EXPECT_EQ(read.bytes.rfind("estcreate", 0), 0u);
      EXPECT_TRUE(stream.is_open()) << stream.failure();
    } else {
      EXPECT_FALSE(read.whole);
      EXPECT_EQ(read.failure, "The file holds 8,388,609 bytes, more than a file may hold (8 MiB)");
      EXPECT_EQ(stream.failure(), read.failure);
    }
  }
  core::BoundReadsForTests(0);
}

// Sparse files past the programs' own bound, refused at once: the size in
// the refusal has a comma before every group of three digits from the
// right, and none in front, for every number of digits.
TEST(ReadBoundTest, TheRefusalGroupsTheSizeByThousands) {
  const test_support::TempDir folder("pelmar_read_bound_");
  const std::string path = folder.File("huge.cmd");
  const struct {
    long long size;
    const char* said;
  } cases[] = {
      {536870913ll, "The file holds 536,870,913 bytes, more than a file may hold (512 MiB)"},
      {1073741824ll, "The file holds 1,073,741,824 bytes, more than a file may hold (512 MiB)"},
      {21474836480ll, "The file holds 21,474,836,480 bytes, more than a file may hold (512 MiB)"},
      {100000000000ll, "The file holds 100,000,000,000 bytes, more than a file may hold (512 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    test_support::WriteBytes(path, "estcreate \"Huge\"\r\n");
    ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
    const Read read = ReadWhole(path);
    EXPECT_FALSE(read.whole);
    EXPECT_EQ(read.failure, c.said);
  }
}

// A reader of lines takes a line of exactly the bound of a line (64 KiB)
// and refuses the first longer one, naming it by its number: every kind of
// line end counted as one, also a CR LF whose CR ends one piece of the read
// (64 KiB) and whose LF begins the next. Other readers take a line of any
// length.
TEST(ReadBoundTest, AReaderOfLinesRefusesTheFirstLineLongerThanTheBound) {
  const test_support::TempDir folder("pelmar_read_bound_");
  const std::string path = folder.File("lines.cmd");
  const std::string bound(65536, 'x');
  const struct {
    const char* what;
    std::string bytes;
    size_t longestLine;
    const char* said;  // nullptr: read whole
  } cases[] = {
      {"a line of the bound, then another", bound + "\r\ndsi 100\r\n", core::kLineBytes, nullptr},
      {"a last line of the bound without an end", "dsi 100\n" + bound, core::kLineBytes, nullptr},
      {"a first line one byte longer", bound + "x\r\n", core::kLineBytes,
       "Line 1 holds more than a line may hold (65,536 bytes)"},
      {"empty lines before it", "\r\n\r\n\r\n" + bound + "x", core::kLineBytes,
       "Line 4 holds more than a line may hold (65,536 bytes)"},
      {"a CR LF across two pieces before it", std::string(65535, 'a') + "\r\n" + bound + "x", core::kLineBytes,
       "Line 2 holds more than a line may hold (65,536 bytes)"},
      {"a lone CR and a lone LF before it", "a\rb\n" + bound + "x", core::kLineBytes,
       "Line 3 holds more than a line may hold (65,536 bytes)"},
      {"a reader of bytes", bound + bound, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::WriteBytes(path, c.bytes);
    const Read read = ReadWhole(path, c.longestLine);
    EXPECT_EQ(read.whole, c.said == nullptr) << read.failure;
    if (c.said == nullptr) {
      EXPECT_EQ(read.bytes, c.bytes);
    } else {
      EXPECT_EQ(read.failure, c.said);
      EXPECT_TRUE(read.bytes.empty());
    }
  }
}

}  // namespace
