/*
 * Fills the current estimate with settings, a component tree and sizes drawn from a case's seed,
 * then writes what a calculation left there as text. BuildCase resets the estimate behind
 * core::curest and passes one Draw by reference through the settings, the tree and the components,
 * so what is drawn depends on how many draws came before. ResultText reads the same global
 * estimate, so the calculation has to run between the two. Adding, removing or reordering a draw
 * changes the cases that reach it, and their reference files no longer fit.
 */
#include "calcdiff/CalcCases.h"

#include <array>
#include <bit>
#include <type_traits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Params.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"

namespace calcdiff {

namespace {

using core::ComponentRecord;
using core::DistributionRecord;

// A small generator whose sequence is the same everywhere.
class Draw {
 public:
  // A state of 0 would stay 0 through the shifts in Next; the added 1 gives seed 0 the state 1.
  // The product wraps modulo 2^32, which is well defined for unsigned numbers.
  explicit Draw(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Both ends are included: Int(0, 2) takes the remainder by 3 and gives 0, 1 or 2. High must not
  // be below low, since high = low - 1 would divide by zero. Even Int(1, 1) uses up a draw.
  int Int(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1)); }
  // Chance(15) holds for the draws 1 to 15 of 1 to 100. One draw is used whatever the outcome.
  bool Chance(int percent) { return Int(1, 100) <= percent; }

