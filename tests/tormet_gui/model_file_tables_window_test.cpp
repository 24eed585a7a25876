// Model files through the File menu of the real window. A model file whose
// effort distribution does not total opens with the table named and kept as
// the file holds it; neither save writes it until the user corrects the table
// on its page. Save Model As shows a model's name in UTF-8 in the program's
// own save dialog, and the file written under it reads back.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMessageBox>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TormetWindowFixture.h"
#include "core/ReplacingOutput.h"
#include "core/PadCopy.h"
#include "support/WideText.h"
#include "editor/Preferences.h"
#include "modelfiles/ModelFileReader.h"
#include "modelfiles/ModelFileWriter.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/QtOwnDialogs.h"
#include "support/SaveDialogGesture.h"
#include "support/ScopedVariable.h"
#include "support/SmallDisk.h"

namespace tormetgui {
namespace {

namespace fs = std::filesystem;

constexpr int kPD = 1;
constexpr int kMedium = 2;

class ModelFileTablesWindow : public TormetFileDialogsTest {
 protected:
  void SetUp() override {
    TormetFileDialogsTest::SetUp();
    ASSERT_EQ(Start(), -1);
  }
  // COCOMO_85 with its Organic PD share of the Medium column 10 points over
  // (the column totals 110 %), saved as a model file.
  std::string WriteOverTotalled() {
    models::ModelRecord copy = *models::FindModelByName("COCOMO_85");
    copy.Next = nullptr;
    copy.PhaseEffortDistribution[0][kPD][kMedium] += 10;
    models::ModelRecord* edited = modelfiles::CurrentModel();
    modelfiles::SetCurrentModel(&copy);
    const std::string path = folder_.File("over.mdl");
    EXPECT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(edited);
    return path;
  }
  bool Said(const std::string& text) const {
    for (const std::string& shown : BoxTexts())
      if (shown.find(text) != std::string::npos) return true;
    return false;
  }
  QString Text(const char* label) const {
    auto* widget = form_->findChild<QLabel*>(QString::fromLatin1(label));
    return widget == nullptr ? QStringLiteral("(none)") : widget->text().trimmed();
  }
};

TEST_F(ModelFileTablesWindow, AnEffortColumnOfOneHundredAndTenPerCentIsNamedAndSavedOnlyOnceCorrected) {
  const std::string path = WriteOverTotalled();
  const std::string fault = "the Effort Distribution (Organic, Medium) totals 110%, not 100%";
  dialogs.Answer(path);
  ChooseMenuItem("OpenModel1");
  EXPECT_EQ(BoxTexts().back(),
            "In the model file " + path + ", " + fault + ".  The model is not saved until its tables total.");

  // The page shows the column as the file holds it.
  ClickTab(editor::gui::kEffortDistributionPage);
  auto* organic = form().findChild<QRadioButton*>(QStringLiteral("EFF_RadioButton1"));
  ASSERT_NE(organic, nullptr);
  QTest::mouseClick(organic, Qt::LeftButton, {}, QPoint(8, organic->height() / 2));
  Settle();
  ui::TMyEdit* pdMedium = form().Cell(kPD + 1, kMedium + 1);
  EXPECT_EQ(pdMedium->text().trimmed(), QStringLiteral("26.00"));
  EXPECT_EQ(Text("EFF_Tot3"), QStringLiteral("110.00"));

  // Neither save shows its dialog; each says which table does not total.
  const std::size_t dialogsShown = dialogs.Shown().size();
  for (const char* save : {"SaveModelAs1", "SaveModel1"}) {
    boxes.Clear();
    ChooseMenuItem(save);
    EXPECT_EQ(dialogs.Shown().size(), dialogsShown) << save;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The model was not saved: " + fault + ".  Correct it first."})
        << save;
  }
  EXPECT_EQ(pdMedium->text().trimmed(), QStringLiteral("26.00"));

  // Corrected on the page, it saves, and the estimation program reads it.
  TypeInto(pdMedium, QStringLiteral("16"));
  form().ReleaseActiveControl();
  Settle();
  EXPECT_EQ(Text("EFF_Tot3"), QStringLiteral("100.00"));
  boxes.Clear();
  const std::string corrected = folder_.File("corrected.mdl");
  dialogs.Answer(corrected);
  ChooseMenuItem("SaveModelAs1");
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
  ASSERT_TRUE(fs::exists(corrected));
  const models::LoadResult read = modelfiles::DBLoad(corrected);
  EXPECT_EQ(read.error, 0) << boxes.LastText();
}

// A COCOMO II model keeps its three mode tables alike and its page shows mode
// 1 alone. A column of 110 % in any of the three modes is named as the model
// opens, kept as the file holds it (never replaced by mode 1's values), and
// refused by Save Model As; an edit of the shown table, which the other modes
// follow, corrects it, and the model then saves and reads back.
TEST_F(ModelFileTablesWindow, EachModeOfACocomoIIEffortTableIsRefusedUntilTheShownTableIsEdited) {
  const char* const modes[] = {"Organic, ", "", "Embedded, "};
  constexpr int kDD = 2;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    models::ModelRecord copy = *models::FindModelByName("COCOMO_II.2000_Waterfall");
    copy.Next = nullptr;
    core::PadCopy("Over " + std::to_string(mode), copy.ShortName);
    const float pd = copy.PhaseEffortDistribution[1][kPD][kMedium];
    const float dd = copy.PhaseEffortDistribution[1][kDD][kMedium];
    const float over = copy.PhaseEffortDistribution[mode][kPD][kMedium] + 10;
    copy.PhaseEffortDistribution[mode][kPD][kMedium] = over;
    models::ModelRecord* edited = modelfiles::CurrentModel();
    modelfiles::SetCurrentModel(&copy);
    const std::string path = folder_.File("over" + std::to_string(mode) + ".mdl");
    ASSERT_TRUE(modelfiles::SaveModelFile(path, true));
    modelfiles::SetCurrentModel(edited);

    const std::string fault =
        std::string("the Effort Distribution (") + modes[mode] + "Medium) totals 110%, not 100%";
    boxes.Clear();
    dialogs.Answer(path);
    ChooseMenuItem("OpenModel1");
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(),
              "In the model file " + path + ", " + fault + ".  The model is not saved until its tables total.");
    models::ModelRecord* opened = modelfiles::CurrentModel();
    EXPECT_FLOAT_EQ(opened->PhaseEffortDistribution[mode][kPD][kMedium], over);

