// The import of USC COCOMO II project files: the command lines built from
// each header form, the names chosen when a name is taken or not permitted,
// and files that must be refused before any command runs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Program.h"
#include "UscFixtures.h"
#include "commands/FileState.h"
#include "commands/UscImport.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "support/TempDir.h"
#include "support/WideText.h"

namespace {

using namespace oldfiles_test;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The import with its commands recorded instead of run; ESTCREATE makes its
// estimate as the command would, so that the names the import chooses
// depend on the estimates as they do in a real import.
class UscImportTest : public StartedProgram {
 protected:
  // The recorder stands in for the real command runner, so an import shows its effect as lines in
  // commands_ rather than as changes to components. It captures this, so TearDown has to take it
  // out before the fixture is destroyed.
  void SetUp() override {
    StartedProgram::SetUp();
    core::EnsureEstimate();
    path_ = (test_support::NewTestFolder("pelmar_usc_") / "project.est").string();
    commands::SetUscCommandRunner([this](const std::string& line) {
      commands_.push_back(line);
      // One wrong reading turns this false for the rest of the test. The flag must be on for the
      // project's commands and already off again when the closing "GOTO .t" runs.
      importingSeen_ = importingSeen_ && commands::ImportingUSCFile == (line != "GOTO .t");
      // The prefix up to and including the opening quote is 11 characters, and the closing quote
      // makes 12. ESTCREATE "Imported" has 20 characters, so 8 are taken from position 11, which
      // gives Imported.
      if (line.rfind("ESTCREATE \"", 0) == 0) CreateEstimate(line.substr(11, line.size() - 12));
    });
  }
  void TearDown() override {
    commands::SetUscCommandRunner(nullptr);
    fs::remove_all(fs::path(path_).parent_path());
    StartedProgram::TearDown();
  }
  // A new current estimate, last in the list, with its top component.
  static void CreateEstimate(const std::string& name) {
    core::EstimateRecord* made = core::NewEstimate(2);
    made->name = name;
    // The walk to the tail reads the first element without a check, so the list must already hold
    // an estimate. SetUp and Import see to that with EnsureEstimate.
    core::EstimateRecord* last = core::EstimateList;
    while (last->next != nullptr) last = last->next;
    last->next = made;
    // NewFirstComponent is given no estimate, so the new one must be current before the call.
    core::curest = made;
    core::NewFirstComponent();
  }
  // Imports the text with "Estimate1" as the only estimate.
  bool Import(const std::string& text) {
    // Starting afresh matters to tests that import in a loop: an "Imported" left from the turn
    // before would count as a name already taken, and the import would choose another.
    core::ResetEstimateModule();
    core::EnsureEstimate();
    // Taken after the reset and before the import, so that a refused import can be compared with
    // it to show that the estimates are as they were.
    start_ = CurrentEstimateList();
    std::ofstream(path_, std::ios::binary) << text;
    // Commands and boxes are emptied so that they hold those of this import. importingSeen_ is not
    // set back, so it covers all the imports of a test.
    commands_.clear();
    boxes_.Clear();
    return commands::ImportUSCFile(path_);
  }
  // The commands between DBSELECT and the scale factors.
  Lines ModuleCommands() const {
    // Filters by the form of the line, not by its position, so the name, cost, BRAK, rating and
    // size commands stay in the order they ran.
    Lines lines;
    for (const std::string& line : commands_) {
      if (line.rfind("ESTCREATE", 0) == 0 || line.rfind("DBSELECT", 0) == 0 || line == "GOTO .t") continue;
      // A scale-factor command is four letters, a blank and one digit, as in "PREC 4", so the
      // length of 6 is tested along with the name.
      if (line.size() == 6 && (line.rfind("PREC", 0) == 0 || line.rfind("FLEX", 0) == 0 || line.rfind("RESL", 0) == 0 ||
                               line.rfind("TEAM", 0) == 0 || line.rfind("PMAT", 0) == 0)) {
        continue;
      }
      lines.push_back(line);
    }
    return lines;
  }
  // The prefix must stand at the start of the line, so "COMPONENT" does not pick up "SUBCOMPONENT"
  // lines. The order of the commands is kept.
  static Lines Matching(const Lines& lines, const std::string& prefix) {
    Lines found;
    for (const std::string& line : lines) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  std::string path_;
  Lines commands_;
  // Starts true and can only be turned off, by the recorder, when ImportingUSCFile has the wrong
  // value during a command.
  bool importingSeen_ = true;
  EstimateListState start_;  // the estimates when the last import began
};

// One labor rate of a module is sent as seven cost commands. The number is right-aligned in 12
// columns: 5000 follows eight blanks, 1000000 follows five.
const Lines kCostsOf5000 = {"RQCOST        5000", "PDCOST        5000", "DDCOST        5000", "CTCOST        5000",
                            "ITCOST        5000", "TXCOST        5000", "MNCOST        5000"};

// Puts the lists end to end, keeping order and duplicates, since the tests compare whole command
// sequences.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(UscImportTest, EachHeaderFormOfAOneModuleProjectGivesTheSameCommands) {
  // The ratings line set below has 19 digits, and the first 17 become these commands in order,
  // with 0 to 5 read as vl, l, n, h, vh and xh. It begins 1 2 3, which gives RELY l, DATA n and
  // CD05 h; the last two digits give no command.
  const Lines postArchitecture = {"RELY l", "DATA n", "CD05 h", "CPLX vh", "RUSE xh", "TIME vl",
                                  "STOR l", "CD04 n", "ACAP h", "AEXP vh", "PCAP xh", "CD00 vl",
                                  "CD01 l", "CD02 n", "TOOL h", "SCED vh", "CD03 xh"};
  // With a single module there is no subcomponent: the top component itself takes the module's
  // name through RENAME. The size follows the ratings, and the scale factors come last, before
  // "GOTO .t".
  const Lines expected =
      Join({{"ESTCREATE \"Imported\"", "DBSELECT \"COCOMO_II.2000_Waterfall\"", "RENAME \"Payroll\""},
            kCostsOf5000,
            {"BRAK    12"},
            postArchitecture,
            {"DSI       24000", "PREC 4", "FLEX 3", "RESL 5", "TEAM 2", "PMAT 6", "GOTO .t"}});
  for (const std::string& header : {kHeader1999, kHeader2000, kHeader2002, kHeader2003}) {
    UscProjectSpec project;
    project.header = header;
    project.modules[0].name = "Payroll";
    project.modules[0].linesOfCode = "24000";
    project.modules[0].volatility = "12";
    project.modules[0].postArchitecture = "1 2 3 4 5 0 1 2 3 4 5 0 1 2 3 4 5 0 1";
    ASSERT_TRUE(Import(UscFileText(project))) << header;
    EXPECT_EQ(commands_, expected) << header;
    EXPECT_TRUE(importingSeen_) << "ImportingUSCFile is on exactly while the project's commands run";
    EXPECT_FALSE(commands::ImportingUSCFile);
    EXPECT_EQ(core::LastErrorCode(), -1);
    // Stops the test here if no box was shown, since the next check reads the last one.
    ASSERT_FALSE(boxes_.Shown().empty());
    EXPECT_EQ(boxes_.LastText(),
              "Import Successful.  Verify the Halvermont results against the USC COCOMO Tool results.");
    // Only the later two of the four header forms bring a description into the comment; with the
    // other two it must stay empty.
    const bool described = header == kHeader2002 || header == kHeader2003;
    EXPECT_EQ(core::curest->comment.str(), described ? "A project from the USC tool" : "") << header;
    core::curest->comment.clear();
  }
}

// The description's first 79 characters become the comment, in every width.
TEST_F(UscImportTest, TheDescriptionsFirst79CharactersBecomeTheComment) {
  // The limit counts characters, not bytes. At four bytes a character the comment holds 316 bytes,
  // while a cut after 79 bytes would leave 19 characters and a broken twentieth. The 90 characters
  // given make sure that the cut takes place.
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(core::Concat({std::to_string(bytes), " bytes a character"}));
    UscProjectSpec project;
    project.header = kHeader2003;
    project.description = test_support::WideText(bytes, 90);
    ASSERT_TRUE(Import(UscFileText(project)));
    EXPECT_EQ(core::curest->comment.str(), test_support::WideText(bytes, 79));
  }
}