 private:
  uint32_t state_;
};

// Indexes into the driver arrays that SetDrivers treats apart: neither gets a maintenance value of
// its own, and kSCED is set on the top component only.
constexpr int kMODP = 12;
constexpr int kSCED = 9;

// Each case has its own generator, so a new case leaves the others as they are. Names must differ,
// also once the test has turned their punctuation into underscores, because they name both the
// test and the reference file.
const std::vector<CalcCase> kCases = [] {
  std::vector<CalcCase> t;
  auto add = [&](CalcCase c) { t.push_back(std::move(c)); };
  // Every built-in model on a small tree with two increments.
  const char* models[] = {"COSYSMO 2.0", "COSYSMO 2005 Initial Calibration -- with Reuse",
                          "COSYSMO 2005 Initial Calibration", "COCOMO_II.2000_Waterfall", "COCOMO_II.2000_MBASE",
                          "Early_Design.2000_Waterfall", "Early_Design.2000_MBASE", "COCOMO_II.1997_Waterfall",
                          "COCOMO_II.1997_MBASE", "Early_Design.1997_Waterfall", "Early_Design.1997_MBASE",
                          "REVIC_9.2", "APM_88", "ADA_87", "COCOMO_87", "COCOMO_85"};
  // The seed also numbers the name, from model-1 to model-16. A model put in the middle of the
  // list would rename and reseed those after it, so their reference files would no longer match.
  uint32_t seed = 1;
  for (const char* m : models) {
    const bool cosysmo = std::string(m).starts_with("COSYSMO");
    add({.name = std::string("model-") + std::to_string(seed), .model = m, .components = 12, .fanout = 3,
         .increments = 2, .sizing = cosysmo ? Sizing::SizeDrivers : Sizing::Mixed, .seed = seed});
    ++seed;
  }
  add({.name = "single", .model = "COCOMO_II.2000_Waterfall", .components = 1, .seed = 20});
  add({.name = "increments", .model = "COCOMO_II.2000_Waterfall", .components = 40, .fanout = 5, .increments = 5,
       .seed = 21});
  // The seed moves with the start point (30 to 33), so the four cases differ in their trees and
  // settings too, not just in the start point.
  for (int sp = 0; sp <= 3; ++sp) {
    add({.name = "startpoint-" + std::to_string(sp), .model = "COCOMO_85", .components = 25, .fanout = 4,
         .increments = 4, .startpoint = sp, .seed = static_cast<uint32_t>(30 + sp)});
  }
  add({.name = "filters", .model = "COCOMO_II.2000_MBASE", .components = 30, .increments = 3, .filters = true,
       .seed = 40});
  // Filters switched on at 100 % change nothing; with one increment the
  // filtered leaves are summed into its column again.
  add({.name = "filters-neutral", .model = "COCOMO_II.2000_MBASE", .components = 30, .increments = 3,
       .filters = true, .filterPercent = 100, .seed = 48});
  add({.name = "filters-one-increment", .model = "COCOMO_II.2000_Waterfall", .components = 12, .filters = true,
       .seed = 49});
  add({.name = "maintenance-amcf", .model = "COCOMO_II.1997_Waterfall", .components = 30, .increments = 2,
       .sizing = Sizing::Adapted, .useamcf = true, .seed = 41});
  add({.name = "maintenance-ada", .model = "ADA_87", .components = 20, .increments = 2, .useamcf = true,
       .seed = 42});
  add({.name = "labour", .model = "REVIC_9.2", .components = 30, .increments = 3, .labour = true, .seed = 43});
  add({.name = "detailed", .model = "COCOMO_85", .components = 20, .increments = 2, .detailed = true, .seed = 44});
  add({.name = "function-points", .model = "COCOMO_II.2000_Waterfall", .components = 20,
       .sizing = Sizing::FunctionPoints, .labour = true, .seed = 45});
  add({.name = "cosysmo-schedule-1", .model = "COSYSMO 2.0", .components = 10, .sizing = Sizing::SizeDrivers,
       .schedmode = 1, .seed = 46});
  add({.name = "cosysmo-schedule-2", .model = "COSYSMO 2.0", .components = 10, .sizing = Sizing::SizeDrivers,
       .schedmode = 2, .seed = 47});
  add({.name = "mc-lines", .model = "COCOMO_II.2000_Waterfall", .components = 30, .increments = 3,
       .sizing = Sizing::Lines, .uncertain = true, .filters = true, .labour = true, .seed = 50});
  add({.name = "mc-cocomo81", .model = "COCOMO_85", .components = 15, .increments = 2, .uncertain = true,
       .useamcf = true, .startpoint = 2, .seed = 51});
  add({.name = "mc-ada", .model = "ADA_87", .components = 15, .increments = 2, .uncertain = true, .seed = 52});
  add({.name = "mc-cosysmo", .model = "COSYSMO 2005 Initial Calibration -- with Reuse", .components = 12,
       .sizing = Sizing::SizeDrivers, .uncertain = true, .seed = 53});
  // With a fanout of 0 BuildTree draws each parent instead of filling the parents in turn.
  add({.name = "tree-200", .model = "COCOMO_II.2000_Waterfall", .components = 200, .fanout = 0, .increments = 4,
       .sizing = Sizing::Mixed, .filters = true, .labour = true, .seed = 60});
  add({.name = "tree-1000", .model = "COCOMO_II.2000_MBASE", .components = 1000, .fanout = 6, .increments = 6,
       .sizing = Sizing::Mixed, .useamcf = true, .labour = true, .startpoint = 1, .seed = 61});
  add({.name = "tree-1000-deep", .model = "COCOMO_85", .components = 1000, .fanout = 2, .increments = 3,
       .sizing = Sizing::Lines, .seed = 62});
  // BuildCase looks for this very name to plant the rating, so a rename has to be made in both
  // places. It also needs more than one component, because the rating goes on the top's first
  // child.
  add({.name = "undefined-rating", .model = "COCOMO_85", .components = 5, .seed = 70});
  return t;
}();

// ---- Settings -----------------------------------------------------------

// A rating whose development multiplier the model defines; -1 when it
// defines none (a driver that only takes typed values).
int DefinedRating(Draw& r, const models::ModelRecord& m, int d) {
  std::vector<int> defined;
  for (int rating = 0; rating <= 6; ++rating) {
    // The threshold lies just under 0.0001, so a multiplier of 0.0001 counts as defined and one of
    // 0 does not.
    if (m.DevMultipliers[d][rating] >= 9.9e-5f) defined.push_back(rating);
  }
  // Returns before drawing, so such a driver uses one draw fewer than one with defined ratings.
  if (defined.empty()) return -1;
  return defined[static_cast<size_t>(r.Int(0, static_cast<int>(defined.size()) - 1))];
}

// Visits the model's enabled drivers and gives some of them settings of the component's own by
// clearing the inherit flag. The top gets them at 40 %, the others at 15 %, so most settings
// further down are left to inheritance. Disabled drivers use no draw.
void SetDrivers(Draw& r, const models::ModelRecord& m, ComponentRecord* c, bool top) {
  for (int d = 0; d < models::kDriverCount; ++d) {
    if (!m.DriverEnabled[d] || (d == kSCED && !top)) continue;
    if (r.Chance(top ? 40 : 15)) {
      c->drivers.Edit().devinherit[d] = 0;
      const int rating = DefinedRating(r, m, d);
      // Of the drivers with a defined rating about 80 % use it and the rest use the typed value.
      // Without one, the short circuit skips the draw and the typed value is used.
      c->drivers.Edit().devrated[d] = rating >= 0 && r.Chance(80) ? 1 : 0;
      // The -1 for no rating would turn into 255 in a uint8_t, so 3 is stored; devrated is 0 in
      // that case.
      c->drivers.Edit().devrating[d] = static_cast<uint8_t>(rating >= 0 ? rating : 3);
      // Drawn for rated drivers too, from 0.70 to 1.30, so the field holds a value either way.
      c->drivers.Edit().devvalue[d] = 0.7f + static_cast<float>(r.Int(0, 60)) / 100.0f;
    }
    // Both flags have to be cleared for the typed value to stand: the maintenance side no longer
    // follows development and is not rated. The value lies between 0.80 and 1.20.
    if (d != kMODP && d != kSCED && r.Chance(10)) {
      c->drivers.Edit().mninherit[d] = 0;
      c->drivers.Edit().mnsameasdev[d] = 0;
      c->drivers.Edit().mnrated[d] = 0;
      c->drivers.Edit().mnvalue[d] = 0.8f + static_cast<float>(r.Int(0, 40)) / 100.0f;
    }
  }
}

// Each group is drawn apart from the others, and a group that is not chosen keeps what the
// component already had. Where a group has an inherit flag, it is cleared together with the new
// value.
void SetReuse(Draw& r, ComponentRecord* c) {
  if (r.Chance(30)) {
    c->adaptinherit = {0, 0, 0};
    // Values in braces are evaluated from left to right, so the three draws reach the same fields
    // with every compiler. Arguments of a function call would not promise that.
    c->adaptpercent = {static_cast<int16_t>(r.Int(0, 60)), static_cast<int16_t>(r.Int(0, 60)),
                       static_cast<int16_t>(r.Int(0, 100))};
  }
  if (r.Chance(20)) {
    c->cpiinherit = 0;
    c->cpi = static_cast<uint8_t>(r.Int(0, 5));
  }
  // The comma keeps both assignments under the one if and fixes the order of their draws. The same
  // form is used on the lines below and in SetOther.
  if (r.Chance(30)) c->aasetting = static_cast<uint8_t>(r.Int(2, 8)), c->aa = static_cast<int16_t>(r.Int(0, 8));
  if (r.Chance(30)) c->susetting = static_cast<uint8_t>(r.Int(2, 8)), c->su = static_cast<int16_t>(r.Int(10, 50));
  if (r.Chance(30)) c->unfmsetting = static_cast<uint8_t>(r.Int(2, 8)), c->unfm = r.Int(0, 10) / 10.0f;
  if (r.Chance(30)) c->mnsusetting = static_cast<uint8_t>(r.Int(1, 8)), c->mnsu = static_cast<int16_t>(r.Int(10, 50));
  if (r.Chance(30)) c->mnunfmsetting = static_cast<uint8_t>(r.Int(1, 8)), c->mnunfm = r.Int(0, 10) / 10.0f;
}

void SetOther(Draw& r, const CalcCase& k, ComponentRecord* c) {
  if (r.Chance(25)) c->brakinherit = 0, c->brak = static_cast<int16_t>(r.Int(0, 40));
  if (r.Chance(25)) c->pactinherit = 0, c->pact = static_cast<int16_t>(r.Int(5, 30));
  if (r.Chance(25)) c->amcfinherit = 0, c->amcf = static_cast<int16_t>(r.Int(5, 30));
  if (r.Chance(20)) c->langinherit = 0, c->bylanguage = r.Chance(50) ? 1 : 0, c->language = r.Int(1, 12),
                    c->dsiperfp = static_cast<int16_t>(r.Int(20, 120));
  if (r.Chance(20)) c->pcafinherit = 0, c->pcaffromdi = r.Chance(50) ? 1 : 0, c->pcaf = 0.7f + r.Int(0, 60) / 100.0f;
  SetReuse(r, c);
  // The labour draws come last for a component, and a case without labour makes none of them.
  if (!k.labour) return;
  for (int p = 0; p <= 7; ++p) {
    if (!r.Chance(30)) continue;
    c->costinherit[p] = 0;
    c->costperpm[p] = r.Int(5000, 20000);
    c->labormix[p] = r.Chance(50) ? 1 : 0;
    // The shares are drawn even when labormix came out 0, so the number of draws for a chosen
    // phase does not depend on that flag.
    for (int lc = 1; lc <= core::kLaborClasses; ++lc) c->labormixpercent[p][lc] = static_cast<uint8_t>(r.Int(0, 20));
  }
}

// ---- Sizes ---------------------------------------------------------------

void SetDistribution(Draw& r, DistributionRecord& d, double size, bool uncertain) {
  // Starts from a default record so that no parameters of an earlier shape remain. The point value
  // is set before the early return, so an uncertain case, too, keeps about a fifth of its sizes as
  // plain points.
  d = DistributionRecord{};
  d.pointValue = size;
  if (!uncertain || r.Chance(20)) return;
  // The limits are scaled from the size. For 1000 the uniform shape runs from 800 to 1300, the
  // triangular one has 700, 1000 and 1600, the trapezoidal one 700, 900, 1200 and 1500, and the
  // normal one a mean of 1000 with a deviation of 150.
  switch (r.Int(1, 4)) {
    case 1:
      d.shape = core::kShapeUniform, d.uniformMin = size * 0.8, d.uniformMax = size * 1.3;
      break;
    case 2:
      d.shape = core::kShapeTriangular, d.triangularMin = size * 0.7, d.triangularLikely = size,
      d.triangularMax = size * 1.6;
      break;
    case 3:
      d.shape = core::kShapeTrapezoidal, d.trapezoidMin = size * 0.7, d.trapezoidLower = size * 0.9,
      d.trapezoidUpper = size * 1.2, d.trapezoidMax = size * 1.5;
      break;
    default:
      d.shape = core::kShapeNormal, d.normalMean = size, d.normalSd = size * 0.15;
      break;
  }
}

// Fills about 15 % of the cells the model has, counting each index from 1. The count and the point
// value of the cell's distribution get the same number. A leaf may draw no cell at all, and then
// its tables are not written to.
void SetSizeDrivers(Draw& r, const models::ModelRecord& m, ComponentRecord* c, bool uncertain) {
  c->sizedriversizing = 1;
  for (int a = 1; a <= m.ProxyCount; ++a) {
    for (int b = 1; b <= m.ComplexityCount; ++b) {
      for (int k = 1; k <= m.ReuseClassCount; ++k) {
        if (!r.Chance(15)) continue;
        const double count = r.Int(1, 40);
        c->sizedrivercount[a][b][k] = count;
        SetDistribution(r, c->sizedriverdist[a][b][k], count, uncertain);
      }
    }
  }
}

void SetLeafSize(Draw& r, const CalcCase& k, const models::ModelRecord& m, ComponentRecord* c) {
  Sizing s = k.sizing;
  // The cast relies on the order of the enum: 0 to 2 are Lines, Adapted and FunctionPoints. Size
  // drivers are left out of the mix, so a value inserted before them in the enum would change what
  // is drawn here.
  if (s == Sizing::Mixed) s = static_cast<Sizing>(r.Int(0, 2));
  if (s == Sizing::SizeDrivers) return SetSizeDrivers(r, m, c, k.uncertain);
  c->sizedriversizing = 0;
  // Drawn before the branch, so function-point and adapted leaves carry a line count as well. It
  // goes into dsi and into the point value of slocdist alike.
  const double lines = r.Int(200, 20000);
  if (s == Sizing::FunctionPoints) {
    c->fpsizing = 1;
    for (auto& row : c->fpcount) {
      for (auto& n : row) n = static_cast<int16_t>(r.Int(0, 12));
    }
  } else if (s == Sizing::Adapted) {
    c->adapted = 1;
    c->adsi = r.Int(0, 30000);
    c->ndsi = r.Int(0, 5000);
  }
  SetDistribution(r, c->slocdist, lines, k.uncertain);
  c->dsi = lines;
}

// ---- The estimate ------------------------------------------------------------

int FilterPercent(Draw& r, const CalcCase& k) { return k.filterPercent > 0 ? k.filterPercent : r.Int(50, 150); }

// Runs before the tree is built. The breakage, milestones and delays are drawn for all possible
// increments rather than the case's own number, so that number does not shift the draws that
// follow.
void SetEstimate(Draw& r, const CalcCase& k, const models::ModelRecord& m) {
  core::EstimateRecord& e = *core::curest;
  e.mode = static_cast<uint8_t>(r.Int(0, 2));
  e.calcmodel = k.detailed ? 1 : 0;
  for (uint8_t* f : {&e.prec, &e.flex, &e.resl, &e.team, &e.pmat}) *f = static_cast<uint8_t>(r.Int(0, 5));
  e.apm = r.Int(0, 16) / 100.0f;
  e.mnapm = r.Int(0, 16) / 100.0f;
  e.useamcf = k.useamcf ? 1 : 0;
  e.startpoint = static_cast<uint8_t>(k.startpoint);
  e.schedmode = static_cast<uint8_t>(k.schedmode);
  for (int p = 0; p <= 5; ++p) e.schedule[p] = 3.0f + static_cast<float>(r.Int(0, 30));
  // Starts at 2 because breakage is a share of the increments before, and the first has none.
  for (int j = 2; j <= core::kIncrementMax; ++j) {
    e.breakage[j] = static_cast<uint8_t>(r.Int(0, 30));
    const int milestone = r.Int(0, m.LastMilestone + 1);
    // The draw goes one past the model's last milestone, and that extra value is stored as 8. With
    // a last milestone of 3 the draws are 0 to 4, and 4 becomes 8.
    e.milestone[j] = static_cast<uint8_t>(milestone > m.LastMilestone ? 8 : milestone);
    for (int row = 0; row < core::kResultRows; ++row) e.delay[row][j] = r.Chance(20) ? r.Int(0, 6) / 2.0f : 0.0f;
  }
  e.filterson = k.filters ? 1 : 0;
  e.modelfilters = 0;
  for (auto* table : {&e.efilter, &e.sfilter}) {
    for (auto& row : *table) {
      // Draws only when filters are on and the case names no fixed percent. Otherwise each cell
      // gets the same number: 100 or the case's filterPercent.
      for (auto& v : row) v = static_cast<int16_t>(k.filters ? FilterPercent(r, k) : 100);
    }
  }
  e.modellabor = k.labour && r.Chance(50) ? 1 : 0;
  for (int lc = 1; lc <= core::kLaborClasses; ++lc) e.laborrate[lc][1] = r.Int(4000, 16000);
}

// The parent must have its own level already, since the child's is one more. Nothing announces the
// change to the tree here; BuildTree does so once after the last link.
ComponentRecord* Link(ComponentRecord* parent, int index) {
  ComponentRecord* c = core::NewComponent(core::curest);
  c->name = std::string("C").append(std::to_string(index));
  c->level = static_cast<int16_t>(parent->level + 1);
  core::LinkAsLastChild(parent, c);
  return c;
}

// Works in two passes, because whether a component is a leaf, and so gets a size, is known only
// when the whole tree stands. Components are kept in order of creation, so a parent's index is
// below its child's.
void BuildTree(Draw& r, const CalcCase& k, const models::ModelRecord& m) {
  std::vector<ComponentRecord*> all = {core::curest->topcomponent};
  for (int i = 1; i < k.components; ++i) {
    // With a fanout of 3, components 1 to 3 go under 0, 4 to 6 under 1, and 7 under (7 - 1) / 3 =
    // 2. This fills the tree level by level.
    const int parent = k.fanout == 0 ? r.Int(0, i - 1) : (i - 1) / k.fanout;
    ComponentRecord* c = Link(all[static_cast<size_t>(parent)], i);
    core::SetIncrement(c, r.Int(1, k.increments));
    all.push_back(c);
  }
  core::ComponentTreeChanged();
  for (ComponentRecord* c : all) {
    SetDrivers(r, m, c, c == all.front());
    SetOther(r, k, c);
    if (core::IsLeaf(c)) SetLeafSize(r, k, m, c);
  }
}

// Bits in hexadecimal; a zero as "0".
std::string Text(double v) {
  // Comparing the bits leaves negative zero out of the short form: it is written as
  // 8000000000000000, so a changed sign shows up as a difference.
  if (std::bit_cast<uint64_t>(v) == 0) return "0";
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
  return buf;
}
// Keeps a float at its own eight digits, 1.0f being 3f800000. Without this overload it would be
// widened to a double and written with sixteen.
std::string Text(float v) {
  if (std::bit_cast<uint32_t>(v) == 0) return "0";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(v));
  return buf;
}
// The cast makes one-byte fields come out as numbers: a uint8_t of 65 gives "65", where a stream
// would print the character A.
template <class T>
  requires std::is_integral_v<T>
