// The results window opened by the six calibrate commands, its copy into the
// model, and the calibration report it opens with its CSV export.
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <cmath>
#include <functional>

#include "CalibrationGuiFixture.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "platform/qt/WindowPrint.h"
#include "support/FormPlacement.h"

namespace calibration_gui_test {
namespace {

class ResultsWindow : public CalibrationGuiTest {
 protected:
  void SetUp() override {
    CalibrationGuiTest::SetUp();
    AddReference();
    calibration::SetCalibrationMode(0);  // the fixture's histories are organic
  }
  // The first number in a label's text.
  float Number(const char* name) {
    QRegularExpression number(QStringLiteral("-?[0-9][0-9,]*\\.?[0-9]*"));
    QString text = QString::fromStdString(Shown(&Results(), name));
    QString match = number.match(text).captured(0).remove(QLatin1Char(','));
    return match.toFloat();
  }
  void Click(const char* name) {
    QTest::mouseClick(Named<QAbstractButton>(&Results(), name), Qt::LeftButton);
    Settle();
  }
};

TEST_F(ResultsWindow, EachMethodShowsItsEquationSourcesAndStatistics) {
  struct Case {
    int method;
    const char* radio;
    float constant;
    float exponent;
    const char* constantSource;
    const char* used;
    const char* rSquared;  // empty: not checked
  };
  const Case cases[] = {
      {1, "EffortRadioButton", 3.92502f, 0.98950f, "Constant & Exponent Calibration", "3", "0.96"},
      {2, "EffortRadioButton", 3.09918f, 1.05f, "Constant Calibration -- COCOMO 81 Style", "3", "0.98"},
      {3, "EffortRadioButton", 3.14402f, 1.05f, "Constant Calibration -- COCOMO II Style", "3", ""},
      {4, "ScheduleRadioButton", 2.98793f, 0.32410f, "Constant & ExponentCalibration", "4", ""},
      {5, "ScheduleRadioButton", 2.21470f, 0.38f, "Constant Calibration -- COCOMO 81 Style", "4", ""},
      {6, "ScheduleRadioButton", 2.30829f, 0.38f, "Constant Calibration -- COCOMO II Style", "4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Results().hide();
    calibration::gui::CalibrateClick(c.method);
    EXPECT_TRUE(Results().isVisible());
    EXPECT_TRUE(Named<QRadioButton>(&Results(), c.radio)->isChecked());
    std::string equation = Shown(&Results(), "Equation");
    EXPECT_EQ(equation.substr(0, 6), c.method <= 3 ? "Effort" : "Schedu");
    EXPECT_NEAR(Number("Equation"), c.constant, 1e-4 * c.constant + 5e-5);
    EXPECT_NEAR(Number("ExponentLabel"), c.exponent, 1e-4);
    EXPECT_EQ(Shown(&Results(), "ConstantSource"), c.constantSource);
    EXPECT_EQ(Shown(&Results(), "Used"), c.used);
    EXPECT_EQ(Shown(&Results(), "Cal_Mode"), "Organic");
    if (*c.rSquared != '\0') {
      EXPECT_EQ(Shown(&Results(), "Stat1"), c.rSquared);
    }
  }
  // The radio buttons switch between the two equations' last results.
  Click("EffortRadioButton");
  EXPECT_NEAR(Number("Equation"), 3.14402f, 5e-4);
  Click("ScheduleRadioButton");
  EXPECT_NEAR(Number("Equation"), 2.30829f, 5e-4);
}

TEST_F(ResultsWindow, BeforeAnyCalibrationTheSourcesShowDashes) {
  Results().SelectEquation(0);
  EXPECT_EQ(Shown(&Results(), "ConstantSource").substr(0, 3), "---");
  EXPECT_EQ(Shown(&Results(), "ExponentSource").substr(0, 3), "---");
}

TEST_F(ResultsWindow, BadDataGivesTheBoxAndNoWindow) {
  calibration::ResetHistories();
  AddAll({{"A", 1000, 50, 10}, {"B", 2000, 50, 10}, {"C", 3000, 50, 10}});
  calibration::gui::CalibrateClick(2);
  EXPECT_FALSE(Results().isVisible());
  EXPECT_EQ(boxes_.LastText(), "Bad data.  Do all the data points have the same Actual Effort?");
}

TEST_F(ResultsWindow, PersonHoursMultiplyTheShownEffortConstant) {
  modelfiles::SetEffortInPersonHours(true);
  calibration::gui::CalibrateClick(2);
  EXPECT_NEAR(Number("Equation"), 3.09918f * static_cast<float>(model_->HoursPerPM), 0.05f);
}

TEST_F(ResultsWindow, CopyEquationWritesTheCalibrationModesSlotOnly) {
  const auto before = model_->Equations;
  model_->Modified = 0;
  calibration::gui::CalibrateClick(1);
  Click("Button1");
  EXPECT_NEAR(model_->Equations[0][0][0], 3.92502f, 5e-4);
  EXPECT_NEAR(model_->Equations[0][0][1], 0.98950f, 1e-4);
  EXPECT_EQ(model_->Equations[0][1], before[0][1]);
  EXPECT_EQ(model_->Equations[0][2], before[0][2]);
  EXPECT_EQ(model_->Equations[1], before[1]);
  EXPECT_EQ(model_->Modified, 1);
}

TEST_F(ResultsWindow, ShowDetailsOpensTheReportAndExportsItsCsv) {
  calibration::gui::CalibrateClick(2);
  Click("ReportButton");
  QList<calibration::gui::TReportForm*> reports = main_->findChildren<calibration::gui::TReportForm*>();
  ASSERT_EQ(reports.size(), 1);
  calibration::gui::TReportForm* report = reports.front();
  EXPECT_TRUE(report->isVisible());
  auto* list = Named<QTreeWidget>(report, "TheList");
  EXPECT_EQ(list->topLevelItemCount(), 3 + 3);  // three histories, the gap, the totals' heading and the totals
  EXPECT_EQ(list->headerItem()->text(4), QStringLiteral("Normalized Effort (PM)"));
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("H1"));
  // Ctrl+P prints the report window and the history editor.
  QStringList printed;
  platform::SetWindowPrintSink([&printed](const QString& title, const QImage&) {
    printed << title;
    return true;
  });
  QTest::keyClick(report, Qt::Key_P, Qt::ControlModifier);
  calibration::gui::ShowHistoryEditor();
  calibration::gui::HistoryEditForm()->activateWindow();
  Settle();
  QTest::keyClick(calibration::gui::HistoryEditForm(), Qt::Key_P, Qt::ControlModifier);
  platform::SetWindowPrintSink(nullptr);
  EXPECT_EQ(printed, (QStringList{QStringLiteral("Tormet Calibration Report"), QStringLiteral("Edit History")}));

  std::string path = dir_.File("report.csv");
  dialogs_.Answer("");
  EXPECT_FALSE(report->ExportClick());
  EXPECT_FALSE(fs::exists(path));
  dialogs_.Answer(path);
  QTest::mouseClick(Named<QPushButton>(report, "Export"), Qt::LeftButton);
  std::vector<std::string> lines = test_support::CrLfLines(ReadBytes(path));
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9].substr(0, 17), "History,Exponent,");
  EXPECT_EQ(editor::Dialogs().csvFolder, fs::path(path).parent_path().string());

