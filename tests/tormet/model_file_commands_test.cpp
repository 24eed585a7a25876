// The File menu's model commands as the user reaches them through the file
// dialogs: opening, saving, importing and copying models, what becomes the
// current model, the messages and what the written files hold.
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"
#include "support/WideText.h"
#include "TormetFixture.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/LaborDistributionPage.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/ModelFileReader.h"
#include "modelfiles/ModelFileWriter.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "platform/FileDialogs.h"

namespace tormettest {
namespace {

namespace fs = std::filesystem;

std::string Name(const models::ModelRecord* model) {
  return model == nullptr ? "(none)" : core::TrimTrailing(core::FieldText(model->ShortName));
}

class ModelFileCommands : public TormetFilesTest {
 protected:
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  static std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (modelfiles::ReadModelLine(in, line)) lines.push_back(line);
    return lines;
  }
  // The current model's command lines, its name line left out.
  std::vector<std::string> CommandLinesWithoutName(const std::string& name) {
    EXPECT_TRUE(editor::SaveCommandsAs(File(name)));
    std::vector<std::string> lines = Lines(File(name));
    std::erase_if(lines, [](const std::string& l) { return l.rfind("92 ", 0) == 0 || l.rfind("1 ", 0) == 0; });
    return lines;
  }
  int QuestionsAsked() const {
    int n = 0;
    for (const auto& box : boxes.Shown()) n += box.text == core::QuestionText(3);
    return n;
  }
};

TEST_F(ModelFileCommands, SaveCommandsAsWritesTheBodyAndLeavesFlagAndChecksum) {
  Current().Modified = 1;
  Current().Checksum = 0x1234;
  dialogs.Answer(File("out.cmd"));
  editor::SaveCommandsAs1Click();
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(fs::path(dialogs.Shown()[0].initialDirectory).filename(), "COCOMO_II.2000_Waterfall.cmd");
  std::vector<std::string> lines = Lines(File("out.cmd"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "92 \"COCOMO_II.2000_Waterfall\"");
  for (const std::string& line : lines) EXPECT_LT(std::stoi(line), 900) << line;
  EXPECT_EQ(Current().Modified, 1);
  EXPECT_EQ(Current().Checksum, 0x1234);
}

// A saved model reads back with its checksums and carries every value of the
// model it came from; only its name changes, since the original is loaded.
TEST_F(ModelFileCommands, ASavedModelOpensAgainUnderTheNextFreeName) {
  const std::vector<std::string> original = CommandLinesWithoutName("original.cmd");
  Current().Modified = 1;
  dialogs.Answer(File("saved.mdl"));
  editor::SaveModelAs1Click();
  EXPECT_EQ(Current().Modified, 0);
  EXPECT_EQ(Current().Checksum, models::ModelChecksum(Current()));

  for (const char* expected : {"Model1", "Model2"}) {
    boxes.Clear();
    dialogs.Answer(File("saved.mdl"));
    editor::OpenModel1Click();
    EXPECT_EQ(Name(&Current()), expected);
    EXPECT_EQ(Current().Modified, 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              std::string("A model named \"COCOMO_II.2000_Waterfall\" already exists.  The new "
                                          "model has been renamed to \"") + expected + "\".",
                              "Loaded: " + File("saved.mdl")}));
  }
  EXPECT_EQ(CommandLinesWithoutName("reloaded.cmd"), original);
}

TEST_F(ModelFileCommands, ANameIsTakenWithoutRegardToCase) {
  Current().ShortName = core::PadName255("mODEL1");
  Edit("COCOMO_85");
  ASSERT_TRUE(editor::CopyModel());
  EXPECT_EQ(Name(&Current()), "Model2");
}

TEST_F(ModelFileCommands, OpenModelErrorsKeepTheCurrentModel) {
  Write("junk.mdl", "not a model\r\n");
  Write("bad.mdl", "999 Type: model\r\n92 \"Broken\"\r\n4242 nonsense\r\n");
  struct Case {
    const char* file;
    int error;
  } cases[] = {{"missing.mdl", 24}, {"junk.mdl", 52}, {"bad.mdl", 32}};
  for (const Case& c : cases) {
    dialogs.Answer(File(c.file));
    editor::OpenModel1Click();
    EXPECT_EQ(core::LastErrorCode(), c.error) << c.file;
    EXPECT_EQ(Name(&Current()), "COCOMO_II.2000_Waterfall") << c.file;
    EXPECT_EQ(models::FindModelByName("Broken"), nullptr);
  }
}

