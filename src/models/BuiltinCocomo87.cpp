// The small variations of COCOMO_85: COCOMO_87, ADA_87, APM_88 and REVIC_9.2.
// Each builder receives a whole copy of its source and changes only what
// differs.
#include <optional>

#include "core/PadCopy.h"
#include "models/BuiltinModels.h"

namespace models {
namespace {

// Multipliers at the ratings VL, L, N, H, VH, XH (indices 1..6); 0 where the
// rating is not offered. The XL entry of these drivers is never touched.
using Row6 = std::array<float, 6>;

// Detailed multipliers of one rating for the phases PD, DD, CT, IT and P5.
struct PhaseCell {
  // The members stand in the order in which WriteDetailed stores them, at phase indices 1 to 5.
  // The tables initialize them by position, so reordering them would silently move multipliers to
  // other phases.
  float pd, dd, ct, it, p5;
};
// The usual cell: the fifth phase takes the IT value.
constexpr PhaseCell Cell(float pd, float dd, float ct, float it) { return {pd, dd, ct, it, it}; }
// For cells whose fifth phase departs from IT. SCED at H in COCOMO_87, for example, has 0.98 for
// IT but 1 for P5, which the four-argument form could not express.
constexpr PhaseCell Cell(float pd, float dd, float ct, float it, float p5) {
  return {pd, dd, ct, it, p5};
}
// Marks a rating that is not offered. It is still written out, so the zeros replace whatever the
// source model had at that rating.
constexpr PhaseCell kNone = {0, 0, 0, 0, 0};
// For a rating whose multiplier does not vary by phase: Flat(1.1f) puts 1.1 in all five.
constexpr PhaseCell Flat(float v) { return {v, v, v, v, v}; }
using DetailedRows = std::array<PhaseCell, 6>;

// One driver's difference from the source model. An empty optional table leaves the copied numbers
// alone, while a table of zeros is a real value and erases them. COCOMO_87 uses both: RUSE passes
// nullopt to keep its copied maintenance row, and VIRT passes Row6{} to clear its rows.
struct DriverChange {
  int slot;
  bool enabled;
  std::optional<uint8_t> defaultRating;  // none: the default is the value 0
  std::optional<Row6> intermediate;
  std::optional<Row6> maintenance;
  std::optional<DetailedRows> detailed;
};

// Rating indices as the record counts them, one higher than the position in a Row6, because index
// 0 belongs to XL.
constexpr uint8_t kVL = 1;
constexpr uint8_t kN = 3;

// Shifts the row up by one: row[0] (VL) lands at index 1 and row[5] (XH) at index 6. The target
// therefore needs at least seven entries, and its entry 0 keeps the copied value.
void WriteRow6(std::array<float, kRatingCount>& target, const Row6& row) {
  for (int i = 0; i < 6; ++i) target[i + 1] = row[i];
}

// Fills the record's table, indexed by driver, rating and phase, for ratings 1 to 6 and phases 1
// to 5. Index 0 of the rating and phase dimensions is left as copied. TOOL at VL in COCOMO_87 puts
// 1.1 at [kTOOL][1][1] and 1.45 at [kTOOL][1][5].
void WriteDetailed(ModelRecord& model, int driver, const DetailedRows& rows) {
  for (int i = 0; i < 6; ++i) {
    auto& cell = model.PhaseMultipliers[driver][i + 1];
    const PhaseCell& c = rows[i];
    cell[1] = c.pd;
    cell[2] = c.dd;
    cell[3] = c.ct;
    cell[4] = c.it;
    cell[5] = c.p5;
  }
}

// The enabled flag and the default are overwritten for every listed driver, so an entry must state
// them even if they match the source. The three tables are written only when present, whether or
// not the driver is enabled.
void ApplyDriverChange(ModelRecord& model, const DriverChange& change) {
  const int d = change.slot;
  model.DriverEnabled[d] = change.enabled ? 1 : 0;
  // A default is either a rating or a plain value, and DriverDefaultRated tells which. Only the
  // field that matches the flag is set here; the other keeps its copied content.
  if (change.defaultRating) {
    model.DriverDefaultRated[d] = 1;
    model.DriverDefaultRating[d] = *change.defaultRating;
  } else {
    model.DriverDefaultRated[d] = 0;
    model.DriverDefaultValue[d] = 0.0f;
  }
  // This tests whether a row was given, not whether it holds anything but zeros, so an all-zero
  // row is written too.
  if (change.intermediate) WriteRow6(model.DevMultipliers[d], *change.intermediate);
  if (change.maintenance) WriteRow6(model.MaintMultipliers[d], *change.maintenance);
  if (change.detailed) WriteDetailed(model, d, *change.detailed);
}

// N is deduced from the table, so adding an entry needs only the array's own size changed. Entries
// are applied in order; if a slot were listed twice, the later one would win wherever both supply
// a value.
template <std::size_t N>
void ApplyDriverChanges(ModelRecord& model, const std::array<DriverChange, N>& changes) {
  for (const DriverChange& change : changes) ApplyDriverChange(model, change);
}

// The views own nothing. The builders pass string literals, which outlive the call.
struct Identity {
  std::string_view fileName, shortName, longName, year, description;
};

// Replaces the identity inherited from the source model. Apart from the year, each field is
// written even when its view is empty.
void WriteIdentity(ModelRecord& model, const Identity& id) {
  model.FileName = core::PadText255(id.fileName);
  model.ShortName = core::PadName255(id.shortName);
  model.LongName = core::PadName255(id.longName);
  // An empty year keeps the one in the copy; ADA_87 relies on this.
  if (!id.year.empty()) core::PadCopy(id.year, model.Year);
  model.Description = core::PadName255(id.description);
}

// An equation's coefficient, exponent and exponent factor in the three modes.
using ModeEquation = std::array<std::array<float, kEquationItemCount>, kModeCount>;

// Replaces the whole equation, all three items in each mode, so nothing of the source's equation
// survives. WriteRevicEquations, by contrast, changes coefficients only.
void WriteEquation(ModelRecord& model, int equation, const ModeEquation& values) {
  model.Equations[equation] = values;
}

// ---- COCOMO_87 -----------------------------------------------------------

const std::array<DriverChange, 7> kCocomo87Changes = {{
    {kRUSE, true, kN, Row6{0, 0, 1, 1.1f, 1.3f, 1.5f}, std::nullopt,
     DetailedRows{kNone, kNone, Flat(1), Flat(1.1f), Flat(1.3f), Flat(1.5f)}},
    {kSCED, true, kN, Row6{1.23f, 1.08f, 1, 1, 1, 0}, std::nullopt,
     DetailedRows{Cell(1.1f, 1.25f, 1.25f, 1.25f), Cell(1, 1.1f, 1.1f, 1.1f), Flat(1),
                  Cell(1.02f, 1.02f, 0.98f, 0.98f, 1), Cell(1.05f, 1.05f, 0.95f, 0.95f, 1.05f),
                  kNone}},
    {kSECU, true, kN, Row6{0, 0, 1, 1.1f, 0, 0}, Row6{0, 0, 1, 1.1f, 0, 0},
     DetailedRows{kNone, kNone, Flat(1), Flat(1.1f), kNone, kNone}},
    {kTOOL, true, kN, Row6{1.24f, 1.1f, 1, 0.91f, 0.83f, 0.73f},
     Row6{1.24f, 1.1f, 1, 0.91f, 0.83f, 0.73f},
     DetailedRows{Cell(1.1f, 1.15f, 1.25f, 1.4f, 1.45f), Cell(1.05f, 1.08f, 1.1f, 1.15f, 1.2f),
                  Flat(1), Cell(0.95f, 0.93f, 0.9f, 0.86f, 0.85f),
                  Cell(0.9f, 0.86f, 0.81f, 0.76f, 0.7f), Cell(0.8f, 0.76f, 0.71f, 0.66f, 0.67f)}},
    {kVIRT, false, std::nullopt, Row6{}, Row6{}, DetailedRows{}},
    {kVMVH, true, kN, Row6{0, 0.92f, 1, 1.09f, 1.17f, 0}, Row6{0, 0.92f, 1, 1.09f, 1.17f, 0},
     DetailedRows{kNone, Cell(0.9f, 0.9f, 0.9f, 0.97f), Flat(1), Cell(1.1f, 1.1f, 1.1f, 1.05f),
                  Cell(1.2f, 1.2f, 1.2f, 1.1f), kNone}},
    {kVMVT, true, kN, Row6{0, 0.93f, 1, 1.07f, 1.16f, 0}, Row6{0, 0.93f, 1, 1.07f, 1.16f, 0},
     DetailedRows{kNone, Cell(0.98f, 0.98f, 0.95f, 0.8f), Flat(1),
                  Cell(1.02f, 1.02f, 1.05f, 1.2f), Cell(1.05f, 1.05f, 1.12f, 1.4f), kNone}},
}};

// ---- ADA_87 --------------------------------------------------------------

const std::array<DriverChange, 3> kAda87Changes = {{
    {kCPLX, true, kN, Row6{0.73f, 0.85f, 0.97f, 1.08f, 1.22f, 1.43f},
     Row6{0.73f, 0.85f, 0.97f, 1.08f, 1.22f, 1.43f},
     DetailedRows{Flat(0.73f), Flat(0.85f), Flat(0.97f), Flat(1.08f), Flat(1.22f), Flat(1.43f)}},
    {kLEXP, true, kN, Row6{1.26f, 1.14f, 1.04f, 0.95f, 0.86f, 0},
     Row6{1.34f, 1.17f, 1.04f, 0.95f, 0.86f, 0},
     DetailedRows{Cell(1.1f, 1.2f, 1.32f, 1.35f, 1.2f), Cell(1.05f, 1.1f, 1.18f, 1.2f, 1.1f),
                  Cell(1.02f, 1.04f, 1.04f, 1.06f, 1), Cell(0.98f, 0.96f, 0.93f, 0.93f, 0.92f),
                  Cell(0.95f, 0.89f, 0.82f, 0.8f, 1), kNone}},
    {kRELY, true, kN, Row6{0.75f, 0.88f, 0.96f, 1.07f, 1.24f, 0},
     Row6{1.3f, 1.1f, 0.96f, 0.94f, 1.05f, 0},
     DetailedRows{Cell(0.8f, 0.8f, 0.8f, 0.6f), Cell(0.9f, 0.9f, 0.9f, 0.8f),
                  Cell(0.97f, 0.97f, 0.97f, 0.93f, 1), Cell(1.05f, 1.05f, 1.05f, 1.13f, 1.3f),
                  Cell(1.2f, 1.2f, 1.2f, 1.35f, 1.7f), kNone}},
}};

// ---- APM_88 --------------------------------------------------------------

const std::array<DriverChange, 1> kApm88Changes = {{
    {kMODP, true, kN, Row6{1.24f, 1.1f, 0.98f, 0.86f, 0.78f, 0}, std::nullopt,
     DetailedRows{Cell(1.05f, 1.1f, 1.25f, 1.5f), Cell(1, 1.05f, 1.1f, 1.2f),
                  Cell(1, 1, 0.98f, 0.95f, 1), Cell(1, 0.93f, 0.83f, 0.74f, 0.83f),
                  Cell(1, 0.87f, 0.74f, 0.6f, 0.65f), kNone}},
}};

// One inner triple per mode. The first mode has coefficient 1.9, exponent 1.01 and exponent factor
// 0.25. The maintenance equation uses this same table.
const ModeEquation kApm88Effort = {{{1.9f, 1.01f, 0.25f}, {2.35f, 1.02f, 0.625f}, {2.8f, 1.04f, 1}}};
// Only the exponent differs between modes, falling from 0.38 to 0.32.
const ModeEquation kApm88Schedule = {{{3, 0.38f, 0.2f}, {3, 0.35f, 0.2f}, {3, 0.32f, 0.2f}}};

// ---- REVIC_9.2 -----------------------------------------------------------

const std::array<DriverChange, 8> kRevicChanges = {{
    {kLEXP, true, kN, Row6{1.14f, 1.07f, 1, 0.95f, 0.95f, 0}, Row6{1.14f, 1.07f, 1, 0.95f, 0.95f, 0},
     DetailedRows{Cell(1.02f, 1.1f, 1.2f, 1.2f), Cell(1, 1.05f, 1.1f, 1.1f), Flat(1),
                  Cell(1, 0.98f, 0.92f, 0.92f), Flat(0.95f), kNone}},
    {kRUSE, true, kN, Row6{0, 0, 1, 1.1f, 1.3f, 1.5f}, Row6{0, 0, 1, 1.1f, 1.3f, 1.5f},
     DetailedRows{kNone, kNone, Flat(1), Flat(1.1f), Flat(1.3f), Flat(1.5f)}},
    {kSECU, true, kN, Row6{0, 0, 1, 1.1f, 0, 0}, Row6{0, 0, 1, 1.1f, 0, 0},
     DetailedRows{kNone, kNone, Flat(1), Flat(1.1f), kNone, kNone}},
    {kTOOL, true, kN, Row6{1.24f, 1.1f, 1, 0.91f, 0.83f, 0.73f},
     Row6{1.24f, 1.1f, 1, 0.91f, 0.83f, 0.73f},
     DetailedRows{Cell(1.02f, 1.05f, 1.35f, 1.45f), Cell(1, 1.02f, 1.15f, 1.2f), Flat(1),
                  Cell(0.98f, 0.95f, 0.9f, 0.85f), Cell(0.95f, 0.9f, 0.8f, 0.7f), Flat(0.73f)}},
    {kVEXP, true, kN, Row6{1.21f, 1.1f, 1, 0.9f, 0.9f, 0}, Row6{1.21f, 1.1f, 1, 0.9f, 0.9f, 0},
     DetailedRows{Cell(1.1f, 1.1f, 1.3f, 1.3f), Cell(1.05f, 1.05f, 1.15f, 1.15f), Flat(1),
                  Flat(0.9f), Flat(0.9f), kNone}},
    {kVIRT, true, kN, Row6{0.87f, 0.87f, 1, 1.15f, 1.3f, 1.49f},
     Row6{0.87f, 0.87f, 1, 1.15f, 1.3f, 1.49f},
     DetailedRows{Flat(0.87f), Cell(0.95f, 0.9f, 0.85f, 0.8f), Flat(1),
                  Cell(1.1f, 1.12f, 1.15f, 1.2f), Cell(1.2f, 1.25f, 1.3f, 1.4f), Flat(1.49f)}},
    {kCD06, true, kN, Row6{0.91f, 0.91f, 1, 1.19f, 1.38f, 1.62f},
     Row6{0.91f, 0.91f, 1, 1.19f, 1.38f, 1.62f},
     DetailedRows{Flat(0.91f), Flat(0.91f), Flat(1), Flat(1.19f), Flat(1.38f), Flat(1.62f)}},
    {kCD07, true, kVL, Row6{1, 1.2f, 1.4f, 1.6f, 1.8f, 2}, Row6{1, 1.2f, 1.4f, 1.6f, 1.8f, 2},
     DetailedRows{Flat(1), Flat(1.2f), Flat(1.4f), Flat(1.6f), Flat(1.8f), Flat(2)}},
}};

// One coefficient per mode, for both effort and maintenance.
const std::array<float, kModeCount> kRevicEffortCoefficients = {3.4644f, 3.97f, 3.312f};
const std::array<float, kModeCount> kRevicScheduleCoefficients = {3.65f, 3.8f, 4.376f};

// Phases RQ..TX, the same in every mode and size class.
const std::array<float, kDistPhaseCount> kRevicPhaseEffort = {12, 23, 29, 22, 26, 0, 22};
// In this row and the effort row, entries 1 to 4 add up to 100 (39 + 25 + 15 + 21 here, 23 + 29 +
// 22 + 26 there). The first and last entries come on top of that, so a change to one of the middle
// four has to be balanced within them.
const std::array<float, kDistPhaseCount> kRevicPhaseSchedule = {30, 39, 25, 15, 21, 0, 28};
// Activities 1..8 of the test-and-evaluation phase.
const std::array<float, 8> kRevicTaxActivities = {0, 0, 0, 10, 50, 10, 20, 10};

// Index of the test-and-evaluation phase in the activity distribution and in the phase names and
// abbreviations. It also matches the last value listed in the two phase rows above.
constexpr int kTaxPhase = 6;

// Gives the general slots CD06 and CD07 their REVIC names and places. RUSE gets only a new long
// name, and SECU only a new place; other drivers keep the texts and positions of the copy.
void WriteRevicDriverTexts(ModelRecord& model) {
  SetDriverAbbrev(model.DriverAbbrev[kCD06], "RVOL");
  SetDriverAbbrev(model.DriverAbbrev[kCD07], "PLAT");
  model.DriverLongName[kRUSE] = core::PadDriverName("Required Reusability");
  model.DriverLongName[kCD06] = core::PadDriverName("Requirements Volatility");
  model.DriverLongName[kCD07] = core::PadDriverName("Platform");
  model.DriverRow[kSECU] = 6;
  model.DriverColumn[kSECU] = 2;
  model.DriverRow[kCD06] = 10;
  model.DriverColumn[kCD06] = 1;
  model.DriverRow[kCD07] = 5;
  model.DriverColumn[kCD07] = 2;
}

// Sets item 0, the coefficient, of each equation. Exponents and exponent factors stay those of the
// source model, so the result depends on which copy was passed in.
void WriteRevicEquations(ModelRecord& model) {
  constexpr int kEffort = 0, kSchedule = 1, kMaintenance = 2;
  for (int mode = 0; mode < kModeCount; ++mode) {
    model.Equations[kEffort][mode][0] = kRevicEffortCoefficients[mode];
    model.Equations[kSchedule][mode][0] = kRevicScheduleCoefficients[mode];
    // Maintenance takes the effort coefficient, so the two equations must be changed together.
    model.Equations[kMaintenance][mode][0] = kRevicEffortCoefficients[mode];
  }
}

void WriteRevicDistributions(ModelRecord& model) {
  for (int mode = 0; mode < kModeCount; ++mode) {
    for (int phase = 0; phase < kDistPhaseCount; ++phase) {
      // The innermost dimension is the size class; fill gives all classes the same share.
      model.PhaseEffortDistribution[mode][phase].fill(kRevicPhaseEffort[phase]);
      model.PhaseScheduleDistribution[mode][phase].fill(kRevicPhaseSchedule[phase]);
    }
    // Activities count from 1 in the record but from 0 in the table: activity 5 takes entry 4,
    // which is 50. The eight shares add up to 100, and activity entry 0 is not touched.
    for (int activity = 1; activity <= 8; ++activity) {
      model.ActivityDistribution[mode][kTaxPhase][activity].fill(kRevicTaxActivities[activity - 1]);
    }
  }
}

// Names the extra phase, switches it on and extends the milestones to match.
void WriteRevicPhases(ModelRecord& model) {
  model.PhaseNames[kTaxPhase] = core::PadPhaseName("Development Test & Eval");
  model.PhaseAbbrev[kTaxPhase] = core::PadPhaseAbbrev("DT");
  model.TaxPhaseEnabled = 1;
  // The last milestone is number 8, so its abbreviation is supplied at the same index just below.
  model.LastMilestone = 8;
  core::PadCopy("FCA", model.MilestoneAbbrev[8]);
}

}  // namespace

void BuildCOCOMO87Model(ModelRecord& model) {
  // The space after the hex escape is needed: an escape takes in every hex digit that follows, so
  // without it 8 and 7 would become part of the character code.
  WriteIdentity(model, {":cocomo_87", "COCOMO_87", "COCOMO\xAE 87", "1987",
                        "1987 version of the standard COCOMO 81. Changes: VMVH,VMVT,SECU,RUSE,SCED,TOOL."});
  ApplyDriverChanges(model, kCocomo87Changes);
}

// Changes only the identity and three drivers. Equations and distributions remain those of the
// copy.
void BuildADA87Model(ModelRecord& model) {
  WriteIdentity(model, {":ada_87", "ADA_87", "ADA 87", "",
                        "1987 Ada Language COCOMO model.  Using Ada changes RELY, CPLX, and LEXP CDs."});
  ApplyDriverChanges(model, kAda87Changes);
}

void BuildAPM88Model(ModelRecord& model) {
  WriteIdentity(model, {":apm_88", "APM_88", "APM 88", "1988",
                        "Experimental 1988 ADA Process Model.  New equations, MODP, ACAP, PCAP, etc."});
  model.ModelKind = 1;
  ApplyDriverChanges(model, kApm88Changes);
  // Equations 0, 1 and 2 are effort, schedule and maintenance. Maintenance receives the same
  // numbers as effort.
  WriteEquation(model, 0, kApm88Effort);
  WriteEquation(model, 1, kApm88Schedule);
  WriteEquation(model, 2, kApm88Effort);
}

// Goes furthest from its source: besides drivers it changes equation coefficients, distributions,
// phases and costs. The steps write separate parts of the record, but all of them need the source
// copy already in place, since they fill in only some of its entries.
void BuildREVIC92Model(ModelRecord& model) {
  WriteIdentity(model, {":REVIC_9.2", "REVIC_9.2", "REVIC", "V9.2",
                        "Same Cost Drivers, Equations, and Phases as REVIC 9.2."});
  model.ProcessModel = core::PadName255("REVIC");
  ApplyDriverChanges(model, kRevicChanges);
  WriteRevicDriverTexts(model);
  WriteRevicEquations(model);
  WriteRevicDistributions(model);
  WriteRevicPhases(model);
  // Every entry gets the same cost, replacing any differences between entries in the copy.
  model.CostPerPM.fill(11096);
  model.Pact = 15;
  model.Amcf = 15;
  model.TimeReportsEnabled = 0;
}

}  // namespace models
