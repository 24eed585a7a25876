#pragma once
// A small world for the calculation tests: the built-in models, one current
// estimate on a chosen model, and helpers that build a component tree and
// read the results.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Equations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Results.h"
#include "core/Sampling.h"
#include "core/UiState.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "support/CalculationWorld.h"

namespace calctest {

using core::ComponentRecord;
using core::EstimateRecord;

// Rating levels.
inline constexpr uint8_t XL = 0, VL = 1, L = 2, N = 3, H = 4, VH = 5, XH = 6;

class CalcTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test_support::StartCalculationWorld()); }
  void TearDown() override { test_support::EndCalculationWorld(); }

  // Puts the current estimate on a model of the catalogue, reset to its
  // defaults, with a single top component.
  EstimateRecord* UseModel(std::string_view name) {
    models::ModelRecord* m = models::FindModelByName(name);
    EXPECT_NE(m, nullptr) << name;
    return UseModel(m);
  }
  EstimateRecord* UseModel(models::ModelRecord* m) {
    if (m->ModelKind == models::kModelKindCOSYSMO) {
      models::SetDefaultCOSYSMODatabase(m);
    } else {
      models::SetDefaultCOCOMODatabase(m);
    }
    EXPECT_TRUE(core::ResetEstimate(core::curest, m->ModelKind));
    // A fresh top component: its maintenance settings follow development.
    core::ResetComponentDefaults(top());
    for (int d = 0; d < models::kDriverCount; ++d) {
      top()->drivers.Edit().mninherit[d] = 0;
      top()->drivers.Edit().mnsameasdev[d] = 1;
    }
    top()->sizedriversizing = m->ProxiesEnabled;
    return core::curest;
  }
  // A copy of a built-in model under a new name, linked into the catalogue,
  // for a test to change.
  models::ModelRecord* CopyOfModel(std::string_view source, std::string_view name) {
    models::ModelRecord* copy = models::AllocModelRecord();
    *copy = *models::FindModelByName(source);
    copy->ShortName.fill(' ');
    for (size_t i = 0; i < name.size(); ++i) copy->ShortName[i] = name[i];
    models::PushModel(copy);
    return copy;
  }

  EstimateRecord& est() { return *core::curest; }
  ComponentRecord* top() { return core::curest->topcomponent; }

  ComponentRecord* AddChild(ComponentRecord* parent, double size, int increment = 1) {
    ComponentRecord* c = core::NewComponent(core::curest);
    c->name = "C" + std::to_string(++made_);
    c->level = static_cast<int16_t>(parent->level + 1);
    core::SetIncrement(c, increment);
    core::LinkAsLastChild(parent, c);
    SetSize(c, size);
    return c;
  }
  static void SetSize(ComponentRecord* c, double size) {
    c->slocdist = core::DistributionRecord{};
    c->slocdist.pointValue = size;
    c->dsi = size;
  }
  // A development driver of the component set to a rating or a typed value.
  static void Rate(ComponentRecord* c, int driver, uint8_t rating) {
    c->drivers.Edit().devinherit[driver] = 0;
    c->drivers.Edit().devrated[driver] = 1;
    c->drivers.Edit().devrating[driver] = rating;
  }
  static void Type(ComponentRecord* c, int driver, float value) {
    c->drivers.Edit().devinherit[driver] = 0;
    c->drivers.Edit().devrated[driver] = 0;
    c->drivers.Edit().devvalue[driver] = value;
  }

  // Runs the whole calculation; true when it succeeded.
  bool Calculate() {
    bool failed = true;
    core::CalculateEstimate(failed);
    return !failed;
  }

  // Every result of the estimate and its components is a finite number.
  bool AllResultsFinite() {
    auto finite = [](const auto& table) {
      for (const auto& row : table) {
        for (float v : row) {
          if (!std::isfinite(v)) return false;
        }
      }
      return true;
    };
    const EstimateRecord& e = est();
    bool ok = finite(e.effort) && finite(e.duration) && finite(e.cost) && finite(e.phasestart) &&
              finite(e.breakageeffort) && finite(e.breakagecost) && std::isfinite(e.completion) &&
              std::isfinite(e.nominalpdtop5);
    for (ComponentRecord* c : core::PreOrder(top())) {
      for (int p = 0; p < 8; ++p) {
        ok = ok && std::isfinite(c->effort[p]) && std::isfinite(c->costofphase[p]) && std::isfinite(c->eaf[p]);
      }
    }
    return ok;
  }

  // Development effort and schedule: phases 1..5 and their durations.
  float DevelopmentEffort() { return core::PhaseRangeEffort(1, 5); }
  float DevelopmentSchedule() {
    float sum = 0.0f;
    for (int p = 1; p <= 5; ++p) sum += core::PhaseDuration(p);
    return sum;
  }

 private:
  int made_ = 0;
};

}  // namespace calctest
