// Live workbooks belong to the estimate they were exported from. Over
// generated sequences of estimates made, opened, renamed, switched and
// closed, live and one-shot exports into workbooks titled by the program,
// by the user (a workbook LibreOffice saved) or not at all, edits and the
// live updates they ask for, every live sheet holds the figures of the
// estimate whose workbook it is, and no workbook gains a sheet of an
// estimate that was never exported into it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "commands/EstimateFileReader.h"
#include "commands/ReportCodes.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/TextHelpers.h"
#include "export/GridFixture.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookSupport.h"
#include "export/grids/GridReport.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/WorkbookFile.h"
#include "support/FileBytes.h"

namespace export_test {
namespace {

// A workbook LibreOffice saved (from a flat document of one sheet,
// "Budget", titled "My budget" in its properties).
std::string UsersWorkbook() { return std::string(PELMAR_TEST_DATA) + "/workbooks/my-budget-by-libreoffice.xlsx"; }
std::string ExampleEstimate() { return std::string(PELMAR_TEST_DATA) + "/../../examples/flight_software.pmt"; }

// The figures of a sheet by cell (row, column from 0): a number by its
// value, a text by its text; empty cells left out.
using Figures = std::map<std::pair<int, int>, std::string>;

std::string Figure(const exports::SheetCell& cell) {
  if (!cell.number) return "text " + cell.text.str();
  char number[40];
  std::snprintf(number, sizeof number, "number %.17g", cell.value);
  return number;
}

void AddFigure(Figures& figures, int row, int column, const exports::SheetCell& cell) {
  if (cell.number || !cell.text.empty()) figures[{row, column}] = Figure(cell);
}

Figures FiguresOf(const exports::Sheet& sheet) {
  Figures figures;
  for (const auto& [row, cells] : sheet.rows) {
    for (const auto& [column, cell] : cells) AddFigure(figures, row, column, cell);
  }
  return figures;
}

// The report as the estimate's own grid gives it now.
Figures GridFigures(core::EstimateRecord* estimate, int code) {
  exports::ReportGrid grid;
  const exports::GridExtent extent = exports::GridReport(code, exports::MakeGridContext(estimate), grid);
  Figures figures;
  for (int row = 0; row < extent.rows; ++row) {
    for (const auto& [column, cell] : exports::GridSheetRow(grid, row, extent.columns)) {
      AddFigure(figures, row, column, cell);
    }
  }
  return figures;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// What a workbook must hold: its title, the estimate whose live workbook
// it is (0: none), and the figures of each of its live sheets (by sheet
// key); it may hold its user's sheet, and the program's sheets of the
// estimates exported into it, but no other.
struct Book {
  std::string path;
  std::string title;
  uint64_t owner = 0;
  std::string ownerName;
  std::map<std::string, std::pair<std::string, Figures>> live;  // key: sheet name, figures
  std::set<std::string> mayHold;
};

class LiveWorkbooksTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    StartExports();
  }
  void StartExports() {
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    exports::InstallExportHooks();
    exports::Folders().workbooks = folder_.Path();
    // The refresh after every command, as the main window does it.
    core::hooks().AutoEstimate = [] { core::hooks().UpdateLiveSheets(); };
  }

  TempFolder folder_;
};

enum class Step { Make, OpenExample, Close, Switch, Rename, LiveExport, OneShotExport, Edit, RunUpdate };

class LiveSequencesTest : public LiveWorkbooksTest, public ::testing::WithParamInterface<int> {
 protected:
  // A sequence of `steps` steps from a started program and three workbooks
  // of titles drawn at random; after each, every workbook is read back.
  void RunSequence(std::mt19937& random, int steps) {
    Restart();
    StartExports();
    books_.clear();
    for (int k = 0; k < 3; ++k) books_.push_back(MakeBook(folder_.File("book" + std::to_string(k) + ".xlsx"), random));
    std::string stepsSoFar;
    for (int i = 0; i < steps; ++i) {
      described_.clear();
      TakeStep(Pick(random), random);
      stepsSoFar += "\n  " + std::to_string(i) + ": " + described_;
      SCOPED_TRACE("the steps:" + stepsSoFar);
      Verify();
      if (HasFailure()) return;
    }
  }

