// Reading estimate files and command files: the checks before anything runs,
// the outcome of a read, the names and models a file asks for, and the
// commands READ and LOAD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/EstimateFileReader.h"
#include "commands/FileState.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "models/Catalogue.h"
#include "modelfiles/CountedWriter.h"
#include "support/ModesApplyToRoot.h"

namespace {

using namespace estfiles_test;

class ReaderTest : public StartedProgram {
 protected:
  // An estimate file made here from its header and command lines, with the
  // trailer counted independently and one result line.
  std::string MakeEstimateFile(const std::string& name, const std::vector<std::string>& commands,
                               const char* type = "998") {
    std::vector<std::string> counted = {std::string(type) + " Type:           Halvermont estimate",
                                        "0   Written:        03/05/24 14:07:09",
                                        "900 File Version:   9003",
                                        "901 SW Version:     3.0",
                                        "902 Build:          ",
                                        "904 Sequence Number:",
                                        "905 Version:        Halvermont 3.0",
                                        "906 Serial Number:  "};
    counted.insert(counted.end(), commands.begin(), commands.end());
    std::vector<std::string> lines = counted;
    for (const std::string& line : IndependentTrailer(counted)) lines.push_back(line);
    lines.push_back("1000 \"x\"");
    std::string path = PathOf(name);
    WriteBytes(path, JoinCrLf(lines));
    return path;
  }

  // Reads as the main window opens an estimate file; the error after it.
  int ReadEstimate(const std::string& path) {
    commands::ReadTextEstimateFile(path);
    return core::LastError;
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& request : boxes_.Shown()) texts.push_back(request.text);
    return texts;
  }

  bool BoxShown(const std::string& text) const {
    std::vector<std::string> texts = boxTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

const std::vector<std::string> kSmall = {
    "estcreate \"Small\"", "dbselect \"COCOMO_II.2000_Waterfall\"", "calcmodel intermediate", "rename \"Top\"",
    "dsi 2000", "increment 1", "set auto on",
};

TEST_F(ReaderTest, EstimateFileBuildsItsEstimate) {
  std::string path = MakeEstimateFile("small.pmt", kSmall);
  EXPECT_EQ(ReadEstimate(path), -1);
  EXPECT_EQ(EstimateNames(), (std::vector<std::string>{"Estimate1", "Small"}));
  ASSERT_EQ(core::curest->name.str(), "Small");
  EXPECT_EQ(core::curest->modified, 0);
  EXPECT_EQ(core::curest->filename.str(), path);
  EXPECT_EQ(core::curest->topcomponent->name.str(), "Top");
  EXPECT_EQ(core::curest->curcomponent, core::curest->topcomponent);
  EXPECT_FALSE(commands::ReadingEstimateFile);
  EXPECT_EQ(commands::EstimateFileType, 0);
  // The trailer and the result line stay unexecuted in the pending lines.
  const std::vector<std::string> pending = commands::PendingLines.Lines();
  ASSERT_EQ(pending.size(), 7u);
  EXPECT_EQ(pending.back(), "1000 \"x\"");
}

// Any change of a counted character stops the read before its first line.
TEST_F(ReaderTest, ChangedCountedCharacterIsAChecksumError) {
  std::string path = MakeEstimateFile("small.pmt", kSmall);
  std::vector<std::string> lines = CrLfLines(ReadBytes(path));
  const size_t counted = 8 + kSmall.size();
  for (size_t i = 0; i < counted; ++i) {
    std::vector<std::string> changed = lines;
    if (changed[i].empty()) {
      changed[i] = "x";
    } else {
      changed[i][changed[i].size() / 2] ^= 0x01;
    }
    WriteBytes(path, JoinCrLf(changed));
    EXPECT_EQ(ReadEstimate(path), 26) << changed[i];
    EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"}) << changed[i];
  }
}

TEST_F(ReaderTest, UncheckedTrailerLinesAndResultLinesMayChange) {
  std::string path = MakeEstimateFile("small.pmt", kSmall);
  std::vector<std::string> lines = CrLfLines(ReadBytes(path));
  const size_t trailer = 8 + kSmall.size();
  lines[trailer + 2] = "912 File Size:  what ever";
  lines[trailer + 5] = "915 Checksum 3: 12345";
  lines.back() = "1000 \"changed\"";
  WriteBytes(path, JoinCrLf(lines));
  EXPECT_EQ(ReadEstimate(path), -1);
  EXPECT_NE(core::FindEstimate("Small"), nullptr);
}

TEST_F(ReaderTest, LineEndsOfEveryKind) {
  std::string crlf = ReadBytes(MakeEstimateFile("small.pmt", kSmall));
  std::string lf;
  std::string cr;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\r') continue;
    lf.push_back(crlf[i]);
    cr.push_back(crlf[i] == '\n' ? '\r' : crlf[i]);
  }
  for (const std::string& bytes : {lf, cr}) {
    Restart();
    WriteBytes(PathOf("other.pmt"), bytes);
    EXPECT_EQ(ReadEstimate(PathOf("other.pmt")), -1);
    EXPECT_NE(core::FindEstimate("Small"), nullptr);
  }
}

TEST_F(ReaderTest, FilesThatFailTheirChecks) {
  struct Case {
    const char* what;
    std::vector<std::string> commands;
    int error;
  };
  const Case cases[] = {
      {"no estcreate first", {"dbselect \"COCOMO_II.2000_Waterfall\"", "estcreate \"A\"", "set auto on"}, 32},
      {"name without quote", {"estcreate A", "dbselect \"COCOMO_II.2000_Waterfall\"", "set auto on"}, 32},
      {"no model line", {"estcreate \"A\"", "rename \"Top\"", "set auto on"}, 32},
      {"model line without quote", {"estcreate \"A\"", "dbselect COCOMO_II.2000_Waterfall", "set auto on"}, 32},
      {"nothing between the name and set auto on", {"estcreate \"A\"", "set auto on"}, 32},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadEstimate(MakeEstimateFile("bad.pmt", c.commands)), c.error) << c.what;
    EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"}) << c.what;
  }
  WriteBytes(PathOf("short.pmt"), "998 Type:\r\n0   Written:\r\n");
  EXPECT_EQ(ReadEstimate(PathOf("short.pmt")), 26);
  WriteBytes(PathOf("empty.pmt"), "");
  EXPECT_EQ(ReadEstimate(PathOf("empty.pmt")), 26);
  EXPECT_EQ(ReadEstimate(PathOf("missing.pmt")), 24);
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
}

