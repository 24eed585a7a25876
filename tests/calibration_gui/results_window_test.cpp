// The results window opened by the six calibrate commands, its copy into the
// model, and the calibration report it opens with its CSV export.
#include <QContextMenuEvent>
#include <QMenu>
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
  // A right click in the histories grid, then a click on the pop-up's item.
  void ChooseFromHistoryMenu(const char* name) {
    QWidget* viewport = Page().Grid()->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &click);
    QMenu* popup = Page().PopupMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    QAction* item = calibration::gui::FindMenuAction(popup, name);
    ASSERT_NE(item, nullptr) << name;
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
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
  // Ctrl+P in each calibration window, the one in front, prints it whole.
  calibration::gui::ShowHistoryEditor();
  std::vector<std::string> printed;  // title and size of each picture printed
  platform::SetWindowPrintSink([&printed](const QString& title, const QImage& picture) {
    printed.push_back(title.toStdString() + " " + std::to_string(picture.width()) + "x" +
                      std::to_string(picture.height()));
    return true;
  });
  std::vector<std::string> expected;
  for (QWidget* window : {static_cast<QWidget*>(&Results()), static_cast<QWidget*>(report),
                          static_cast<QWidget*>(calibration::gui::HistoryEditForm())}) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    Settle();
    expected.push_back(window->windowTitle().toStdString() + " " + std::to_string(window->width()) + "x" +
                       std::to_string(window->height()));
  }
  platform::SetWindowPrintSink(nullptr);
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(expected.front().substr(0, 20), "Calibration Results ");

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

// The reference fixture's three projects with a size, as projects that
// counted 120, 200 and 152 hours a month, worked by hand in double precision:
// y = effort x hours / 152 (person-months of 152 hours), t = EAF x
// KSLOC^1.05, A = sum(t y) / sum(t t); in person-hours every effort is
// person-months of 152 hours times 152, so a project's actual hours are its
// effort times its own hours (40 x 120 = 4,800).
struct HandFit {
  double constant = 0;
  std::vector<double> t, y;
  // Sum of (y - A t)^2 with both in the unit (1 person-month or 152 hours).
  double Sse(double unit) const {
    double sse = 0;
    for (std::size_t k = 0; k < t.size(); ++k) sse += std::pow(unit * (y[k] - constant * t[k]), 2);
    return sse;
  }
};
constexpr int kProjectHours[] = {120, 200, 152};
HandFit ReferenceEffortByHand() {
  HandFit fit;
  const double ksloc[] = {10, 50, 120}, eaf[] = {1.0, 1.2, 0.9 * 1.1}, effort[] = {40, 200, 480};
  double sty = 0, stt = 0;
  for (int k = 0; k < 3; ++k) {
    fit.t.push_back(eaf[k] * std::pow(ksloc[k], 1.05));
    fit.y.push_back(effort[k] * kProjectHours[k] / 152.0);
    sty += fit.t[k] * fit.y[k];
    stt += fit.t[k] * fit.t[k];
  }
  fit.constant = sty / stt;
  return fit;
}

// The calibration of a model of 152 or 160 hours a month on histories of
// their own hours, in person-months and in person-hours, by a right click in
// the histories grid and a click on the calibrate command: the report lists
// each history's own hours and its estimate in hours of the same count; the
// statistics of the results window and the report are of those hours; the
// equation shown is for person-hours of the model's person-months.
TEST_F(ResultsWindow, PersonHoursAreEachProjectsOwnHours) {
  const HandFit fit = ReferenceEffortByHand();
  ASSERT_NEAR(fit.constant, 3.25908, 1e-5);
  const std::vector<HistoryRecord*> histories = calibration::Histories();
  for (int k = 0; k < 3; ++k) histories[static_cast<std::size_t>(k)]->HoursPerPM = static_cast<int16_t>(kProjectHours[k]);
  host_->show();
  struct Case {
    int modelHours;
    bool personHours;
    const char* actual[3];  // the report's actual efforts, as shown
  };
  const Case cases[] = {
      {160, true, {"4,800.00", "40,000.00", "72,960.00"}},
      {152, true, {"4,800.00", "40,000.00", "72,960.00"}},
      {160, false, {"31.58", "263.16", "480.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.modelHours) + (c.personHours ? " hours, in PH" : " hours, in PM"));
    model_->HoursPerPM = static_cast<int16_t>(c.modelHours);
    modelfiles::SetEffortInPersonHours(c.personHours);
    calibration::gui::ShowCalibrationPage();
    ChooseFromHistoryMenu("CalibrateEffortEquationConstant1");
    ASSERT_TRUE(Results().isVisible());
    const double unit = c.personHours ? 152.0 : 1.0;
    const double shownConstant = fit.constant * (c.personHours ? c.modelHours : 1.0);
    EXPECT_NEAR(Number("Equation"), shownConstant, 1e-4 * shownConstant + 5e-5);
    const double sse = fit.Sse(unit);  // single precision: the last digits may differ
    EXPECT_NEAR(Number("Stat3"), sse, 1e-5 * sse + 0.5);
    EXPECT_NEAR(Number("Stat2"), std::sqrt(sse), 1e-5 * std::sqrt(sse) + 0.5);  // three histories: sqrt(SSE / 1)
    Click("ReportButton");
    QList<calibration::gui::TReportForm*> reports = main_->findChildren<calibration::gui::TReportForm*>();
    ASSERT_EQ(reports.size(), 1);
    auto* list = Named<QTreeWidget>(reports.front(), "TheList");
    EXPECT_EQ(list->headerItem()->text(4).toStdString(), c.personHours ? "Actual Effort (PH)" : "Normalized Effort (PM)");
    for (int k = 0; k < 3; ++k) {
      QTreeWidgetItem* row = list->topLevelItem(k);
      EXPECT_EQ(row->text(4).toStdString(), c.actual[k]) << "row " << k;
      const double estimate = fit.constant * fit.t[k] * unit;
      EXPECT_NEAR(row->text(5).remove(QLatin1Char(',')).toDouble(), estimate, 1e-5 * estimate + 0.006) << "row " << k;
    }
    const double sumSquares = list->topLevelItem(5)->text(8).remove(QLatin1Char(',')).toDouble();
    EXPECT_NEAR(sumSquares, sse, 1e-5 * sse + 0.05) << "the totals' Error**2";
    EXPECT_EQ(Shown(reports.front(), "Stat2"), Shown(&Results(), "Stat2"));
    delete reports.front();
    Results().hide();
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