  boxes_.Clear();
  dialogs_.Answer(dir_.File("missing/report.csv"));
  EXPECT_FALSE(report->ExportClick());
  // "Can't open file.", why, and which file.
  EXPECT_EQ(boxes_.LastText(), "Can't open file.  No such file or directory:\r" + dir_.File("missing/report.csv"));
  report->close();
  Settle();
}

// The report opens centred on the screen, not over the main window's top
// left, and closes with its Close button and with Escape.
TEST_F(ResultsWindow, TheReportOpensCentredAndCloses) {
  main_->setGeometry(test_support::ScreenArea().adjusted(0, 0, -100, -100));
  main_->show();
  calibration::gui::CalibrateClick(2);
  struct Case {
    const char* how;
    std::function<void(calibration::gui::TReportForm&)> close;
  };
  const Case cases[] = {
      {"Close button",
       [](calibration::gui::TReportForm& report) {
         QTest::mouseClick(Named<QPushButton>(&report, "CloseButton"), Qt::LeftButton);
       }},
      {"Escape",
       [](calibration::gui::TReportForm& report) {
         QWidget* list = Named<QTreeWidget>(&report, "TheList");
         list->setFocus();
         QTest::keyClick(list, Qt::Key_Escape);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Click("ReportButton");
    QList<calibration::gui::TReportForm*> reports = main_->findChildren<calibration::gui::TReportForm*>();
    ASSERT_EQ(reports.size(), 1);
    QPointer<calibration::gui::TReportForm> report = reports.front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report.data()));
    test_support::ExpectPlaced(*report, test_support::ScreenArea());
    EXPECT_NE(report->frameGeometry().topLeft(), main_->frameGeometry().topLeft());
    report->activateWindow();
    c.close(*report);
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull()) << "the closed report is freed";
  }
}