// With several modules the top component takes the estimate's name, the first module goes below it
// with SUBCOMPONENT, and the later ones follow beside that with COMPONENT.
TEST_F(UscImportTest, ThreeModulesGoBelowATopNamedAfterTheEstimate) {
  UscProjectSpec project;
  project.modules = {UscModuleSpec{}, UscModuleSpec{}, UscModuleSpec{}};
  project.modules[0].name = "Alpha";
  project.modules[1].name = "Beta";
  project.modules[2].name = "Gamma";
  ASSERT_TRUE(Import(UscFileText(project)));
  // The lines are grouped by command here, so this list doesn't show the order in which they ran.
  // The checks on ModuleCommands below cover the start of that order.
  const Lines names =
      Join({Matching(commands_, "RENAME"), Matching(commands_, "SUBCOMPONENT"), Matching(commands_, "COMPONENT")});
  EXPECT_EQ(names,
            (Lines{"RENAME \"Imported\"", "SUBCOMPONENT \"Alpha\"", "COMPONENT \"Beta\"", "COMPONENT \"Gamma\""}));
  EXPECT_EQ(Matching(commands_, "SCED"), (Lines{"SCED n"})) << "only the first module's schedule";
  EXPECT_EQ(Matching(commands_, "RQCOST").size(), 3u);
  // Each module's commands follow its name.
  const Lines all = ModuleCommands();
  EXPECT_EQ(all[0], "RENAME \"Imported\"");
  EXPECT_EQ(all[1], "SUBCOMPONENT \"Alpha\"");
  EXPECT_EQ(all[2], "RQCOST        5000");
}