std::string Text(T v) {
  return std::to_string(static_cast<long>(v));
}

template <class T>
void Put(std::ostringstream& out, const std::string& key, T v) {
  out << key << ' ' << Text(v) << '\n';
}

// One line per row: its key and its values.
template <class Row>
void PutRow(std::ostringstream& out, const std::string& key, const Row& row) {
  out << key;
  for (const auto& v : row) out << ' ' << Text(v);
  out << '\n';
}

// Rows are numbered from 0 as stored, giving keys such as effort[3], so rows that a calculation
// leaves unused are compared too.
template <class Table>
void PutTable(std::ostringstream& out, const std::string& key, const Table& table) {
  for (size_t i = 0; i < table.size(); ++i) PutRow(out, key + "[" + std::to_string(i) + "]", table[i]);
}

void PutComponent(std::ostringstream& out, const ComponentRecord* c) {
  out << "component " << c->name.str() << '\n';
  PutRow(out, "effort", c->effort);
  PutRow(out, "costofphase", c->costofphase);
  PutRow(out, "eaf", c->eaf);
  PutRow(out, "nominal", std::array<float, 2>{c->nominalpdtop5, c->nominalmn});
  PutRow(out, "sizes", std::array<double, 6>{c->developedsize, c->deliveredsize, c->totalsize,
                                             c->maintenancesize, c->incrementsize, c->dsi});
  // The settings a calculation resolves into the component's own fields.
  PutRow(out, "devrated", c->drivers->devrated);
  PutRow(out, "devrating", c->drivers->devrating);
  PutRow(out, "devvalue", c->drivers->devvalue);
  PutRow(out, "mnsameasdev", c->drivers->mnsameasdev);
  PutRow(out, "mnrated", c->drivers->mnrated);
  PutRow(out, "mnrating", c->drivers->mnrating);
  PutRow(out, "mnvalue", c->drivers->mnvalue);
  PutRow(out, "costperpm", c->costperpm);
  PutRow(out, "adaptpercent", c->adaptpercent);
  // Widening to long lets integer fields of different widths share one row without changing their
  // values.
  PutRow(out, "brak-pact-amcf-cpi-dsiperfp", std::array<long, 5>{c->brak, c->pact, c->amcf, c->cpi, c->dsiperfp});
  Put(out, "pcaf", c->pcaf);
}

}  // namespace

