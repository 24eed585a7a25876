// A COCOMO 81 model calibrated by mode in the window, as a user does it:
// Select Model, Import Commands of a file of history lines, tag the organic
// histories from the history grid's pop-up menu, calibrate, Copy Equation,
// Save Model As; the estimation program's loader reads the saved model with
// the new constant.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "support/TestPaths.h"
#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "modelfiles/ModelFileReader.h"
#include "platform/FileDialogs.h"
#include "platform/qt/ModalRunner.h"

namespace tormetgui {
namespace {

using CalibrateByMode = TormetFileDialogsTest;

TEST_F(CalibrateByMode, TheCopiedOrganicConstantIsInTheSavedModel) {
  ASSERT_EQ(Start(), -1);
  SelectModel(QStringLiteral("COCOMO_85"));
  models::ModelRecord& model = *modelfiles::CurrentModel();
  ASSERT_EQ(core::TrimTrailing(core::FieldText(model.ShortName)), "COCOMO_85");
  const auto before = model.Equations;
  dialogs.Answer(std::string(PELMAR_TEST_DATA) + "/calibration/reference.hcmd");
  ChooseMenuItem("ImportCommands1");
  ASSERT_GE(calibration::Histories().size(), 4u);
  ClickTab(editor::gui::kCalibrationPage);
  ChoosePopupItem("TagOrganic");
  EXPECT_EQ(calibration::CalibrationMode(), 0);
  ChoosePopupItem("CalibrateEffortEquationConstant1");
  QWidget* results = ResultsWindow();
  ASSERT_NE(results, nullptr);
  QTest::mouseClick(results->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  Settle();
  const float constant = model.Equations[0][0][0];
  EXPECT_NE(constant, before[0][0][0]) << "the organic effort constant is the calibrated one";
  EXPECT_EQ(model.Equations[0][1], before[0][1]) << "other modes keep theirs";
  EXPECT_EQ(model.Equations[0][2], before[0][2]);
  results->close();

  const std::string path = folder_.File("calibrated.mdl");
  dialogs.Answer(path);
  ChooseMenuItem("SaveModelAs1");
  EXPECT_EQ(model.Modified, 0);
  const models::LoadResult loaded = modelfiles::DBLoad(path);
  ASSERT_EQ(loaded.error, 0);
  EXPECT_EQ(loaded.model->Equations[0][0][0], constant);
  EXPECT_EQ(loaded.model->Equations[0][0][1], model.Equations[0][0][1]);
}

}  // namespace
}  // namespace tormetgui