// Every import or open of a file that cannot be opened names the file and why, as
// Pelmar's opens do: "File not found" where nothing is there, else the
// system's cause.
TEST_F(ModelFileCommands, AnImportOfAFileThatCannotBeOpenedNamesItAndWhy) {
  fs::create_directory(File("folder.mdl"));
  const std::pair<const char*, const char*> files[] = {{"missing.mdl", "File not found"},
                                                       {"folder.mdl", "Is a directory"}};
  const std::pair<const char*, std::function<void(const std::string&)>> imports[] = {
      {"a model file", [](const std::string& path) { editor::ImportModelFile(path); }},
      {"model commands", [](const std::string& path) { editor::ImportModelCommands(path, false); }},
      {"a file of commands of any kind", [](const std::string& path) { editor::ImportCommandsFile(path); }},
      {"Open Model", [](const std::string& path) { editor::OpenModelFile(path); }},
  };
  for (const auto& [import, run] : imports) {
    for (const auto& [file, cause] : files) {
      SCOPED_TRACE(std::string(import) + ", " + file);
      boxes.Clear();
      run(File(file));
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open file.  " + std::string(cause) + ":\r" + File(file)});
    }
  }
}

TEST_F(ModelFileCommands, CopyModelMakesModel1ThenModel2WithHelpListsOfTheirOwn) {
  models::ModelRecord& original = Current();
  original.HelpTextLists[2][3] = std::vector<std::string>{"first", "second"};
  original.HelpTextLists[4][1].reset();
  for (const char* expected : {"Model1", "Model2"}) {
    editor::CopyModel1Click();
    EXPECT_EQ(Name(&Current()), expected);
    EXPECT_EQ(Current().Modified, 1);
    EXPECT_EQ(models::FindModelByName(expected), &Current());
    EXPECT_EQ(Current().HelpTextLists[2][3], original.HelpTextLists[2][3]);
    EXPECT_EQ(Current().HelpTextLists[4][1], std::vector<std::string>{});
  }
  Current().HelpTextLists[2][3]->push_back("only in the copy");
  EXPECT_EQ(original.HelpTextLists[2][3]->size(), 2u);
  EXPECT_EQ(Name(&original), "COCOMO_II.2000_Waterfall");
}

