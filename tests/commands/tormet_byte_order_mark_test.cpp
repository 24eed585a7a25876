// Files that an editor on another system saved with a UTF-8 byte-order mark
// before their first line: the model editor opens and imports each kind it
// reads as it does the same file without the mark.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "calibration/EstimateImport.h"
#include "calibration/History.h"
#include "calibration/HistoryFile.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/ModelFileReader.h"
#include "platform/FileDialogs.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "tormet/TormetFixture.h"

namespace {

const std::string kMark = "\xEF\xBB\xBF";

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  return core::TrimTrailing(core::FieldText(field));
}

class TormetByteOrderMark : public tormettest::TormetModelsTest {
 protected:
  void SetUp() override {
    TormetModelsTest::SetUp();
    modelfiles::InstallModelFileLoader();
    ASSERT_TRUE(calibration::EnsureHistoryList(2));
    Edit("COCOMO_II.2000_Waterfall");
    platform::InstallFileDialogs(&dialogs);
  }
  void TearDown() override {
    platform::InstallFileDialogs(nullptr);
    TormetModelsTest::TearDown();
  }

  std::string File(const std::string& name) const { return dir.File(name); }

  // The current model as the editor saves it.
  std::string SavedModel() {
    EXPECT_TRUE(editor::SaveModelAs(File("saved.mdl")));
    return test_support::ReadBytes(File("saved.mdl"));
  }

  // A history read from lines and saved as a history file.
  std::string SavedHistory() {
    std::istringstream lines("1000 \"Kept\"\r\n1006 50\r\n");
    calibration::ReadHistoryLines(lines, {});
    EXPECT_TRUE(calibration::SaveHistoryAs(File("saved.his")));
    calibration::ResetHistories();
    EXPECT_TRUE(calibration::EnsureHistoryList(2));
    return test_support::ReadBytes(File("saved.his"));
  }

  static std::string LastHistoryName() {
    return calibration::Histories().empty() ? "(none)" : Trimmed(calibration::Histories().back()->Name);
  }

  platform::ScriptedFileDialogs dialogs;
  test_support::TempDir dir{"tormet_marked_"};
};

struct MarkCase {
  const char* what;
  std::function<std::string(TormetByteOrderMark&)> bytes;  // the file without the mark
  std::function<void(TormetByteOrderMark&, const std::string&)> open;
  std::function<std::string(TormetByteOrderMark&)> seen;  // what the read left
  const char* expected;
};

// Every kind of file the model editor reads, on the way the user gives it.
TEST_F(TormetByteOrderMark, AMarkedFileReadsAsTheSameFileWithoutTheMark) {
  const auto importCommands = [](TormetByteOrderMark&, const std::string& path) {
    editor::ImportCommandsFile(path);
  };
  // A model read from the file becomes the current model, named after it.
  const auto modelRead = [](TormetByteOrderMark& t) {
    const models::ModelRecord& m = Current();
    return Trimmed(m.FileName) == t.File("marked") && &m != t.cocomo ? std::string("read") : Trimmed(m.ShortName);
  };
  const auto lastHistory = [](TormetByteOrderMark&) { return LastHistoryName(); };
  const MarkCase cases[] = {
      {"model file, Open Model", [](TormetByteOrderMark& t) { return t.SavedModel(); },
       [](TormetByteOrderMark& t, const std::string& path) {
         t.dialogs.Answer(path);
         editor::OpenModel1Click();
       },
       modelRead, "read"},
      {"model file, Import Commands", [](TormetByteOrderMark& t) { return t.SavedModel(); }, importCommands,
       modelRead, "read"},
      {"model command file", [](TormetByteOrderMark&) { return std::string("2 \"1999\"\r\n3 \"Marked\"\r\n"); },
       [](TormetByteOrderMark& t, const std::string& path) {
         t.boxes.Answer(platform::mrOk);
         editor::ImportCommandsFile(path);
       },
       [](TormetByteOrderMark&) { return Trimmed(Current().Year) + " " + Trimmed(Current().Description); },
       "1999 Marked"},
      {"history command file", [](TormetByteOrderMark&) { return std::string("1000 \"Proj A\"\r\n1006 123.5\r\n"); },
       importCommands, lastHistory, "Proj A"},
      {"history file", [](TormetByteOrderMark& t) { return t.SavedHistory(); },
       [](TormetByteOrderMark&, const std::string& path) { calibration::ReadHistoryFile(path); }, lastHistory,
       "Kept"},
      {"estimate file imported",
       [](TormetByteOrderMark&) { return std::string("998 Type:           Pelmar estimate\r\n1000 \"Imported\"\r\n"); },
       [](TormetByteOrderMark&, const std::string& path) { calibration::ImportEstimateFile(path); }, lastHistory,
       "Imported"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Edit("COCOMO_II.2000_Waterfall");
    const std::string path = File("marked");
    test_support::WriteBytes(path, kMark + c.bytes(*this));
    boxes.Clear();
    core::ClearLastErrorCode();
    c.open(*this, path);
    EXPECT_EQ(core::LastErrorCode(), -1);
    EXPECT_EQ(c.seen(*this), c.expected);
  }
}

}  // namespace
