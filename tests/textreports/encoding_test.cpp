// Texts read from a UTF-8 command file reach the report files once encoded
// and in their columns; a Windows-1252 text of an older file is converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextReportFixture.h"

namespace {

using textreports_test::Chars;
using textreports_test::CrLfLines;
using textreports_test::ReadBytes;

const std::string kComment = "Sch\xC3\xA4tzung f\xC3\xBCr Gr\xC3\xB6\xC3\x9F" "e";  // UTF-8
const std::string kJapanese = "\xE8\xA6\x8B\xE7\xA9\x8D\xE3\x82\x82\xE3\x82\x8A";

class EncodingTest : public textreports_test::TextReportTest {
 protected:
  std::string Printed(const std::string& report) {
    const std::string path = PathOf(report + ".rep");
    EXPECT_EQ(Run("print " + report + " \"" + path + "\""), -1) << report;
    return ReadBytes(path);
  }
};

TEST_F(EncodingTest, Utf8TextsArePrintedOnceEncodedAndInTheirColumns) {
  ASSERT_EQ(RunAll({"estcomment \"" + kComment + "\"", "rename \"Top\"", "comment \"" + kJapanese + "\"",
                    "subcomponent \"Leaf\"", "comment \"plain\"", "dsi 12000", "goto \"Top\""}),
            -1);
  const std::string names = Printed("names");
  EXPECT_NE(names.find(" Comment: " + kComment + "\r\n"), std::string::npos) << names;
  // "ä" read as Windows-1252 and encoded again.
  EXPECT_EQ(names.find("Sch\xC3\x83\xC2\xA4tzung"), std::string::npos);

  // Each component's comment line of the Archive report closes its frame in
  // the same column, whatever the comment's bytes.
  std::vector<size_t> ends;
  for (const std::string& line : CrLfLines(Printed("reparchive"))) {
    if (line.find("Comment:" + kJapanese) == std::string::npos && line.find("Comment:plain") == std::string::npos) {
      continue;
    }
    ends.push_back(Chars(line).size());
  }
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], ends[1]);
}

TEST_F(EncodingTest, AWindows1252TextOfAnOlderFileIsConvertedOnce) {
  ASSERT_EQ(Run("estcomment \"Gr\xF6\xDF" "e\""), -1);
  EXPECT_NE(Printed("names").find(" Comment: Gr\xC3\xB6\xC3\x9F" "e\r\n"), std::string::npos);
}

}  // namespace
