#include "commands/SizeCommands.h"

#include <cmath>
#include <cstdint>

#include "commands/CommandSupport.h"
#include "commands/Tokenizer.h"
#include "core/Component.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/SizeTotal.h"
#include "core/Sizes.h"

namespace commands {

namespace {

constexpr int kErrSize = 18;
constexpr int kErrTotalSize = 36;
constexpr int kErrIncrement = 69;
constexpr int kErrIncrementOfParent = 70;
constexpr int kQuestionDeleteSubcomponents = 2;

enum class SizeKind { Dsi, Ndsi, Adsi };

double Round(double value) { return std::nearbyint(value); }

// The developed size the component will have with the typed value. The
// breakage is applied as the size totals apply it, so that the limit test
// agrees to the unit with the total the estimate then has.
double DevelopedSizeWith(SizeKind kind, core::ComponentRecord* c, double value) {
  const double percent = 100.0 + core::ComponentBrak(c);
  switch (kind) {
    case SizeKind::Dsi: return Round(value * percent / 100.0);
    case SizeKind::Ndsi: return Round(Round(core::AdaptationAdjustment(c) * c->adsi + value) * percent / 100.0);
    case SizeKind::Adsi: return Round(Round(core::AdaptationAdjustment(c) * value + c->ndsi) * percent / 100.0);
  }
  return 0;
}

// A component that gets a size of its own loses its subcomponents, when the
// user agrees. False when the user refused.
bool MakeLeaf(core::ComponentRecord* c) {
  if (c->firstchild == nullptr) return true;
  if (!core::GetPermission(kQuestionDeleteSubcomponents)) return false;
  core::DeleteSubcomponents(c);
  core::ComponentTreeChanged();
  return true;
}

void StoreSize(SizeKind kind, core::ComponentRecord* c, double value) {
  c->sizedriversizing = 0;
  c->sizedrivercount = core::DefaultSizeDriverCount;
  c->sizedriverdist = core::DefaultSizeDriverDist;
  c->fpsizing = 0;
  c->fpcount = core::DefaultFpCount;
  switch (kind) {
    case SizeKind::Dsi:
      c->dsi = value;
      c->slocdist.shape = core::kShapePoint;
      c->slocdist.pointValue = value;
      c->adapted = 0;
      c->adsi = 0;
      c->ndsi = 0;
      break;
    case SizeKind::Ndsi:
      c->adapted = 1;
      c->ndsi = value;
      c->slocdist = core::DefaultDistribution;
      break;
    case SizeKind::Adsi:
      c->adapted = 1;
      c->adsi = value;
      c->slocdist = core::DefaultDistribution;
      break;
  }
}

void RefreshAfterStore(SizeKind kind) {
  core::Hooks& h = core::hooks();
  h.FillInFunctionPoints();
  h.FillInSizingGrid();
  if (kind == SizeKind::Dsi) {
    h.FillInADSI();
    h.FillInNDSI();
  } else {
    h.FillInSize();
  }
  h.UpdateComponentButtons();
}

// The field the user typed in shows the value actually stored.
void RefreshTypedField(SizeKind kind) {
  core::Hooks& h = core::hooks();
  switch (kind) {
    case SizeKind::Dsi: h.FillInSize(); break;
    case SizeKind::Ndsi: h.FillInNDSI(); break;
    case SizeKind::Adsi: h.FillInADSI(); break;
  }
}

// The estimate's total is tested with c's whole subtree replaced by a leaf of
// the new size; the kept total follows the change.
void StoreWithinLimit(SizeKind kind, core::ComponentRecord* c, double value) {
  core::SizeTotalChange change(core::curest);
  change.Before(c);
  if (change.WouldExceed(DevelopedSizeWith(kind, c, value), kMaxTotalSize)) {
    change.PutBack();
    core::Error(kErrTotalSize);
  } else if (MakeLeaf(c)) {
    StoreSize(kind, c, value);
    change.After(c);
    change.Keep();
    MarkInputChanged();
    RefreshAfterStore(kind);
  } else {
    change.PutBack();
  }
}

void SetSize(SizeKind kind) {
  core::ComponentRecord* c = core::curest->curcomponent;
  double value = 0;
  if (!core::ParseAmount(Argv[2], value) || value < 0 || value > kMaxTotalSize) {
    core::Error(kErrSize);
  } else {
    StoreWithinLimit(kind, c, value);
  }
  RefreshTypedField(kind);
}

void SizeCommand(SizeKind kind) {
  if (!HasExactArguments(1)) return;
  SetSize(kind);
}

}  // namespace

void DsiCommand() { SizeCommand(SizeKind::Dsi); }
void NdsiCommand() { SizeCommand(SizeKind::Ndsi); }
void AdsiCommand() { SizeCommand(SizeKind::Adsi); }

void IncrementCommand() {
  if (!HasExactArguments(1)) return;
  core::ComponentRecord* c = core::curest->curcomponent;
  if (c->firstchild != nullptr) {
    core::Error(kErrIncrementOfParent);
    return;
  }
  int16_t increment = 0;
  if (!core::ParseShortInt(Argv[2], increment) || increment < 1 || increment > core::kIncrementMax) {
    core::Error(kErrIncrement);
    return;
  }
  core::SetIncrement(c, increment);
  core::hooks().FillInIncrement();
  MarkInputChanged();
}

}  // namespace commands