const std::vector<CalcCase>& Cases() { return kCases; }

// An unknown model throws before anything is changed. The model's defaults are set and the
// estimate and its top component reset before the first draw, so that a case builds on defaults
// and not on the case before it.
void BuildCase(const CalcCase& k) {
  models::ModelRecord* m = models::FindModelByName(k.model);
  if (m == nullptr) throw std::runtime_error("no model " + k.model);
  if (m->ModelKind == models::kModelKindCOSYSMO) {
    models::SetDefaultCOSYSMODatabase(m);
  } else {
    models::SetDefaultCOCOMODatabase(m);
  }
  core::ResetEstimate(core::curest, m->ModelKind);
  ComponentRecord* top = core::curest->topcomponent;
  core::ResetComponentDefaults(top);
  // The top has no parent to take maintenance settings from, so it inherits none and follows its
  // development settings until SetDrivers gives a driver a typed value.
  top->drivers.Edit().mninherit.fill(0);
  top->drivers.Edit().mnsameasdev.fill(1);
  top->sizedriversizing = m->ProxiesEnabled;
  Draw r(k.seed);
  SetEstimate(r, k, *m);
  BuildTree(r, k, *m);
  // A lone top component has no children to carry a size, so it gets one itself.
  if (k.components == 1) SetLeafSize(r, k, *m, top);
  if (k.name == "undefined-rating") {
    // A rating the model leaves undefined: the calculation fails with error 40.
    ComponentRecord* leaf = top->firstchild;
    // Done after the tree is built, so it replaces whatever SetDrivers drew for driver 0. The leaf
    // must stop inheriting and be marked as rated, or the 6 would not be the setting in use.
    leaf->drivers.Edit().devinherit[0] = 0, leaf->drivers.Edit().devrated[0] = 1, leaf->drivers.Edit().devrating[0] = 6;
  }
  // Set in both cases because the choice is global; otherwise a point estimate would run with the
  // trials of an earlier case.
  core::MonteCarloTrials = k.uncertain ? core::TrialChoice::Trials500 : core::TrialChoice::UsePointEstimates;
}

