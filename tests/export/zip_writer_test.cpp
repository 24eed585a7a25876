// The workbook's zip writer on its own: parts deflated in one or several
// streams, entries carried from another zip as they are stored there, read
// back by the program's own reader and by Python's zipfile; the large-file
// records of a zip of many entries or past 4 GiB; and what it refuses: a
// part of more than 4 GiB, and an output that fails.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/workbook/xml/XmlParts.h"
#include "export/workbook/zip/ZipWriter.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using exports::DeflatedBytes;
using exports::ZipOut;
using exports::ZipReader;

constexpr unsigned long long kReadBudget = 1ull << 30;

// Bytes that do not compress: deflated they still pass the writer's 64 KiB
// output buffer several times over.
std::string RandomBytes(size_t n) {
  std::mt19937 random(57);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A stored (not deflated) entry of these bytes, as another zip holds it.
struct StoredEntry {
  std::string bytes;
  ZipReader::Stored stored;
};

StoredEntry Stored(const std::string& bytes, unsigned long long size) {
  StoredEntry entry;
  entry.bytes = bytes;
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  entry.stored.crc = crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(bytes.size()));
  entry.stored.packed = bytes.size();
  entry.stored.size = size;
  entry.stored.method = 0;
  return entry;
}

bool AddStored(ZipOut& zip, const std::string& name, const StoredEntry& entry) {
  return zip.AddStored(name, entry.stored, [&](const ZipOut::PackedBytes& put) { return put(entry.bytes); });
}

struct Part {
  std::string name;
  std::string bytes;
};

// The parts a workbook writes: one deflated in a single call, one whose
// head, body and tail are separate streams (the first two ended on a byte
// boundary), and an empty one.
std::vector<Part> AddOwnParts(ZipOut& zip) {
  const std::vector<Part> parts = {{"xl/large.bin", RandomBytes(300000)},
                                   {"xl/worksheets/sheet1.xml", "<head>" + std::string(70000, 'r') + "<tail/>"},
                                   {"docProps/empty.xml", ""}};
  EXPECT_TRUE(zip.Add(parts[0].name, parts[0].bytes));
  DeflatedBytes head, body, tail;
  head.Add("<head>");
  head.Finish(false);
  for (int i = 0; i < 7; ++i) body.Add(std::string(10000, 'r'));
  body.Finish(false);
  tail.Add("<tail/>");
  tail.Finish(true);
  EXPECT_TRUE(zip.Add(parts[1].name, {&head, &body, &tail}));
  EXPECT_TRUE(zip.Add(parts[2].name, std::string_view()));
  return parts;
}

TEST(ZipWriterTest, OwnPartsReadBackByLibzip) {
  test_support::TempDir folder("zip-writer-");
  const std::string path = folder.File("own.zip");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ZipOut zip(out);
  const std::vector<Part> parts = AddOwnParts(zip);
  EXPECT_TRUE(zip.Finish());
  ASSERT_EQ(std::fclose(out), 0);

  ZipReader reader(path, kReadBudget);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.EntryNames(), (std::vector<std::string>{parts[0].name, parts[1].name, parts[2].name}));
  for (const Part& part : parts) {
    EXPECT_EQ(reader.Read(part.name), part.bytes) << part.name;
  }
}

bool HavePython() {
  static const bool have = test_support::RunProgram("/usr/bin/python3", {"-c", "import zipfile, zlib"},
                                                    test_support::TempDir("zip-writer-python-").File("check.err"))
                               .status == 0;
  return have;
}