// The reference fixture's three projects with a size, worked by hand in double
// precision: t = EAF x KSLOC^1.05, A = sum(t y) / sum(t t), SSE = sum (y - A t)^2
// (A 3.09918, as the engine's reference).
struct HandFit {
  double constant = 0, sse = 0;
  std::vector<double> t, y;
};
HandFit ReferenceEffortByHand() {
  HandFit fit;
  const double ksloc[] = {10, 50, 120}, eaf[] = {1.0, 1.2, 0.9 * 1.1}, effort[] = {40, 200, 480};
  double sty = 0, stt = 0;
  for (int k = 0; k < 3; ++k) {
    fit.t.push_back(eaf[k] * std::pow(ksloc[k], 1.05));
    fit.y.push_back(effort[k]);
    sty += fit.t[k] * fit.y[k];
    stt += fit.t[k] * fit.t[k];
  }
  fit.constant = sty / stt;
  for (int k = 0; k < 3; ++k) fit.sse += std::pow(fit.y[k] - fit.constant * fit.t[k], 2);
  return fit;
}

// One figure of hours per person-month, the model's, in all a calibration
// shows: the equation's constant, the statistics and the report's rows, each
// of which recomputes from the equation shown.
TEST_F(ResultsWindow, PersonHoursCountTheModelsHoursEverywhere) {
  const HandFit fit = ReferenceEffortByHand();
  ASSERT_NEAR(fit.constant, 3.09918, 1e-4);
  struct Case {
    int hours;
    bool personHours;
  };
  for (const Case c : {Case{152, false}, Case{152, true}, Case{160, false}, Case{160, true}}) {
    SCOPED_TRACE(std::to_string(c.hours) + (c.personHours ? " hours, in PH" : " hours, in PM"));
    model_->HoursPerPM = static_cast<int16_t>(c.hours);
    modelfiles::SetEffortInPersonHours(c.personHours);
    const double unit = c.personHours ? c.hours : 1.0;
    calibration::gui::CalibrateClick(2);
    const double shown = Number("Equation");
    EXPECT_NEAR(shown, fit.constant * unit, 1e-4 * unit + 5e-5);
    const double sse = fit.sse * unit * unit;  // single precision: the last digits may differ
    EXPECT_NEAR(Number("Stat3"), sse, 2e-6 * sse + 0.5);
    EXPECT_EQ(Shown(&Results(), "Stat4"), "0.10");  // the relative errors do not depend on the unit
    Click("ReportButton");
    QList<calibration::gui::TReportForm*> reports = main_->findChildren<calibration::gui::TReportForm*>();
    ASSERT_EQ(reports.size(), 1);
    auto* list = Named<QTreeWidget>(reports.front(), "TheList");
    EXPECT_EQ(list->headerItem()->text(5).toStdString(),
              c.personHours ? "Estimated Effort (PH)" : "Estimated Effort (PM)");
    for (int k = 0; k < 3; ++k) {
      auto value = [&](int column) { return list->topLevelItem(k)->text(column).remove(QLatin1Char(',')).toDouble(); };
      EXPECT_NEAR(value(4), fit.y[k] * unit, 0.006) << "actual, row " << k;
      EXPECT_NEAR(value(5), shown * fit.t[k], 1e-5 * value(5) + 0.006) << "estimate from the equation shown, row " << k;
    }
    delete reports.front();
  }
}

// The schedule constant in person-hours: C / HPM^F with the model's hours.
TEST_F(ResultsWindow, PersonHoursDivideTheScheduleConstantByTheModelsHours) {
  const double constant = 2.21470, exponent = 0.38;  // method 5 on the reference fixture
  for (int hours : {152, 160}) {
    model_->HoursPerPM = static_cast<int16_t>(hours);
    modelfiles::SetEffortInPersonHours(true);
    calibration::gui::CalibrateClick(5);
    EXPECT_NEAR(Number("Equation"), constant / std::pow(hours, exponent), 1e-4) << hours;
  }
}

}  // namespace
}  // namespace calibration_gui_test