TEST_F(ModelFileCommands, CopyModelWithoutMemoryIsError37) {
  models::SimulateModelAllocationFailures(1);
  EXPECT_FALSE(editor::CopyModel());
  EXPECT_EQ(core::LastErrorCode(), 37);
  EXPECT_EQ(Name(&Current()), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(models::FindModelByName("Model1"), nullptr);
}

// Only history lines (1000..1033) are applied without question 3; a file of
// model commands whose code begins with the same digits is asked about.
TEST_F(ModelFileCommands, ImportAsksQuestion3UnlessTheFileHoldsHistoryLines) {
  struct Case {
    const char* firstLine;
    bool asks;
  } cases[] = {{"1000 \"Hist\"", false}, {"1033 1", false}, {"10 1", true},   {"100 1", true},
               {"105 1", true},          {"1034 1", true},  {"2 \"1999\"", true}, {"  1001 \"x\"", false}};
  for (const Case& c : cases) {
    boxes.Clear();
    boxes.Answer(platform::mrCancel);
    Write("in.cmd", std::string(c.firstLine) + "\r\n");
    editor::ImportCommandsFile(File("in.cmd"));
    EXPECT_EQ(QuestionsAsked(), c.asks ? 1 : 0) << c.firstLine;
    if (c.asks) {
      EXPECT_EQ(boxes.Shown().size(), 1u) << "Cancel reads nothing: " << c.firstLine;
    }
  }
}

TEST_F(ModelFileCommands, ABadThirdLineIsReportedAndTheFirstTwoStay) {
  Write("edits.cmd", "2 \"1999\"\r\n3 \"Edited here\"\r\n4242 bad\r\n3 \"never\"\r\n");
  boxes.Answer(platform::mrOk);
  dialogs.Answer(File("edits.cmd"));
  editor::ImportCommands1Click();
  EXPECT_EQ(boxes.LastText(), "Error reading model command file.  Line     3 is bad.");
  EXPECT_EQ(core::FieldText(Current().Year), "1999");
  EXPECT_EQ(core::TrimTrailing(core::FieldText(Current().Description)), "Edited here");
}

TEST_F(ModelFileCommands, HistoryLinesFillTheCurrentHistory) {
  Write("h.cmd", "1000 \"Proj A\"\n1006 123.5\n");
  editor::ImportCommandsFile(File("h.cmd"));
  EXPECT_EQ(boxes.LastText(), "    2 lines read, 0 errors.");
  EXPECT_FLOAT_EQ(calibration::CurrentHistory()->ActualEffort, 123.5f);
}

// The import dialog offers the history-line files (".hcmd") with the command
// files, the save dialog the command files alone.
TEST_F(ModelFileCommands, TheImportDialogOffersHistoryFiles) {
  Write("projects.hcmd", "1033 ProjA\r\n1006 123.5\r\n");
  dialogs.Answer(File("projects.hcmd"));
  editor::ImportCommands1Click();
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].filter,
            "Command and history files (*.cmd;*.hcmd)|*.cmd;*.hcmd|Command files (*.cmd)|*.cmd|All files (*.*)|*.*");
  EXPECT_FLOAT_EQ(calibration::CurrentHistory()->ActualEffort, 123.5f);
  dialogs.Answer("");
  editor::SaveCommandsAs1Click();
  EXPECT_EQ(dialogs.Shown().back().filter, "Command files (*.cmd)|*.cmd|All files (*.*)|*.*");
}

// A model file imported as commands becomes a new model (renamed when its
// name is taken); a bad line discards it and keeps the previous model.
TEST_F(ModelFileCommands, ImportingAModelFile) {
  ASSERT_TRUE(editor::SaveModelAs(File("whole.mdl")));
  const size_t lines = Lines(File("whole.mdl")).size();
  editor::ImportCommandsFile(File("whole.mdl"));
  EXPECT_EQ(Name(&Current()), "Model1");
  EXPECT_EQ(Current().Modified, 1);
  EXPECT_EQ(core::TrimTrailing(core::FieldText(Current().FileName)), File("whole.mdl"));
  EXPECT_EQ(boxes.LastText(), core::FormatInt(static_cast<int64_t>(lines), 5) + " lines read, 0 errors.");
  EXPECT_EQ(QuestionsAsked(), 0);

  Write("broken.mdl", "999 Type: model\r\n92 \"Broken\"\r\n4242 nonsense\r\n");
  editor::ImportCommandsFile(File("broken.mdl"));
  EXPECT_EQ(boxes.LastText(), "Error reading model file.  Line     3 is bad:\n\"4242 nonsense\"");
  EXPECT_EQ(Name(&Current()), "Model1");
  EXPECT_EQ(models::FindModelByName("Broken"), nullptr);
  EXPECT_FALSE(modelfiles::DuplicateModelNamesAllowed());
}

TEST_F(ModelFileCommands, SaveModelProposesTheRightName) {
  struct Case {
    const char* fileName;
    const char* modelName;
    const char* proposed;
    const char* title;
  } cases[] = {
      {":COCOMO_II", "Built In", "Built In.mdl", "Save Model As"},
      {"", "No File", "No File.mdl", "Save Model As"},
      {"/models/edits.CMD", "From Commands", "From Commands.mdl", "Save Model"},
      {"/models/kept.mdl", "Kept", "kept.mdl", "Save Model"},
      {":x", "a/b\\c", "a b c.mdl", "Save Model As"},
  };
  for (const Case& c : cases) {
    Current().FileName = core::PadText255(c.fileName);
    Current().ShortName = core::PadName255(c.modelName);
    dialogs.Answer("");
    editor::SaveModel1Click();
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_EQ(fs::path(dialogs.Shown().back().initialDirectory).filename(), c.proposed) << c.fileName;
    EXPECT_EQ(dialogs.Shown().back().title, c.title) << c.fileName;
  }
}

