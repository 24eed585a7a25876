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
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/ModelFileCommands.h"
#include "modelfiles/ModelFileReader.h"
#include "platform/FileDialogs.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "tormet/TormetFixture.h"

namespace tormet_marked_files_test {
namespace {

const std::string kMark = "\xEF\xBB\xBF";

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  return core::TrimTrailing(core::FieldText(field));
}

class TormetByteOrderMark : public tormettest::TormetFilesTest {
 protected:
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
};

struct MarkCase {
  const char* what;
  std::function<std::string()> bytes;  // the file without the mark
  std::function<void(const std::string&)> open;
  std::function<std::string()> seen;  // what the read left
  const char* expected;
};

// Every kind of file the model editor reads, on the way the user gives it.
TEST_F(TormetByteOrderMark, AMarkedFileReadsAsTheSameFileWithoutTheMark) {
  const std::string path = File("marked");
  const auto importCommands = [](const std::string& file) { editor::ImportCommandsFile(file); };
  // A model read from the file becomes the current model, named after it.
  const auto modelRead = [this, path] {
    const models::ModelRecord& m = Current();
    return Trimmed(m.FileName) == path && &m != cocomo ? std::string("read") : Trimmed(m.ShortName);
  };
  const auto savedModel = [this] { return SavedModel(); };
  const auto text = [](const char* bytes) { return [bytes] { return std::string(bytes); }; };
  const MarkCase cases[] = {
      {"model file, Open Model", savedModel,
       [this](const std::string& file) {
         dialogs.Answer(file);
         editor::OpenModel1Click();
       },
       modelRead, "read"},
      {"model file, Import Commands", savedModel, importCommands, modelRead, "read"},
      {"model command file", text("2 \"1999\"\r\n3 \"Marked\"\r\n"),
       [this](const std::string& file) {
         boxes.Answer(platform::mrOk);
         editor::ImportCommandsFile(file);
       },
       [] { return Trimmed(Current().Year) + " " + Trimmed(Current().Description); }, "1999 Marked"},
      {"history command file", text("1000 \"Proj A\"\r\n1006 123.5\r\n"), importCommands, LastHistoryName,
       "Proj A"},
      {"history file", [this] { return SavedHistory(); },
       [](const std::string& file) { calibration::ReadHistoryFile(file); }, LastHistoryName, "Kept"},
      {"estimate file imported", text("998 Type:           Pelmar estimate\r\n1000 \"Imported\"\r\n"),
       [](const std::string& file) { calibration::ImportEstimateFile(file); }, LastHistoryName, "Imported"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Edit("COCOMO_II.2000_Waterfall");
    test_support::WriteBytes(path, kMark + c.bytes());
    boxes.Clear();
    core::ClearLastErrorCode();
    c.open(path);
    EXPECT_EQ(core::LastErrorCode(), -1);
    EXPECT_EQ(c.seen(), c.expected);
  }
}

}  // namespace
}  // namespace tormet_marked_files_test
