// COCOMO II.2000: the post-architecture model on a copy of the finished
// COCOMO II.1997 model, and the early-design model on a copy of it.
#include "core/PadCopy.h"
#include "models/BuiltinCocomoII.h"

namespace models {
namespace {

// PREC, FLEX, RESL, TEAM, PMAT at ratings XL..7; XL, XH and 7 are 0.
const Arr2<float, kScaleFactorCount, kRatingCount> kScaleFactorWeights2000 = {{
    {0, 6.20f, 4.96f, 3.72f, 2.48f, 1.24f, 0, 0},
    {0, 5.07f, 4.05f, 3.04f, 2.03f, 1.01f, 0, 0},
    {0, 7.07f, 5.65f, 4.24f, 2.83f, 1.41f, 0, 0},
    {0, 5.48f, 4.38f, 3.29f, 2.19f, 1.10f, 0, 0},
    {0, 7.80f, 6.24f, 4.68f, 3.12f, 1.56f, 0, 0},
}};

// Covers the same eleven slots as the 1997 table. A slot dropped from this list would silently
// keep its 1997 multipliers, because the record starts as a copy of that model.
const std::array<RowChange, 11> kPostArchitectureRows = {{
    {kACAP, {0, 1.42f, 1.19f, 1.00f, 0.85f, 0.71f, 0}},
    {kAEXP, {0, 1.22f, 1.10f, 1.00f, 0.88f, 0.81f, 0}},
    {kCPLX, {0, 0.73f, 0.87f, 1.00f, 1.17f, 1.34f, 1.74f}},
    {kDATA, {0, 0, 0.90f, 1.00f, 1.14f, 1.28f, 0}},
    {kPCAP, {0, 1.34f, 1.15f, 1.00f, 0.88f, 0.76f, 0}},
    {kRELY, {0, 0.82f, 0.92f, 1.00f, 1.10f, 1.26f, 0}},
    {kRUSE, {0, 0, 0.95f, 1.00f, 1.07f, 1.15f, 1.24f}},
    {kSCED, {0, 1.43f, 1.14f, 1.00f, 1.00f, 1.00f, 0}},
    {kSTOR, {0, 0, 0, 1.00f, 1.05f, 1.17f, 1.46f}},
    {kTIME, {0, 0, 0, 1.00f, 1.11f, 1.29f, 1.63f}},
    {kTOOL, {0, 1.17f, 1.09f, 1.00f, 0.90f, 0.78f, 0}},
}};

// As in 1997, the low ratings cost more in maintenance than in development: rating 1 is 1.23 here
// against 0.82 in the RELY row.
const MultiplierRow kRelyMaintenance = {0, 1.23f, 1.10f, 1.00f, 0.99f, 1.07f, 0};

// Uses the 1997 slots and grid positions, so each definition replaces its predecessor in place.
// Slot CD00 is now shown as PLEX instead of PEXP while its fixed code stays CD00. The PVOL row has
// the same numbers as in 1997.
const std::array<DriverDefinition, 6> kPostArchitectureNewDrivers = {{
    {kCD00, "CD00", "PLEX", "Platform Experience Cost Driver", 4, 1,
     {0, 1.19f, 1.09f, 1.00f, 0.91f, 0.85f, 0}},
    {kCD01, "CD01", "LTEX", "Language and Tool Experience", 5, 1,
     {0, 1.20f, 1.09f, 1.00f, 0.91f, 0.84f, 0}},
    {kCD02, "CD02", "PCON", "Personnel Continuity Cost Driver", 6, 1,
     {0, 1.29f, 1.12f, 1.00f, 0.90f, 0.81f, 0}},
    {kCD03, "CD03", "SITE", "Multisite Development Cost Driver", 8, 1,
     {0, 1.22f, 1.09f, 1.00f, 0.93f, 0.86f, 0.80f}},
    {kCD04, "CD04", "PVOL", "Platform Volatility Cost Driver", 3, 2,
     {0, 0, 0.87f, 1.00f, 1.15f, 1.30f, 0}},
    {kCD05, "CD05", "DOCU", "Documentation match to life-cycle needs", 5, 3,
     {0, 0.81f, 0.91f, 1.00f, 1.11f, 1.23f, 0}},
}};

// The same five slots and places as in 1997 with new multipliers; PDIF again has none at ratings 0
// and 1.
const std::array<DriverDefinition, 5> kEarlyDesignDrivers = {{
    {kCD90, "CD90", "RCPX", "Product Reliability and Complexity", 1, 3,
     {0.49f, 0.60f, 0.83f, 1.00f, 1.33f, 1.91f, 2.72f}},
    {kCD91, "CD91", "PDIF", "Platform Difficulty Cost Driver", 1, 2,
     {0, 0, 0.87f, 1.00f, 1.29f, 1.81f, 2.61f}},
    {kCD92, "CD92", "PERS", "Personnel Capability Cost Driver", 1, 1,
     {2.12f, 1.62f, 1.26f, 1.00f, 0.83f, 0.63f, 0.50f}},
    {kCD93, "CD93", "PREX", "Personnel Experience Cost Driver", 2, 1,
     {1.59f, 1.33f, 1.12f, 1.00f, 0.87f, 0.74f, 0.62f}},
    {kCD94, "CD94", "FCIL", "Facilities Cost Driver", 7, 1,
     {1.43f, 1.30f, 1.10f, 1.00f, 0.87f, 0.73f, 0.62f}},
}};

// Unlike the RCPX development row it falls below 1.00 only slightly at rating 2, with 0.98 against
// 0.83.
const MultiplierRow kRcpxMaintenance = {0.73f, 0.81f, 0.98f, 1.00f, 1.30f, 1.74f, 2.38f};

}  // namespace

// The source already has the 1997 drivers retired and moved. Running the same steps again gives
// the same flags and positions, so the function states its full driver layout itself.
void BuildCOCOMOII2000Model(ModelRecord& model) {
  WriteCOCOMOIIIdentity(
      model, {"COCOMO_II.2000_Waterfall", "COCOMO\xAE II 2000", "Waterfall", "2000",
              "COCOMO II.2000 Post Architecture Model. 2000 equations, based on SLOC. New CDs.",
              ":cocomo_II.2000_Waterfall"});
  SetCOCOMOIIKind(model);
  model.SizeClassBounds[4] = 5000000.0f;
  // Replaces the whole table at once. The 1997 builder does not touch these weights, so this is a
  // step that the 1997 function has no counterpart for.
  model.ScaleFactorWeights = kScaleFactorWeights2000;
  // As in 1997 the modes do not differ. Only the numbers change, for example the effort
  // coefficient from 2.45 to 2.94.
  for (int mode = 0; mode < kModeCount; ++mode) {
    model.Equations[0][mode] = {2.94f, 0.91f, 1.0f};
    model.Equations[1][mode] = {3.67f, 0.28f, 0.2f};
    model.Equations[2][mode] = {2.94f, 0.91f, 1.0f};
  }
  WritePostArchitectureRows(model, kPostArchitectureRows, kRelyMaintenance);
  // Changes the shown abbreviation alone. DriverAbbrevFixed keeps its text, so code that goes by
  // the fixed abbreviation still finds the driver under the old one.
  SetDriverAbbrev(model.DriverAbbrev[kAEXP], "APEX");
  RetirePostArchitectureDrivers(model);
  // Comes after the retiring step, as in the 1997 builder. DefineDriver switches its slot on and
  // fills the multiplier tables anew.
  for (const DriverDefinition& driver : kPostArchitectureNewDrivers) DefineDriver(model, driver);
}

// Needs a copy of the finished 2000 post-architecture model, because the equations, scale factor
// weights, size bounds and the RUSE and SCED multipliers are taken from it unchanged. A copy of
// the 1997 model would pass unnoticed, as nothing here checks the source.
void BuildEarlyDesign2000Model(ModelRecord& model) {
  WriteCOCOMOIIIdentity(
      model, {"Early_Design.2000_Waterfall", "Early Design 2000", "Waterfall", "2000",
              "COCOMO II.2000 Early Design Model.  Has new equations.  Uses 7 cost drivers.  ",
              ":early_design.2000_Waterfall"});
  SetCOCOMOIIKind(model);
  RetireAllButEarlyDesignKeepers(model);
  for (const DriverDefinition& driver : kEarlyDesignDrivers) DefineDriver(model, driver);
  // Last on purpose: DefineDriver has set the maintenance row of CD90 equal to its development
  // row.
  WriteMaintenanceRow(model, kCD90, kRcpxMaintenance);
}

}  // namespace models
