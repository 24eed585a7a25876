// The statistics of every calibration method on the worked COCOMO II history
// file, as the Calibration Results window and the calibration report show
// them, against figures worked here independently in double precision from
// the file's projects and the published COCOMO II.2000 values.
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "support/TestPaths.h"

namespace tormetgui {
namespace {

// docs/cocomo2_history.hcmd: effort (PM), duration (months), KSLOC, EAF and
// the sum of the scale-factor values at the project's ratings (PREC, FLEX,
// RESL, TEAM, PMAT of COCOMO II.2000: 3,3,4,3,3 = 3.72 + 3.04 + 2.83 + 3.29 +
// 4.68; 2,3,3,4,4; 3,2,3,3,2; 4,4,4,4,4).
struct Project {
  double effort, duration, ksloc, eaf, scaleFactors;
};
const Project kProjects[] = {{95, 14, 20, 1.10, 17.56},
                             {310, 21, 60, 0.95, 17.55},
                             {780, 28, 120, 1.25, 21.54},
                             {30, 9, 8, 1.0, 12.65}};
// COCOMO II.2000: effort exponent 0.91 + SF / 100; schedule exponent 0.28 +
// 0.2 x SF / 100.
constexpr double kEffortBase = 0.91, kScheduleBase = 0.28, kScheduleShare = 0.2;

// One project as an equation sees it: observed y = c x (x^(exponent + g)) x w.
struct Point {
  double y, x, w, g;
};
std::vector<Point> Points(bool effort) {
  std::vector<Point> points;
  for (const Project& p : kProjects) {
    if (effort) points.push_back({p.effort, p.ksloc, p.eaf, p.scaleFactors / 100});
    else points.push_back({p.duration, p.effort, 1.0, kScheduleShare * p.scaleFactors / 100});
  }
  return points;
}

struct Fit {
  double constant, exponent;
};
Fit RealSpace(const std::vector<Point>& points, double exponent) {
  double sty = 0, stt = 0;
  for (const Point& p : points) {
    const double t = p.w * std::pow(p.x, exponent + p.g);
    sty += t * p.y;
    stt += t * t;
  }
  return {sty / stt, exponent};
}
Fit LogSpace(const std::vector<Point>& points, double exponent) {
  double sum = 0;
  for (const Point& p : points) sum += std::log(p.y) - std::log(p.w) - (exponent + p.g) * std::log(p.x);
  return {std::exp(sum / points.size()), exponent};
}
// ln(y / w) - g ln x = ln c + exponent ln x, by least squares.
Fit LogLogRegression(const std::vector<Point>& points) {
  double n = points.size(), su = 0, suu = 0, sv = 0, suv = 0;
  for (const Point& p : points) {
    const double u = std::log(p.x), v = std::log(p.y / p.w) - p.g * u;
    su += u, suu += u * u, sv += v, suv += u * v;
  }
  const double d = n * suu - su * su;
  return {std::exp((suu * sv - su * suv) / d), (n * suv - su * sv) / d};
}

struct Statistics {
  double rSquared = 0, standardError = 0, sse = 0, logSse = 0, mre = 0;
  std::array<int, 5> pred{};  // how many within 10, 15, 20, 25, 30 % of the actual
};
Statistics Of(const std::vector<Point>& points, const Fit& fit) {
  Statistics s;
  double mean = 0, sst = 0;
  for (const Point& p : points) mean += p.y / points.size();
  for (const Point& p : points) {
    const double estimate = fit.constant * p.w * std::pow(p.x, fit.exponent + p.g);
    const double relative = std::fabs(p.y - estimate) / p.y;  // of the actual
    s.sse += (p.y - estimate) * (p.y - estimate);
    s.logSse += std::pow(std::log(p.y) - std::log(estimate), 2);
    sst += (p.y - mean) * (p.y - mean);
    s.mre += relative / points.size();
    for (int k = 0; k < 5; ++k) s.pred[k] += relative <= 0.10 + 0.05 * k ? 1 : 0;
  }
  const double n = points.size();
  s.rSquared = 1 - (n - 1) * s.sse / ((n - 2) * sst);
  s.standardError = std::sqrt(s.sse / (n - 2));
  return s;
}

QString Fixed(double value, int decimals) { return QLocale(QLocale::English).toString(value, 'f', decimals); }

class CalibrationStatistics : public TormetFileDialogsTest {
 protected:
  static std::string Label(QWidget* window, const char* name) {
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text().toStdString() : "<none>";
  }
  // The results window's statistics as the user reads them.
  void ExpectShown(QWidget* results, const Statistics& s) {
    EXPECT_EQ(Label(results, "Used"), "4");
    EXPECT_EQ(Label(results, "Stat1"), Fixed(s.rSquared, 2).toStdString());
    EXPECT_EQ(Label(results, "Stat2"), Fixed(s.standardError, 0).toStdString());
    EXPECT_EQ(Label(results, "Stat3"), Fixed(s.sse, 0).toStdString());
    EXPECT_EQ(Label(results, "Stat4"), Fixed(s.mre, 2).toStdString());
    EXPECT_EQ(Label(results, "Stat5"), Fixed(s.logSse, 5).toStdString());
    const char* const preds[] = {"Pred10", "Pred15", "Pred20", "Pred25", "Pred30"};
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(Label(results, preds[k]), std::to_string(s.pred[k] * 100 / 4) + " %") << preds[k];
  }
  // The totals row of the report "Show Details" opens: the mean |% error| and
  // the PRED percentages (whole numbers, cut).
  void ExpectReportTotals(QWidget* results, const Statistics& s) {
    QTest::mouseClick(results->findChild<QPushButton*>(QStringLiteral("ReportButton")), Qt::LeftButton);
    Settle();
    QList<calibration::gui::TReportForm*> reports = form().findChildren<calibration::gui::TReportForm*>();
    ASSERT_EQ(reports.size(), 1);
    auto* list = reports.front()->findChild<QTreeWidget*>(QStringLiteral("TheList"));
    QTreeWidgetItem* totals = list->topLevelItem(list->topLevelItemCount() - 1);
    EXPECT_EQ(totals->text(6).toStdString(), Fixed(100 * s.mre, 2).toStdString() + "%");
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(totals->text(10 + k).toStdString(), std::to_string(s.pred[k] * 100 / 4) + "%") << k;
    delete reports.front();
  }
};

// Method 2 worked by hand: A 2.9362, relative errors 0.121, 0.234, 0.029,
// 0.155, so MRE 0.13 and PRED(.10) to PRED(.30) 25, 50, 75, 100, 100 %.
TEST_F(CalibrationStatistics, EveryMethodOnTheWorkedCocomoIIHistories) {
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(core::TrimTrailing(core::FieldText(modelfiles::CurrentModel()->ShortName)), "COCOMO_II.2000_Waterfall");
  dialogs.Answer((std::filesystem::path(PELMAR_TEST_DATA).parent_path().parent_path() / "docs" /
                  "cocomo2_history.hcmd").string());
  ChooseMenuItem("ImportCommands1");
  ASSERT_EQ(calibration::Histories().size(), 4u);
  ClickTab(editor::gui::kCalibrationPage);
  ChoosePopupItem("TagAll");
  const std::vector<Point> effort = Points(true), schedule = Points(false);
  struct Case {
    const char* item;
    Fit fit;
    const std::vector<Point>* points;
  };
  const Case cases[] = {
      {"CalibrateEffortEquationConstantExponent1", LogLogRegression(effort), &effort},
      {"CalibrateEffortEquationConstant1", RealSpace(effort, kEffortBase), &effort},
      {"CalibrateEffortEquationConstantCOCOMOIIStyle1", LogSpace(effort, kEffortBase), &effort},
      {"CalibrateScheduleEquationConstantExponent1", LogLogRegression(schedule), &schedule},
      {"CalibrateScheduleEquationConstant1", RealSpace(schedule, kScheduleBase), &schedule},
      {"CalibrateScheduleEquationConstantCOCOMOIIStyle1", LogSpace(schedule, kScheduleBase), &schedule},
  };
  const Statistics method2 = Of(effort, cases[1].fit);
  ASSERT_EQ(Fixed(method2.mre, 2), QStringLiteral("0.13"));
  ASSERT_EQ(method2.pred, (std::array<int, 5>{1, 2, 3, 4, 4}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ChoosePopupItem(c.item);
    QWidget* results = ResultsWindow();
    ASSERT_NE(results, nullptr);
    const Statistics expected = Of(*c.points, c.fit);
    ExpectShown(results, expected);
    ExpectReportTotals(results, expected);
    results->close();
  }
}

}  // namespace
}  // namespace tormetgui