// Names are compared without regard to case, so "payroll" clashes with "Payroll". The top gives
// way and becomes "Payroll top", and the module keeps its name as spelled in the file.
TEST_F(UscImportTest, AFirstModuleNamedLikeTheEstimateLeavesTheTopItsOwnName) {
  UscProjectSpec project;
  project.name = "Payroll";
  project.modules = {UscModuleSpec{}, UscModuleSpec{}};
  project.modules[0].name = "payroll";
  project.modules[1].name = "Other";
  ASSERT_TRUE(Import(UscFileText(project)));
  EXPECT_EQ(Matching(commands_, "RENAME"), (Lines{"RENAME \"Payroll top\""}));
  EXPECT_EQ(Matching(commands_, "SUBCOMPONENT"), (Lines{"SUBCOMPONENT \"payroll\""}));
}

// A replaced name shows up twice: in the command, which carries the new name, and in a box that
// gives the old name, the reason and the new one. A name that is fine or empty brings no box.
TEST_F(UscImportTest, NamesTakenOrNotPermittedAreReplaced) {
  struct NameCase {
    std::string project;
    std::vector<std::string> modules;
    Lines nameCommands;  // ESTCREATE, RENAME, SUBCOMPONENT and COMPONENT lines
    Lines boxes;         // before the closing box
  };
  // "Estimate1" is taken because Import starts with that estimate, so the new one becomes
  // "Estimate2". In the last case the project has no name: no ESTCREATE runs, the top is named
  // after the current estimate, and the module with an empty name gets no COMPONENT command.
  const std::vector<NameCase> cases = {
      {"Imported",
       {"Component1"},
       {"ESTCREATE \"Imported\"", "RENAME \"Component2\""},
       {"A component named \"Component1\" already exists.\rYour component has been renamed to Component2"}},
      {"Imported",
       {"1st module"},
       {"ESTCREATE \"Imported\"", "RENAME \"Component1\""},
       {"A component name of \"1st module\" isn't permitted.\rYour component has been renamed to Component1"}},
      {"Imported",
       {"Good", "Bad{one}"},
       {"ESTCREATE \"Imported\"", "RENAME \"Imported\"", "SUBCOMPONENT \"Good\"", "COMPONENT \"Component2\""},
       {"A component name of \"Bad{one}\" isn't permitted.\rYour component has been renamed to Component2"}},
      {"Estimate1",
       {"Mod"},
       {"ESTCREATE \"Estimate2\"", "RENAME \"Mod\""},
       {"An estimate named \"Estimate1\" already exists.\rYour new estimate has been renamed to Estimate2"}},
      {"Q\"uoted",
       {"Mod"},
       {"ESTCREATE \"Estimate2\"", "RENAME \"Mod\""},
       {"An estimate name of \"Q\"uoted\" isn't permitted.\rYour new estimate has been renamed to Estimate2"}},
      {std::string(300, 'L'),
       {"Mod"},
       {"ESTCREATE \"Estimate2\"", "RENAME \"Mod\""},
       {"An estimate name of \"" + std::string(300, 'L') +
        "\" isn't permitted.\rYour new estimate has been renamed to Estimate2"}},
      {"", {"Mod", ""}, {"RENAME \"Estimate1\"", "SUBCOMPONENT \"Mod\""}, {}},
  };
  for (const NameCase& c : cases) {
    UscProjectSpec project;
    project.name = c.project;
    // The spec starts with a module of its own, which must go before the modules of the case are
    // added.
    project.modules.clear();
    for (const std::string& name : c.modules) {
      project.modules.emplace_back();
      project.modules.back().name = name;
    }
    ASSERT_TRUE(Import(UscFileText(project))) << c.project;
    Lines names;
    for (const std::string& line : commands_) {
      for (const char* word : {"ESTCREATE", "RENAME", "SUBCOMPONENT", "COMPONENT"}) {
        // The blank after the word and the match at the start of the line let a command fit one
        // word at most, so no line is listed twice. Going through commands_ in the outer loop
        // keeps the order in which they ran.
        if (line.rfind(std::string(word) + " ", 0) == 0) names.push_back(line);
      }
    }
    EXPECT_EQ(names, c.nameCommands) << c.project;
    Lines boxes = BoxTexts();
    // The last box is the one that closes a successful import, so what remains are the boxes about
    // names.
    boxes.pop_back();
    EXPECT_EQ(boxes, c.boxes) << c.project;
  }
}

