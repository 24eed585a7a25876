// The model file writer: header and trailer, the forms of the lines, and
// values that the fields of the format could not carry as such.
#include <csignal>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "ModelFileTestSupport.h"

namespace modelfile_test {
namespace {

class Writer : public ModelFileTest {
 protected:
  // The model is not const because writing can change it: a disabled driver comes back with its
  // names blanked. Each call overwrites the same file and bytes_, so a test that needs two results
  // must keep the first.
  std::vector<std::string> Lines(ModelRecord& model, bool withTrailer = true) {
    std::string path = dir_.File("w.mdl");
    EXPECT_TRUE(Write(model, path, withTrailer));
    bytes_ = ReadBytes(path);
    return SplitLines(bytes_);
  }
  // rfind with position 0 matches at the start of the line only. The prefix has to repeat the
  // column padding: "79 0   1" selects 1 in the third field, and "79 0 100" selects 100.
  static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& start) {
    std::vector<std::string> found;
    for (const auto& line : lines)
      if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
  }
  std::string bytes_;
};

TEST_F(Writer, HeaderAndTrailer) {
  core::hooks().GetFileVersionText = [] { return std::string("3.0.0.42"); };
  auto model = FreshCocomo85();
  core::PadCopy("/models/c85.mdl", model->FileName);
  std::vector<std::string> lines = Lines(*model);
  // An ASSERT, because the code below takes the first seven lines and counts back from the end,
  // which a short file would not allow.
  ASSERT_GT(lines.size(), 20u);
  std::vector<std::string> header(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(header, (std::vector<std::string>{
                        "999 Type:           COCOMO model written by Tormet",
                        "0   Written:        March 5, 2024    14:07:09",
                        "900 File Version:   8000",
                        "901 SW Version:     3.03",
                        "902 Build:          3.0.0.42",
                        "903 File:           \"/models/c85.mdl\"",
                        "905 Version:        Tormet for Halvermont 3.03",
                    }));
  EXPECT_EQ(lines[7], "92 \"COCOMO_85\"");
  // The trailer as the format defines it, worked out from the lines here.
  std::vector<std::string> expected = lines;
  RecomputeTrailer(expected);
  // Comparing all lines shows both that the trailer is right and that recomputing it touches
  // nothing in the body.
  EXPECT_EQ(lines, expected);
  // The trailer is six lines long, so the last line of the body is the seventh from the end.
  EXPECT_EQ(lines[lines.size() - 7], "111 0");
  EXPECT_EQ(lines[lines.size() - 8].rfind("105 ", 0), 0u);
  // 910 holds the lines of the whole file, 912 its size in bytes.
  EXPECT_EQ(std::stol(lines[lines.size() - 5].substr(23)), static_cast<long>(lines.size()));
  // The value starts at column 23, after the label, and stol skips its leading blanks. The size
  // counts the trailer too, including this very line.
  EXPECT_EQ(std::stol(lines[lines.size() - 3].substr(23)), static_cast<long>(bytes_.size()));
}

// The kind of the model alone decides the code and the wording of the first line: 3 gives 996 and
// COSYSMO, where the COCOMO_85 record gives 999.
TEST_F(Writer, ACosysmoModelStartsWith996) {
  auto model = FreshCocomo85();
  model->ModelKind = 3;
  EXPECT_EQ(Lines(*model)[0], "996 Type:           COSYSMO model written by Tormet");
}

// Without the trailer the header goes as well: the first line is the "92" that stands at index 7
// of a full file.
TEST_F(Writer, ACommandFileIsTheBodyAlone) {
  auto model = FreshCocomo85();
  std::vector<std::string> lines = Lines(*model, false);
  EXPECT_EQ(lines.front(), "92 \"COCOMO_85\"");
  EXPECT_EQ(lines.back(), "111 0");
  // Codes starting with 9 also occur in the body, 92 for one, so the trailer's absence has to be
  // checked by full codes such as 916 and 910.
  EXPECT_TRUE(Starting(lines, "9").size() > 0);
  EXPECT_TRUE(Starting(lines, "916").empty());
  EXPECT_TRUE(Starting(lines, "910").empty());
}

// Whole lines are compared, so these checks cover the column widths and the number of decimals as
// well as the values. A change in either breaks them even where the reader would accept the new
// form.
TEST_F(Writer, FormsOfLines) {
  auto model = FreshCocomo85();
  model->ModelKind = 2;
  model->DefaultMode = 2;
  model->DefaultCalcModel = 1;
  // Drivers 0 and 1 get opposite flags so that both orders of the "49" and "50" lines appear in
  // one file.
  model->DriverDefaultRated[0] = 1;
  model->DriverDefaultRated[1] = 0;
  core::PadCopy("Trailing   ", model->PhaseNames[1]);
  // 600 characters make pieces of 235, 235 and 130. The empty text after them gets no line of its
  // own, so "b" follows directly.
  model->HelpTextLists[2][3] = std::vector<std::string>{std::string(600, 'a'), "", "b"};
  model->ProxiesEnabled = 1;
  std::vector<std::string> lines = Lines(*model);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  for (const char* line : {"7 s", "9 i", "8 2", "19 999 1", "19 0      2", "19 4    512", "63 0 3",
                           "64 0 1 4.0500", "64 4 6 0.0000", "99 1 1   0.0000", "99 8 5   0.0000",
                           "100 1 1 \"Personnel\"", "100 2 2 \"\"", "101  0 1", "101  5 0", "101 12 0", "85 106", "84  4",
                           "80   1 \"Trailing\"", "15  0 1 1.4600", "17  0 1 0 1.8000", "23  1 1      0",
                           "24   9 \"\"", "25  1 200   0", "27 100      0", "26 200 0", "58 0 0 0    3.2000",
                           "44   1 \"C\"", "102 20 200 100", "104     1000", "105 \".TORMET 9003\""})
    EXPECT_TRUE(has(line)) << line;
  EXPECT_TRUE(Starting(lines, "64 0 0").empty());
  // A default given as a rating comes second, so that the flag reads back set.
  EXPECT_LT(std::find(lines.begin(), lines.end(), "50  0 0.0000"), std::find(lines.begin(), lines.end(), "49  0 3"));
  // Driver 1 has its flag off, so its value line "50" comes last and the flag reads back clear,
  // the reverse of driver 0.
  EXPECT_LT(std::find(lines.begin(), lines.end(), "49  1 3"), std::find(lines.begin(), lines.end(), "50  1 0.0000"));
  // Help texts: the clearing line, then lines in pieces of 235 characters.
  std::vector<std::string> help = Starting(lines, "106  2  3");
  ASSERT_EQ(help.size(), 5u);
  // After the two indexes, 0 clears the list, 1 begins a new text and + continues the one before.
  // The clearing line still carries a word, here dummy.
  EXPECT_EQ(help[0], "106  2  3 0 dummy");
  EXPECT_EQ(help[1], "106  2  3 1 \"" + std::string(235, 'a') + "\"");
  EXPECT_EQ(help[2], "106  2  3 + \"" + std::string(235, 'a') + "\"");
  EXPECT_EQ(help[3], "106  2  3 + \"" + std::string(130, 'a') + "\"");
  EXPECT_EQ(help[4], "106  2  3 1 \"b\"");
}

// Only the share lines of "20" and "79" are left out. The "25" and "80" lines for 100 are still
// written, one each, so the settings and the name of that phase are not lost.
TEST_F(Writer, PhasesTheModelLeavesOutHaveNoShareLines) {
  auto model = FreshCocomo85();
  EXPECT_TRUE(Starting(Lines(*model), "20 0   5").empty());
  EXPECT_TRUE(Starting(Lines(*model), "79 0 100").empty());
  // Eight activities times five columns give 40 share lines.
  EXPECT_EQ(Starting(Lines(*model), "79 0   1").size(), 8u * 5u);
  EXPECT_EQ(Starting(Lines(*model), "25  1 100").size(), 1u);
  EXPECT_EQ(Starting(Lines(*model), "80 100").size(), 1u);
}

// Writing blanks the names in the record itself, not just in the file, which is why the model is
// checked after Lines has run. The abbreviation keeps its length of 4 and is written as four
// blanks in quotes, while the long name is trimmed to nothing.
TEST_F(Writer, DisabledDriversAreBlankedInTheModelAndTheFile) {
  auto model = FreshCocomo85();
  model->DriverEnabled[0] = 0;
  std::vector<std::string> lines = Lines(*model);
  EXPECT_EQ(Starting(lines, "59  0")[0], "59  0 \"    \"");
  EXPECT_EQ(Starting(lines, "60  0")[0], "60  0 \"\"");
  EXPECT_EQ(model->DriverAbbrev[0].Length, 4);
  EXPECT_EQ(std::string(model->DriverAbbrev[0].Chars.data(), 4), "    ");
  EXPECT_EQ(Trimmed(model->DriverLongName[0]), "");
}

// Values that the processor accepts but that the fields of the format as such
// cannot carry are written so that they read back (read as the model editor
// reads them: some of these tables do not total).
TEST_F(Writer, EveryAcceptedValueReadsBack) {
  struct Case {
    std::string what;
    // Commands run on a fresh COCOMO_85 before it is written, in this order: swapping two
    // abbreviations, for example, goes through the placeholder XXXX.
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"empty currency", {"4 \"\""}},
      {"blank currency", {"110 32"}},
      {"quote as currency", {"110 34"}},
      {"control character as currency", {"110 9"}},
      {"8-bit currency", {"4 \xa3"}},
      {"row factors of 1,000 and more", {"99 1 1 1000", "99 2 3 12345678", "99 8 5 99999999"}},
      {"a phase taking all the effort", {"20 0 1 0 100", "55 2 4 4 100.0001", "31 1 2 3 100"}},
      {"small shares", {"20 0 1 0 0.0009", "20 0 2 0 0.001", "55 1 3 2 0.004"}},
      {"a phase with no share", {"84 5"}},
      {"precise values", {"58 0 0 0 0.2536184", "15 3 3 1.234567", "28 0.3001", "70 0.555"}},
      {"a huge size unit", {"104 2147483647"}},
      {"multipliers at their bounds", {"15 0 0 9.99991", "47 6 0.0001", "58 2 2 2 999.99991"}},
      {"the proxies page without proxies", {"101 5 1", "93 0"}},
      {"the third start point barred", {"87 1", "89 2", "87 0"}},
      {"swapped abbreviations", {"59 0 XXXX", "59 1 ACAP", "59 0 AEXP"}},
      {"short abbreviation", {"59 4 LX"}},
      {"a long description", {"3 " + std::string(252, 'd')}},
      {"long names", {"92 " + std::string(250, 's'), "90 " + std::string(250, 'l'), "83 " + std::string(250, 'p')}},
      {"activities beyond the count", {"78 3"}},
      {"more activities", {"78 12", "79 0 1 12 4 55.5"}},
      // (The titles of COCOMO_85 are zero bytes, which come back as blanks.)
      {"a reuse table",
       {"111 1", "114 3", "115 1 1 1 50.5", "112 3 \"Modified\"", "94 2", "113 1 a", "113 2 b", "113 3 c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = FreshCocomo85();
    // -1 means that the command was accepted. A refused one ends the test here, since the row
    // would otherwise prove nothing about the writer.
    for (const std::string& line : c.lines) ASSERT_EQ(Run(*model, line), -1) << line;
    std::string path = dir_.File("case.mdl");
    // The path is part of the compared image, so the original has to hold the absolute path under
    // which the file is loaded.
    core::PadCopy(fs::absolute(path).string(), model->FileName);
    ASSERT_TRUE(Write(*model, path));
    // Keep lets distributions through that do not total, such as the one left after "20 0 1 0
    // 0.0009" changes a single share.
    models::LoadResult r = modelfiles::DBLoad(path, modelfiles::DistributionCheck::Keep);
    ASSERT_EQ(r.error, 0) << boxes_.LastText();
    // Modified tells of editing since the last save, which is not what a round trip should
    // preserve, so it is made equal before the images are compared.
    r.model->Modified = model->Modified;
    // With the weights off, the file has no reuse tables and the reader fills in its own, so
    // Differences has to be told to allow for that.
    bool reuseOff = model->ReuseWeightsEnabled == 0;
    EXPECT_EQ(Differences(models::ModelImageOf(*model), models::ModelImageOf(*r.model), reuseOff), "");
    models::ResetModelCatalogue();
  }
}

// A record from an older file can hold a default start point that no "89"
// line may carry; the file gets the one the reader's "87" would give.
TEST_F(Writer, AStartPointTheReaderRefusesIsWrittenAsItWouldRead) {
  // Point 2 stands only where the flag permits it and otherwise becomes 3. Values outside the
  // range, 9 and 255, become 3 under either flag, and 1 is kept even with the flag at 0.
  const struct { uint8_t permitted, point, read; } cases[] = {{0, 2, 3}, {1, 2, 2}, {0, 9, 3}, {1, 255, 3}, {0, 1, 1}};
  for (const auto& c : cases) {
    // to_string shows the bytes as numbers; streamed directly, a uint8_t would print as a
    // character.
    SCOPED_TRACE(std::to_string(c.permitted) + " " + std::to_string(c.point));
    auto model = FreshCocomo85();
    model->PdwStartPermitted = c.permitted;
    model->DefaultStartPoint = c.point;
    std::string path = dir_.File("start.mdl");
    ASSERT_TRUE(Write(*model, path));
    models::LoadResult r = modelfiles::DBLoad(path);
    ASSERT_EQ(r.error, 0) << boxes_.LastText();
    EXPECT_EQ(r.model->DefaultStartPoint, c.read);
    models::ResetModelCatalogue();
  }
}

TEST_F(Writer, HelpTextsReadBackWithoutBreakingTheFile) {
  auto model = FreshCocomo85();
  model->ProxiesEnabled = 1;
  // Character 235 is the first of the two blanks, so the first piece ends in a blank and the
  // second begins with one. Trimming either piece on its own would join "a" and "b" more closely
  // than in the original.
  std::string boundary = std::string(234, 'a') + "  b" + std::string(300, 'c') + " ";
  std::string quoted = "Say \"hello\" twice";
  model->HelpTextLists[1][1] = std::vector<std::string>{boundary, quoted, "plain"};
  std::string path = dir_.File("help.mdl");
  ASSERT_TRUE(Write(*model, path));
  models::LoadResult r = modelfiles::DBLoad(path);
  ASSERT_EQ(r.error, 0);
  // Blanks inside a line survive a piece boundary; a trailing blank and a
  // double quote, which no word can carry, become nothing and an apostrophe.
  EXPECT_EQ(r.model->HelpTextLists[1][1],
            (std::vector<std::string>{std::string(234, 'a') + "  b" + std::string(300, 'c'), "Say 'hello' twice",
                                      "plain"}));
  // A list that this test did not fill reads back as the single default text, not as an empty
  // list.
  EXPECT_EQ(r.model->HelpTextLists[8][5], (std::vector<std::string>{"No help defined."}));
}

// Makes writes fail part-way for as long as the object lives. The limit holds for the whole
// process, so every file written in that scope is affected, and the scope should be kept short.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the code under test can handle.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise it again in the destructor.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is put back before the handler, so the default action is never in force while the
    // low limit still holds.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(Writer, SavingClearsModifiedAndStoresTheChecksum) {
  auto model = FreshCocomo85();
  model->Modified = 1;
  // SaveModelFile takes no model: it saves the current one, so this has to be set first. The test
  // keeps ownership, and the record must outlive the save.
  modelfiles::SetCurrentModel(model.get());
  std::string path = dir_.File("saved.mdl");
  ASSERT_TRUE(modelfiles::SaveModelFile(path, true));
  EXPECT_EQ(model->Modified, 0);
  // The stored checksum has to match one worked out after the save, so the save may not alter the
  // checksummed content once it has stored it.
  EXPECT_EQ(model->Checksum, models::ModelChecksum(*model));
  EXPECT_EQ(modelfiles::DBLoad(path).error, 0);
}

TEST_F(Writer, AFailedWriteIsError29AndKeepsThePreviousFileAndTheModifiedFlag) {
  auto model = FreshCocomo85();
  modelfiles::SetCurrentModel(model.get());
  std::string path = dir_.File("kept.mdl");
  WriteBytes(path, "the previous file");
  model->Modified = 1;
  // Starts as true, so that the false checked below can only come from the save.
  bool saved = true;
  {
    // 4096 bytes is less than this model takes, so the file can be created and the write then
    // breaks off, which gives error 29 rather than 24. The block ends before the checks, so they
    // run under the normal limit.
    FileSizeLimit limit(4096);
    saved = modelfiles::SaveModelFile(path, true);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(core::LastErrorCode(), 29);
  EXPECT_EQ(model->Modified, 1);
  EXPECT_EQ(ReadBytes(path), "the previous file");
  int files = 0;
  // Regular files in the folder are counted: the previous file must be the only one, so whatever
  // the failed save had begun is gone.
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "the unfinished file was left behind";
}

// The folder does not exist, so the save fails before a byte is written. That is error 24,
// distinct from 29 for a write that breaks off, and the model still counts as modified.
TEST_F(Writer, AFileThatCannotBeCreatedIsError24) {
  auto model = FreshCocomo85();
  modelfiles::SetCurrentModel(model.get());
  model->Modified = 1;
  EXPECT_FALSE(modelfiles::SaveModelFile(dir_.File("no such folder/m.mdl"), true));
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_EQ(model->Modified, 1);
}

// Saving through a link replaces the file it names and keeps the link; a
// replaced file keeps its permission bits; a device is written itself, so a
// full one is error 29 and stays a device.
TEST_F(Writer, TheTargetIsResolvedAndKeptAsItWas) {
  auto model = FreshCocomo85();
  modelfiles::SetCurrentModel(model.get());
  fs::create_directory(dir_.File("store"));
  WriteBytes(dir_.File("store/m.mdl"), "stale");
  fs::permissions(dir_.File("store/m.mdl"), fs::perms::owner_read | fs::perms::owner_write);
  // The link's target is relative, so it has to be resolved from the folder of the link and not
  // from the working directory.
  fs::create_symlink("store/m.mdl", dir_.File("link.mdl"));
  ASSERT_TRUE(modelfiles::SaveModelFile(dir_.File("link.mdl"), true));
  EXPECT_TRUE(fs::is_symlink(dir_.File("link.mdl")));
  std::vector<std::string> lines = SplitLines(ReadBytes(dir_.File("store/m.mdl")));
  ASSERT_GT(lines.size(), 7u);
  EXPECT_EQ(lines[7], "92 \"COCOMO_85\"");
  EXPECT_EQ(fs::status(dir_.File("store/m.mdl")).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);

  // This part stands last, so the link and the permission bits have already been checked when an
  // ordinary user's run is skipped here.
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  std::string full = dir_.File("full");
  // On Linux, device 1, 7 is the one that /dev/full names: it can be opened, but each write to it
  // fails for lack of space.
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  model->Modified = 1;
  EXPECT_FALSE(modelfiles::SaveModelFile(full, true));
  EXPECT_EQ(core::LastErrorCode(), 29);
  EXPECT_EQ(model->Modified, 1);
  // A save that put a new file in place of the target would leave a regular file here.
  EXPECT_TRUE(fs::is_character_file(full));
}

// Development phases beyond the count have no distribution lines when they
// hold 0 (what dropping phases leaves there); a share other than 0 is still
// carried, and the file reads back with the same distributions.
TEST_F(Writer, DroppedPhasesWithoutSharesWriteNoDistributionLines) {
  auto model = FreshCocomo85();
  // Only the count changes. The loop below then gives phases 1 and 2 shares of 40 and 60, which
  // total 100 in each column, and sets phases 3 to 5 to 0.
  model->PhaseCount = 2;
  for (auto* table : {&model->PhaseEffortDistribution, &model->PhaseScheduleDistribution})
    for (int m = 0; m < 3; ++m)
      for (int c = 0; c < 5; ++c) {
        (*table)[m][1][c] = 40;
        (*table)[m][2][c] = 60;
        for (int p = 3; p <= 5; ++p) (*table)[m][p][c] = 0;
      }
  // The indexes are mode, phase and column, which is also their order in the expected line "55 2
  // 4 1 12.50".
  model->PhaseScheduleDistribution[2][4][1] = 12.5f;
  const std::vector<std::string> lines = Lines(*model);
  std::vector<std::string> dropped;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    int code = 0, mode = 0, phase = 0;
    // Code 20 carries the effort shares and 55 the schedule shares. Lines whose first three words
    // are not all whole numbers fail the extraction and are passed over.
    if ((words >> code >> mode >> phase) && (code == 20 || code == 55) && phase >= 3 && phase <= 5)
      dropped.push_back(line);
  }
  EXPECT_EQ(dropped, std::vector<std::string>{"55 2   4 1 12.50"});
  const std::string path = dir_.File("two.mdl");
  ASSERT_TRUE(Write(*model, path));
  models::LoadResult loaded = modelfiles::DBLoad(path);
  ASSERT_EQ(loaded.error, 0);
  EXPECT_EQ(loaded.model->PhaseCount, 2);
  // The full tables are compared, so the zeros of the dropped phases have to come back although no
  // line carries them.
  EXPECT_EQ(loaded.model->PhaseEffortDistribution, model->PhaseEffortDistribution);
  EXPECT_EQ(loaded.model->PhaseScheduleDistribution, model->PhaseScheduleDistribution);
}

}  // namespace
}  // namespace modelfile_test