// Save Model As proposes the model's name + ".mdl" in UTF-8, as the file
// system and the dialog take it, cut on a whole character only where the name
// would pass the file system's 255 bytes, or its path in the dialog's folder
// the 255 bytes a model keeps of it; the file is written under that name and
// reads back. Names as long as a model file's name line holds.
TEST_F(ModelFileCommands, SaveModelAsProposesTheNameInUtf8CutOnAWholeCharacter) {
  const auto times = test_support::Repeated;
  struct Case {
    const char* what;
    std::string name;      // as the model holds it
    std::string proposed;  // in UTF-8
  };
  const Case cases[] = {
      {"ASCII", "R&D (phase 2), 50% don't", "R&D (phase 2), 50% don't.mdl"},
      {"ASCII, 250 bytes", times("a", 250), times("a", 250) + ".mdl"},
      {"2 bytes", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e.mdl"},
      {"2 bytes, 250 bytes", times("\xC3\xB6", 125), times("\xC3\xB6", 125) + ".mdl"},
      {"3 bytes, 60 characters", times("\xE3\x83\x97", 60), times("\xE3\x83\x97", 60) + ".mdl"},
      {"3 bytes, 249 bytes", times("\xE3\x83\x97", 83), times("\xE3\x83\x97", 83) + ".mdl"},
      {"4 bytes", times("\xF0\x9D\x84\x9E", 3) + " score", times("\xF0\x9D\x84\x9E", 3) + " score.mdl"},
      {"4 bytes, 248 bytes", times("\xF0\x9D\x84\x9E", 62), times("\xF0\x9D\x84\x9E", 62) + ".mdl"},
      // Windows-1252 names of older files: 2 and 3 bytes a character in UTF-8.
      {"Windows-1252", "Gr\xF6\xDF" "e", "Gr\xC3\xB6\xC3\x9F" "e.mdl"},
      {"Windows-1252, cut", times("\xE9", 250), times("\xC3\xA9", 125) + ".mdl"},
      {"Windows-1252, cut after 83", times("\x80", 250), times("\xE2\x82\xAC", 83) + ".mdl"},
  };
  editor::Dialogs().saveModel.folder = dir.Path().string();
  Edit("COCOMO_85");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(modelfiles::TormetCommand("92 \"" + c.name + "\""));
    ASSERT_EQ(core::TrimTrailing(core::FieldText(Current().ShortName)), c.name);
    dialogs.Answer("");
    editor::SaveModelAs1Click();
    const fs::path shown = fs::path(dialogs.Shown().back().initialDirectory);
    const size_t room = 255 - (dir.Path().string() + "/").size();
    const std::string proposed = test_support::FittingFileName(c.proposed, room);
    EXPECT_EQ(shown.filename().string(), proposed);
    EXPECT_LE(proposed.size(), 255u);

    // Accepted as proposed: written under that name, and it reads back.
    dialogs.Answer(dialogs.Shown().back().initialDirectory);
    boxes.Clear();
    editor::SaveModelAs1Click();
    const std::string path = (dir.Path() / proposed).string();
    EXPECT_LE(path.size(), modelfiles::kModelPathLimit);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    ASSERT_TRUE(fs::exists(path));
    boxes.Clear();
    const models::LoadResult loaded = modelfiles::DBLoad(path);
    ASSERT_EQ(loaded.error, 0) << boxes.LastText();
    const std::vector<std::string> lines = Lines(path);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "92 \"" + c.name + "\""), lines.end());
    fs::remove(path);
  }

  // A longer path the user types is refused as the model is saved, with the
  // rule, and nothing is written.
  const std::string typed = (dir.Path() / (std::string(250, 'a') + ".mdl")).string();
  ASSERT_GT(typed.size(), modelfiles::kModelPathLimit);
  dialogs.Answer(typed);
  boxes.Clear();
  editor::SaveModelAs1Click();
  EXPECT_FALSE(fs::exists(typed));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid filename.  A model file's path holds at most 255 bytes; "
                                                 "this one has " + std::to_string(typed.size()) + ":\r" + typed});
}