  Book MakeBook(const std::string& path, std::mt19937& random) {
    std::filesystem::remove(path);
    Book book;
    book.path = path;
    const int kind = static_cast<int>(random() % 3);
    if (kind == 0) {
      std::filesystem::copy_file(UsersWorkbook(), path);
      book.title = "My budget";
    } else {
      book.title = kind == 1 ? "" : exports::WorkbookTitle(kNames[random() % std::size(kNames)]);
      exports::Sheet budget = NamedSheet("Budget");
      budget.rows[0] = {{0, TextCell("Item")}, {1, TextCell("Amount")}};
      budget.rows[1] = {{0, TextCell("Radar hardware")}};
      std::string problem;
      EXPECT_TRUE(exports::SaveWorkbook(path, exports::Workbook{book.title, {budget}}, problem)) << problem;
    }
    book.mayHold.insert(exports::SheetNameKey("Budget"));
    return book;
  }

  static Step Pick(std::mt19937& random) {
    static const std::vector<std::pair<Step, int>> weights = {
        {Step::Make, 2},       {Step::OpenExample, 1},   {Step::Close, 2}, {Step::Switch, 2},    {Step::Rename, 1},
        {Step::LiveExport, 4}, {Step::OneShotExport, 2}, {Step::Edit, 4},  {Step::RunUpdate, 4},
    };
    int total = 0;
    for (const auto& [step, weight] : weights) total += weight;
    int drawn = static_cast<int>(random() % static_cast<unsigned>(total));
    for (const auto& [step, weight] : weights) {
      if (drawn < weight) return step;
      drawn -= weight;
    }
    return Step::RunUpdate;
  }

  void TakeStep(Step step, std::mt19937& random) {
    core::EstimateRecord* current = core::curest;
    boxes_.Clear();
    switch (step) {
      case Step::Make: {
        const std::string name = FreeName(random);
        if (name.empty()) return;
        Command("estcreate " + Quoted(name));
        Command("dsi " + std::to_string(1000 + random() % 50000));
        return;
      }
      case Step::OpenExample:
        OpenExample();
        return;
      case Step::Close:
        if (core::EstimateList == nullptr) return;
        boxes_.Answer(platform::mrOk);  // its unsaved changes go
        Command("estdelete " + Quoted(AnyEstimate(random)->name.str()));
        return;
      case Step::Switch:
        if (core::EstimateList != nullptr) Command("estselect " + Quoted(AnyEstimate(random)->name.str()));
        return;
      case Step::Rename:
        if (const std::string name = FreeName(random); current != nullptr && !name.empty()) {
          Command("estname " + Quoted(name));
        }
        return;
      case Step::LiveExport:
      case Step::OneShotExport:
        if (current != nullptr) Export(current, random, step == Step::LiveExport);
        return;
      case Step::Edit:
        if (current != nullptr) Edit(current, random);
        return;
      case Step::RunUpdate:
        RunUpdate();
        return;
    }
  }

  // A name of the pool that no estimate in memory has; none when all have.
  static std::string FreeName(std::mt19937& random) {
    std::vector<std::string> free;
    for (const char* name : kNames) {
      if (core::FindEstimate(name) == nullptr) free.push_back(name);
    }
    return free.empty() ? std::string() : free[random() % free.size()];
  }
  static core::EstimateRecord* AnyEstimate(std::mt19937& random) {
    std::vector<core::EstimateRecord*> all;
    for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) all.push_back(e);
    return all[random() % all.size()];
  }

  // As File > Open Estimate opens it (one of that name in memory with
  // changes of its own stays, and the one read gets another name).
  void OpenExample() {
    described_ += "open " + ExampleEstimate() + "; ";
    commands::ReadTextEstimateFile(ExampleEstimate());
    EXPECT_EQ(core::LastError, -1);
  }

  void Command(const std::string& line) {
    described_ += line + "; ";
    EXPECT_EQ(test_support::RunLine(line), "OK") << line;
  }

  void Edit(core::EstimateRecord* estimate, std::mt19937& random) {
    const bool leaf = estimate->curcomponent != nullptr && estimate->curcomponent->firstchild == nullptr;
    static const char* const kLevels[] = {"low", "nominal", "high", "very hi"};
    Command(leaf && random() % 2 == 0 ? "dsi " + std::to_string(1000 + random() % 50000)
                                      : std::string("rely ") + kLevels[random() % std::size(kLevels)]);
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  }

