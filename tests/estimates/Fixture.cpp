/*
 * Builds the model records and the small component tree the tests stand on. SetUp resets the
 * program state, then puts one record of kind 2 and one of kind 3 into the catalogue and makes
 * each the default of its family, so that StartEstimate can let EnsureEstimate create an estimate
 * from them. TearDown resets the state again, so that globals changed by one test do not reach the
 * next.
 */
#include "Fixture.h"

#include "models/Catalogue.h"
#include "support/StartedProgram.h"

namespace estimates_test {

models::ModelRecord* MakeModel(int kind, const std::string& name) {
  models::ModelRecord* m = models::AllocModelRecord();
  PutText(m->ShortName, name);
  PutText(m->FileName, ":" + name);
  m->ModelKind = static_cast<uint8_t>(kind);
  m->DefaultMode = 1;
  m->DefaultCalcModel = 0;
  m->DefaultScaleRatings = {1, 2, 3, 4, 5};
  m->ApmWorksheetDefault = 1;
  // The estimate joins these four and the two of MnApmRatings into one array of six: 1, 2, 3, 4,
  // 5, 0.
  m->ApmRatings = {1, 2, 3, 4};
  m->MnApmRatings = {5, 0};
  m->ApmValue = 0.12f;
  m->MnApmWorksheetDefault = 0;
  m->MnApmValue = 0.08f;
  m->HoursPerPM = 152;
  m->DefaultStartPoint = 3;
  for (int k = 1; k <= 12; ++k) {
    PutText(m->LaborClassNames[k], "Class " + std::to_string(k));
    // Each rate tells its own place, class 12 column 10 being 12010, so a copy from the wrong row
    // or column shows.
    for (int col = 1; col <= 10; ++col) m->LaborRates[k][col] = 1000 * k + col;
  }
  m->FunctionPointWeights = {{{3, 4, 6}, {4, 5, 7}, {3, 4, 6}, {7, 10, 15}, {5, 7, 10}}};
  m->PhaseCount = 4;
  m->LastMilestone = 7;
  m->TaxPhaseEnabled = 1;
  m->PdwStartPermitted = 1;
  return m;
}

void EstimatesTest::SetUp() {
  test_support::ResetProgramState();
  cocomo_ = MakeModel(2, "COCOMO test model");
  cosysmo_ = MakeModel(3, "COSYSMO test model");
  models::PushModel(cocomo_);
  models::PushModel(cosysmo_);
  models::KeepEmergencyCopies(*cocomo_, *cosysmo_);
  models::SetDefaultCOCOMODatabase(cocomo_);
  models::SetDefaultCOSYSMODatabase(cosysmo_);
}

void EstimatesTest::TearDown() { test_support::ResetProgramState(); }

core::EstimateRecord* EstimatesTest::StartEstimate() {
  core::EnsureEstimate();
  est_ = core::curest;
  return est_;
}

core::ComponentRecord* EstimatesTest::AddChild(core::ComponentRecord* parent, const std::string& name,
                                               core::EstimateRecord* estimate) {
  return test_support::AppendChild(estimate != nullptr ? estimate : core::curest, parent, name);
}

void EstimatesTest::BuildSampleTree() {
  StartEstimate();
  core::ComponentRecord* t = est_->topcomponent;
  t->name = "T";
  core::ComponentRecord* a = AddChild(t, "A");
  AddChild(a, "A1");
  AddChild(a, "A2");
  AddChild(t, "B");
}

core::ComponentRecord* EstimatesTest::Named(const std::string& name) const { return core::FindComponent(name); }

std::vector<std::string> Names(const core::WalkList& list) {
  std::vector<std::string> names;
  // The lists count from 1 and end at a null entry, so entry 0 is skipped.
  for (int i = 1; i < static_cast<int>(list.size()) && list[i] != nullptr; ++i) names.push_back(list[i]->name.str());
  return names;
}

}  // namespace estimates_test
