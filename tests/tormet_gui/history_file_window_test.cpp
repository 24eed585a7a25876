// File > Open History as a user runs it right after start-up, then Save All
// Histories As...: the histories of a file of the current layout join the
// untouched default "History1", which stays; those of an older layout take
// its place (it makes way at the first record). The same every time, whatever
// page is shown and whether the history editor is open with a field entered.
#include <QLineEdit>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "calibration/gui/CalibrationWindows.h"
#include "calibration/gui/HistoryEditForm.h"
#include "editor/gui/MainForm.h"
#include "editor/Preferences.h"
#include "modelfiles/TextHelpers.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/SaveDialogGesture.h"

namespace tormetgui {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 155;

// "P1", "P2", ...: built by appending, as "P" + a temporary string makes GCC
// 12 warn of a copy out of bounds in an optimised build.
std::string ProjectName(int k) {
  std::string name = "P";
  name += std::to_string(k);
  return name;
}

// A file of the current layout: P1 ... Pn with actuals, as Tormet saves them
// under a model of the kind.
std::string CurrentLayout(int count, uint8_t modelKind) {
  std::string bytes;
  for (int k = 1; k <= count; ++k) {
    calibration::HistoryRecord r{};
    calibration::InitHistoryRecord(r, modelKind);
    modelfiles::PadInto(r.Name, ProjectName(k));
    r.ActualEffort = 10.0f * static_cast<float>(k);
    r.ActualSize = 1000.0 * k;
    const calibration::HistoryImage image = calibration::HistoryImageOf(r);
    bytes.append(image.begin(), image.end());
  }
  return bytes;
}

// A file of the oldest layout (".TORMET 5.01", 6,127 bytes a record, the
// name in 12 characters at 12, the flags at 28, HPM at 31, the ratings at 34).
std::string OldestLayout(int count) {
  std::string bytes;
  for (int k = 1; k <= count; ++k) {
    std::string record(6127, '\0');
    record.replace(0, 12, ".TORMET 5.01");
    std::string name = ProjectName(k);
    name.resize(12, ' ');
    record.replace(12, 12, name);
    record.replace(24, 4, "    ");
    record[31] = static_cast<char>(152);
    record[33] = 2;
    for (int r = 0; r < 5; ++r) record[34 + r] = 3;
    record.replace(123, 6000, std::string(6000, ' '));
    bytes += record;
  }
  return bytes;
}

class OpenHistoryWindow : public TormetFileDialogsTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The names in the saved file, in order.
  std::vector<std::string> SavedNames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size() % calibration::kHistoryRecordSize, 0u);
    std::vector<std::string> names;
    for (std::size_t at = 0; at + calibration::kHistoryRecordSize <= bytes.size(); at += calibration::kHistoryRecordSize)
      names.push_back(core::TrimTrailing(bytes.substr(at + 255, 255)));
    return names;
  }
  // The history editor open and active, its name field entered.
  void OpenEditorWithAFieldEntered() {
    calibration::gui::ShowHistoryEditor();
    QWidget* editor = calibration::gui::HistoryEditForm();
    QApplication::setActiveWindow(editor);
    Settle();
    calibration::gui::HistoryEditForm()->Field("HistoryName")->setFocus(Qt::MouseFocusReason);
    Settle();
  }
};

struct OpenCase {
  const char* layout;
  std::string (*bytes)(int count);
  bool defaultStays;
};

TEST_F(OpenHistoryWindow, TheUntouchedDefaultStaysWithTheCurrentLayoutEveryTime) {
  const OpenCase cases[] = {{"current layout", [](int count) { return CurrentLayout(count, 2); }, true},
                            {"oldest layout", OldestLayout, false}};
  const std::string saved = folder_.File("saved.hst");
  for (const OpenCase& c : cases) {
    const std::string path = Write(std::string(c.layout) + ".hst", c.bytes(kRecords));
    for (int round = 0; round < 12; ++round) {
      const bool calibrationPage = round % 2 == 1, editorOpen = round % 4 >= 2;
      SCOPED_TRACE(std::string(c.layout) + ", round " + std::to_string(round));
      form_.reset();
      calibration::ResetHistories();
      ASSERT_EQ(Start(), -1);
      if (calibrationPage) ClickTab(editor::gui::kCalibrationPage);
      if (editorOpen) OpenEditorWithAFieldEntered();
      QApplication::setActiveWindow(&form());
      Settle();
      dialogs.Answer(path);
      ChooseMenuItem("OpenHistory1");
      dialogs.Answer(saved);
      ChooseMenuItem("SaveAllHistotiesAs1");
      const std::vector<std::string> names = SavedNames(saved);
      ASSERT_EQ(names.size(), static_cast<std::size_t>(c.defaultStays ? kRecords + 1 : kRecords));
      EXPECT_EQ(names.front(), c.defaultStays ? "History1" : "P1");
      EXPECT_EQ(names.back(), ProjectName(kRecords));
    }
  }
}

// COCOMO 81 histories read under the COCOMO II model are translated when the
// calibration page shows them; nobody edited them, so Exit asks nothing.
TEST_F(OpenHistoryWindow, TranslatedHistoriesAreNotModified) {
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(modelfiles::CurrentModel()->ModelKind, 2);
  ClickTab(editor::gui::kCalibrationPage);
  dialogs.Answer(Write("cocomo81.hst", CurrentLayout(3, 0)));
  ChooseMenuItem("OpenHistory1");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "Used the Rosetta Stone to translate one or more histories to the COCOMO\xAE II Model."});
  auto* grid = form().Page(editor::gui::kCalibrationPage)->findChild<QTableWidget*>(QStringLiteral("CGrid"));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), 4);  // History1, P1, P2, P3
  for (int row = 0; row < grid->rowCount(); ++row) {
    EXPECT_EQ(grid->item(row, 1)->text().left(1).toStdString(), " ") << "row " << row << " shown as modified";
  }
  boxes.Clear();
  EXPECT_TRUE(Exit());
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

// The name each save dialog proposes, as its name box shows it: the current
// history's name for one history, the pattern of history files for all of
// them, which Save takes as a pattern (the dialog stays open and no file of
// that name is written). The name the user types over it is the file written.
TEST_F(OpenHistoryWindow, TheSaveDialogsProposeTheirNames) {
  ASSERT_EQ(Start(), -1);
  platform::QtFileDialogs real(&form());
  platform::InstallFileDialogs(&real);
  editor::Dialogs().histories.folder = folder_.Path().string();
  const struct {
    const char* item;
    const char* proposed;
  } cases[] = {{"SaveHistoryAs1", "History1.hst"}, {"SaveAllHistotiesAs1", "*.hst"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string typed = std::string(c.item) + ".hst";
    QString shown;
    bool saved = false;
    platform::InstallModalObserver([&](QDialog& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      shown = name->text();
      if (shown.contains(QLatin1Char('*'))) {
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_FALSE(fs::exists(folder_.File(shown.toStdString())));
      }
      saved = test_support::TypeNameAndSave(dialog, QString::fromStdString(typed));
    });
    ChooseMenuItem(c.item);
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(shown.toStdString(), c.proposed);
    EXPECT_TRUE(saved);
    EXPECT_EQ(SavedNames(folder_.File(typed)), std::vector<std::string>{"History1"});
  }
}

}  // namespace
}  // namespace tormetgui