// A model's name holds 255 characters of any width: set as a model file's
// line sets it, saved by the model editor, loaded by the estimation program's
// reader and opened again by the editor, it stays whole. A 256th character is
// refused in one box with the rule of a model's name (and, in a file, the
// file and the line).
TEST_F(ModelFileCommands, NamesOf255CharactersOfEveryWidthGoThroughBothPrograms) {
  const std::string path = File("wide.mdl");
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
    const std::string name = test_support::WideText(bytes, 255);
    Edit("COCOMO_85");
    ASSERT_TRUE(editor::CopyModel());
    boxes.Clear();
    ASSERT_TRUE(modelfiles::TormetCommand("92 \"" + name + "\"")) << boxes.LastText();
    ASSERT_EQ(Name(&Current()), name);
    ASSERT_TRUE(editor::SaveModelAs(path)) << boxes.LastText();
    const std::vector<std::string> lines = Lines(path);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "92 \"" + name + "\""), lines.end());
    Edit("COCOMO_85");
    models::DeleteModelByName(name);

    // The estimation program's reader (DBLOAD).
    const models::LoadResult loaded = modelfiles::DBLoad(path);
    ASSERT_EQ(loaded.error, 0) << boxes.LastText();
    EXPECT_EQ(Name(loaded.model), name);
    models::DeleteModelByName(name);

    // The editor opens it again, and saves the same line.
    boxes.Clear();
    editor::OpenModelFile(path);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Loaded: " + path});
    EXPECT_EQ(Name(&Current()), name);
    ASSERT_TRUE(editor::SaveModelAs(File("again.mdl")));
    const std::vector<std::string> again = Lines(File("again.mdl"));
    EXPECT_NE(std::find(again.begin(), again.end(), "92 \"" + name + "\""), again.end());

    // One character more.
    boxes.Clear();
    const std::string tooLong = "92 \"" + test_support::WideText(bytes, 256) + "\"";
    EXPECT_FALSE(modelfiles::TormetCommand(tooLong));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{models::kModelNameRule});
    EXPECT_EQ(Name(&Current()), name);
    std::string text;
    int number = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const bool nameLine = lines[i].rfind("92 ", 0) == 0;
      if (nameLine) number = static_cast<int>(i) + 1;
      text += (nameLine ? tooLong : lines[i]) + "\r\n";
    }
    Write("too long.mdl", text);
    boxes.Clear();
    const models::LoadResult refused = modelfiles::DBLoad(File("too long.mdl"));
    EXPECT_EQ(refused.error, 32);
    EXPECT_TRUE(refused.told);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Model file " + File("too long.mdl") + " not loaded, line " +
                                                   std::to_string(number) + ":\n\"" + tooLong + "\"\n" +
                                                   models::kModelNameRule});
    Edit("COCOMO_85");
    models::DeleteModelByName(name);
  }
}

// A save that fails reports its error and keeps the model modified.
TEST_F(ModelFileCommands, AFailedSaveKeepsTheModelModified) {
  struct Case {
    std::string path;
    int error;
  } cases[] = {{File("no such folder/m.mdl"), 24}, {"/dev/full", 29}};
  for (const Case& c : cases) {
    Current().Modified = 1;
    Current().Checksum = 77;
    EXPECT_FALSE(editor::SaveModelAs(c.path)) << c.path;
    EXPECT_EQ(core::LastErrorCode(), c.error) << c.path;
    EXPECT_EQ(Current().Modified, 1) << c.path;
    EXPECT_EQ(Current().Checksum, 77) << c.path;
  }
}

// A model file whose distribution table does not total opens as it was
// saved, with a message that names the table; the model is saved only once
// the table totals. The page checks run before every file command, as the
// main window runs them.
class UntotalledModelFile : public ModelFileCommands {
 protected:
  void SetUp() override {
    ModelFileCommands::SetUp();
    editor::pageFrameHooks().RunLeaveCheck = [](editor::LeaveCheck check) {
      switch (check) {
        case editor::LeaveCheck::LaborDistribution: editor::CheckLaborDistribution(); break;
        case editor::LeaveCheck::EffortDistribution: editor::CheckDistribution(PhaseDistribution::Effort); break;
        case editor::LeaveCheck::ScheduleDistribution:
          editor::CheckDistribution(PhaseDistribution::Schedule);
          break;
        case editor::LeaveCheck::ActivityDistribution: editor::CheckActivityDistribution(); break;
        default: break;
      }
    };
  }
  // A menu command as the main window runs it.
  void Menu(void (*command)()) {
    editor::ForceDistributionTotals();
    command();
  }
  bool Said(const std::string& text) const {
    for (const std::string& shown : BoxTexts())
      if (shown.find(text) != std::string::npos) return true;
    return false;
  }
  bool SaidIgnored() const { return Said("ignored") || core::LastErrorCode() == 8; }

