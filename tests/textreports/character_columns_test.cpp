// Text report columns count characters: labour class names, IDs and the
// model's phase and activity names of UTF-8 characters of every width are
// padded to their columns by characters, so the columns after them and the
// frames around them stand where they stand for plain text.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TextReportFixture.h"
#include "core/EstimateDisplay.h"
#include "core/Estimate.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "reports/text/TextReportSupport.h"
#include "support/WideText.h"

namespace {

using textreports_test::Chars;
using textreports_test::CrLfLines;
using textreports_test::ReadBytes;
using test_support::WideText;

const std::string kUmlautClass = "Gr\xC3\xB6\xC3\x9F";
const std::string kGreekClass = "\xCE\x91\xCE\xBD\xCE\xB1\xCE\xBB\xCF\x85\xCF\x84\xCE\xAE\xCF\x82";
const std::string kKatakanaClass = "\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x9E";

class CharacterColumnsTest : public textreports_test::TextReportTest {
 protected:
  // The labour classes 1 to 5 named in every width, the last in plain text.
  std::vector<std::string> NameLabourClasses() {
    const std::vector<std::string> names = {kUmlautClass, kGreekClass, kKatakanaClass, WideText(4, 17), "Plain"};
    for (size_t k = 0; k < names.size(); ++k) {
      EXPECT_EQ(Run("wsname " + std::to_string(k) + " \"" + names[k] + "\""), -1);
    }
    return names;
  }
  std::vector<std::string> PrintedLines(const std::string& report) {
    const std::string path = PathOf(report + ".rep");
    EXPECT_EQ(Run("print " + report + " \"" + path + "\""), -1);
    return CrLfLines(ReadBytes(path));
  }
};

// The line that begins with the lead and the name; empty when none does.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& lead, const std::string& name) {
  for (const std::string& line : lines) {
    if (line.rfind(lead + name, 0) == 0) return line;
  }
  return {};
}

// Each labour class line of the Labor Cost Worksheet ("  | " and the name)
// and of the Labor Distribution Worksheet (" |" and the name) holds the name
// in its 17 columns, and the columns after them stand as the plain name's.
TEST_F(CharacterColumnsTest, ArchiveLabourColumnsStandWhereThePlainNamesStand) {
  ASSERT_EQ(RunAll({"rename \"Top\"", "dsi 12000"}), -1);
  const std::vector<std::string> names = NameLabourClasses();
  const std::vector<std::string> lines = PrintedLines("reparchive");
  for (const std::string lead : {"  | ", " |"}) {
    const std::u32string plain = Chars(LineStarting(lines, lead, names.back()));
    ASSERT_FALSE(plain.empty()) << "[" << lead << "]";
    for (const std::string& name : names) {
      SCOPED_TRACE("[" + lead + "] " + name);
      const std::u32string line = Chars(LineStarting(lines, lead, name));
      EXPECT_EQ(line.substr(lead.size(), 17), Chars(core::TextPadded(name, 17)));
      EXPECT_EQ(line.substr(lead.size() + 17, 20), plain.substr(lead.size() + 17, 20));
    }
  }
}

// Every routine that pads a text for a text report's column, on texts of
// wide characters: the result has the column's characters and keeps the text.
TEST_F(CharacterColumnsTest, EveryPaddingHelperCountsCharacters) {
  NameLabourClasses();
  models::ModelRecord& model = *core::curest->model;
  core::PadCopy("Produktentwurf " + kUmlautClass, model.PhaseNames[1]);
  core::PadCopy(kGreekClass, model.ActivityNames[1]);
  namespace text = reports::text;
  struct Case {
    const char* helper;
    std::function<std::string()> padded;
    std::string kept;
    size_t width;
  } cases[] = {
      {"PadTo12", [] { return core::PadTo12(kUmlautClass); }, kUmlautClass, 12},
      {"LaborClassNamePadded", [] { return core::LaborClassNamePadded(3); }, kKatakanaClass, 17},
      {"LaborClassNamePadded, four-byte characters", [] { return core::LaborClassNamePadded(4); }, WideText(4, 17), 17},
      {"ActivityNamePadded", [] { return core::ActivityNamePadded(1, 20); }, kGreekClass, 20},
      {"PadRight", [] { return text::PadRight(kGreekClass, 10); }, kGreekClass, 10},
      {"PadLeft", [] { return text::PadLeft(kKatakanaClass, 8); }, kKatakanaClass, 8},
      {"Fixed4", [] { return text::Fixed4(WideText(4, 3)); }, WideText(4, 3), 4},
      // 26 characters in 28 bytes.
      {"PhaseLabel", [] { return text::PhaseLabel(1, 27); }, " PD -- Produktentwurf " + kUmlautClass, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.helper);
    const std::string padded = c.padded();
    EXPECT_TRUE(core::IsValidUtf8(padded));
    EXPECT_EQ(core::TextLength(padded), c.width);
    EXPECT_NE(padded.find(c.kept), std::string::npos) << padded;
  }
}

// The Archive report's File line goes on in further lines under its first
// character: a path of wide characters fills each line's characters and is
// never cut inside one.
TEST_F(CharacterColumnsTest, ArchiveFileLineWrapsByCharacters) {
  const std::filesystem::path folder = std::filesystem::path(PathOf("")) / WideText(2, 60);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "e.pmt").string();
  ASSERT_EQ(Run("save \"" + path + "\""), -1);
  const std::vector<std::string> lines = PrintedLines("reparchive");
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind(" File: ", 0) != 0) ++at;
  ASSERT_LT(at + 1, lines.size());
  const std::u32string first = Chars(lines[at]);
  const std::u32string next = Chars(lines[at + 1]);
  EXPECT_EQ(first.size(), 120u);
  EXPECT_EQ(next.substr(0, 7), std::u32string(7, U' '));
  EXPECT_EQ(first.substr(7) + next.substr(7), Chars(path));
}

}  // namespace
