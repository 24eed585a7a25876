// Cost-driver and SCED command lines through the executor: what each stores in
// the component (or, for SCED, the top component and the estimate), the
// numbered error of each refusal, and that a refusal changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Scenario.h"
#include "commands/FileState.h"
#include "core/Enumerations.h"
#include "core/Hooks.h"

namespace {

using cmdset_test::Scenario;

// The nine fields of one driver slot of a component.
struct DriverFields {
  uint8_t devinherit, devrated, devrating;
  float devvalue;
  uint8_t mninherit, mnsameasdev, mnrated, mnrating;
  float mnvalue;
  // Typed multipliers are read in single precision: equal to within a few units
  // of the last place.
  bool operator==(const DriverFields& o) const {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a)); };
    return devinherit == o.devinherit && devrated == o.devrated && devrating == o.devrating &&
           near(devvalue, o.devvalue) && mninherit == o.mninherit && mnsameasdev == o.mnsameasdev &&
           mnrated == o.mnrated && mnrating == o.mnrating && near(mnvalue, o.mnvalue);
  }
};

std::ostream& operator<<(std::ostream& out, const DriverFields& f) {
  return out << "dev{inherit " << int(f.devinherit) << " rated " << int(f.devrated) << " rating " << int(f.devrating)
             << " value " << f.devvalue << "} mn{inherit " << int(f.mninherit) << " same " << int(f.mnsameasdev)
             << " rated " << int(f.mnrated) << " rating " << int(f.mnrating) << " value " << f.mnvalue << "}";
}

DriverFields FieldsOf(const core::ComponentRecord* c, int slot) {
  const core::DriverSettings& s = *c->drivers;
  return {s.devinherit[slot],  s.devrated[slot], s.devrating[slot], s.devvalue[slot], s.mninherit[slot],
          s.mnsameasdev[slot], s.mnrated[slot],  s.mnrating[slot],  s.mnvalue[slot]};
}

void SetFields(core::ComponentRecord* c, int slot, const DriverFields& f) {
  core::DriverSettings& s = c->drivers.Edit();
  s.devinherit[slot] = f.devinherit;
  s.devrated[slot] = f.devrated;
  s.devrating[slot] = f.devrating;
  s.devvalue[slot] = f.devvalue;
  s.mninherit[slot] = f.mninherit;
  s.mnsameasdev[slot] = f.mnsameasdev;
  s.mnrated[slot] = f.mnrated;
  s.mnrating[slot] = f.mnrating;
  s.mnvalue[slot] = f.mnvalue;
}

// A component below the top with recognisable leftovers in every field, so
// that a test sees which fields a line writes and which it keeps: development
// inherited, maintenance a typed 0.25.
constexpr DriverFields kStart = {1, 0, 3, 0.5f, 0, 0, 0, 3, 0.25f};

struct DriverCase {
  std::string line;
  std::string echo;
  DriverFields expected;  // of ACAP (slot 0) in the current component
};

class DriverCommandTest : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    child_ = AddChild(Top(), "Child");
    MakeCurrent(child_);
  }
  // Runs each case on a component reset to kStart.
  void RunCases(const std::vector<DriverCase>& cases, int slot = core::cdACAP) {
    for (const DriverCase& c : cases) {
      SetFields(child_, slot, kStart);
      std::string echo = RunWithFlagsCleared(c.line);
      EXPECT_EQ(echo, c.echo) << c.line;
      EXPECT_EQ(FieldsOf(child_, slot), c.expected) << c.line;
      // needscalc and modified are set exactly when something was stored.
      EXPECT_EQ(Marked(), !(c.expected == kStart)) << c.line;
    }
  }
  core::ComponentRecord* child_ = nullptr;
};