// The Early Design scale begins one step lower than the other: 0 to 6 stand for xl, vl, l, n, h,
// vh and xh, so a 1 is vl here but l in a post-architecture line. Of the nine digits the first
// seven become commands.
TEST_F(UscImportTest, AnEarlyDesignProjectTakesOnlyTheEarlyDesignRatings) {
  UscProjectSpec project;
  project.model = "0";
  project.modules = {UscModuleSpec{}, UscModuleSpec{}};
  project.modules[0].name = "One";
  project.modules[0].earlyDesign = "0 1 2 3 4 5 6 5 4";
  project.modules[1].name = "Two";
  project.modules[1].earlyDesign = "6 5 4 3 2 1 0 0 0";
  project.modules[1].postArchitecture = "x";  // not read for an Early Design model
  ASSERT_TRUE(Import(UscFileText(project)));
  EXPECT_EQ(commands_[1], "DBSELECT \"Early_Design.2000_Waterfall\"");
  Lines ratings;
  for (const std::string& line : commands_) {
    // RELY and ACAP belong to the post-architecture ratings. They are collected so that such a
    // command would break the comparison below.
    if (line.size() > 5 && (line.rfind("CD9", 0) == 0 || line.rfind("RUSE", 0) == 0 || line.rfind("SCED", 0) == 0 ||
                            line.rfind("RELY", 0) == 0 || line.rfind("ACAP", 0) == 0)) {
      ratings.push_back(line);
    }
  }
  // The first module gives seven ratings and the second six: its seventh digit is for SCED, which
  // is sent for the first module alone.
  EXPECT_EQ(ratings, (Lines{"CD90 xl", "RUSE vl", "CD91 l", "CD92 n", "CD93 h", "CD94 vh", "SCED xh", "CD90 xh",
                            "RUSE vh", "CD91 h", "CD92 n", "CD93 l", "CD94 vl"}));
}

