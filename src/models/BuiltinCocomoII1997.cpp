// COCOMO II.1997: the post-architecture model on a copy of COCOMO_87, and the
// early-design model on a copy of the finished post-architecture model.
#include "core/PadCopy.h"
#include "models/BuiltinCocomoII.h"

namespace models {
namespace {

// Each row runs over ratings 0 to 6, with 1.00 at index 3, the rating that DefineDriver and
// RetireDriver set as default. A driver left at that rating therefore does not change a product of
// multipliers. A 0 fills the ratings for which the row gives no multiplier.
const std::array<RowChange, 11> kPostArchitectureRows = {{
    {kACAP, {0, 1.50f, 1.22f, 1.00f, 0.83f, 0.67f, 0}},
    {kAEXP, {0, 1.22f, 1.10f, 1.00f, 0.89f, 0.81f, 0}},
    {kCPLX, {0, 0.75f, 0.88f, 1.00f, 1.15f, 1.30f, 1.66f}},
    {kDATA, {0, 0, 0.93f, 1.00f, 1.09f, 1.19f, 0}},
    {kPCAP, {0, 1.37f, 1.16f, 1.00f, 0.87f, 0.74f, 0}},
    {kRELY, {0, 0.75f, 0.88f, 1.00f, 1.15f, 1.39f, 0}},
    {kRUSE, {0, 0, 0.91f, 1.00f, 1.14f, 1.29f, 1.49f}},
    {kSCED, {0, 1.29f, 1.10f, 1.00f, 1.00f, 1.00f, 0}},
    {kSTOR, {0, 0, 0, 1.00f, 1.06f, 1.21f, 1.57f}},
    {kTIME, {0, 0, 0, 1.00f, 1.11f, 1.31f, 1.67f}},
    {kTOOL, {0, 1.24f, 1.12f, 1.00f, 0.86f, 0.72f, 0}},
}};

// Kept apart from the RELY development row because the low ratings pull the other way in
// maintenance: rating 1 is 0.75 in development but 1.35 here.
const MultiplierRow kRelyMaintenance = {0, 1.35f, 1.15f, 1.00f, 0.98f, 1.10f, 0};

// The grid positions fit around the drivers that RetirePostArchitectureDrivers moves: rows 4, 5, 6
// and 8 of column 1 are taken here, TOOL gets row 7 and SCED row 9.
const std::array<DriverDefinition, 6> kPostArchitectureNewDrivers = {{
    {kCD00, "CD00", "PEXP", "Platform Experience Cost Driver", 4, 1,
     {0, 1.25f, 1.12f, 1.00f, 0.88f, 0.81f, 0}},
    {kCD01, "CD01", "LTEX", "Language and Tool Experience", 5, 1,
     {0, 1.22f, 1.10f, 1.00f, 0.91f, 0.84f, 0}},
    {kCD02, "CD02", "PCON", "Personnel Continuity Cost Driver", 6, 1,
     {0, 1.24f, 1.10f, 1.00f, 0.92f, 0.84f, 0}},
    {kCD03, "CD03", "SITE", "Multisite Development Cost Driver", 8, 1,
     {0, 1.25f, 1.10f, 1.00f, 0.92f, 0.84f, 0.78f}},
    {kCD04, "CD04", "PVOL", "Platform Volatility Cost Driver", 3, 2,
     {0, 0, 0.87f, 1.00f, 1.15f, 1.30f, 0}},
    {kCD05, "CD05", "DOCU", "Documentation match to life-cycle needs", 5, 3,
     {0, 0.89f, 0.95f, 1.00f, 1.06f, 1.13f, 0}},
}};

// Together with the kept RUSE and SCED these make up the seven drivers the model's description
// speaks of. Unlike the post-architecture rows, all but PDIF also have a multiplier at rating 0.
const std::array<DriverDefinition, 5> kEarlyDesignDrivers = {{
    {kCD90, "CD90", "RCPX", "Product Reliability and Complexity", 1, 3,
     {0.50f, 0.62f, 0.82f, 1.00f, 1.28f, 1.78f, 2.43f}},
    {kCD91, "CD91", "PDIF", "Platform Difficulty Cost Driver", 1, 2,
     {0, 0, 0.87f, 1.00f, 1.33f, 1.87f, 2.84f}},
    {kCD92, "CD92", "PERS", "Personnel Capability Cost Driver", 1, 1,
     {2.21f, 1.69f, 1.26f, 1.00f, 0.81f, 0.62f, 0.47f}},
    {kCD93, "CD93", "PREX", "Personnel Experience Cost Driver", 2, 1,
     {1.68f, 1.38f, 1.15f, 1.00f, 0.87f, 0.72f, 0.60f}},
    {kCD94, "CD94", "FCIL", "Facilities Cost Driver", 7, 1,
     {1.55f, 1.38f, 1.14f, 1.00f, 0.86f, 0.67f, 0.56f}},
}};

// Differs from the RCPX development row, for example 2.06 against 2.43 at rating 6.
const MultiplierRow kRcpxMaintenance = {0.89f, 0.96f, 1.00f, 1.00f, 1.26f, 1.60f, 2.06f};

}  // namespace

// Works for both calibrations, which pass their own tables. The general rows must go first, since
// WriteMultiplierRow also fills the maintenance table and would overwrite the exceptions below.
void WritePostArchitectureRows(ModelRecord& model, std::span<const RowChange> rows,
                               const MultiplierRow& relyMaintenance) {
  for (const RowChange& change : rows) WriteMultiplierRow(model, change.slot, change.row);
  WriteMaintenanceRow(model, kRELY, relyMaintenance);
  // A value-initialized row is all zeros, so RUSE and SCED hold 0 at each maintenance rating while
  // their development rows stay as just written.
  WriteMaintenanceRow(model, kRUSE, MultiplierRow{});
  WriteMaintenanceRow(model, kSCED, MultiplierRow{});
}

void WriteCOCOMOIIIdentity(ModelRecord& model, const CocomoIIIdentity& id) {
  model.ShortName = core::PadName255(id.shortName);
  model.LongName = core::PadName255(id.longName);
  model.ProcessModel = core::PadName255(id.processModel);
  core::PadCopy(id.year, model.Year);
  // An empty description keeps the text already in the record. The MBASE builders rely on this to
  // carry over the description of their waterfall source.
  if (!id.description.empty()) model.Description = core::PadName255(id.description);
  model.FileName = core::PadText255(id.fileName);
}

// Kind 2 is shared by the COCOMO II builders; the COSYSMO builders later replace it with 3 in
// their copies.
void SetCOCOMOIIKind(ModelRecord& model) {
  model.DefaultMode = 1;
  model.DefaultCalcModel = 0;
  model.ModelKind = 2;
}

// Retired drivers keep their names and multipliers in the record, because RetireDriver resets just
// the defaults and the enabled flag.
void RetirePostArchitectureDrivers(ModelRecord& model) {
  for (int slot : {kLEXP, kMODP, kSECU, kTURN, kVEXP, kVMVH, kVMVT}) RetireDriver(model, slot);
  model.DriverRow[kTOOL] = 7;
  model.DriverColumn[kTOOL] = 1;
  model.DriverRow[kSCED] = 9;
  model.DriverColumn[kSCED] = 1;
}

// Must run before the early-design drivers are defined, because the loop covers the whole slot
// range and would switch them off again. RUSE and SCED keep the multipliers of the
// post-architecture source and get new places in the smaller grid.
void RetireAllButEarlyDesignKeepers(ModelRecord& model) {
  for (int slot = 0; slot < kDriverCount; ++slot) {
    // The range test needs kUSR1 to kUSR4 to be consecutive slots.
    const bool keep = slot == kRUSE || slot == kSCED || (slot >= kUSR1 && slot <= kUSR4);
    if (!keep) RetireDriver(model, slot);
  }
  model.DriverRow[kSCED] = 8;
  model.DriverColumn[kSCED] = 1;
  model.DriverRow[kRUSE] = 2;
  model.DriverColumn[kRUSE] = 3;
}

void BuildCOCOMOII1997Model(ModelRecord& model) {
  // The escape \xAE is one byte, the registered sign in Latin-1. The blank after it ends the
  // escape, which would otherwise take in any hex digits that follow.
  WriteCOCOMOIIIdentity(
      model, {"COCOMO_II.1997_Waterfall", "COCOMO\xAE II 1997", "Waterfall", "1997",
              "COCOMO II.1997 Post Architecture Model. 1997 equations, based on SLOC. New CDs.",
              ":cocomo_II.1997_Waterfall"});
  SetCOCOMOIIKind(model);
  model.SizeClassBounds[4] = 5000000.0f;
  // The three modes get the same equations, so the choice of mode makes no difference to them.
  // Entries 0 and 2 hold the effort equation and entry 1 the schedule equation.
  for (int mode = 0; mode < kModeCount; ++mode) {
    model.Equations[0][mode] = {2.45f, 1.01f, 1.0f};
    model.Equations[1][mode] = {2.66f, 0.33f, 0.2f};
    model.Equations[2][mode] = {2.45f, 1.01f, 1.0f};
  }
  WritePostArchitectureRows(model, kPostArchitectureRows, kRelyMaintenance);
  RetirePostArchitectureDrivers(model);
  for (const DriverDefinition& driver : kPostArchitectureNewDrivers) DefineDriver(model, driver);
}

// Writes no equations and no size bounds, so the record must already hold the finished
// post-architecture model.
void BuildEarlyDesign1997Model(ModelRecord& model) {
  WriteCOCOMOIIIdentity(
      model, {"Early_Design.1997_Waterfall", "Early Design 1997", "Waterfall", "1997",
              "COCOMO II.1997 Early Design Model.  Has new equations.  Uses 7 cost drivers.  ",
              ":early_design.1997_Waterfall"});
  SetCOCOMOIIKind(model);
  RetireAllButEarlyDesignKeepers(model);
  for (const DriverDefinition& driver : kEarlyDesignDrivers) DefineDriver(model, driver);
  // Has to follow DefineDriver, which has just put the development row into the maintenance table
  // as well.
  WriteMaintenanceRow(model, kCD90, kRcpxMaintenance);
}

}  // namespace models