// Writes the same fields after a failed calculation, so whatever a failure leaves behind is
// compared as well.
std::string ResultText(bool failed, int message) {
  const core::EstimateRecord& e = *core::curest;
  std::ostringstream out;
  Put(out, "failed", static_cast<int>(failed));
  Put(out, "message", message);
  Put(out, "increments", e.increments);
  Put(out, "nominalpdtop5", e.nominalpdtop5);
  Put(out, "nosced", e.nosced);
  Put(out, "completion", e.completion);
  PutTable(out, "breakageeffort", e.breakageeffort);
  PutTable(out, "effort", e.effort);
  PutRow(out, "effortpdtop5", e.effortpdtop5);
  PutTable(out, "duration", e.duration);
  PutTable(out, "breakagecost", e.breakagecost);
  PutTable(out, "cost", e.cost);
  PutTable(out, "phasestart", e.phasestart);
  Put(out, "trialcount", e.trialcount);
  // Trials are stored from index 1 up to and including trialcount; a count of 0 writes no trial
  // lines.
  for (int i = 1; i <= e.trialcount; ++i) {
    out << "trial " << i << ' ' << Text(e.mc_trials_size[i]) << ' ' << Text(e.mc_trials_effort[i]) << ' '
        << Text(e.mc_trials_cost[i]) << ' ' << Text(e.mc_trials_completion[i]) << '\n';
  }
  // The order follows the tree and not the creation numbers: with a fanout of 3, C4 to C6 come
  // after C1 and before C2. Moving a component therefore changes the text even if its numbers
  // stay.
  for (const ComponentRecord* c : core::PreOrder(e.topcomponent)) PutComponent(out, c);
  return out.str();
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) return "no difference";
    // The second test catches a text that ends where the other goes on with an empty line; both
    // strings are empty then and would compare as equal.
    if (la != lb || moreA != moreB) {
      return "line " + std::to_string(line) + ": expected \"" + la + "\", got \"" + lb + "\"";
    }
  }
}

// The case's name goes into the path unchanged, so it must be usable as a file name.
std::string ReferencePath(const CalcCase& c) { return std::string(PELMAR_TEST_DATA) + "/calcdiff/" + c.name + ".txt"; }

}  // namespace calcdiff
