// Tormet's opens of a file that another process holds a write lease on (a
// file server's, for a client that has the file open): a model opened, a
// model file or history lines imported, an estimate imported as a history,
// and the saves that replace such a file (a model, every history). Each
// waits once for the holder, under the hourglass, and reads or replaces the
// file once the lease is given back; a holder that keeps it past the wait is
// named, and a file to be replaced is left as it was. None waits in the
// kernel for the whole time the system lets a holder take.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TormetFixture.h"
#include "calibration/EstimateImport.h"
#include "calibration/HistoryFile.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/ModelFileWriter.h"
#include "modelfiles/TextHelpers.h"
#include "support/HoldingProcess.h"

namespace tormettest {
namespace {

class LeasedFiles : public TormetFilesTest {};

std::string NameOf(const models::ModelRecord* model) {
  return model == nullptr ? "(none)" : core::TrimTrailing(core::FieldText(model->ShortName));
}

TEST_F(LeasedFiles, EveryOpenWaitsOnceForTheLeaseHolderAndNamesOneThatKeepsIt) {
  // COCOMO II saved as the model "Leased".
  models::ModelRecord& current = Current();
  modelfiles::PadInto(current.ShortName, "Leased");
  ASSERT_TRUE(modelfiles::SaveModelFile(File("made.mdl"), true));
  modelfiles::PadInto(current.ShortName, "COCOMO_II.2000_Waterfall");
  std::ifstream made(File("made.mdl"), std::ios::binary);
  const std::string model((std::istreambuf_iterator<char>(made)), {});
  const std::string users = "the user's own\r\n";
  const auto replaced = [this, users](const char* name) {
    return [this, users, name] {
      std::ifstream in(File(name), std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), {}) != users;
    };
  };
  const auto history = [] {
    const calibration::HistoryRecord* h = calibration::CurrentHistory();
    return h == nullptr ? std::string("(none)") : core::TrimTrailing(core::FieldText(h->Name));
  };
  const struct {
    const char* what;
    const char* name;
    std::string bytes;
    std::function<void(const std::string& path)> open;
    std::function<bool()> opened;
  } cases[] = {
      {"a model opened", "open.mdl", model,
       [this](const std::string& path) {
         dialogs.Answer(path);
         editor::OpenModel1Click();
       },
       [] { return NameOf(modelfiles::CurrentModel()) == "Leased"; }},
      {"a model file imported", "import.mdl", model, [](const std::string& path) { editor::ImportCommandsFile(path); },
       [] { return models::FindModelByName("Leased") != nullptr; }},
      {"history lines imported", "lines.hcmd", "1000 \"Leased\"\r\n1006 123.5\r\n",
       [](const std::string& path) { editor::ImportCommandsFile(path); }, [history] { return history() == "Leased"; }},
      {"an estimate imported as a history", "estimate.pmt", "998 an estimate\r\n1000 \"Leased\"\r\n1006 50\r\n",
       [](const std::string& path) { calibration::ImportEstimateFile(path); },
       [history] { return history() == "Leased"; }},
      {"a model saved over the file", "saved.mdl", users,
       [](const std::string& path) { modelfiles::SaveModelFile(path, true); }, replaced("saved.mdl")},
      {"every history saved over the file", "all.hst", users,
       [](const std::string& path) { calibration::SaveAllHistoriesAs(path); }, replaced("all.hst")},
  };
  for (const auto& c : cases) {
    for (const bool givesBack : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (givesBack ? ", the lease given back" : ", the lease kept"));
      models::DeleteModelByName("Leased");
      Edit("COCOMO_II.2000_Waterfall");
      calibration::ResetHistories();
      ASSERT_TRUE(calibration::EnsureHistoryList(2));
      const std::string path = File(c.name);
      std::ofstream(path, std::ios::binary) << c.bytes;
      boxes.Clear();
      const test_support::LeasedOpen leased = test_support::OpenUnderWriteLease(path, givesBack, [&] { c.open(path); });
      EXPECT_EQ(leased.holderSaw, "told to give it back");
      const std::vector<std::string> told = BoxTexts();
      const std::string held =
          "Can't open file.  The file is held open by another process that did not let it go:\r" + path;
      EXPECT_EQ(c.opened(), givesBack);
      if (givesBack) {
        EXPECT_EQ(std::find(told.begin(), told.end(), held), told.end());
        EXPECT_LE(leased.waits, 1);
      } else {
        EXPECT_EQ(told, std::vector<std::string>{held});
        EXPECT_EQ(leased.waits, 1);
      }
    }
  }
}

}  // namespace
}  // namespace tormettest