    // Save Model As is refused, and the column stays as the file holds it.
    const std::size_t dialogsShown = dialogs.Shown().size();
    boxes.Clear();
    ChooseMenuItem("SaveModelAs1");
    EXPECT_EQ(dialogs.Shown().size(), dialogsShown);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The model was not saved: " + fault + ".  Correct it first."});
    EXPECT_FLOAT_EQ(opened->PhaseEffortDistribution[mode][kPD][kMedium], over);

    // Two cells of the shown table edited, its column still 100 %: the
    // other modes follow it, and the model saves.
    ClickTab(editor::gui::kEffortDistributionPage);
    TypeInto(form().Cell(kPD + 1, kMedium + 1), QString::number(pd - 1, 'f', 2));
    TypeInto(form().Cell(kDD + 1, kMedium + 1), QString::number(dd + 1, 'f', 2));
    form().ReleaseActiveControl();
    ClickTab(0);
    EXPECT_EQ(Text("EFF_Tot3"), QStringLiteral("100.00"));
    boxes.Clear();
    const std::string corrected = folder_.File("corrected" + std::to_string(mode) + ".mdl");
    dialogs.Answer(corrected);
    ChooseMenuItem("SaveModelAs1");
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    for (int m = 0; m < 3; ++m) EXPECT_FLOAT_EQ(opened->PhaseEffortDistribution[m][kPD][kMedium], pd - 1) << m;
    const models::LoadResult read = modelfiles::DBLoad(corrected);
    EXPECT_EQ(read.error, 0) << boxes.LastText();
  }
}

