// Texts bounded in characters, given in a UTF-8 command file with characters
// of 1 to 4 bytes: each keeps as many characters as its limit allows, refuses
// or cuts a longer one by characters, and reads back from the saved file as
// it was stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "support/WideText.h"

namespace {

using namespace estfiles_test;
using test_support::WideText;

struct CharacterBound {
  const char* what;
  const char* command;  // the quoted text follows
  size_t limit;         // in characters
  int refusal;          // the error of a longer text; -1: it is cut to the limit
  std::function<std::string()> stored;
};

const std::vector<CharacterBound>& CharacterBounds() {
  static const std::vector<CharacterBound> texts = {
      {"estimate ID", "estid", 4, 3, [] { return core::curest->id.str(); }},
      {"component ID", "id", 4, 3, [] { return core::curest->curcomponent->id.str(); }},
      {"labour class name", "wsname 0", 17, -1, [] { return core::curest->laborname[1].str(); }},
      {"last labour class name", "wsname 11", 17, -1, [] { return core::curest->laborname[12].str(); }},
  };
  return texts;
}

class CharacterTextTest : public StartedProgram {
 protected:
  // Runs the lines as a UTF-8 command file; the error `read` leaves.
  int ReadCommandFile(const std::vector<std::string>& lines) {
    WriteBytes(PathOf("texts.cmd"), JoinCrLf(lines));
    return Run("read \"" + PathOf("texts.cmd") + "\"");
  }
  void SaveAndReadBack() {
    ASSERT_EQ(Run("save \"" + PathOf("texts.pmt") + "\""), -1);
    Restart();
    commands::ReadTextEstimateFile(PathOf("texts.pmt"));
    ASSERT_EQ(core::LastError, -1);
  }
  // The text given by a command file, what is stored then and after the
  // estimate is saved and read back; none kept: what was there before.
  void GiveAndReadBack(const CharacterBound& kind, const std::string& text, int error,
                       const std::optional<std::string>& kept) {
    Restart();
    ASSERT_EQ(Run("estcreate \"Texts\""), -1);
    const std::string expected = kept.value_or(kind.stored());
    EXPECT_EQ(ReadCommandFile({std::string(kind.command) + " \"" + text + "\""}), error);
    EXPECT_EQ(kind.stored(), expected);
    SaveAndReadBack();
    EXPECT_EQ(kind.stored(), expected);
  }
};

TEST_F(CharacterTextTest, EveryWidthKeepsItsCharactersUpToTheLimit) {
  for (const CharacterBound& kind : CharacterBounds()) {
    for (int bytes = 1; bytes <= 4; ++bytes) {
      SCOPED_TRACE(std::string(kind.what) + ", " + std::to_string(bytes) + " bytes a character");
      const std::string whole = WideText(bytes, kind.limit);
      GiveAndReadBack(kind, whole, -1, whole);
      const bool refused = kind.refusal != -1;
      GiveAndReadBack(kind, WideText(bytes, kind.limit + 1), kind.refusal,
                      refused ? std::nullopt : std::optional<std::string>(whole));
    }
  }
}

// The labour class names of the report that found texts cut by bytes.
TEST_F(CharacterTextTest, LabourClassNamesOfTheReportAreKeptWhole) {
  const CharacterBound& labour = CharacterBounds()[2];
  for (const char* name : {"Entwickler Gr\xC3\xB6\xC3\x9F" "e", "\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xB0\xE3\x83\xA9"
                                                                "\xE3\x83\x9E\xE3\x83\xBC"}) {
    SCOPED_TRACE(name);
    GiveAndReadBack(labour, name, -1, name);
  }
}

// A comment turns DEL into a blank among its first 79 characters only, which
// lie further than 79 bytes into a text of wide characters.
TEST_F(CharacterTextTest, CommentsBlankDelAmongTheirFirst79Characters) {
  const std::vector<CharacterBound> comments = {
      {"estimate comment", "estcomment", 255, -1, [] { return core::curest->comment.str(); }},
      {"component comment", "comment", 255, -1, [] { return core::curest->curcomponent->comment.str(); }},
  };
  for (const CharacterBound& kind : comments) {
    for (int bytes = 1; bytes <= 4; ++bytes) {
      SCOPED_TRACE(std::string(kind.what) + ", " + std::to_string(bytes) + " bytes a character");
      // 78 characters, as many of them wide as a command's argument carries.
      const size_t wide = std::min<size_t>(78, 200 / static_cast<size_t>(bytes));
      const std::string first78 = WideText(bytes, wide) + std::string(78 - wide, 'x');
      GiveAndReadBack(kind, first78 + "\x7F\x7F" + WideText(bytes, 2), -1, first78 + " \x7F" + WideText(bytes, 2));
    }
  }
}

}  // namespace
