// Splitting lines into arguments, and the keyword matcher over the real table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/KeywordTable.h"
#include "commands/Tokenizer.h"

namespace {

using commands::Argc;
using commands::Argv;

// Argv counts from 1. The loop is bounded by kMaxArguments too, because Argc can go past what is
// accepted: a line of 15 words is refused with Argc at 15.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  for (int i = 1; i <= Argc && i <= commands::kMaxArguments; ++i) args.push_back(Argv[i]);
  return args;
}

struct SplitCase {
  std::string line;
  std::vector<std::string> args;
};

class TokenizerTest : public ::testing::Test {
 protected:
  // MatchKeyword and ParseKeywordArg look words up in this table, so it has to be built before
  // they are called.
  void SetUp() override { commands::BuildKeywordTable(); }
};

TEST_F(TokenizerTest, SplitsLinesIntoArguments) {
  // A quote opens a quoted text only at the start of an argument. In x ab"c d"e the quotes come
  // mid-word, so they are dropped and the blank still splits: "abc", "de". A closing quote ends
  // its argument, so "abc"def makes two. Inside quotes, brackets are plain text and a tab becomes
  // a blank; empty quotes still give an argument, while a blank line gives none.
  const std::vector<SplitCase> cases = {
      {"acap   high", {"acap", "high"}},
      {"\tACAP\t\tHIGH ", {"ACAP", "HIGH"}},
      {"ACAP(HIGH)", {"ACAP", "(", "HIGH", ")"}},
      {"comment \"a (b)  c\"", {"comment", "a (b)  c"}},
      {"x \"a\tb\"", {"x", "a b"}},
      {"x \"abc\"def", {"x", "abc", "def"}},
      {"x ab\"c d\"e", {"x", "abc", "de"}},
      {"x \"runs to the end", {"x", "runs to the end"}},
      {"x \"\"", {"x", ""}},
      {"   ", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::string text = c.line;
    EXPECT_TRUE(commands::TokenizeCommand(text)) << c.line;
    EXPECT_EQ(Arguments(), c.args) << c.line;
  }
}

TEST_F(TokenizerTest, LimitsArgumentCountAndLength) {
  struct LimitCase {
    std::string line;
    bool ok;
    int argc;
  };
  std::string fourteen = "a b c d e f g h i j k l m n";
  // The two refusals leave different counts. A fifteenth argument is counted before the line is
  // refused, so Argc is 15; an argument of 256 characters is not counted, so Argc stays at 1 for
  // the "x" before it. The quoted text with a blank is 127 + 1 + 127 = 255 characters, just within
  // the limit.
  const std::vector<LimitCase> cases = {
      {fourteen, true, 14},
      {fourteen + " o", false, 15},
      {"x " + std::string(255, 'y'), true, 2},
      {"x " + std::string(256, 'y'), false, 1},
      // The quotes are not part of the argument: a quoted text of 255
      // characters is as good as a bare one, so a text that was accepted bare
      // reads back when it is written between quotes.
      {"x \"" + std::string(255, 'y') + "\"", true, 2},
      {"x \"" + std::string(127, 'y') + " " + std::string(127, 'y') + "\"", true, 2},
      {"x \"" + std::string(256, 'y') + "\"", false, 1},
  };
  for (const auto& c : cases) {
    std::string text = c.line;
    EXPECT_EQ(commands::TokenizeCommand(text), c.ok) << c.line.size();
    EXPECT_EQ(Argc, c.argc) << c.line.size();
  }
}

// Tokenizes "W <word>" and matches argument 2 in the context.
int MatchWord(const std::string& word, int context, int* indexAfter = nullptr) {
  // Argv is filled by hand and not through TokenizeCommand, so a word can be empty or end in
  // blanks and reaches the matcher exactly as the case gives it.
  commands::Argv[1] = std::string("W");
  commands::Argv[2] = word;
  commands::Argc = 2;
  int index = 2;
  // MatchKeyword may move index, which is why a local is passed and then handed back through
  // indexAfter.
  int slot = commands::MatchKeyword(index, context);
  if (indexAfter) *indexAfter = index;
  return slot;
}

// Slots count from 1, so 0 (no match) and -1 (ambiguous) come back as those numbers in text. That
// lets one expected string stand for either a keyword or a failure. The blanks that pad a table
// entry are cut off.
std::string KeywordOf(int slot) {
  if (slot <= 0) return std::to_string(slot);
  const auto& k = commands::KeywordTable[slot].keyword;
  std::string text(k.begin(), k.end());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(TokenizerTest, MatchesByUniquePrefixWithinContext) {
  using namespace commands;
  struct MatchCase {
    std::string word;
    int context;
    std::string expected;  // keyword, "0" (none) or "-1" (ambiguous)
  };
  // The same word can give different results by context: X is unique among the rating prefixes but
  // ambiguous among the ratings, and COMPARISON is known to reports but not as a command. On
  // length, ACAP with 74 blanks (78 characters) still matches, and one blank more does not.
  const std::vector<MatchCase> cases = {
      {"ACA", kContextCommand, "ACAP"},
      {"acap", kContextCommand, "ACAP"},
      {"HI", kContextRating, "HIGH"},
      {"AC", kContextCommand, "-1"},
      {"CD0", kContextCommand, "-1"},
      {"CD09", kContextCommand, "CD09"},
      {"E", kContextRating, "-1"},
      {"?", kContextCommand, "?"},
      {"?x", kContextCommand, "0"},
      {"5", kContextCommand, "0"},
      {"ZAP", kContextCommand, "0"},
      {"", kContextCommand, "0"},
      {"ACAPXXXXXXXXX", kContextCommand, "0"},
      {"ACAP         ", kContextCommand, "ACAP"},  // 13 characters, blanks after the 12th
      {"ACAP" + std::string(74, ' '), kContextCommand, "ACAP"},
      {"ACAP" + std::string(75, ' '), kContextCommand, "0"},  // longer than the comparison buffer
      {"COMPARISON", kContextCommand, "0"},
      {"COMPARISON", kContextReport, "COMPARISON"},
      {"ESTCOMPARE", kContextReport, "ESTCOMPARE"},
      {"ALLDBDELETE", kContextHelpTopic, "0"},
      {"ALLDBDELETE", kContextCommand, "ALLDBDELETE"},
      {"AUTO", kContextSwitch, "AUTOMATIC"},
      {"O", kContextOnOff, "-1"},
      {"of", kContextOnOff, "OFF"},
      {"X", kContextRatingPrefix, "X"},
      {"X", kContextRating, "-1"},
      {"VH", kContextRating, "VHIGH"},
      {"V", kContextRatingPrefix, "VERY"},
      {"P5", kContextCommand, "P5COST"},
      {"SH", kContextCommand, "SHOW"},
      {"WSS", kContextCommand, "-1"},
      {"WSSC", kContextCommand, "WSSCHEDULE"},
      {"Y", kContextCommand, "0"},
      {"JUNK", kContextCommand, "0"},
      {"SEMI", kContextMode, "SEMIDETACHED"},
      {"C", kContextHelpTopic, "-1"},
      {"ACAP", 16, "0"},
  };
  for (const auto& c : cases) {
    int after = 0;
    int slot = MatchWord(c.word, c.context, &after);
    EXPECT_EQ(KeywordOf(slot), c.expected) << c.word << " in context " << c.context;
    // The index moves from 2 to 3 only on a match; after no match or an ambiguous word it still
    // points at the word, so a caller can try it another way.
    EXPECT_EQ(after, slot > 0 ? 3 : 2) << c.word;
  }
}

// Guards additions to the table: a keyword typed in full must find its own slot, even where it is
// also the beginning of a longer keyword in the same context.
TEST_F(TokenizerTest, EveryKeywordInFullMatchesItselfInEachOfItsContexts) {
  for (int slot = 1; slot <= commands::kKeywordCount; ++slot) {
    std::string word = KeywordOf(slot);
    for (int context = 0; context <= 15; ++context) {
      // A keyword is tried only in the contexts it belongs to; elsewhere it may rightly be
      // unknown.
      if (!commands::InContext(commands::KeywordTable[slot], context)) continue;
      int found = MatchWord(word, context);
      EXPECT_EQ(found, slot) << word << " in context " << context;
    }
  }
}

TEST_F(TokenizerTest, TwoWordRatingsAndTheirCodes) {
  using namespace commands;
  // The result is the number of keywords taken, 0 when no complete rating was found, or -1 when
  // the word is ambiguous.
  struct PairCase {
    std::string line;
    int context;
    int result;
    int first;
    int second;
    int indexAfter;
  };
  // -9 marks a code that must stay untouched.
  const std::vector<PairCase> cases = {
      {"ACAP VERY HIGH", kContextRatingPrefix, 2, acVERY, acHIGH, 4},
      {"ACAP x low", kContextRatingPrefix, 2, acEXTRA, acLOW, 4},
      {"ACAP VERY", kContextRatingPrefix, 0, acVERY, -9, 3},
      {"ACAP VERY NOMINAL", kContextRatingPrefix, 0, acVERY, -9, 3},
      {"ACAP VERY HI LO", kContextRatingPrefix, 2, acVERY, acHIGH, 4},
      {"ACAP HIGH", kContextRating, 1, acHIGH, -9, 3},
      {"ACAP E", kContextRating, -1, -9, -9, 2},
      {"ACAP", kContextRating, 0, -9, -9, 2},
  };
  for (const auto& c : cases) {
    std::string text = c.line;
    ASSERT_TRUE(TokenizeCommand(text));
    int index = 2;
    int first = -9;
    int second = -9;
    // The second keyword's code is passed before the first's, so swapping these two would still
    // compile but exchange the results.
    EXPECT_EQ(ParseKeywordArg(index, c.context, second, first), c.result) << c.line;
    EXPECT_EQ(first, c.first) << c.line;
    EXPECT_EQ(second, c.second) << c.line;
    EXPECT_EQ(index, c.indexAfter) << c.line;
  }
}

// One typed word stands for two action codes, and SetTeamKeywordForm decides which. With the
// COSYSMO form, TEAM is a driver in all three contexts; with the other form it is acTEAM as a
// command and help topic, and no driver at all.
TEST_F(TokenizerTest, TeamKeywordTakesTheFormOfTheModelKind) {
  using namespace commands;
  struct TeamCase {
    bool cosysmo;
    int context;
    int code;  // 0: no match
  };
  const std::vector<TeamCase> cases = {
      {true, kContextDriver, acTEAMDRIVER},  {true, kContextCommand, acTEAMDRIVER},
      {true, kContextHelpTopic, acTEAMDRIVER}, {false, kContextDriver, 0},
      {false, kContextCommand, acTEAM},      {false, kContextHelpTopic, acTEAM},
  };
  for (const auto& c : cases) {
    // The form stays set until it is changed, so each case sets its own before matching.
    SetTeamKeywordForm(c.cosysmo);
    int slot = MatchWord("TEAM", c.context);
    EXPECT_EQ(slot > 0 ? KeywordTable[slot].actionCode : 0, c.code) << c.cosysmo << c.context;
    // Whichever form is set, the slot found must still read TEAM; only its action code differs.
    if (slot > 0) {
      EXPECT_EQ(KeywordOf(slot), "TEAM");
    }
  }
}

}  // namespace