// A line that fails stops the read; the estimate the file had begun is
// removed again, and the read reports that line's error.
TEST_F(ReaderTest, FailingLineRemovesTheHalfBuiltEstimate) {
  core::EstimateRecord* before = core::curest;
  std::vector<std::string> commands = kSmall;
  commands.insert(commands.begin() + 4, "acap bogus");
  EXPECT_EQ(ReadEstimate(MakeEstimateFile("bad.pmt", commands)), 21);
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
  EXPECT_EQ(core::curest, before);
  EXPECT_FALSE(commands::ReadingEstimateFile);
}

TEST_F(ReaderTest, ErrorLeftByAnEarlierCommandDoesNotStopTheRead) {
  core::SetLastErrorCode(5);
  EXPECT_EQ(ReadEstimate(MakeEstimateFile("small.pmt", kSmall)), -1);
  EXPECT_NE(core::FindEstimate("Small"), nullptr);
}

TEST_F(ReaderTest, ReadingALoadedEstimateAgain) {
  std::string path = MakeEstimateFile("small.pmt", kSmall);
  ASSERT_EQ(ReadEstimate(path), -1);
  core::EstimateRecord* first = core::curest;
  // Not modified: the file's estimate takes its place.
  EXPECT_EQ(ReadEstimate(path), -1);
  EXPECT_EQ(EstimateNames(), (std::vector<std::string>{"Estimate1", "Small"}));
  EXPECT_EQ(core::curest->name.str(), "Small");
  EXPECT_EQ(core::curest->modified, 0);
  EXPECT_TRUE(boxes_.Shown().empty());
  (void)first;

  // Modified: the file's estimate comes in under the first free name.
  ASSERT_EQ(Run("dsi 3000"), -1);
  ASSERT_EQ(core::curest->modified, 1);
  EXPECT_EQ(ReadEstimate(path), -1);
  EXPECT_EQ(EstimateNames(), (std::vector<std::string>{"Estimate1", "Small", "Estimate2"}));
  EXPECT_TRUE(BoxShown("An estimate named \"Small\" is already loaded,\nso the estimate being read in will be renamed to "
                       "\"Estimate2\"."));
  EXPECT_EQ(core::FindEstimate("Small")->modified, 1);
}

// A loaded estimate without unsaved changes is replaced by the file's
// ESTCREATE line, so the file's lines run under the file's own name: a SAVE
// among them writes that name.
TEST_F(ReaderTest, LinesOfAFileReplacingALoadedEstimateRunUnderItsName) {
  ASSERT_EQ(ReadEstimate(MakeEstimateFile("small.pmt", kSmall)), -1);
  std::vector<std::string> commands = kSmall;
  const std::string copy = PathOf("copy.pmt");
  commands.insert(commands.end() - 1, "save \"" + copy + "\"");
  EXPECT_EQ(ReadEstimate(MakeEstimateFile("again.pmt", commands)), -1);
  EXPECT_EQ(EstimateNames(), (std::vector<std::string>{"Estimate1", "Small"}));
  std::vector<std::string> written = test_support::CrLfLines(test_support::ReadBytes(copy));
  ASSERT_GT(written.size(), 8u);
  EXPECT_EQ(written[8], "estcreate \"Small\"");
}

