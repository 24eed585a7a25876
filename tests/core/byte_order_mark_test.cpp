// The routines that read the start of a file or its lines step over a UTF-8
// byte-order mark before the first line, and only there: the window's File
// menu, the start-up and a dropped file tell a file's kind by its first
// characters through them.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/EstimateFileFormat.h"
#include "core/Utilities.h"
#include "modelfiles/ModelFileReader.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace byte_order_mark_test {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "[" + line + "]";
  return out;
}

// Every line a reader returns, each in brackets.
using Reader = std::function<std::string(const std::string& bytes)>;

struct ReaderCase {
  const char* what;
  Reader read;
};

const ReaderCase kReaders[] = {
    {"ReadTextLine",
     [](const std::string& bytes) {
       std::istringstream in(bytes);
       std::vector<std::string> lines;
       std::string line;
       int count = 0;
       while (core::ReadTextLine(in, line, count) && count >= 0) lines.push_back(line);
       return Joined(lines);
     }},
    {"ReadModelLine",
     [](const std::string& bytes) {
       std::istringstream in(bytes);
       std::vector<std::string> lines;
       std::string line;
       while (modelfiles::ReadModelLine(in, line)) lines.push_back(line);
       return Joined(lines);
     }},
    {"SplitTextLines", [](const std::string& bytes) { return Joined(commands::SplitTextLines(bytes)); }},
};

TEST(ByteOrderMark, LineReadersSkipItBeforeTheFirstLineOnly) {
  struct Text {
    std::string bytes;
    std::string lines;
  } texts[] = {
      {kMark + "998 Type:\r\nnext", "[998 Type:][next]"},
      {kMark, ""},
      {"first\r\n" + kMark + "second\r\n", "[first][" + kMark + "second]"},
      {"\xEF\xBB" "a\n", "[\xEF\xBB" "a]"},
      {"\xEF", "[\xEF]"},
  };
  for (const ReaderCase& reader : kReaders) {
    for (const Text& text : texts) {
      SCOPED_TRACE(std::string(reader.what) + ": " + text.bytes);
      EXPECT_EQ(reader.read(text.bytes), text.lines);
    }
  }
}

// What tells a file's kind: its first characters, read from a stream or as
// its signature.
TEST(ByteOrderMark, TheFirstCharactersOfAFileFollowIt) {
  std::istringstream marked(kMark + "998 Type:");
  EXPECT_EQ(core::ReadFileChars(marked, 3), "998");
  std::istringstream plain("\xEF\xBB" "998");
  EXPECT_EQ(core::ReadFileChars(plain, 3), "\xEF\xBB" "9");

  test_support::TempDir folder("pelmar_mark_");
  test_support::WriteBytes(folder.File("marked"), kMark + ".TORMET 9000 and records");
  EXPECT_EQ(core::ReadFileSignature(folder.File("marked")), ".TORMET 9000");
  test_support::WriteBytes(folder.File("short"), kMark + "99");
  EXPECT_EQ(core::ReadFileSignature(folder.File("short")), "99D VERSION!");
}

}  // namespace
}  // namespace byte_order_mark_test
