// The model editor's preferences: what reading sets, what writing stores.
#include <string>

#include "core/DebugLog.h"
#include "core/Registry.h"
#include "core/UiState.h"
#include "TormetFixture.h"

namespace tormettest {
namespace {

// Checks the round trip between the editor's preferences in memory and the registry values, which
// the fixture's settings object stands for. ReadPreferences without an argument reads under this
// key, while a key passed to it or to WritePreferences takes its place. Reading fills the file
// extensions, the display switches and the dialogs' folders and filters, with a default for what
// is not stored; writing puts the current values back as texts.
const std::string kKey = "\\Software\\Marvolin\\Tormet for Halvermont\\3.0";

using TormetPreferences = TormetTest;

TEST_F(TormetPreferences, WithoutTheKeyEverythingHasItsDefault) {
  editor::ReadPreferences();
  EXPECT_EQ(core::ReportFileExtension, ".rep");
  EXPECT_EQ(core::CommandFileExtension, ".cmd");
  EXPECT_EQ(core::HistoryFileExtension, ".hst");
  EXPECT_TRUE(editor::ShowHints());
  EXPECT_FALSE(editor::EffortInPersonHours());
  EXPECT_FALSE(editor::CostInPersonHours());
  const editor::FileDialogs& d = editor::Dialogs();
  for (const editor::FileDialogSetup* dialog :
       {&d.openModel, &d.openEstimate, &d.saveModel, &d.commands, &d.histories}) {
    EXPECT_EQ(dialog->folder, "");
  }
  // The dialogs take the extension without the dot that core::CommandFileExtension and its like
  // keep.
  EXPECT_EQ(d.openModel.defaultExtension, "mdl");
  // A filter is a chain of label and pattern pairs divided by bars, with the patterns of one pair
  // divided by semicolons.
  EXPECT_EQ(d.openModel.filter, "Model files (*.mdl;*.mse)|*.mdl;*.mse|All files (*.*)|*.*");
  EXPECT_EQ(d.openEstimate.defaultExtension, "pmt");
  EXPECT_EQ(d.openEstimate.filter, "Estimate files (*.pmt;*.pms)|*.pmt;*.pms|All files (*.*)|*.*");
  EXPECT_EQ(d.saveModel.defaultExtension, "mdl");
  EXPECT_EQ(d.saveModel.filter, "Model files (*.mdl)|*.mdl|All files (*.*)|*.*");
  EXPECT_EQ(d.commands.defaultExtension, "cmd");
  EXPECT_EQ(d.commands.filter, "Command files (*.cmd)|*.cmd|All files (*.*)|*.*");
  EXPECT_EQ(d.histories.defaultExtension, "hst");
  EXPECT_EQ(d.histories.filter, "History files (*.hst)|*.hst|All files (*.*)|*.*");
}

TEST_F(TormetPreferences, StoredValuesAreApplied) {
  const std::string ext = kKey + "\\Extensions", dirs = kKey + "\\Directories", prefs = kKey + "\\Preferences";
  // The values are stored before ReadPreferences is called, as nothing is applied until then.
  settings.Write(ext, "Command", ".txt");
  settings.Write(ext, "History", ".hist");
  settings.Write(ext, "Report", "");
  // One Models value serves two dialogs, the one that opens models and the one that saves them.
  settings.Write(dirs, "Models", "/work/models");
  settings.Write(dirs, "Histories", "/work/hst");
  settings.Write(dirs, "CSVs", "/work/csv");
  // The three spellings show that "On" alone switches something on: "on" turns the hints off
  // although their default is on, and "ON" leaves the cost unit as it was.
  settings.Write(prefs, "StandardHints", "on");
  settings.Write(prefs, "DisplayEffortInPersonHours", "On");
  settings.Write(prefs, "DisplayCostInPersonHours", "ON");
  editor::ReadPreferences();
  const editor::FileDialogs& d = editor::Dialogs();
  EXPECT_EQ(core::CommandFileExtension, ".txt");
  // The extension read also rebuilds the dialog: ".txt" gives the default extension "txt" and the
  // pattern "*.txt".
  EXPECT_EQ(d.commands.defaultExtension, "txt");
  EXPECT_EQ(d.commands.filter, "Command files (*.txt)|*.txt|All files (*.*)|*.*");
  // The dot counts as one of the four, so ".hist" is cut to ".his".
  EXPECT_EQ(core::HistoryFileExtension, ".his") << "only four characters are used";
  EXPECT_EQ(core::ReportFileExtension, ".rep") << "an empty value gives the default";
  EXPECT_EQ(d.openModel.folder, "/work/models");
  EXPECT_EQ(d.saveModel.folder, "/work/models");
  EXPECT_EQ(d.histories.folder, "/work/hst");
  EXPECT_EQ(d.csvFolder, "/work/csv");
  EXPECT_FALSE(editor::ShowHints()) << "values compare exactly";
  EXPECT_TRUE(editor::EffortInPersonHours());
  EXPECT_FALSE(editor::CostInPersonHours());
}

TEST_F(TormetPreferences, WritingStoresTheElevenValuesUnderTheGivenKey) {
  // Reading first puts the defaults in place; the extensions and the effort switch expected below
  // come from there.
  editor::ReadPreferences();
  editor::Dialogs().openModel.folder = "/m";
  editor::Dialogs().commands.folder = "/c";
  editor::SetCostInPersonHours(true);
  editor::SetShowHints(false);
  editor::WritePreferences("\\Test");
  const std::map<std::pair<std::string, std::string>, std::string> expected = {
      {{"\\Test\\Extensions", "Report"}, ".rep"},
      {{"\\Test\\Extensions", "Command"}, ".cmd"},
      {{"\\Test\\Extensions", "History"}, ".hst"},
      {{"\\Test\\Directories", "Models"}, "/m"},
      {{"\\Test\\Directories", "Estimates"}, ""},
      {{"\\Test\\Directories", "CSVs"}, ""},
      {{"\\Test\\Directories", "Commands"}, "/c"},
      {{"\\Test\\Directories", "Histories"}, ""},
      {{"\\Test\\Preferences", "DisplayEffortInPersonHours"}, "Off"},
      {{"\\Test\\Preferences", "DisplayCostInPersonHours"}, "On"},
      {{"\\Test\\Preferences", "StandardHints"}, "Off"},
  };
  // The whole store is compared, so a twelfth value or one under another key would fail too: three
  // extensions, five folders and three switches make eleven.
  EXPECT_EQ(settings.Values(), expected);
  // The values in memory are reset first, so that what is checked afterwards can only come from
  // the store.
  editor::ResetPreferences();
  editor::ReadPreferences("\\Test");
  EXPECT_EQ(editor::Dialogs().commands.folder, "/c");
  EXPECT_TRUE(editor::CostInPersonHours());
  EXPECT_FALSE(editor::ShowHints());
}

TEST_F(TormetPreferences, AFailedWriteIsOnlyLogged) {
  // The failure is reported through the debug log alone, so logging has to be on before the write.
  core::DebugEnabled = true;
  settings.SetFailWrites(true);
  EXPECT_FALSE(core::WriteRegistry("\\K", "Extensions", "Report", ".rep"));
  // WritePreferences carries on when a write fails: it neither throws nor shows a box, and nothing
  // is stored.
  EXPECT_NO_THROW(editor::WritePreferences());
  EXPECT_TRUE(settings.Values().empty());
  EXPECT_TRUE(boxes.Shown().empty());
  bool logged = false;
  for (const std::string& line : debugOutput.Lines()) {
    // The log line names the key, section, value name and value of the direct call above, which
    // tells it apart from the failures of WritePreferences.
    logged = logged || line.find("WriteRegistry(\\K,Extensions,Report,.rep) FAILED") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace tormettest