// The file's ESTCREATE has replaced the loaded estimate when a later line
// fails: the half-built estimate goes, and a valid estimate is current.
TEST_F(ReaderTest, FailedReadAfterReplacingALoadedEstimate) {
  ASSERT_EQ(ReadEstimate(MakeEstimateFile("small.pmt", kSmall)), -1);
  std::vector<std::string> commands = kSmall;
  commands.insert(commands.begin() + 4, "acap bogus");
  EXPECT_EQ(ReadEstimate(MakeEstimateFile("bad.pmt", commands)), 21);
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
  ASSERT_NE(core::curest, nullptr);
  EXPECT_EQ(core::curest, core::FindEstimate("Estimate1"));
}

TEST_F(ReaderTest, MissingModelIsReplacedByTheDefaultOfItsKind) {
  std::vector<std::string> commands = kSmall;
  commands[1] = "dbselect \"No Such Model\"";
  EXPECT_EQ(ReadEstimate(MakeEstimateFile("small.pmt", commands)), -1);
  ASSERT_EQ(core::curest->name.str(), "Small");
  models::ModelRecord* cocomo = models::EnsureDefaultCOCOMODatabase();
  EXPECT_EQ(core::curest->model, cocomo);
  EXPECT_TRUE(BoxShown("The required model, \"No Such Model\" isn't in memory.\nThe default model will be used "
                       "instead:\n\n    \"COCOMO_II.2000_Waterfall\"."));

  Restart();
  const std::vector<std::string> cosysmo = {"estcreate \"Sys\"", "dbselect \"Gone\"", "rename \"Top\"", "set auto on"};
  EXPECT_EQ(ReadEstimate(MakeEstimateFile("sys.pmt", cosysmo, "997")), -1);
  ASSERT_EQ(core::curest->name.str(), "Sys");
  EXPECT_EQ(core::curest->model, models::EnsureDefaultCOSYSMODatabase());
  EXPECT_EQ(core::curest->model->ModelKind, 3);
}

TEST_F(ReaderTest, MissingModelFile) {
  std::vector<std::string> commands = kSmall;
  commands[1] = "dbload \"" + PathOf("gone.mdl") + "\"";
  std::string path = MakeEstimateFile("small.pmt", commands);
  // Cancel (the third button): nothing is read, and that is no error.
  boxes_.Answer(platform::mrIgnore);
  EXPECT_EQ(ReadEstimate(path), -1);
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
  ASSERT_FALSE(boxes_.Shown().empty());
  EXPECT_EQ(boxes_.Shown().back().okCaption, "Browse");
  EXPECT_EQ(boxes_.Shown().back().cancelCaption, "Default");
  EXPECT_EQ(boxes_.Shown().back().ignoreCaption, "Cancel");
  EXPECT_EQ(boxes_.Shown().back().text,
            "The required model, \"" + PathOf("gone.mdl") +
                "\" couldn't be opened.\n\n    1) Click Browse to search for a Model file\n    2) Click Default to use "
                "the Default Model\n    3) Click Cancel to cancel loading the estimate file\n\n\n");
  // Browse, and the dialog closed without a file: nothing is read.
  boxes_.Answer(platform::mrOk);
  EXPECT_EQ(ReadEstimate(path), -1);
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
  // Default: the default model of the file's kind.
  boxes_.Answer(platform::mrCancel);
  EXPECT_EQ(ReadEstimate(path), -1);
  ASSERT_EQ(core::curest->name.str(), "Small");
  EXPECT_EQ(core::curest->model, models::EnsureDefaultCOCOMODatabase());
}

// A model file the estimate names that is there but cannot be read: the box
// names it with the system's cause, as a DBLOAD typed does, before the user
// is asked whether to go on with a default model.
TEST_F(ReaderTest, AModelFileThatCannotBeReadIsNamedWithTheCause) {
  const std::string locked = PathOf("locked.mdl");
  WriteBytes(locked, "996 Type:  a model file\r\n");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  std::vector<std::string> commands = kSmall;
  commands[1] = "dbload \"" + locked + "\"";
  const std::string path = MakeEstimateFile("small.pmt", commands);
  boxes_.Clear();
  {
    const test_support::ModesApplyToRoot modes;
    ReadEstimate(path);
  }
  ASSERT_FALSE(boxes_.Shown().empty());
  EXPECT_EQ(boxes_.Shown().front().text, "Can't open file.  Permission denied:\r" + locked);
}