  // An export of one report of the estimate into a workbook drawn at
  // random: the user is asked only where its title names another estimate,
  // and answers OK or Cancel at random.
  void Export(core::EstimateRecord* estimate, std::mt19937& random, bool live) {
    static const int kReports[] = {135, 155, 132};
    const int code = kReports[random() % std::size(kReports)];
    Book& book = books_[random() % books_.size()];
    const bool ok = random() % 2 == 0;
    const std::string name = estimate->name.str();
    const bool asked = exports::TitleOfAnotherEstimate(book.title, name);
    described_ += (live ? "live export of " : "export of ") + commands::ReportShortName(code) + " of " + name +
                  " into " + book.path + (asked ? ok ? ", OK" : ", Cancel" : "");
    boxes_.Answer(ok ? platform::mrOk : platform::mrCancel);
    const exports::WriteOutcome outcome =
        exports::ExportToWorkbookFile(estimate, book.path, {exports::SheetRequest{code, live, {}}}, false);
    EXPECT_EQ(boxes_.Shown().size(), asked ? 1u : 0u) << boxes_.LastText();
    const bool written = !asked || ok;
    EXPECT_EQ(outcome, written ? exports::WriteOutcome::Written : exports::WriteOutcome::Refused);
    if (!written) return;
    if (book.title.empty() || asked) book.title = exports::WorkbookTitle(name);
    const std::string sheet = commands::ReportShortName(code);
    book.mayHold.insert(exports::SheetNameKey(exports::HeadingSheetName(name)));
    book.mayHold.insert(exports::SheetNameKey(sheet));
    if (!live) {
      book.live.erase(exports::SheetNameKey(sheet));
      return;
    }
    book.live[exports::SheetNameKey(sheet)] = {sheet, GridFigures(estimate, code)};
    book.owner = estimate->serial;
    book.ownerName = name;
  }

  // The live update asked for runs and asks nothing: each workbook whose
  // estimate is in memory under the name it was exported with (and whose
  // title names no other estimate) holds that estimate's figures on every
  // live sheet; every other workbook is left as it was.
  void RunUpdate() {
    described_ += "the live update";
    exports::RunPostedCalls();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    for (Book& book : books_) {
      core::EstimateRecord* owner = core::FindEstimateBySerial(book.owner);
      if (owner == nullptr) {
        book.owner = 0;
        continue;
      }
      const std::string name = owner->name.str();
      if (!core::SameName(name, book.ownerName) || exports::TitleOfAnotherEstimate(book.title, name)) continue;
      for (auto& [key, sheet] : book.live) {
        sheet.second = GridFigures(owner, exports::SheetNameToReportCode(sheet.first));
      }
    }
  }

  // Every workbook read back holds what it must.
  void Verify() {
    for (const Book& book : books_) {
      SCOPED_TRACE(book.path);
      exports::LoadedWorkbook loaded;
      std::string problem;
      ASSERT_EQ(exports::LoadWorkbook(book.path, loaded, problem), exports::LoadStatus::Loaded) << problem;
      EXPECT_EQ(loaded.workbook.title, book.title);
      std::set<std::string> live;
      for (const exports::Sheet& sheet : loaded.workbook.sheets) {
        EXPECT_EQ(book.mayHold.count(exports::SheetNameKey(sheet.name)), 1u)
            << sheet.name << " was never exported here";
        if (!sheet.HasMarker()) continue;
        live.insert(exports::SheetNameKey(sheet.name));
        const auto expected = book.live.find(exports::SheetNameKey(sheet.name));
        ASSERT_NE(expected, book.live.end()) << sheet.name << " is live";
        EXPECT_TRUE(FiguresOf(sheet) == expected->second.second) << sheet.name << " holds other figures";
      }
      EXPECT_EQ(live.size(), book.live.size());
      const exports::Sheet* budget = loaded.workbook.Find("Budget");
      ASSERT_NE(budget, nullptr);
      ASSERT_NE(budget->CellAt(1, 0), nullptr);
      EXPECT_EQ(budget->CellAt(1, 0)->text, "Radar hardware");
    }
  }

  static constexpr const char* kNames[] = {"Radar Upgrade", "Plan A", "Plan B", "Estimate1"};
  std::vector<Book> books_;
  std::string described_;
};

