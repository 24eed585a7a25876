// The MBASE life cycle (Inception, Elaboration, Construction, Transition,
// then Maintenance) and the four COCOMO II models that use it. An MBASE model
// differs from its waterfall source only in phases, activities, milestones and
// distributions.
#include "core/PadCopy.h"
#include "models/BuiltinCocomoII.h"

namespace models {
namespace {

// Number of activities named and given shares; ActivityCount puts just seven of them in use.
constexpr int kMbaseActivities = 12;

// The life cycle does not fill consecutive indexes: Transition sits at 6 and Maintenance at 7,
// while 3 to 5 are spare. The share tables below use the same indexes.
const std::array<std::string_view, kPhaseCount> kPhaseNames = {
    "Inception",      "Elaboration",    "Construction", "Unused Phase 1",
    "Unused Phase 2", "Unused Phase 3", "Transition",   "Maintenance"};
const std::array<std::string_view, kPhaseCount> kPhaseCodes = {"IN", "EL", "CN", "X1",
                                                               "X2", "X3", "TR", "MN"};
const std::array<std::string_view, kMbaseActivities> kActivityNames = {
    "Management",     "Environment / CM", "Requirements",    "Design",
    "Implementation", "Assessment",       "Deployment",      "Activity Eight",
    "Activity Nine",  "Activity Ten",     "Activity Eleven", "Activity Twelve"};
const std::array<std::string_view, kStartPointCount> kStartPointNames = {
    "Inception Readiness Review", "Life Cycle Objectives Review", "Life Cycle Walkthrough",
    "Life Cycle Architecture Review"};
// The first four entries also serve as the start point abbreviations, so their order must match
// kStartPointNames.
const std::array<std::string_view, kMilestoneCount> kMilestones = {
    "IRR", "LCO", "LCW", "LCA", "IOC", "XX1", "XX2", "XX3", "PRR"};

// Percent of each phase's effort per activity 1..12; phases 3 to 5 are unused.
const Arr2<float, kPhaseCount, kMbaseActivities> kActivityShares = {{
    {14, 10, 38, 19, 8, 8, 3, 0, 0, 0, 0, 0},
    {12, 8, 18, 36, 13, 10, 3, 0, 0, 0, 0, 0},
    {10, 5, 8, 16, 34, 24, 3, 0, 0, 0, 0, 0},
    {},
    {},
    {},
    {14, 5, 4, 4, 19, 24, 30, 0, 0, 0, 0, 0},
    {11, 6, 12, 17, 24, 22, 8, 0, 0, 0, 0, 0},
}};

// Elaboration and Construction make up the 100 percent, 24 + 76. Inception with 6 and Transition
// with 12 come on top, so the whole row adds up to 118.
const std::array<float, kDistPhaseCount> kPhaseEffort = {6, 24, 76, 0, 0, 0, 12};
// Built the same way: 37.5 + 62.5 is 100, with 12.5 added at either end.
const std::array<float, kDistPhaseCount> kPhaseSchedule = {12.5f, 37.5f, 62.5f, 0, 0, 0, 12.5f};

// PhaseCount 2 stands for Elaboration and Construction at indexes 1 and 2. Enabling the tax phase
// brings in index 6, which holds Transition.
void WritePhaseSettings(ModelRecord& model) {
  model.PhaseCount = 2;
  model.LastMilestone = 4;
  model.TaxPhaseEnabled = 1;
  model.PdwStartPermitted = 0;
  model.DefaultStartPoint = 3;
  model.TimeReportsEnabled = 0;
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    model.PhaseNames[phase] = core::PadPhaseName(kPhaseNames[phase]);
    model.PhaseAbbrev[phase] = core::PadPhaseAbbrev(kPhaseCodes[phase]);
  }
}

void WriteActivitiesAndMilestones(ModelRecord& model) {
  for (int activity = 1; activity <= kMbaseActivities; ++activity) {
    model.ActivityNames[activity] = core::PadActivityName(kActivityNames[activity - 1]);
  }
  // Names 8 to 12 are filler texts and have shares of 0 in the phases.
  model.ActivityCount = 7;
  // Start points and milestones come from one list, so the two sets of abbreviations cannot drift
  // apart.
  for (int point = 0; point < kStartPointCount; ++point) {
    core::PadCopy(kMilestones[point], model.StartPointAbbrev[point]);
    model.StartPointNames[point] = core::PadMilestoneName(kStartPointNames[point]);
  }
  for (int milestone = 0; milestone < kMilestoneCount; ++milestone) {
    core::PadCopy(kMilestones[milestone], model.MilestoneAbbrev[milestone]);
  }
}

// Writes mode 0 and copies the whole mode-0 block, activities 13..36 as the
// copy holds them included, into the other two modes.
void WriteActivityDistribution(ModelRecord& model) {
  // A reference, so the loop writes straight into the record.
  auto& organic = model.ActivityDistribution[0];
  // The seven shares of a used phase add up to 100, for Inception 14 + 10 + 38 + 19 + 8 + 8 + 3.
  // The empty rows are zeros and wipe the waterfall shares of phases 3 to 5.
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    for (int activity = 1; activity <= kMbaseActivities; ++activity) {
      organic[phase][activity].fill(kActivityShares[phase][activity - 1]);
    }
  }
  for (int mode = 1; mode < kModeCount; ++mode) model.ActivityDistribution[mode] = organic;
}