// A rating the model leaves undefined is read back as it was written; the
// calculation then reports it.
TEST_F(ReaderTest, UndefinedRatingIsReadAsStored) {
  std::vector<std::string> commands = kSmall;
  commands.insert(commands.begin() + 4, "ACAP extra lo");
  EXPECT_EQ(ReadEstimate(MakeEstimateFile("small.pmt", commands)), -1);
  ASSERT_EQ(core::curest->name.str(), "Small");
  const core::ComponentRecord* top = core::curest->topcomponent;
  EXPECT_EQ(top->drivers->devinherit[0], 0);
  EXPECT_EQ(top->drivers->devrated[0], 1);
  EXPECT_EQ(top->drivers->devrating[0], 0);
  std::vector<std::string> texts = boxTexts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("Estimate uses cost driver rating") != std::string::npos;
  }));
}

TEST_F(ReaderTest, ReadRunsCommandFiles) {
  WriteBytes(PathOf("a.cmd"), "estcreate A\r\nsubcomp A1\r\nset auto on\r\nsubcomp Never\r\n");
  EXPECT_EQ(Run("read \"" + PathOf("a.cmd") + "\""), -1);
  ASSERT_EQ(core::curest->name.str(), "A");
  EXPECT_EQ(core::FindComponent("Never"), nullptr);
  EXPECT_NE(core::FindComponent("A1"), nullptr);
  EXPECT_EQ(core::curest->curcomponent, core::curest->topcomponent);
  EXPECT_EQ(commands::PendingLines.Lines(), std::vector<std::string>{"subcomp Never"});
  // Without "set auto on" every line runs; the default extension is found.
  WriteBytes(PathOf("b.cmd"), "subcomp B1\nsubcomp B2");
  EXPECT_EQ(Run("read \"" + PathOf("b") + "\""), -1);
  EXPECT_NE(core::FindComponent("B2"), nullptr);
  EXPECT_FALSE(modelfiles::IsEstimateFileMode());
}

TEST_F(ReaderTest, ReadReportsTheLineThatStoppedIt) {
  WriteBytes(PathOf("a.cmd"), "estcreate A\r\nbogus words\r\nsubcomp After\r\n");
  EXPECT_EQ(Run("read \"" + PathOf("a.cmd") + "\""), 2);
  // A command file is a script: what ran before the failing line stays.
  EXPECT_NE(core::FindEstimate("A"), nullptr);
  EXPECT_EQ(core::FindComponent("After"), nullptr);
  // A file that is not there is passed over without a word; a folder is
  // no file to read.
  boxes_.Clear();
  EXPECT_EQ(Run("read \"" + PathOf("none.cmd") + "\""), -1);
  EXPECT_TRUE(boxes_.Shown().empty());
  std::filesystem::create_directories(PathOf("folder"));
  EXPECT_EQ(Run("read \"" + PathOf("folder") + "\""), 24);
}

TEST_F(ReaderTest, ReadsNest) {
  WriteBytes(PathOf("inner.cmd"), "subcomp Inner\r\n");
  WriteBytes(PathOf("outer.cmd"), "estcreate Outer\r\nread \"" + PathOf("inner.cmd") + "\"\r\ngoto .t\r\nsubcomp After\r\n");
  EXPECT_EQ(Run("read \"" + PathOf("outer.cmd") + "\""), -1);
  EXPECT_NE(core::FindComponent("Inner"), nullptr);
  EXPECT_NE(core::FindComponent("After"), nullptr);
  // A file that reads itself ends at the depth limit with an error.
  WriteBytes(PathOf("self.cmd"), "read \"" + PathOf("self.cmd") + "\"\r\n");
  EXPECT_EQ(Run("read \"" + PathOf("self.cmd") + "\""), 67);
  EXPECT_FALSE(commands::ReadingEstimateFile);
}

TEST_F(ReaderTest, LoadTakesNoTextEstimateFiles) {
  std::string path = MakeEstimateFile("small.pmt", kSmall);
  EXPECT_EQ(Run("load \"" + path + "\""), -1);
  EXPECT_EQ(boxes_.LastText(), "The file is not a Halvermont 3.0 file:\n" + path);
  EXPECT_EQ(EstimateNames(), std::vector<std::string>{"Estimate1"});
  EXPECT_EQ(Run("estload \"" + PathOf("small") + "\""), -1);
  EXPECT_EQ(boxes_.LastText(), "The file is not a Halvermont 3.0 file:\n" + path);
  EXPECT_EQ(Run("load \"" + PathOf("none") + "\""), 24);
}

}  // namespace
