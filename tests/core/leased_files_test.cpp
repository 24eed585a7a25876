// Another process holds a write lease on a file that Pelmar opens (a file
// server's, for a client that has the file open): every open of it, for
// reading or writing, and every write that replaces it by a new file (else
// the server's client would go on writing into a file no longer in the
// folder), waits once for the holder, under the hourglass, and
// goes on once the lease is given back; a holder that keeps it past that
// wait is named, and the file is left as it was. No open waits in the
// kernel for the whole time the system lets a holder take (45 seconds and
// more), and no file that could not be opened is called damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "core/Estimate.h"
#include "core/ReplacingOutput.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelFileWriter.h"
#include "modelfiles/TextHelpers.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "support/HoldingProcess.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string CurrentEstimate() {
  return core::curest == nullptr ? std::string("(none)") : core::TrimTrailing(core::curest->name.str());
}

class LeasedFilesTest : public test_support::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    folder_ = test_support::NewTestFolder("pelmar_leased_");
  }
  void TearDown() override {
    core::RefuseFilesBesideForTests(0);
    fs::remove_all(folder_);
    StartedProgram::TearDown();
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // The estimate "Leased" as the program saves it.
  std::string SavedEstimate() {
    const std::string path = PathOf("made.pmt");
    for (const std::string& line : {std::string("estcreate \"Leased\""), std::string("dsi 12000"),
                                    "save \"" + path + "\""}) {
      EXPECT_EQ(test_support::RunLine(line), "OK") << line;
    }
    return Bytes(path);
  }
  // A copy of COCOMO_85 named "Leased", saved as a model file.
  std::string SavedModel() {
    models::ModelRecord* model = models::NewCOCOMO85Model();
    modelfiles::PadInto(model->ShortName, "Leased");
    modelfiles::SetCurrentModel(model);
    const std::string path = PathOf("made.mdl");
    EXPECT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(nullptr);
    models::FreeModelRecord(model);
    return Bytes(path);
  }

  fs::path folder_;
};

// One way the program opens a file: what the file holds, what is done before
// the lease is taken (in the started program), the open, and what came of
// it ("opened" where it did what it does).
struct Opening {
  const char* what;
  const char* name;
  std::string bytes;
  std::function<void(const std::string& path)> before;
  std::function<void(const std::string& path)> open;
  std::function<std::string(const std::string& path, const std::string& bytes)> outcome;
};

TEST_F(LeasedFilesTest, EveryOpenWaitsOnceForTheLeaseHolderAndNamesOneThatKeepsIt) {
  const std::string estimate = SavedEstimate();
  const std::string model = SavedModel();
  const auto loaded = [](const std::string&, const std::string&) {
    return CurrentEstimate() == "Leased" ? std::string("opened") : CurrentEstimate();
  };
  const auto rewritten = [](const std::string& path, const std::string& bytes) {
    return Bytes(path) == bytes ? std::string("left as it was") : std::string("opened");
  };
  const auto printInPlace = [](const std::string& line) {
    core::RefuseFilesBesideForTests(EACCES);
    test_support::RunLine(line);
    core::RefuseFilesBesideForTests(0);
  };
  const std::vector<Opening> openings = {
      {"READ of a command file", "run.cmd", "estcreate \"Leased\"\r\n", nullptr,
       [](const std::string& path) { test_support::RunLine("read \"" + path + "\""); }, loaded},
      {"an estimate file opened", "opened.pmt", estimate, nullptr,
       [](const std::string& path) { commands::ReadTextEstimateFile(path); }, loaded},
      {"the file named at start", "start.pmt", estimate, nullptr,
       [](const std::string& path) {
         core::SetProgramArguments({path});
         core::InitializeProgram();
         commands::RealDoCommand("goto .c");
         core::RunCommandLineFile();
         core::SetProgramArguments({});
       },
       loaded},
      {"DBLOAD of a model file", "model.mdl", model, nullptr,
       [](const std::string& path) { test_support::RunLine("dbload \"" + path + "\""); },
       [](const std::string&, const std::string&) {
         return models::FindModelByName("Leased") != nullptr ? "opened" : "no model";
       }},
      {"a save over the file", "saved.pmt", "998 the user's own\r\n",
       [](const std::string&) { test_support::RunLine("estcreate \"Leased\""); },
       [](const std::string& path) { test_support::RunLine("save \"" + path + "\""); }, rewritten},
      {"a print to the file", "replaced.txt", "the user's own\r\n", nullptr,
       [](const std::string& path) { test_support::RunLine("print details \"" + path + "\""); }, rewritten},
      {"a print to the file, written in place", "print.txt", "the user's own\r\n", nullptr,
       [printInPlace](const std::string& path) { printInPlace("print details \"" + path + "\""); }, rewritten},
      {"a print added to the file, written in place", "added.txt", "the user's own\r\n",
       [printInPlace](const std::string& path) {
         printInPlace("print details \"" + path + "\"");
         std::ofstream(path, std::ios::binary) << "the user's own\r\n";
       },
       [printInPlace](const std::string&) { printInPlace("print details"); },
       [](const std::string& path, const std::string& bytes) {
         const std::string now = Bytes(path);
         return now == bytes ? std::string("left as it was")
                : now.starts_with(bytes) && now.size() > bytes.size() ? std::string("opened")
                                                                     : std::string("overwritten");
       }},
  };
  for (const Opening& o : openings) {
    for (const bool givesBack : {true, false}) {
      SCOPED_TRACE(std::string(o.what) + (givesBack ? ", the lease given back" : ", the lease kept"));
      Restart();
      const std::string path = PathOf(o.name);
      std::ofstream(path, std::ios::binary) << o.bytes;
      if (o.before) o.before(path);
      const std::string bytes = Bytes(path);
      boxes_.Clear();
      const test_support::LeasedOpen leased = test_support::OpenUnderWriteLease(path, givesBack, [&] { o.open(path); });
      EXPECT_EQ(leased.holderSaw, "told to give it back");
      std::vector<std::string> told = BoxTexts();
      std::erase_if(told, [&path](const std::string& text) { return text == " OK to overwrite " + path + "?"; });
      if (givesBack) {
        EXPECT_EQ(o.outcome(path, bytes), "opened");
        EXPECT_EQ(told, std::vector<std::string>{});
        EXPECT_LE(leased.waits, 1);
      } else {
        EXPECT_NE(o.outcome(path, bytes), "opened");
        EXPECT_EQ(Bytes(path), bytes);
        EXPECT_EQ(told, std::vector<std::string>{"Can't open file.  The file is held open by another process that "
                                                 "did not let it go:\r" +
                                                 path});
        EXPECT_EQ(leased.waits, 1);
      }
    }
  }
}

}  // namespace