void WritePhaseDistributions(ModelRecord& model) {
  for (int phase = 0; phase < kDistPhaseCount; ++phase) {
    // One percentage goes to all size classes of the phase, so project size does not alter the
    // split.
    model.PhaseEffortDistribution[0][phase].fill(kPhaseEffort[phase]);
    model.PhaseScheduleDistribution[0][phase].fill(kPhaseSchedule[phase]);
  }
  // Modes 1 and 2 are copied from mode 0, which must be complete by now.
  for (int mode = 1; mode < kModeCount; ++mode) {
    model.PhaseEffortDistribution[mode] = model.PhaseEffortDistribution[0];
    model.PhaseScheduleDistribution[mode] = model.PhaseScheduleDistribution[0];
  }
}

// Passes an empty description through to keep the source's text. Equations, drivers and
// multipliers also stay as copied.
void BuildMbaseModel(ModelRecord& model, const CocomoIIIdentity& id) {
  WriteCOCOMOIIIdentity(model, id);
  ApplyMBASEPhases(model);
}

}  // namespace

// Touches no identity field, so it can turn any suitable waterfall record into the MBASE life
// cycle without renaming it.
void ApplyMBASEPhases(ModelRecord& model) {
  WritePhaseSettings(model);
  WriteActivitiesAndMilestones(model);
  WriteActivityDistribution(model);
  WritePhaseDistributions(model);
}

// Needs a copy of the finished 1997 post-architecture model. The year given here is a label and
// selects no calibration.
void BuildCOCOMOII1997MBASEModel(ModelRecord& model) {
  BuildMbaseModel(model, {"COCOMO_II.1997_MBASE", "COCOMO\xAE II 1997", "MBASE", "1997", {},
                          ":cocomo_II.1997_MBASE"});
}

// Same conversion for the 1997 early-design model, whose reduced driver set is carried over.
void BuildEarlyDesign1997MBASEModel(ModelRecord& model) {
  BuildMbaseModel(model, {"Early_Design.1997_MBASE", "Early Design 1997", "MBASE", "1997", {},
                          ":early_design.1997_MBASE"});
}

// The source must be the 2000 post-architecture model, since its scale factor weights and
// equations are not written here.
void BuildCOCOMOII2000MBASEModel(ModelRecord& model) {
  BuildMbaseModel(model, {"COCOMO_II.2000_MBASE", "COCOMO\xAE II 2000", "MBASE", "2000", {},
                          ":cocomo_II.2000_MBASE"});
}

// Expects the finished 2000 early-design model and does not check that it got it.
void BuildEarlyDesign2000MBASEModel(ModelRecord& model) {
  BuildMbaseModel(model, {"Early_Design.2000_MBASE", "Early Design 2000", "MBASE", "2000", {},
                          ":early_design.2000_MBASE"});
}

}  // namespace models