  using PhaseDistribution = editor::PhaseDistribution;
};

struct TableChange {
  const char* title;
  // The value changed (in the mode given), as a reference into the model.
  float& (*value)(models::ModelRecord&, int mode);
  // The page's cell line that puts the value back (the model file's line
  // for the Ada tables, which have no page: Import Commands reads it).
  std::string (*cellLine)(int mode, const std::string& value);
  bool adaOnly;  // a table that only Ada COCOMO models use
};

float& EffortValue(models::ModelRecord& m, int mode) { return m.PhaseEffortDistribution[mode][2][2]; }
float& ScheduleValue(models::ModelRecord& m, int mode) { return m.PhaseScheduleDistribution[mode][3][2]; }
float& AdaEffortValue(models::ModelRecord& m, int mode) { return m.AdaPhaseEffortAtApm0[mode][2][2]; }
float& AdaScheduleValue(models::ModelRecord& m, int mode) { return m.AdaPhaseScheduleAtApm0[mode][3][2]; }
float& ActivityValue(models::ModelRecord& m, int mode) { return m.ActivityDistribution[mode][1][1][2]; }

const TableChange kTableChanges[] = {
    {"Effort Distribution", EffortValue,
     [](int mode, const std::string& v) {
       return editor::DistributionCellCommand(editor::PhaseDistribution::Effort, mode, 2, 2) + v;
     },
     false},
    {"Schedule Distribution", ScheduleValue,
     [](int mode, const std::string& v) {
       return editor::DistributionCellCommand(editor::PhaseDistribution::Schedule, mode, 3, 2) + v;
     },
     false},
    {"Ada Effort Distribution at APM 0", AdaEffortValue,
     [](int mode, const std::string& v) { return "31 " + std::to_string(mode) + " 2 2 " + v; }, true},
    {"Ada Schedule Distribution at APM 0", AdaScheduleValue,
     [](int mode, const std::string& v) { return "56 " + std::to_string(mode) + " 3 2 " + v; }, true},
    {"Activity Distribution", ActivityValue,
     [](int mode, const std::string& v) { return editor::ActivityCellCommand(mode, 1, 1, 2) + v; }, false},
};

// Every model kind: COCOMO 81 (two), Ada COCOMO, COCOMO II, COSYSMO.
const char* const kFamilies[] = {"COCOMO_85", "ADA_87", "APM_88", "COCOMO_II.2000_Waterfall", "COSYSMO 2.0"};