// Eighteen digits would be enough for the 17 commands, yet a line short of the full 19 is dropped
// as a whole. The import still succeeds and goes on to the module's other commands, such as BRAK.
TEST_F(UscImportTest, ShortRatingLinesAreNotUsed) {
  UscProjectSpec project;
  project.modules[0].postArchitecture = "5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5";  // 36 characters with the blank after it
  ASSERT_TRUE(Import(UscFileText(project)));
  EXPECT_TRUE(Matching(commands_, "RELY").empty());
  EXPECT_EQ(Matching(commands_, "BRAK").size(), 1u);
}

// Method 0 sends function points, 1 the lines of code and 2 the adapted code. Method 7 sends no
// size at all, yet the import succeeds.
TEST_F(UscImportTest, SizeCommandsFollowTheSizingMethod) {
  struct SizeCase {
    std::string header;
    std::string method;
    std::string language;
    std::string adaptation;
    Lines sizes;  // the size commands
  };
  // The 15 counts are five rows of three. The first row of the file has two more numbers in front,
  // so in "1.5 2.5 7 0 0" the 7 is the count for WSFP 0 0, and the 12 that ends the fifth row is
  // the one for WSFP 4 2.
  const Lines noPoints = {"WSFP 0 0      7", "WSFP 0 1      0", "WSFP 0 2      0", "WSFP 1 0      0",
                          "WSFP 1 1      0", "WSFP 1 2      0", "WSFP 2 0      0", "WSFP 2 1      0",
                          "WSFP 2 2      0", "WSFP 3 0      0", "WSFP 3 1      0", "WSFP 3 2      0",
                          "WSFP 4 0      0", "WSFP 4 1      0", "WSFP 4 2     12"};
  const std::string noAdaptation = "0.0 0 0.0 0.0 0.0 0.0 0.0 0.0";
  // The same language number can give another WSDSIPFP under another header: 3 gives 91 with
  // kHeader2000 and 0 with kHeader1999. Languages 100 and -1 give no such line, though the counts
  // are still sent. For adapted code the values are not sent in file order, 10.5 is rounded up to
  // CM 11, and an adaptation line of zeros gives no command.
  const std::vector<SizeCase> cases = {
      {kHeader2000, "0", "3", noAdaptation, Join({{"WSDSIPFP     91"}, noPoints})},
      {kHeader2002, "0", "4", noAdaptation, Join({{"WSDSIPFP     55"}, noPoints})},
      {kHeader1999, "0", "3", noAdaptation, Join({{"WSDSIPFP      0"}, noPoints})},
      {kHeader2000, "0", "100", noAdaptation, noPoints},
      {kHeader2000, "0", "-1", noAdaptation, noPoints},
      {kHeader2000, "1", "3", noAdaptation, {"DSI        1000"}},
      {kHeader2000,
       "2",
       "3",
       "7.5 2500 2.0 30.0 0.4 20.0 10.5 0.0",
       {"ADSI        2500", "DM   20", "CM   11", "ASSESSMENT    2", "SWUNDERSTAND   30", "UNFAMILIAR 0.4000"}},
      {kHeader2000, "2", "3", noAdaptation, {}},
      {kHeader2000, "7", "3", noAdaptation, {}},
  };
  for (const SizeCase& c : cases) {
    UscProjectSpec project;
    project.header = c.header;
    project.modules[0].method = c.method;
    project.modules[0].language = c.language;
    project.modules[0].adaptation = c.adaptation;
    project.modules[0].functionPoints = {"1.5 2.5 7 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 12"};
    ASSERT_TRUE(Import(UscFileText(project))) << c.method << " " << c.language;
    const Lines module = ModuleCommands();
    // Skips 26 lines, so the module must have at least that many commands. A single module with a
    // full ratings line does, whatever its sizing method.
    const Lines sizes(module.begin() + 1 + 7 + 1 + 17, module.end());  // after name, costs, BRAK, ratings
    EXPECT_EQ(sizes, c.sizes) << c.header << " method " << c.method << " language " << c.language;
  }
}

