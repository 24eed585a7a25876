// Every built-in model, customised on the Milestone Hints and Tabs pages one
// check box at a time by a click, saved with Save Model As and read back by
// the editor's model file reader and by the estimation program's DBLOAD
// reader: whatever the pages let the user make, both programs read.
#include <QCheckBox>

#include "TormetWindowFixture.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/ProgramProfile.h"
#include "core/TextHelpers.h"
#include "editor/MilestoneTabsPage.h"
#include "editor/ModelSelection.h"
#include "editor/TormetProfile.h"
#include "modelfiles/ModelFileReader.h"
#include "models/Catalogue.h"

namespace tormetgui {
namespace {

class SavedCustomizedModels : public TormetFileDialogsTest {
 protected:
  void SetUp() override {
    TormetFileDialogsTest::SetUp();
    ASSERT_EQ(Start(), -1);
  }
  void UseModel(models::ModelRecord* model) {
    EXPECT_TRUE(editor::ApplyModelChoice(model, modelfiles::CurrentModel()));
    editor::editorHooks().ShowModelIdentity();
    Settle();
  }
  void Click(const QString& name) {
    auto* box = form().findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << name.toStdString();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    Settle();
  }
  // Save Model As through the menu; then each program reads the file.
  void SaveAndReadBack(const std::string& what) {
    SCOPED_TRACE(what);
    const models::ModelRecord& saved = *modelfiles::CurrentModel();
    const std::string path = folder_.File("customized.mdl");
    dialogs.Answer(path);
    ChooseMenuItem("SaveModelAs1");
    ASSERT_EQ(saved.Modified, 0) << "saved";
    ExpectRead(path, saved, "the editor");
    core::ResetProgramProfile();  // the estimation program's DBLOAD
    core::BuildMessageTables();
    ExpectRead(path, saved, "the estimation program");
    editor::InstallTormetProfile();
    core::BuildMessageTables();
    boxes.Clear();
  }
  static void ExpectRead(const std::string& path, const models::ModelRecord& saved, const char* reader) {
    const models::LoadResult loaded = modelfiles::DBLoad(path);
    ASSERT_EQ(loaded.error, 0) << reader;
    EXPECT_EQ(loaded.model->PdwStartPermitted, saved.PdwStartPermitted) << reader;
    EXPECT_EQ(loaded.model->DefaultStartPoint, saved.DefaultStartPoint) << reader;
    EXPECT_EQ(loaded.model->VisiblePages, saved.VisiblePages) << reader;
    models::DeleteModelByName(core::TrimTrailing(core::FieldText(loaded.model->ShortName)));
  }
};

TEST_F(SavedCustomizedModels, EveryBoxOfTheMilestoneAndTabPagesSavesAFileBothProgramsRead) {
  std::vector<models::ModelRecord*> builtIns;
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) builtIns.push_back(m);
  ASSERT_EQ(builtIns.size(), 18u);
  for (models::ModelRecord* model : builtIns) {
    const std::string name = core::TrimTrailing(core::FieldText(model->ShortName));
    SCOPED_TRACE(name);
    UseModel(model);
    if (model->ModelKind != models::kModelKindCOSYSMO) {
      ChooseMenuItem("MilestoneHints1");
      for (int round = 0; round < 2; ++round) {
        Click(QStringLiteral("PDW_CheckBox"));
        SaveAndReadBack(std::string("PDW_CheckBox, click ").append(std::to_string(round + 1)));
      }
    }
    ChooseMenuItem("Tabs1");
    for (const editor::TabBox& box : editor::TabBoxes()) {
      if (box.tab == 0 || !box.enabled || box.cosysmo != (model->ModelKind == models::kModelKindCOSYSMO)) continue;
      Click(QString::fromLatin1(box.name));
      SaveAndReadBack(box.name);
      Click(QString::fromLatin1(box.name));
    }
  }
}

}  // namespace
}  // namespace tormetgui
