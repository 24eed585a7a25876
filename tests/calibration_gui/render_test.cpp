// Every calibration window rendered once offscreen: each must lay out to a
// sensible size and draw. The pictures go to CALIBRATION_GUI_PNG_DIR when
// that is set (to look at them), else to the test's temporary folder.
#include <QPixmap>
#include <QTabWidget>
#include <cstdlib>

#include "CalibrationGuiFixture.h"

namespace calibration_gui_test {
namespace {

class Render : public CalibrationGuiTest {
 protected:
  void Save(QWidget* widget, const std::string& name) {
    widget->show();
    Settle();
    QPixmap picture = widget->grab();
    EXPECT_GT(picture.width(), 200) << name;
    EXPECT_GT(picture.height(), 100) << name;
    const char* folder = std::getenv("CALIBRATION_GUI_PNG_DIR");
    std::string path = folder != nullptr ? std::string(folder) + "/" + name + ".png" : dir_.File(name + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
  }
};

TEST_F(Render, EveryWindowDraws) {
  AddReference();
  HistoryRecord& h = *calibration::Histories()[1];
  calibration::CopyTextToChars("Ground station software, delivered 2019.", h.Description);
  calibration::SetCalibrationMode(0);
  host_->resize(700, 300);
  Save(host_, "calibration_page");
  calibration::gui::CalibrateClick(1);
  Save(&Results(), "results_window");
  calibration::SetCurrentHistory(&h);
  Page().SelectRow(2);
  calibration::gui::FillHistoryEditForm();
  auto* pages = Named<QTabWidget>(&Editor(), "EditPageControl");
  for (int k = 0; k < 3; ++k) {
    pages->setCurrentIndex(k);
    Save(&Editor(), "history_editor_" + std::to_string(k + 1));
  }
  UseModel(models::BuildCOCOMO87Model, {models::BuildCOCOMOII1997Model, models::BuildCOCOMOII2000Model});
  model_->ModelKind = models::kModelKindCOSYSMO;
  calibration::gui::FillHistoryEditForm();
  Save(&Editor(), "history_editor_4");
}

}  // namespace
}  // namespace calibration_gui_test
