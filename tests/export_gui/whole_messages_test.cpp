// The estimation program's longest messages in real boxes: every error and
// question of its table, and the messages it builds from file names, estimate
// names and reasons, each shown whole and wrapped within the screen, on the
// screen of the run and on a small and a large one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "commands/UscImport.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "export/HostileWorkbooks.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookExport.h"
#include "support/OtherScreens.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"
#include "support/WholeBoxes.h"

namespace {

namespace fs = std::filesystem;

// An estimate name of 255 characters with blanks, as an analyst writes one.
std::string LongEstimateName() {
  std::string name;
  while (name.size() < 255) name += "Ground station software, phase 2 (R&D), revised estimate; ";
  name.resize(255);
  return name;
}

// A folder 300 characters deep whose parts are long and without blanks.
std::string LongFolder(const fs::path& under) {
  std::string folder = under.string();
  for (int part = 0; folder.size() < 300; ++part) folder += "/Estimates_of_the_ground_segment_programme_" + std::to_string(part);
  fs::create_directories(folder);
  return folder;
}

class WholeMessages : public test_support::StartedProgram {
 protected:
  WholeMessages() : StartedProgram({.startupEstimate = true}) {}
  void SetUp() override {
    StartedProgram::SetUp();
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    platform::InstallMessageBoxes(&shown_);
  }
  void TearDown() override {
    platform::InstallMessageBoxes(&boxes_);
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    StartedProgram::TearDown();
  }
  void ExpectWhole(const std::string& what, const std::function<void()>& raise, const std::string& said) {
    test_support::ExpectWhole(shown_, what, raise, said);
  }

  test_support::WholeBoxes shown_{"whole_message_"};
  test_support::TempDir dir_{"whole_messages_"};
};

TEST_F(WholeMessages, EveryErrorAndQuestionOfTheTable) {
  const core::MessageTable table = core::PelmarMessageTable();
  const std::string path = LongFolder(dir_.Path()) + "/" + LongEstimateName().substr(0, 250) + ".pmt";
  for (int code = 1; code < int(table.codeLines.size()); ++code) {
    if (table.codeLines[code][0] == 0 || code == table.silentCode) continue;
    ExpectWhole(("error " + std::to_string(code)).c_str(), [code] { core::Error(code); },
                core::ErrorMessageText(code));
  }
  for (int question = 1; question < int(table.questions.size()); ++question) {
    const std::string name = question == table.namedQuestion ? path : "";
    if (core::QuestionText(question, name).empty()) continue;
    ExpectWhole(("question " + std::to_string(question)).c_str(),
                [&] { core::GetPermission(question, name); }, core::QuestionText(question, name));
  }
}

TEST_F(WholeMessages, MessagesBuiltFromNamesAndReasons) {
  const std::string folder = LongFolder(dir_.Path());
  exports::Folders().workbooks = folder;
  core::curest->name = LongEstimateName();
  // The estimate's file names: its name cut to what a file name holds.
  const std::string fileName = LongEstimateName().substr(0, 250);
  const std::string workbook = folder + "/" + fileName + ".xlsx";

  ExpectWhole("a file not found", [&] { core::CantOpenFileError(workbook); }, "File not found:");
  // A name short enough to pass for a word, of letters wide enough that it
  // is wider than the box on a small screen.
  const std::string wide = "/WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  ExpectWhole("a name of wide letters", [&] { core::CantOpenFileError(wide); }, wide);

  // A workbook whose sheet of the program's the user worked on, and one
  // that cannot be read, each refused, by an export and by live update
  // (which says that Cancel ends it).
  std::vector<hostile::Part> worked = hostile::Skeleton({"Structure"});
  worked.push_back({"xl/worksheets/sheet1.xml",
                    hostile::Text(hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\"><f>1+1</f></c></row></sheetData>"
                                  "<mergeCells><mergeCell ref=\"A2:B2\"/></mergeCells></worksheet>")});
  const struct {
    const char* what;
    std::vector<hostile::Part> parts;
    std::string said;
  } refused[] = {
      {"content lost", worked, "(the formulas and merged cells on its sheet \"Structure\" would be lost"},
      {"unreadable", hostile::AmbiguousSheetEntry("xl/worksheets/sheet2.xml"),
       "two entries are named xl/worksheets/sheet2.xml"},
      // An entry's name of 60,000 characters with line ends in it, cut to
      // what a screen shows, each of them a blank.
      {"unreadable by a long name", hostile::TwoEntriesOfOneName("custom/a\nb\rc" + std::string(60'000, 'n')),
       "two entries are named custom/a b c" + std::string(600 - 12, 'n') + ")"},
  };
  for (const auto& r : refused) {
    ASSERT_TRUE(hostile::WriteZip(workbook, r.parts));
    ExpectWhole(r.what, [&] { exports::ExportReport(core::curest, 155, false); }, r.said);
    ExpectWhole(r.what, [&] {
      exports::ExportToWorkbookFile(core::curest, workbook, {exports::SheetRequest{155, true, {}}}, true, nullptr);
    }, "; Cancel ends live update of this workbook)?");
  }
  // A live workbook that can no longer be read ends live update.
  fs::remove(workbook);
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  ASSERT_TRUE(hostile::WriteZip(workbook, hostile::AmbiguousSheetEntry("xl/worksheets/sheet2.xml")));
  ExpectWhole("live update stopped", [] {
    exports::UpdateLiveSheets();
    exports::RunPostedCalls();
  }, "has stopped: it cannot be read (");

  // A USC project file of a header the program does not know.
  const std::string project = folder + "/" + fileName + ".est";
  std::ofstream(project, std::ios::binary) << "##USC COCOMO II.2001.0##\r\n";
  ExpectWhole("a USC file in a newer format", [&] { commands::ImportUSCFile(project); }, "newer format:");
}

// The same boxes on a small screen and on a large one.
TEST(WholeMessagesScreens, OnASmallAndALargeScreen) {
  test_support::ExpectPassingOnEachScreen("WholeMessages.*");
}

}  // namespace
