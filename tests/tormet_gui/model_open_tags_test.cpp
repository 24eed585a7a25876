// Tagged COCOMO 81 histories opened under the COCOMO II model, then a COCOMO
// 81 model brought in from its file (Open Model, or Import Commands of the
// model file): the histories of another mode than the calibration mode lose
// their tags, and the Equation Calibration grid and the history editor show
// each history's tag as it now is, with no other page shown in between; so
// do they after an Open Model that brings no model.
#include <QCheckBox>
#include <QTableWidget>
#include <fstream>
#include <map>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "calibration/gui/CalibrationWindows.h"
#include "calibration/gui/HistoryEditForm.h"
#include "core/TextHelpers.h"
#include "modelfiles/TextHelpers.h"

namespace tormetgui {
namespace {

constexpr int kHistories = 12;

class ModelOpenTags : public TormetFileDialogsTest {
 protected:
  // Twelve COCOMO 81 histories, every one tagged, the modes in turn
  // organic, semidetached, embedded, as Tormet saves them.
  std::string TaggedHistories() {
    std::string bytes;
    for (int k = 1; k <= kHistories; ++k) {
      calibration::HistoryRecord r{};
      calibration::InitHistoryRecord(r, 0);
      std::string name = "Project";
      name += std::to_string(k);
      modelfiles::PadInto(r.Name, name);
      r.Mode = static_cast<uint8_t>(k % 3);
      r.Tagged = 1;
      r.ActualEffort = 10.0f * static_cast<float>(k);
      r.ActualSize = 1000.0 * k;
      const calibration::HistoryImage image = calibration::HistoryImageOf(r);
      bytes.append(image.begin(), image.end());
    }
    const std::string path = folder_.File("tagged.hst");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The COCOMO 81 model saved to a file by Save Model As; the COCOMO II
  // model the window started on is current again.
  std::string Cocomo81ModelFile() {
    SelectModel(QStringLiteral("COCOMO_85"));
    const std::string path = folder_.File("cocomo81.mdl");
    dialogs.Answer(path);
    ChooseMenuItem("SaveModelAs1");
    SelectModel(QStringLiteral("COCOMO_II.2000_Waterfall"));
    EXPECT_EQ(modelfiles::CurrentModel()->ModelKind, 2);
    return path;
  }
  QTableWidget* Grid() {
    return form().Page(editor::gui::kCalibrationPage)->findChild<QTableWidget*>(QStringLiteral("CGrid"));
  }
  // A click on the row of the history of that name.
  void ClickRow(const QString& name) {
    for (int row = 0; row < Grid()->rowCount(); ++row) {
      if (Grid()->item(row, 1)->text().mid(1).trimmed() != name) continue;
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualItemRect(Grid()->item(row, 1)).center());
      Settle();
      return;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
  }
  // The Tag column of the grid by the history named in the row.
  std::map<std::string, std::string> ShownTags() {
    QTableWidget* grid = Grid();
    std::map<std::string, std::string> tags;
    if (grid == nullptr) return tags;
    for (int row = 0; row < grid->rowCount(); ++row) {
      QTableWidgetItem* tag = grid->item(row, 0);
      QTableWidgetItem* name = grid->item(row, 1);
      if (tag == nullptr || name == nullptr) continue;
      tags[core::TrimTrailing(name->text().mid(1).toStdString())] = tag->text().toStdString();
    }
    return tags;
  }
};

TEST_F(ModelOpenTags, TheGridShowsEachHistorysTagAfterTheModelIsRead) {
  const char* const items[] = {"OpenModel1", "ImportCommands1"};
  for (const char* item : items) {
    SCOPED_TRACE(item);
    form_.reset();
    calibration::ResetHistories();
    ASSERT_EQ(Start(), -1);
    const std::string model = Cocomo81ModelFile();
    const std::string histories = TaggedHistories();
    ClickTab(editor::gui::kCalibrationPage);
    dialogs.Answer(histories);
    ChooseMenuItem("OpenHistory1");
    std::map<std::string, std::string> shown = ShownTags();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kHistories + 1));  // with the default History1
    for (int k = 1; k <= kHistories; ++k) EXPECT_EQ(shown["Project" + std::to_string(k)], "Yes") << k;

