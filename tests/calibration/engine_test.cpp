// The six calibration methods against hand-worked values of a small fixture.
#include <cmath>

#include "CalibrationTestSupport.h"

namespace calibration_test {
namespace {

using calibration::CalibrationResult;
using calibration::CalibrationResultAt;

// Runs the calibration methods on small sets of histories and compares the stored results with
// values worked out by hand. A test adds histories, which are tagged unless it says otherwise,
// then calls Run, which clears the boxes and the last error before calibrating. The figures come
// back through the result slot of the method's equation, which the next method for that equation
// overwrites. Tests of data that cannot be fitted call RunCalibrationMethod directly and expect it
// to throw.
class Engine : public CalibrationTest {
 protected:
  void SetUp() override {
    CalibrationTest::SetUp();
    calibration::SetCalibrationMode(0);
  }
  // Returns a reference to the live slot of calibration mode 0. A test that compares two runs must
  // copy the first result, and one that sets another mode must read its own slot.
  const CalibrationResult& Run(int method) {
    boxes_.Clear();
    core::ClearLastErrorCode();
    EXPECT_TRUE(calibration::RunCalibrationMethod(method));
    return CalibrationResultAt(0, calibration::EquationOfMethod(method));
  }
};

// The tolerance is one part in 10,000, about 0.0003 for a constant of 3.09918. An expected 0 would
// allow no difference.
void ExpectRelative(float actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-4) << what;
}

// Expected values; NAN where the fixture gives none.
struct MethodCase {
  // Methods 1 to 3 fit effort and 4 to 6 schedule. Methods 1 and 4 fit constant and exponent; the
  // others keep the model's exponent.
  int method;
  double constant;
  double exponent;
  double rSquared;
  double standardError;
  int used;
  int error;  // 20 when the size-0 history was skipped, else -1
};

TEST_F(Engine, ReferenceFixture) {
  AddAll(ReferenceProjects());
  // For method 2 each history gives q = product * SCED * (size / 1000) ^ 1.05: 11.22, 72.96 and
  // 150.93. The constant is sum(effort * q) / sum(q * q), or 87,487 / 28,229 = 3.0992. Method 3 is
  // the geometric mean of effort / q: 3.565, 2.741 and 3.180 give 3.144. Methods 5 and 6 do the
  // same with duration against (effort / SCED) ^ 0.38.
  const std::vector<MethodCase> cases = {
      {1, 3.92502, 0.98950, 0.9593, NAN, 3, 20}, {2, 3.09918, 1.05, 0.9827, 29.319, 3, 20},
      {3, 3.14402, 1.05, NAN, NAN, 3, 20},       {4, 2.98793, 0.32410, NAN, NAN, 4, -1},
      {5, 2.21470, 0.38, NAN, NAN, 4, -1},       {6, 2.30829, 0.38, NAN, NAN, 4, -1},
  };
  for (const MethodCase& c : cases) {
    std::string what = "method " + std::to_string(c.method);
    const CalibrationResult& r = Run(c.method);
    EXPECT_EQ(core::LastErrorCode(), c.error) << what;
    EXPECT_EQ(r.MethodCode, c.method) << what;
    EXPECT_EQ(r.HistoriesUsed, c.used) << what;
    ExpectRelative(r.Constant, c.constant, what + " constant");
    ExpectRelative(r.Exponent, c.exponent, what + " exponent");
    if (!std::isnan(c.rSquared)) ExpectRelative(r.RSquared, c.rSquared, what + " r2");
    if (!std::isnan(c.standardError)) ExpectRelative(r.StandardError, c.standardError, what + " SE");
    bool fitted = c.method == 1 || c.method == 4;
    // Source 0 means the exponent was taken from the model, whose name is then the source text.
    EXPECT_EQ(r.ExponentSource, fitted ? c.method : 0) << what;
    if (!fitted) {
      EXPECT_EQ(r.ExponentSourceText, "COCOMO_85") << what;
    }
  }
}

TEST_F(Engine, PersonHoursScaleTheErrorsNotTheFit) {
  AddAll(ReferenceProjects());
  CalibrationResult months = Run(2);
  modelfiles::SetEffortInPersonHours(true);
  CalibrationResult hours = Run(2);
  EXPECT_EQ(hours.Constant, months.Constant);
  // Errors are in units of effort, so they grow by 152 and their squares by 152 * 152, while r
  // squared and Pred are ratios and stay.
  ExpectRelative(hours.StandardError, months.StandardError * 152, "SE");
  ExpectRelative(hours.Sse, months.Sse * 152 * 152, "SSE");
  ExpectRelative(hours.RSquared, months.RSquared, "r2");
  EXPECT_EQ(hours.Pred, months.Pred);
}

TEST_F(Engine, OneHistoryIsReproduced) {
  Add({"Only", 32000, 100, 14});
  const CalibrationResult& r = Run(2);
  EXPECT_NEAR(r.Sse, 0, 1e-6);
  EXPECT_EQ(r.Pred[0], 100);
  EXPECT_EQ(r.RSquared, 0);
  EXPECT_EQ(r.StandardError, 0);
  EXPECT_EQ(r.MeanRelativeError, 0);
}

TEST_F(Engine, NothingTaggedShows21AndKeepsTheStatistics) {
  AddAll(ReferenceProjects());
  Run(2);
  // Copied before the next run, because Run(3) writes to the same slot.
  CalibrationResult before = CalibrationResultAt(0, 0);
  for (HistoryRecord* h : calibration::Histories()) h->Tagged = 0;
  const CalibrationResult& r = Run(3);
  EXPECT_EQ(core::LastErrorCode(), 21);
  EXPECT_EQ(r.MethodCode, 3);
  EXPECT_EQ(r.HistoriesUsed, 0);
  EXPECT_EQ(r.Constant, before.Constant);
  EXPECT_EQ(r.Sse, before.Sse);
}

TEST_F(Engine, NoneQualifyingGivesZeroes) {
  // Unlike the test above, a history is tagged but has no size: the error is 20, not 21, and the
  // figures are zeroed, not kept.
  Add({"NoSize", 0, 30, 9});
  for (int method : {1, 2, 3}) {
    const CalibrationResult& r = Run(method);
    EXPECT_EQ(core::LastErrorCode(), 20) << method;
    EXPECT_EQ(r.Constant, 0) << method;
    EXPECT_EQ(r.Sse, 0) << method;
    EXPECT_EQ(r.Pred[4], 0) << method;
    // Methods 2 and 3 take the exponent from the model, so only method 1 must leave it 0.
    if (method == 1) {
      EXPECT_EQ(r.Exponent, 0);
    }
  }
}

TEST_F(Engine, EqualEffortsAreBadData) {
  AddAll({{"A", 10000, 50, 10}, {"B", 20000, 50, 12}, {"C", 40000, 50, 14}});
  // Efforts that are all 50 have no spread around their mean, so r squared has nothing to divide
  // by.
  EXPECT_THROW(calibration::RunCalibrationMethod(2), calibration::BadCalibrationData);
}

TEST_F(Engine, EqualSizesGiveNoExponentFit) {
  // With every size equal the determinant is a rounding residue, not 0.
  AddAll({{"A", 30000, 90, 10}, {"B", 30000, 110, 12}, {"C", 30000, 130, 14}, {"D", 30000, 70, 9},
          {"E", 30000, 100, 11}, {"F", 30000, 95, 11}, {"G", 30000, 120, 13}});
  EXPECT_THROW(calibration::RunCalibrationMethod(1), calibration::BadCalibrationData);
  const CalibrationResult& r = CalibrationResultAt(0, 0);
  EXPECT_EQ(r.Constant, 0);
  EXPECT_EQ(r.Exponent, 0);
}

TEST_F(Engine, ScaleFactorsEnterTheExponentUnderCocomoII) {
  UseModel(models::BuildCOCOMO87Model,
           {models::BuildCOCOMOII1997Model, models::BuildCOCOMOII2000Model});
  calibration::SetCalibrationMode(1);
  HistoryRecord& low = Add({"Low", 20000, 80, 12});
  HistoryRecord& high = Add({"High", 60000, 200, 20});
  low.ScaleRatings = {1, 1, 1, 1, 1};
  high.ScaleRatings = {5, 5, 5, 5, 5};
  float termLow = calibration::HistoryEffortScaleTerm(low, *model_);
  float termHigh = calibration::HistoryEffortScaleTerm(high, *model_);
  EXPECT_GT(termLow, termHigh);
  // The fitted exponent is the base one: the terms are taken off before the
  // fit, so two points fit exactly with the terms added back.
  Run(1);
  // Read from mode 1, the mode set above; the reference Run returns is to mode 0.
  const CalibrationResult& r = CalibrationResultAt(1, 0);
  EXPECT_EQ(r.ExponentSource, 1);
  double sizeLow = 20.0, sizeHigh = 60.0;
  EXPECT_NEAR(r.Constant * std::pow(sizeLow, r.Exponent + termLow), 80, 1e-2);
  EXPECT_NEAR(r.Constant * std::pow(sizeHigh, r.Exponent + termHigh), 200, 1e-2);
}

TEST_F(Engine, Cocomo81UsesTheExponentOfTheCalibrationMode) {
  HistoryRecord& embedded = Add({"E", 20000, 150, 12});
  embedded.Mode = 2;
  const CalibrationResult& r = Run(2);
  // The history's own mode 2 plays no part: 20 ^ 1.05 is about 23.23, and 150 / 23.23 gives a
  // constant near 6.457.
  EXPECT_EQ(r.Exponent, model_->Equations[0][0][1]);
  EXPECT_NEAR(r.Constant, 150 / std::pow(20.0, 1.05), 1e-4);
}

}  // namespace
}  // namespace calibration_test