// The proposed name as the dialog's name field shows it, accepted with Save.
TEST_F(ModelFileTablesWindow, SaveModelAsShowsTheNameInUtf8) {
  platform::QtFileDialogs real(&form());
  platform::InstallFileDialogs(&real);
  editor::Dialogs().saveModel.folder = folder_.Path().string();
  const auto times = test_support::Repeated;
  struct Case {
    const char* what;
    std::string name;      // as the model holds it
    std::string proposed;  // in UTF-8
  };
  const Case cases[] = {
      {"ASCII", "R&D (phase 2), 50% don't", "R&D (phase 2), 50% don't.mdl"},
      {"2 bytes", "Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e.mdl"},
      {"3 bytes", times("\xE3\x83\x97", 60), times("\xE3\x83\x97", 60) + ".mdl"},
      {"4 bytes", times("\xF0\x9D\x84\x9E", 62), times("\xF0\x9D\x84\x9E", 62) + ".mdl"},
      {"Windows-1252, cut", times("\xE9", 250), times("\xC3\xA9", 125) + ".mdl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(modelfiles::TormetCommand("92 \"" + c.name + "\""));
    QString shown;
    platform::InstallModalObserver([&](QDialog& dialog) {
      auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      ASSERT_NE(field, nullptr);
      ASSERT_NE(buttons, nullptr);
      shown = field->text();
      QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
      if (dialog.isVisible()) dialog.reject();
    });
    ChooseMenuItem("SaveModelAs1");
    platform::InstallModalObserver(nullptr);
    // A model keeps its file's path in 255 bytes: the name proposed is cut
    // where its path would be longer, so that the save takes it.
    const std::string proposed =
        test_support::FittingFileName(c.proposed, modelfiles::kModelPathLimit - (folder_.Path().string() + "/").size());
    EXPECT_EQ(shown, QString::fromStdString(proposed));
    const fs::path written = folder_.Path() / proposed;
    EXPECT_LE(written.string().size(), modelfiles::kModelPathLimit);
    ASSERT_TRUE(fs::exists(written)) << boxes.LastText();
    boxes.Clear();
    EXPECT_EQ(modelfiles::DBLoad(written.string()).error, 0) << boxes.LastText();
    fs::remove(written);
  }
}

// Save Model As over a file with a second name, which is written in place
// and has its old content kept in the private folder: where that folder's
// disk (a tmpfs of 20 MiB) has no room for the 12 MiB the file stores, the
// save dialog asks nothing, the one box says why, naming the folder and the
// sizes, and the file keeps its bytes.
TEST_F(ModelFileTablesWindow, SaveModelAsOverAFileThatCannotBeKeptAsksNothingAndSaysWhy) {
  const std::string state = folder_.File("state");
  fs::create_directory(state);
  const test_support::SmallDisk disk(state, 20 << 20);
  if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
  const test_support::ScopedVariable stateHome("XDG_STATE_HOME", state);
  platform::QtFileDialogs real(&form());
  platform::InstallFileDialogs(&real);
  editor::Dialogs().saveModel.folder = folder_.Path().string();
  const std::string path = folder_.File("team.mdl"), old(12 << 20, 'o');
  std::ofstream(path, std::ios::binary) << old;
  fs::create_hard_link(path, folder_.File("other.mdl"));
  test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
  platform::InstallModalObserver([](QDialog& dialog) { test_support::TypeNameAndSave(dialog, "team.mdl"); });
  boxes.Clear();
  ChooseMenuItem("SaveModelAs1");
  platform::InstallModalObserver(nullptr);
  const std::string refusal = core::DecideWrite(path).refusal;
  EXPECT_EQ(qtOwn.Shown(), QStringList{});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open file.  " + refusal + ":\r" + path});
  EXPECT_NE(refusal.find("12,582,912 bytes as stored"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(" in the private folder " + state + "/pelmar, "), std::string::npos) << refusal;
  EXPECT_EQ(fs::file_size(path), old.size());
}

}  // namespace
}  // namespace tormetgui