    // The history editor open on a history that is not of the calibration
    // mode.
    const int untagged = calibration::CalibrationMode() == 0 ? 1 : 3;
    ClickRow(QStringLiteral("Project%1").arg(untagged));
    ASSERT_EQ(core::TrimTrailing(core::FieldText(calibration::CurrentHistory()->Name)),
              "Project" + std::to_string(untagged));
    calibration::gui::ShowHistoryEditor();
    QApplication::setActiveWindow(&form());
    Settle();
    dialogs.Answer(model);
    ChooseMenuItem(item);
    ASSERT_EQ(modelfiles::CurrentModel()->ModelKind, 0);
    ASSERT_EQ(form().TabBar()->currentIndex(), editor::gui::kCalibrationPage);

    // Only the histories of the calibration mode keep their tags.
    const uint8_t mode = calibration::CalibrationMode();
    shown = ShownTags();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kHistories + 1));
    for (int k = 1; k <= kHistories; ++k)
      EXPECT_EQ(shown["Project" + std::to_string(k)], k % 3 == mode ? "Yes" : "") << "Project" << k;
    for (const calibration::HistoryRecord* h : calibration::Histories())
      EXPECT_EQ(shown[core::TrimTrailing(core::FieldText(h->Name))], h->Tagged != 0 ? "Yes" : "");

    const calibration::HistoryRecord* current = calibration::CurrentHistory();
    ASSERT_NE(current, nullptr);
    auto* tag = calibration::gui::HistoryEditForm()->findChild<QCheckBox*>(QStringLiteral("TagCheckBox"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->isChecked(), current->Tagged != 0) << core::TrimTrailing(core::FieldText(current->Name));
    calibration::gui::HistoryEditForm()->close();
  }
}

// Under the COCOMO 81 model, a history of another mode than the
// calibration mode tagged by hand in the history editor, then an Open Model
// that brings no model: the dialog cancelled, or a file chosen that is no
// model. The history loses its tag all the same, and the grid and the
// history editor show each history's tag as it now is.
TEST_F(ModelOpenTags, AnOpenModelThatBringsNoModelLeavesTheGridShowingTheTags) {
  const struct {
    const char* what;
    bool cancelled;
  } cases[] = {{"the dialog cancelled", true}, {"a file that is no model", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    calibration::ResetHistories();
    ASSERT_EQ(Start(), -1);
    SelectModel(QStringLiteral("COCOMO_85"));
    ASSERT_EQ(modelfiles::CurrentModel()->ModelKind, 0);
    ClickTab(editor::gui::kCalibrationPage);
    dialogs.Answer(TaggedHistories());
    ChooseMenuItem("OpenHistory1");
    const uint8_t mode = calibration::CalibrationMode();
    const int other = (mode + 1) % 3 == 0 ? 3 : (mode + 1) % 3;  // Project<k> is of mode k % 3
    ClickRow(QStringLiteral("Project%1").arg(other));
    calibration::gui::ShowHistoryEditor();
    auto* tag = calibration::gui::HistoryEditForm()->findChild<QCheckBox*>(QStringLiteral("TagCheckBox"));
    ASSERT_NE(tag, nullptr);
    QTest::mouseClick(tag, Qt::LeftButton, {}, QPoint(8, tag->height() / 2));
    Settle();
    ASSERT_EQ(ShownTags()["Project" + std::to_string(other)], "Yes");
    ASSERT_EQ(calibration::CalibrationMode(), mode);

    const std::string notAModel = folder_.File("notes.mdl");
    std::ofstream(notAModel) << "not a model\r\n";
    QApplication::setActiveWindow(&form());
    Settle();
    dialogs.Answer(c.cancelled ? std::string() : notAModel);
    ChooseMenuItem("OpenModel1");
    ASSERT_EQ(core::TrimTrailing(core::FieldText(modelfiles::CurrentModel()->ShortName)), "COCOMO_85");
    const std::map<std::string, std::string> shown = ShownTags();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kHistories + 1));
    EXPECT_EQ(shown.at("Project" + std::to_string(other)), "");
    for (const calibration::HistoryRecord* h : calibration::Histories())
      EXPECT_EQ(shown.at(core::TrimTrailing(core::FieldText(h->Name))), h->Tagged != 0 ? "Yes" : "");
    EXPECT_FALSE(tag->isChecked());
    calibration::gui::HistoryEditForm()->close();
  }
}

}  // namespace
}  // namespace tormetgui