// Sequences of a fixed seed each, shared out in quarters so that the
// suite's shards share them.
TEST_P(LiveSequencesTest, EveryLiveSheetHoldsTheFiguresOfItsOwnEstimate) {
  std::mt19937 random(20240305u + static_cast<unsigned>(GetParam()));
  for (int sequence = 0; sequence < 8; ++sequence) {
    SCOPED_TRACE("sequence " + std::to_string(sequence));
    RunSequence(random, 16);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Quarters, LiveSequencesTest, ::testing::Range(0, 4));

// A live update after each of these, then an edit: of Radar Upgrade's live
// workbook (where its Detail report was exported live, into a workbook
// LibreOffice saved with its user's title, or into one of the program's),
// only the estimate it was exported from, under the name it had then,
// writes it; with any other estimate current nothing is written and
// nothing is asked.
TEST_F(LiveWorkbooksTest, OnlyTheEstimateAWorkbookWasExportedFromWritesIt) {
  const struct {
    const char* what;
    bool usersTitle;
    std::function<void()> then;
    const char* edit;
    bool written;
  } cases[] = {
      {"the estimate itself edited", true, [] {}, "dsi 2000", true},
      {"another estimate made and sized", true, [this] { Run({"estcreate Estimate2"}); }, "dsi 2000", false},
      {"an example estimate opened and edited", true,
       [] {
         commands::ReadTextEstimateFile(ExampleEstimate());
         ASSERT_EQ(core::curest->name.str(), "FlightSoftware");
       },
       "rely high", false},
      {"another estimate of the program's title made and sized", false, [this] { Run({"estcreate Estimate2"}); },
       "dsi 2000", false},
      {"the estimate closed and another made under its name", true,
       [this] { Run({"estdelete \"Radar Upgrade\"", "estcreate \"Radar Upgrade\""}); }, "dsi 2000", false},
      // The later live export takes the workbook, and the Detail sheet
      // left behind follows the new estimate.
      {"the estimate closed, another made under its name and exported live", true,
       [this] {
         Run({"estdelete \"Radar Upgrade\"", "estcreate \"Radar Upgrade\"", "dsi 3000"});
         ASSERT_TRUE(exports::ExportReport(core::curest, 155, true)) << boxes_.LastText();
       },
       "dsi 2000", true},
      {"another estimate exported live into the same file", true,
       [this] {
         const std::string path = exports::WorkbookPath(core::curest);
         Run({"estcreate \"Plan A\"", "dsi 5000"});
         ASSERT_EQ(exports::ExportToWorkbookFile(core::curest, path, {exports::SheetRequest{135, true, {}}}, false),
                   exports::WriteOutcome::Written);
         Run({"estselect \"Radar Upgrade\""});
       },
       "dsi 2000", false},
      {"the estimate renamed", true, [this] { Run({"estname \"Radar Upgrade 2\""}); }, "dsi 2000", false},
      {"the estimate renamed and named back", true,
       [this] { Run({"estname \"Radar Upgrade 2\"", "estname \"Radar Upgrade\""}); }, "dsi 2000", true},
      // As the model dialog converts it to a model of the other family.
      {"the estimate reset to a model of the other family", true,
       [] { ASSERT_TRUE(core::ResetEstimate(core::curest, core::mkCOSYSMO)); }, "estcomment \"converted\"", true},
      // Its title now names another estimate, whose export the user let
      // replace it.
      {"another estimate's export given its title", false,
       [this] {
         const std::string path = exports::WorkbookPath(core::curest);
         Run({"estcreate \"Plan A\"", "dsi 5000"});
         boxes_.Answer(platform::mrOk);
         ASSERT_EQ(exports::ExportToWorkbookFile(core::curest, path, {exports::SheetRequest{155, false, {}}}, false),
                   exports::WriteOutcome::Written);
         Run({"estselect \"Radar Upgrade\""});
       },
       "dsi 2000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartExports();
    Run({"estname \"Radar Upgrade\"", "dsi 12000"});
    const std::string path = exports::WorkbookPath(core::curest);
    std::filesystem::remove(path);
    if (c.usersTitle) std::filesystem::copy_file(UsersWorkbook(), path);
    ASSERT_TRUE(exports::ExportReport(core::curest, 135, true)) << boxes_.LastText();
    exports::RunPostedCalls();
    c.then();
    const std::string before = test_support::ReadBytes(path);
    boxes_.Clear();
    Run({c.edit});
    exports::RunPostedCalls();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    if (!c.written) {
      EXPECT_TRUE(test_support::ReadBytes(path) == before) << "written";
      continue;
    }
    EXPECT_FALSE(test_support::ReadBytes(path) == before) << "not written";
    exports::LoadedWorkbook loaded;
    std::string problem;
    ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), exports::LoadStatus::Loaded) << problem;
    const exports::Sheet* detail = loaded.workbook.Find("Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->HasMarker());
    EXPECT_TRUE(FiguresOf(*detail) == GridFigures(core::curest, 135));
    EXPECT_EQ(loaded.workbook.title, c.usersTitle ? "My budget" : exports::WorkbookTitle("Radar Upgrade"));
  }
}

}  // namespace
}  // namespace export_test