TEST_F(UscImportTest, ABadHeaderShowsItsMessageAndRunsNothing) {
  std::string text = UscFileText(UscProjectSpec{});
  // The new header has the same 24 characters as the one it replaces, so the rest of the file
  // stays where it was and the header is the one thing wrong.
  text.replace(0, 24, "##USC COCOMO II.2001.0##");
  EXPECT_FALSE(Import(text));
  // The closing "GOTO .t" runs for a refused file too, so an import refused for its format leaves
  // exactly this one line.
  EXPECT_EQ(commands_, (Lines{"GOTO .t"}));
  EXPECT_EQ(core::LastErrorCode(), 32);
  EXPECT_EQ(CurrentEstimateList(), start_);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  const std::string message = BoxTexts()[0];
  // Compares the beginning of the message only, because rfind from position 0 can match nowhere
  // else. What follows the last line break is not checked.
  EXPECT_EQ(message.rfind("The USC file doesn't have one of the headers Halvermont expects:\r"
                          "     ##USC COCOMO II.1999.0##\r     ##USC COCOMO II.2000.0##\r"
                          "     ##USC COCOMO II.2000.2##\r     ##USC COCOMO II.2000.3##\r\r"
                          "This is the header on the file:\r     ##USC COCOMO II.2001.0##\r\r"
                          "The file you're reading may be in a newer format.  If so, call or visit our website "
                          "for information about reading the newer format:\r     ",
                          0),
            0u)
      << message;
  EXPECT_EQ(BoxTexts()[1], "File format error reading: " + path_);
}

// Each case spoils one field of a project that is otherwise valid. The expected result shows that
// the values are all checked before the first command, since a late fault in the file would
// otherwise leave an estimate behind.
TEST_F(UscImportTest, MalformedFilesAreRefusedBeforeAnyCommandRuns) {
  struct BadCase {
    std::string what;
    std::function<void(UscProjectSpec&)> spoil;
  };
  // The numbers lie just past a limit or conflict with the file: 40000 is above 32767, the highest
  // 16-bit value, while a module count of 32767 fits but asks for more modules than are there. In
  // a ratings line the digits are at even positions and the blanks at odd ones, so [4] is the
  // third rating and [3] the blank before it.
  const std::vector<BadCase> cases = {
      {"model 2", [](UscProjectSpec& s) { s.model = "2"; }},
      {"module count not a number", [](UscProjectSpec& s) { s.moduleCount = "two"; }},
      {"more modules than the file holds", [](UscProjectSpec& s) { s.moduleCount = "32767"; }},
      {"empty lines of code", [](UscProjectSpec& s) { s.modules[0].linesOfCode = ""; }},
      {"lines of code not a number", [](UscProjectSpec& s) { s.modules[0].linesOfCode = "12x"; }},
      {"empty labour rate", [](UscProjectSpec& s) { s.modules[0].laborRate = ""; }},
      {"labour rate beyond 32 bits", [](UscProjectSpec& s) { s.modules[0].laborRate = "99999999999"; }},
      {"language beyond 16 bits", [](UscProjectSpec& s) { s.modules[0].language = "40000"; }},
      {"empty sizing method", [](UscProjectSpec& s) { s.modules[0].method = ""; }},
      {"adapted real with two points", [](UscProjectSpec& s) { s.modules[0].adaptation = "0.0 0 1.2.3"; }},
      {"empty volatility", [](UscProjectSpec& s) { s.modules[0].volatility = ""; }},
      {"post-architecture rating 6", [](UscProjectSpec& s) { s.modules[0].postArchitecture[4] = '6'; }},
      {"post-architecture rating not blank-separated",
       [](UscProjectSpec& s) { s.modules[0].postArchitecture[3] = ','; }},
      {"Early Design rating 7",
       [](UscProjectSpec& s) {
         s.model = "0";
         // Position 16 is the ninth and last digit. It gives no command, but it is checked against
         // the highest rating, 6, all the same.
         s.modules[0].earlyDesign[16] = '7';
       }},
      {"scale factor 6", [](UscProjectSpec& s) { s.scaleFactors[2] = 6; }},
      {"language table number too long", [](UscProjectSpec& s) { s.languageTail = "99999999999"; }},
  };
  for (const BadCase& c : cases) {
    UscProjectSpec project;
    c.spoil(project);
    EXPECT_FALSE(Import(UscFileText(project))) << c.what;
    EXPECT_EQ(commands_, (Lines{"GOTO .t"})) << c.what;
    EXPECT_EQ(core::LastErrorCode(), 32) << c.what;
    EXPECT_EQ(CurrentEstimateList(), start_) << c.what;
    EXPECT_EQ(boxes_.LastText(), "File format error reading: " + path_) << c.what;
  }
}