TEST_F(UntotalledModelFile, ItOpensWithTheTableNamedAndSavesOnlyOnceItTotals) {
  for (const char* family : kFamilies) {
    for (const TableChange& change : kTableChanges) {
      if (change.adaOnly && std::string(family) != "APM_88") continue;
      SCOPED_TRACE(std::string(family) + ", " + change.title);
      // The family's model with one column 1 % over, saved as a model file.
      // The mode the editor edits: COCOMO II and COSYSMO keep the other two
      // modes alike to mode 1.
      Edit(family);
      const int mode = Current().ModelKind >= 2 ? 1 : 0;
      const models::ModelRecord asBuilt = Current();
      const float right = change.value(Current(), mode);
      change.value(Current(), mode) = right + 1;
      const std::string bad = File("bad.mdl");
      ASSERT_TRUE(modelfiles::SaveModelFile(bad, true));
      Current() = asBuilt;

      boxes.Clear();
      core::ClearLastErrorCode();
      dialogs.Answer(bad);
      Menu(editor::OpenModel1Click);
      ASSERT_EQ(core::TrimTrailing(core::FieldText(Current().FileName)), bad);
      EXPECT_FLOAT_EQ(change.value(Current(), mode), right + 1) << "the table as the file holds it";
      EXPECT_TRUE(Said("In the model file " + bad + ", the " + change.title)) << boxes.LastText();
      EXPECT_TRUE(Said(" totals 101%, not 100%.  The model is not saved until its tables total."))
          << boxes.LastText();
      EXPECT_FALSE(SaidIgnored());
      // The column changed is the Medium one, which COSYSMO uses for every size class.
      const std::string head = "In the model file " + bad + ", ";
      std::string told;
      for (const std::string& text : BoxTexts())
        if (text.rfind(head, 0) == 0) told = text;
      ASSERT_FALSE(told.empty()) << boxes.LastText();
      const std::string fault = told.substr(head.size(), told.find(".  The model is not saved") - head.size());
      EXPECT_NE(fault.find("Medium)"), std::string::npos) << fault;

      // Neither save writes it, and each names the same table and column.
      const std::string saved = File("saved.mdl");
      fs::remove(saved);
      const size_t dialogsShown = dialogs.Shown().size();
      for (void (*save)() : {editor::SaveModelAs1Click, editor::SaveModel1Click}) {
        boxes.Clear();
        Menu(save);
        EXPECT_EQ(dialogs.Shown().size(), dialogsShown) << "no dialog";
        EXPECT_TRUE(Said("The model was not saved: " + fault + ".  Correct it first.")) << boxes.LastText();
        EXPECT_FALSE(SaidIgnored());
      }
      EXPECT_FALSE(editor::SaveModelAs(saved));
      EXPECT_FALSE(fs::exists(saved));

      // Put right on its page, it saves, and the estimation program reads it.
      boxes.Clear();
      ASSERT_TRUE(modelfiles::TormetCommand(change.cellLine(mode, core::TrimLeading(core::FormatReal(8, 2, right)))));
      dialogs.Answer(saved);
      Menu(editor::SaveModelAs1Click);
      EXPECT_TRUE(fs::exists(saved));
      EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
      EXPECT_EQ(modelfiles::DBLoad(saved).error, 0) << boxes.LastText();
      models::ModelRecord* opened = &Current();
      Edit(family);
      models::DeleteModelByName(core::FieldText(opened->ShortName));
    }
  }
}

// Imported as commands, the model file is read the same way.
TEST_F(UntotalledModelFile, AnImportedModelFileNamesTheTableToo) {
  Edit("COCOMO_85");
  const models::ModelRecord asBuilt = Current();
  Current().PhaseScheduleDistribution[1][2][0] += 1;
  const std::string bad = File("imported.mdl");
  ASSERT_TRUE(modelfiles::SaveModelFile(bad, true));
  Current() = asBuilt;
  boxes.Clear();
  editor::ImportCommandsFile(bad);
  EXPECT_EQ(Name(&Current()), "Model1");
  EXPECT_EQ(boxes.LastText(), "In the model file " + bad +
                                  ", the Schedule Distribution (Semidetached, Small) totals 101%, not 100%.  "
                                  "The model is not saved until its tables total.");
  EXPECT_FALSE(SaidIgnored());
}

// A phase of the labour distribution that does not total is set to 0 by its
// page's check before any file command; the user is told which it was.
TEST_F(UntotalledModelFile, ALaborPhaseThatDoesNotTotalIsNamedAndSetToZero) {
  Edit("COCOMO_85");
  const models::ModelRecord asBuilt = Current();
  Current().LaborMix[1][1] += 1;
  const std::string bad = File("labor.mdl");
  ASSERT_TRUE(modelfiles::SaveModelFile(bad, true));
  Current() = asBuilt;
  int total = 1;
  for (int k = 1; k <= 12; ++k) total += asBuilt.LaborMix[k][1];
  boxes.Clear();
  dialogs.Answer(bad);
  Menu(editor::OpenModel1Click);
  EXPECT_EQ(boxes.LastText(), "In the model file " + bad + ", the Labor Distribution (PD) totals " +
                                  std::to_string(total) + "%, not 0% or 100% (now set to 0).");
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(Current().LaborMix[k][1], 0) << k;
  dialogs.Answer(File("labor saved.mdl"));
  Menu(editor::SaveModelAs1Click);
  EXPECT_EQ(modelfiles::DBLoad(File("labor saved.mdl")).error, 0);
}

}  // namespace
}  // namespace tormettest