// Entries carried from a zip that Python wrote (one stored, one deflated,
// one empty) keep their bytes and their method; with the writer's own parts
// Python's zipfile finds every CRC right and extracts the same bytes.
TEST(ZipWriterTest, CarriedEntriesAndPartsReadBackByPython) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  test_support::TempDir folder("zip-writer-");
  const std::vector<Part> carried = {{"carried/stored.txt", std::string(3000, 's') + "\r\nend"},
                                     {"carried/deflated.xml", "<x>" + std::string(90000, 'd') + RandomBytes(5000)},
                                     {"carried/empty", ""}};
  const char* pack =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    for name, method, source in zip(*[iter(sys.argv[2:])] * 3):\n"
      "        z.write(source, name, compress_type=int(method))\n";
  const std::string source = folder.File("source.zip");
  std::vector<std::string> arguments = {"-c", pack, source};
  const char* methods[] = {"0", "8", "0"};
  for (size_t i = 0; i < carried.size(); ++i) {
    const std::string file = folder.File("in" + std::to_string(i));
    WriteFile(file, carried[i].bytes);
    arguments.insert(arguments.end(), {carried[i].name, methods[i], file});
  }
  ASSERT_EQ(test_support::RunProgram("/usr/bin/python3", arguments, source + ".err").status, 0)
      << FileBytes(source + ".err");

  const std::string path = folder.File("out.zip");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ZipOut zip(out);
  {
    ZipReader reader(source, kReadBudget);
    for (const Part& part : carried) {
      std::optional<ZipReader::Stored> entry = reader.StoredAs(part.name);
      ASSERT_TRUE(entry.has_value()) << part.name;
      EXPECT_TRUE(zip.AddStored(part.name, *entry, [&](const ZipOut::PackedBytes& put) {
        return reader.CopyStored(part.name, put);
      }));
    }
  }
  std::vector<Part> parts = AddOwnParts(zip);
  EXPECT_TRUE(zip.Finish());
  ASSERT_EQ(std::fclose(out), 0);

  const char* check =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(z.testzip())\n"
      "for i in z.infolist():\n"
      "    print(i.filename, i.compress_type, i.file_size)\n"
      "z.extractall(sys.argv[2])\n";
  const std::string extracted = folder.File("extracted");
  test_support::ProgramRun run =
      test_support::RunProgram("/usr/bin/python3", {"-c", check, path, extracted}, path + ".err");
  ASSERT_EQ(run.status, 0) << FileBytes(path + ".err");
  parts.insert(parts.begin(), carried.begin(), carried.end());
  const char* partMethods[] = {"0", "8", "0", "8", "8", "8"};
  std::string listing = "None\n";
  for (size_t i = 0; i < parts.size(); ++i) {
    listing += parts[i].name + " " + partMethods[i] + " " + std::to_string(parts[i].bytes.size()) + "\n";
  }
  EXPECT_EQ(run.out, listing);
  for (const Part& part : parts) {
    EXPECT_EQ(FileBytes(extracted + "/" + part.name), part.bytes) << part.name;
  }
}

// A zip of 65,535 entries or more counts them in the large-file end record
// (the plain one's count full); one of fewer has the plain record alone.
// The program's reader and Python's zipfile read every entry back.
TEST(ZipWriterTest, ManyEntriesAreCountedInTheLargeFileEndRecord) {
  test_support::TempDir folder("zip-writer-");
  const StoredEntry entry = Stored("x", 1);
  for (const int count : {65534, 65535, 70000}) {
    SCOPED_TRACE(count);
    const std::string path = folder.File("many.zip");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    {
      ZipOut zip(out);
      for (int i = 0; i < count; ++i) ASSERT_TRUE(AddStored(zip, std::to_string(i), entry)) << i;
      EXPECT_TRUE(zip.Finish());
    }
    ASSERT_EQ(std::fclose(out), 0);
    const std::string bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 22u + 20u);
    const bool large = bytes.compare(bytes.size() - 22 - 20, 4, "PK\6\7") == 0;
    EXPECT_EQ(large, count >= 65535);
    EXPECT_EQ(bytes.substr(bytes.size() - 22 + 10, 2), large ? std::string("\xFF\xFF") : bytes.substr(bytes.size() - 22 + 10, 2));
    ZipReader reader(path, kReadBudget);
    ASSERT_TRUE(reader.IsOpen()) << reader.Fault();
    const std::vector<std::string> names = reader.EntryNames();
    ASSERT_EQ(names.size(), static_cast<size_t>(count));
    EXPECT_EQ(names.back(), std::to_string(count - 1));
    EXPECT_EQ(reader.Read(std::to_string(count - 1)), "x");
    if (HavePython()) {
      const test_support::ProgramRun run = test_support::RunProgram(
          "/usr/bin/python3",
          {"-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nz.testzip()\nprint(len(z.namelist()))",
           path},
          path + ".err");
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, std::to_string(count) + "\n");
    }
  }
}