TEST_F(UscImportTest, TruncatedAndDescriptionlessFilesAreRefused) {
  for (const std::string& header : {kHeader1999, kHeader2002}) {
    UscProjectSpec project;
    project.header = header;
    const std::string text = UscFileText(project);
    // Every cut before the scale-factor line leaves a part of the file missing.
    const size_t scaleLine = text.find(ScaleFactorLine(header, project.scaleFactors));
    // The first cut, at 0, tries an empty file. The step of 7 makes the later cuts fall at varying
    // places within lines and between them.
    for (size_t cut = 0; cut < scaleLine; cut += 7) {
      EXPECT_FALSE(Import(text.substr(0, cut))) << header << " cut at " << cut;
      EXPECT_EQ(commands_, (Lines{"GOTO .t"})) << cut;
    }
  }
  std::string text = UscFileText(UscProjectSpec{.header = kHeader2003});
  // The replacement is as long as the line it replaces, so nothing else moves. If the text had no
  // such line, replace would throw and the test would fail rather than pass for the wrong reason.
  text.replace(text.find("\r\n#\r\n"), 5, "\r\n-\r\n");
  EXPECT_FALSE(Import(text)) << "a description never closed by \"#\"";
}

// Calls ImportUSCFile directly, since Import would write a file first. A file that can't be opened
// has its own error, 24 instead of 32, and not even "GOTO .t" runs.
TEST_F(UscImportTest, AMissingFileIsCantOpen) {
  commands_.clear();
  EXPECT_FALSE(commands::ImportUSCFile(path_ + ".missing"));
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_TRUE(commands_.empty());
}