// The default model (COCOMO II 2000) rates ACAP from Very Low to Very High.
TEST_F(DriverCommandTest, DevelopmentAndMaintenanceSettings) {
  RunCases({
      {"acap high", "OK", {0, 1, 4, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"ACAP   HIGH", "OK", {0, 1, 4, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"aca hi", "OK", {0, 1, 4, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap nominal", "OK", {0, 1, 3, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap vlow", "OK", {0, 1, 1, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap very high", "OK", {0, 1, 5, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap v h", "OK", {0, 1, 5, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap VERY low", "OK", {0, 1, 1, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap high (low)", "OK", {0, 1, 4, 0.5f, 0, 0, 1, 2, 0.25f}},
      {"acap (low) high", "OK", {0, 1, 4, 0.5f, 0, 0, 1, 2, 0.25f}},
      {"acap(high)", "OK", {1, 0, 3, 0.5f, 0, 0, 1, 4, 0.25f}},
      {"acap (very low)", "OK", {1, 0, 3, 0.5f, 0, 0, 1, 1, 0.25f}},
      {"acap 1.25 (=)", "OK", {0, 0, 3, 1.25f, 0, 1, 0, 3, 0.25f}},
      {"acap * (0.9)", "OK", {1, 0, 3, 0.5f, 0, 0, 0, 3, 0.9f}},
      {"acap (*)", "OK", {1, 0, 3, 0.5f, 1, 0, 0, 3, 0.25f}},
      {"acap (=)", "OK", {1, 0, 3, 0.5f, 0, 1, 0, 3, 0.25f}},
      {"acap .5", "OK", {0, 0, 3, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap +2", "OK", {0, 0, 3, 2.0f, 0, 0, 0, 3, 0.25f}},
      {"acap 0.0001", "OK", {0, 0, 3, 0.0001f, 0, 0, 0, 3, 0.25f}},
      {"acap 9.9999", "OK", {0, 0, 3, 9.9999f, 0, 0, 0, 3, 0.25f}},
  });
}

TEST_F(DriverCommandTest, RefusedSettingsChangeNothing) {
  RunCases({
      {"acap high low", " 21", kStart},
      {"acap (low) (high)", " 21", kStart},
      {"acap high (low) (low)", " 21", kStart},
      {"acap high (low) x", " 21", kStart},
      {"acap 0", " 21", kStart},
      {"acap 10", " 21", kStart},
      {"acap -1", " 21", kStart},
      {"acap 1.2.3", " 21", kStart},
      {"acap =", " 21", kStart},
      {"acap **", " 21", kStart},
      {"acap very", " 21", kStart},
      {"acap very nominal", " 21", kStart},
      {"acap bogus", " 21", kStart},
      {"acap \"\"", " 21", kStart},
      {"acap e", " 10", kStart},
      {"acap x", " 10", kStart},
      {"acap (10)", " 22", kStart},
      {"acap (bogus)", " 22", kStart},
      {"acap (==)", " 22", kStart},
      {"acap (e)", " 10", kStart},
      {"acap (high", " 22", kStart},
      {"acap (high x", " 22", kStart},
      {"acap ( )", " 22", kStart},
      {"acap (very high", " 22", kStart},
  });
}

// COCOMO II 2000 leaves ACAP Extra High undefined (multiplier 0).
TEST_F(DriverCommandTest, RatingTheModelLeavesUndefinedIsRefused) {
  RunCases({
      {"acap extra high", " 28", kStart},
      {"acap xhigh", " 28", kStart},
      {"acap (xh)", " 28", kStart},
      {"acap high (xhigh)", " 28", kStart},
      {"acap xhigh (low)", " 28", kStart},
  });
}

// A rating the model leaves undefined is kept as written while an estimate
// file is read, so that the file still loads; the calculation reports it.
TEST_F(DriverCommandTest, UndefinedRatingIsKeptWhileAFileIsRead) {
  commands::ReadingEstimateFile = true;
  RunCases({
      {"acap xhigh", "OK", {0, 1, 6, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap extra high", "OK", {0, 1, 6, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap ehigh", "OK", {0, 1, 6, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap x low", "OK", {0, 1, 0, 0.5f, 0, 0, 0, 3, 0.25f}},
      {"acap xlow (elow)", "OK", {0, 1, 0, 0.5f, 0, 0, 1, 0, 0.25f}},
  });
}

// Every cost-driver word reaches its own slot (the slot table of the command
// language) and the main window is told which one changed. All 56 drivers are
// put into use in a COSYSMO model, where TEAM is a cost driver.
TEST_F(DriverCommandTest, EveryDriverWordSetsItsSlot) {
  const std::vector<std::string> words = {
      "ACAP", "AEXP", "CPLX", "DATA", "LEXP", "MODP", "PCAP", "RELY", "RUSE", "SCED", "SECU", "STOR",
      "TIME", "TOOL", "TURN", "VEXP", "VIRT", "VMVH", "VMVT", "CD00", "CD01", "CD02", "CD03", "CD04",
      "CD05", "CD06", "CD07", "CD08", "CD09", "CD90", "CD91", "CD92", "CD93", "CD94", "CD95", "USR1",
      "USR2", "USR3", "USR4", "USR5", "USR6", "USR7", "USR8", "TEAM", "PEXP", "PROC", "SITE", "INST",
      "MIGR", "RQMT", "ARCH", "TRSK", "LSCV", "RECU", "DOCU", "CD99"};
  UseModel("COSYSMO 2.0");
  Est()->model->DriverEnabled.fill(1);
  MakeCurrent(Top());
  std::vector<int> shown;
  core::hooks().FillInDriverRating = [&](int slot) { shown.push_back(slot); };
  for (int slot = 0; slot < static_cast<int>(words.size()); ++slot) {
    const std::string line = words[slot] + (slot == core::cdSCED ? " 1.5 100" : " 1.5");
    ASSERT_EQ(Run(line), "OK") << line;
    for (int other = 0; other < static_cast<int>(words.size()); ++other) {
      EXPECT_EQ(Top()->drivers->devvalue[other], other <= slot ? 1.5f : 0.0f) << line << " / slot " << other;
    }
  }
  std::vector<int> slots(words.size());
  for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) slots[slot] = slot;
  EXPECT_EQ(shown, slots);
}

TEST_F(DriverCommandTest, MaintenanceSettingsNotKeptForRelyRuseAndSced) {
  RunCases({{"rely (high)", " 27", kStart},
            {"rely high (high)", " 27", {0, 1, 4, 0.5f, 0, 0, 0, 3, 0.25f}},
            {"rely (high) low", " 27", {0, 1, 2, 0.5f, 0, 0, 0, 3, 0.25f}},
            {"rely (1.1)", " 27", kStart}},
           core::cdRELY);
  RunCases({{"ruse (high)", " 27", kStart}}, core::cdRUSE);
}

TEST_F(DriverCommandTest, MaintenanceOfRelyIsIgnoredSilentlyWhileAFileIsRead) {
  commands::ReadingEstimateFile = true;
  RunCases({{"rely (high)", "OK", kStart}, {"rely nominal (high)", "OK", {0, 1, 3, 0.5f, 0, 0, 0, 3, 0.25f}}},
           core::cdRELY);
}

TEST_F(DriverCommandTest, DisabledDriverIsRefusedBeforeItsArguments) {
  // COCOMO II 2000 retires TURN.
  RunCases({{"turn high", " 61", kStart}, {"turn bogus words", " 61", kStart}, {"turn", "OK", kStart}}, core::cdTURN);
}

TEST_F(DriverCommandTest, InheritOnTheTopComponentMakesMaintenanceFollowDevelopment) {
  MakeCurrent(Top());
  ASSERT_EQ(Run("acap (low)"), "OK");
  EXPECT_EQ(FieldsOf(Top(), core::cdACAP), (DriverFields{1, 0, 3, 0, 0, 0, 1, 2, 0}));
  ASSERT_EQ(Run("acap (*)"), "OK");
  EXPECT_EQ(FieldsOf(Top(), core::cdACAP), (DriverFields{1, 0, 3, 0, 0, 1, 1, 2, 0}));
}

TEST_F(DriverCommandTest, AdaModelKeepsNoMaintenanceSettingForModp) {
  UseModel("APM_88");  // the Ada COCOMO model
  RunCases({{"modp (high)", " 27", kStart}, {"modp high", "OK", {0, 1, 4, 0.5f, 0, 0, 0, 3, 0.25f}}}, core::cdMODP);
  UseModel("COCOMO_85");
  RunCases({{"modp (high)", "OK", {1, 0, 3, 0.5f, 0, 0, 1, 4, 0.25f}}}, core::cdMODP);
}

TEST_F(DriverCommandTest, TeamIsACostDriverUnderCosysmoAndAScaleFactorOtherwise) {
  ASSERT_EQ(Run("team 3"), "OK");
  EXPECT_EQ(Est()->team, 3);
  UseModel("COSYSMO 2.0");
  SetFields(child_, core::cdTEAM, kStart);
  ASSERT_EQ(Run("team high"), "OK");
  EXPECT_EQ(FieldsOf(child_, core::cdTEAM), (DriverFields{0, 1, 4, 0.5f, 0, 0, 0, 3, 0.25f}));
  EXPECT_EQ(Est()->team, 3);
}

// SCED: what a line leaves in the top component's SCED slot and the estimate's
// schedule factor; the current component is another one.
struct ScedCase {
  std::string line;
  std::string echo;
  uint8_t devinherit, devrated, devrating;
  float devvalue;
  float scedfactor;
};

class ScedCommandTest : public DriverCommandTest {
 protected:
  // The top component's SCED at the start of every case: a typed 0.5.
  static constexpr DriverFields kScedStart = {0, 0, 3, 0.5f, 0, 1, 0, 3, 0};

  void RunScedCases(const std::vector<ScedCase>& cases) {
    for (const ScedCase& c : cases) {
      SetFields(Top(), core::cdSCED, kScedStart);
      SetFields(child_, core::cdSCED, kStart);
      Est()->scedfactor = 1.0f;
      std::string echo = RunWithFlagsCleared(c.line);
      EXPECT_EQ(echo, c.echo) << c.line;
      const core::ComponentRecord* t = Top();
      EXPECT_EQ(t->drivers->devinherit[core::cdSCED], c.devinherit) << c.line;
      EXPECT_EQ(t->drivers->devrated[core::cdSCED], c.devrated) << c.line;
      EXPECT_EQ(t->drivers->devrating[core::cdSCED], c.devrating) << c.line;
      EXPECT_FLOAT_EQ(t->drivers->devvalue[core::cdSCED], c.devvalue) << c.line;
      EXPECT_FLOAT_EQ(Est()->scedfactor, c.scedfactor) << c.line;
      EXPECT_EQ(FieldsOf(child_, core::cdSCED), kStart) << c.line;
      const bool changed = !(FieldsOf(Top(), core::cdSCED) == kScedStart) || Est()->scedfactor != 1.0f;
      EXPECT_EQ(Marked(), changed) << c.line;
      EXPECT_EQ(changed, c.echo == "OK" && !commands::ReadingEstimateFile) << c.line;
    }
  }
};

TEST_F(ScedCommandTest, MultiplierAndPercentInEitherOrder) {
  RunScedCases({
      {"sced 0.85 130", "OK", 0, 0, 3, 0.85f, 1.3f},
      {"sced 130 0.85", "OK", 0, 0, 3, 0.85f, 1.3f},
      {"sced 0.85000130.000", "OK", 0, 0, 3, 0.85f, 1.3f},
      {"sced 1.2 10", "OK", 0, 0, 3, 1.2f, 0.1f},
      {"sced 999 9.9999", "OK", 0, 0, 3, 9.9999f, 9.99f},
      {"sced +0.9 .5e", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced 0.85 5", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced 0.85 1000", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced 0 130", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced 20 20", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced 0.85", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced 0.85 130 1", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced 0.85 x", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced -0.85 130", " 39", 0, 0, 3, 0.5f, 1.0f},
  });
}

TEST_F(ScedCommandTest, RatingOrInheritWritesTheTopComponent) {
  RunScedCases({
      {"sced high", "OK", 0, 1, 4, 0.5f, 1.0f},
      {"sced very low", "OK", 0, 1, 1, 0.5f, 1.0f},
      {"sced v l", "OK", 0, 1, 1, 0.5f, 1.0f},
      {"sced *", "OK", 1, 0, 3, 0.5f, 1.0f},
      {"sced xhigh", " 28", 0, 0, 3, 0.5f, 1.0f},
      {"sced e", " 10", 0, 0, 3, 0.5f, 1.0f},
      {"sced bogus", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced very", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced high x", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced high (high)", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced (high)", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced * 1", " 39", 0, 0, 3, 0.5f, 1.0f},
      {"sced **", " 39", 0, 0, 3, 0.5f, 1.0f},
  });
}

TEST_F(ScedCommandTest, MaintenanceFormIsAcceptedAndIgnoredWhileAFileIsRead) {
  commands::ReadingEstimateFile = true;
  RunScedCases({{"sced (high)", "OK", 0, 0, 3, 0.5f, 1.0f}});
}

}  // namespace