// Past 4 GiB a part's place goes into its large-file extra field and the
// directory's into the large-file end record. The bytes go to a sparse file:
// each large write of the filling parts leaves a hole, every header is
// written, so that the program's reader finds every entry where the
// directory says without 4 GiB on the disk.
class ZipLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    descriptor_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor_, 0);
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* bytes, size_t size) -> ssize_t {
      const int descriptor = *static_cast<int*>(cookie);
      if (size >= (1u << 20)) return ::lseek(descriptor, static_cast<off_t>(size), SEEK_CUR) < 0 ? -1 : static_cast<ssize_t>(size);
      return ::write(descriptor, bytes, size);
    };
    out_ = fopencookie(&descriptor_, "w", io);
    ASSERT_NE(out_, nullptr);
  }
  void TearDown() override {
    if (out_ != nullptr) std::fclose(out_);
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // Ends the output; the file's size.
  uint64_t Close() {
    EXPECT_EQ(std::fclose(out_), 0);
    out_ = nullptr;
    return static_cast<uint64_t>(::lseek(descriptor_, 0, SEEK_END));
  }

  // Stored entries named by three characters until the next byte written
  // would be at `offset`.
  static void FillTo(ZipOut& zip, uint64_t offset) {
    constexpr uint64_t kHeader = 30 + 3;  // local header and the name
    static const StoredEntry chunk = Stored(std::string(16u << 20, 'z'), 16u << 20);
    uint64_t at = 0;
    for (int n = 100; offset - at >= 2 * (kHeader + chunk.bytes.size()); ++n) {
      ASSERT_TRUE(AddStored(zip, std::to_string(n), chunk));
      at += kHeader + chunk.bytes.size();
    }
    const std::string rest(offset - at - kHeader, 'r');
    ASSERT_TRUE(AddStored(zip, "end", Stored(rest, rest.size())));
  }
  // The entries the program's reader finds in the file, and the bytes of the
  // last, which lies past the filling.
  void ExpectReadBack(const std::string& last, bool large) {
    const uint64_t size = Close();
    std::string tail(4, '\0');
    ASSERT_EQ(::pread(descriptor_, tail.data(), tail.size(), static_cast<off_t>(size - 22 - 20)), 4);
    EXPECT_EQ(tail == "PK\6\7", large);
    ::close(std::exchange(descriptor_, -1));  // a file open for writing is not read
    const ZipReader reader(path_, kReadBudget);
    ASSERT_TRUE(reader.IsOpen()) << reader.Fault() << reader.OpenCause();
    EXPECT_EQ(reader.EntryNames().back(), last);
    EXPECT_EQ(reader.Read(last), "x");
  }

  test_support::TempDir folder_{"zip-limit-"};
  const std::string path_ = folder_.File("large.zip");
  int descriptor_ = -1;
  std::FILE* out_ = nullptr;
};

TEST_F(ZipLimitTest, DirectoryMayStartAtTheLast32BitOffset) {
  ZipOut zip(out_);
  FillTo(zip, 0xFFFFFFFFull - 31 - 1);
  ASSERT_TRUE(AddStored(zip, "l", Stored("x", 1)));
  EXPECT_TRUE(zip.Finish());
  ExpectReadBack("l", true);  // the place 0xFFFFFFFF itself says "in the large-file record"
}

TEST_F(ZipLimitTest, APartAtTheLast32BitOffsetAndTheDirectoryAfterIt) {
  ZipOut zip(out_);
  FillTo(zip, 0xFFFFFFFFull);
  EXPECT_TRUE(zip.Add("last", std::string_view("x")));
  EXPECT_TRUE(zip.Finish());
  ExpectReadBack("last", true);
}

TEST_F(ZipLimitTest, PartsPast4GiB) {
  ZipOut zip(out_);
  FillTo(zip, 0x100000000ull);
  EXPECT_TRUE(AddStored(zip, "late", Stored("x", 1)));
  EXPECT_TRUE(zip.Add("later", std::string_view("x")));
  EXPECT_TRUE(zip.Finish());
  ExpectReadBack("later", true);
}

TEST_F(ZipLimitTest, NoPartUnpacksToMoreThan4GiB) {
  ZipOut zip(out_);
  StoredEntry large = Stored("x", 0x100000000ull);
  large.stored.method = 8;
  EXPECT_FALSE(AddStored(zip, "large", large));
  EXPECT_FALSE(zip.Finish());
}

// An output that takes no bytes (here a file open for reading only) fails
// the part and the directory.
TEST(ZipWriterTest, FailedWritesAreReported) {
  test_support::TempDir folder("zip-writer-");
  const std::string path = folder.File("read-only.zip");
  WriteFile(path, "");
  std::FILE* out = std::fopen(path.c_str(), "rb");
  ASSERT_NE(out, nullptr);
  ZipOut zip(out);
  EXPECT_FALSE(zip.Add("a", std::string_view("bytes")));
  EXPECT_FALSE(zip.Finish());
  std::fclose(out);
}

}  // namespace