// A command that refuses a value ends the import; the estimate the import
// made is removed and the one current before is current again. The box names
// the value refused: its field as the USC tool names it, its module and the
// value as the file gives it.
TEST_F(UscImportTest, ARefusedCommandRemovesTheNewEstimateAndNamesTheValue) {
  UscProjectSpec project;
  project.modules.push_back(UscModuleSpec{});
  project.modules[1].name = "Beta";
  // The second module's values differ from the first's so that a prefix can single it out: "CTCOST
  // 1000000" can't match the first module's 5000. Its 4500 lines of code give no DSI command,
  // because method 0 takes the size from the function points.
  project.modules[1].laborRate = "1000000";
  project.modules[1].linesOfCode = "4500";
  project.modules[1].postArchitecture = "4 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2";
  project.modules[1].method = "0";
  project.modules[1].functionPoints = {"1.0 2.0 0 0 0", "0 0 0", "0 7 0", "0 0 0", "0 0 0"};
  project.modules[1].volatility = "15";
  // The refused text is a prefix, and the first command that begins with it stops the import.
  // "CD04" and "DSI" therefore stop in module 1, while "COMPONENT" passes over SUBCOMPONENT and
  // stops at module 2. "WSFP 2 1" is the second number of the third row, the 7.
  const struct {
    const char* refused;  // the first command refused
    const char* named;
  } cases[] = {
      {"DBSELECT", "the model \"COCOMO_II.2000_Waterfall\" of the project"},
      {"ESTCREATE", "the name \"Imported\" of the project"},
      {"CTCOST     1000000", "the labor rate 1000000 of module 2 \"Beta\""},
      {"BRAK    15", "the REVL 15 of module 2 \"Beta\""},
      {"RELY vh", "the RELY rating VH of module 2 \"Beta\""},
      {"CD04", "the PVOL rating N of module 1 \"Module\""},
      {"DSI", "the SLOC 1000 of module 1 \"Module\""},
      {"WSFP 2 1", "the Internal Logical Files of average complexity 7 of module 2 \"Beta\""},
      {"WSDSIPFP", "the lines of code per function point of language 3 91 of module 2 \"Beta\""},
      {"PMAT", "the PMAT rating XH of the project"},
      {"COMPONENT", "the module name \"Beta\" of module 2 \"Beta\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    // Replaces the recorder from SetUp for this turn of the loop. It refers to the current case,
    // so it is set anew for each one.
    commands::SetUscCommandRunner([this, &c](const std::string& line) {
      commands_.push_back(line);
      if (line.rfind("ESTCREATE \"", 0) == 0) CreateEstimate(line.substr(11, line.size() - 12));
      // The runner returns nothing, so the error code is how the import learns of a refusal.
      // ESTCREATE makes its estimate before the error is raised, so even in that case there is one
      // to remove.
      if (line.rfind(c.refused, 0) == 0) core::Error(17);
    });
    EXPECT_FALSE(Import(UscFileText(project)));
    EXPECT_EQ(core::LastErrorCode(), 17);
    EXPECT_EQ(CurrentEstimateList(), start_);
    EXPECT_EQ(core::FindEstimate("Imported"), nullptr);
    // The closing command runs after a refusal as well, although the commands between are given
    // up.
    EXPECT_EQ(commands_.back(), "GOTO .t");
    EXPECT_EQ(boxes_.LastText(), "The import of " + path_ + " stopped at a value of the file that was refused: " +
                                     c.named + ".\rThe estimate \"Imported\" that the import made has been removed.");
  }
}

}  // namespace

namespace {

// Damaged copies of valid project files, made with a fixed seed: each either
// imports or is refused with error 32 before any command runs.
TEST_F(UscImportTest, DamagedCopiesImportOrAreRefusedCleanly) {
  // The standard fixes the sequence mt19937 gives for a seed, so a failing run number can be
  // repeated. The draws follow on from each other over both headers, so adding or dropping one
  // changes the damage in the runs after it.
  std::mt19937 random(7041);
  for (const std::string& header : {kHeader2000, kHeader2003}) {
    UscProjectSpec project;
    project.header = header;
    project.modules = {UscModuleSpec{}, UscModuleSpec{}};
    project.modules[1].name = "Second";
    // Gives the second module function points, so that the damage can also strike a file whose
    // modules are sized in different ways.
    project.modules[1].method = "0";
    const std::string valid = UscFileText(project);
    for (int run = 0; run < 300; ++run) {
      std::string text = valid;
      if (run % 3 == 0) {
        // A third of the runs, 100 for each header, cut the text to a length from 0 to one byte
        // less than the whole.
        text.resize(random() % text.size());
      } else {
        // The other runs overwrite one to six bytes. A byte may be replaced by the same value or
        // land where it does no harm, so a copy can still be valid.
        for (int k = 1 + random() % 6; k > 0; --k) text[random() % text.size()] = static_cast<char>(random() % 256);
      }
      // An import that succeeds is accepted without further checks. A refused one must show error
      // 32 and leave the estimates as they were before it.
      if (!Import(text)) {
        EXPECT_EQ(core::LastErrorCode(), 32) << header << " run " << run;
        EXPECT_EQ(commands_, (Lines{"GOTO .t"})) << header << " run " << run;
        EXPECT_EQ(CurrentEstimateList(), start_) << header << " run " << run;
      }
    }
  }
}

}  // namespace
