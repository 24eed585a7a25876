#include "core/Component.h"

#include <memory>
#include <new>

#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"

namespace core {

WalkList PreOrderList{};
WalkList SubtreePreOrderList{};
WalkList PostOrderList{};
WalkList SubtreePostOrderList{};
int16_t ComponentCount = 0;
int16_t CalculationStatusThreshold = 0;

FunctionPointTable DefaultFpCount{};
DistributionRecord DefaultDistribution{};
SizeDriverTable<double> DefaultSizeDriverCount{};
SizeDriverTable<DistributionRecord> DefaultSizeDriverDist{};

namespace {

int pendingAllocationFailures = 0;

// Writes the walk of a subtree into a list from index 1, ends it with none and
// returns the number written. A list never takes more than the limit of
// components, so its ending entry always fits.
int FillList(WalkList& list, ComponentRecord* root, WalkOrder order) {
  int n = 0;
  if (root != nullptr) {
    SubtreeWalk walk(root, order);
    for (ComponentRecord* c = walk.Next(); c != nullptr && n < kMaxComponents; c = walk.Next()) {
      list[++n] = c;
    }
  }
  list[n + 1] = nullptr;
  return n;
}

ComponentRecord* CurrentTop() { return curest != nullptr ? curest->topcomponent : nullptr; }

int16_t AsCount(int n) { return static_cast<int16_t>(n > INT16_MAX ? INT16_MAX : n); }

}  // namespace

// ---- Walks ----------------------------------------------------------------

SubtreeWalk::SubtreeWalk(ComponentRecord* root, WalkOrder order)
    : position_(root),
      stopParent_(root != nullptr ? root->parent : nullptr),
      stopSibling_(root != nullptr ? root->nextsibling : nullptr),
      order_(order) {}

ComponentRecord* SubtreeWalk::Next() {
  for (;;) {
    ComponentRecord* p = position_;
    if (p == nullptr || p == stopParent_ || p == stopSibling_) return nullptr;
    ComponentRecord* record = nullptr;
    if (down_) {
      if (order_ == WalkOrder::PreOrder) record = p;
      if (p->firstchild != nullptr) {
        position_ = p->firstchild;
      } else {
        if (order_ == WalkOrder::PostOrder) record = p;
        if (p->nextsibling != nullptr) {
          position_ = p->nextsibling;
        } else {
          position_ = p->parent;
          down_ = false;
        }
      }
    } else {
      if (order_ == WalkOrder::PostOrder) record = p;
      if (p->nextsibling != nullptr) {
        position_ = p->nextsibling;
        down_ = true;
      } else {
        position_ = p->parent;
      }
    }
    if (record != nullptr) return record;
  }
}

int CountSubtree(ComponentRecord* root) {
  int n = 0;
  for (ComponentRecord* c : PreOrder(root)) {
    (void)c;
    ++n;
  }
  return n;
}

int CountEstimateComponents(const EstimateRecord* estimate) {
  return estimate != nullptr ? CountSubtree(estimate->topcomponent) : 0;
}

bool IsLeaf(const ComponentRecord* component) { return component != nullptr && component->firstchild == nullptr; }

// ---- Shared lists ---------------------------------------------------------

int16_t ListComponentsPreOrder() {
  ComponentCount = AsCount(FillList(PreOrderList, CurrentTop(), WalkOrder::PreOrder));
  return ComponentCount;
}

int16_t ListComponentsPostOrder() {
  ComponentCount = AsCount(FillList(PostOrderList, CurrentTop(), WalkOrder::PostOrder));
  return ComponentCount;
}

void ListSubtreePreOrder(ComponentRecord* component) {
  FillList(SubtreePreOrderList, component, WalkOrder::PreOrder);
}

void ListSubtreePostOrder(ComponentRecord* component) {
  FillList(SubtreePostOrderList, component, WalkOrder::PostOrder);
}

int16_t CountComponents() {
  ComponentCount = AsCount(CountSubtree(CurrentTop()));
  return ComponentCount;
}

int16_t GetComponentCount() { return ComponentCount; }

bool CanAddComponent() { return CountComponents() < kMaxComponents; }

bool ShouldShowCalculationStatus() {
  return CalculationStatusThreshold > 0 && CalculationStatusThreshold <= ComponentCount;
}

void InitComponentDefaultTables() {
  for (auto& row : DefaultFpCount) row.fill(0);
  DefaultDistribution = DistributionRecord{};
  for (int a = 0; a <= kSizeDriverMax; ++a) {
    for (int b = 0; b <= kComplexityClassMax; ++b) {
      DefaultSizeDriverCount[a][b].fill(0);
      DefaultSizeDriverDist[a][b].fill(DefaultDistribution);
    }
  }
}

// ---- Creating and freeing --------------------------------------------------

ComponentRecord* AllocComponent(EstimateRecord* estimate) {
  const bool room = (estimate == nullptr || estimate == curest)
                        ? CanAddComponent()
                        : CountEstimateComponents(estimate) < kMaxComponents;
  if (!room) return nullptr;
  MemoryStatus = 0;
  ComponentRecord* c = nullptr;
  if (pendingAllocationFailures > 0) {
    --pendingAllocationFailures;
  } else {
    c = new (std::nothrow) ComponentRecord();
  }
  if (c == nullptr) MemoryStatus = -1;
  return c;
}

void FreeComponent(ComponentRecord* component) { delete component; }

void ResetComponentDefaults(ComponentRecord* c) {
  if (c == nullptr) return;
  const BoundedText<255> name = c->name;
  const BoundedText<4> id = c->id;
  const int16_t level = c->level;
  const int16_t increment = c->increment;
  const BoundedText<255> comment = c->comment;
  ComponentRecord* const links[4] = {c->parent, c->firstchild, c->nextsibling, c->prevsibling};

  std::destroy_at(c);
  std::construct_at(c);  // zero-filled in place; the address stays
  c->name = name;
  c->id = id;
  c->level = level;
  c->increment = increment;
  c->comment = comment;
  c->parent = links[0];
  c->firstchild = links[1];
  c->nextsibling = links[2];
  c->prevsibling = links[3];

  c->devinherit.fill(1);
  c->devrating.fill(3);
  c->mninherit.fill(1);
  c->mnrating.fill(3);
  c->brakinherit = 1;
  c->pactinherit = 1;
  c->amcfinherit = 1;
  c->adaptinherit.fill(1);
  c->cpiinherit = 1;
  c->pcafinherit = 1;
  c->pcaf = 1.0f;
  for (auto& row : c->degreeofinfluence) row.fill(2.5f);
  c->langinherit = 1;
  c->language = 1;
  c->fpcount = DefaultFpCount;
  c->slocdist = DefaultDistribution;
  c->sizedrivercount = DefaultSizeDriverCount;
  c->sizedriverdist = DefaultSizeDriverDist;
  c->costinherit.fill(1);
}

ComponentRecord* NewComponent(EstimateRecord* estimate) {
  ComponentRecord* c = AllocComponent(estimate);
  if (c == nullptr) return nullptr;
  c->id = "    ";
  c->level = 0;
  c->increment = 1;
  ResetComponentDefaults(c);
  if (estimate != nullptr && estimate->model != nullptr) c->sizedriversizing = estimate->model->ProxiesEnabled;
  return c;
}

bool NewFirstComponent() {
  if (curest == nullptr) return false;
  ComponentRecord* c = NewComponent(curest);
  if (c == nullptr) return false;
  curest->topcomponent = c;
  curest->curcomponent = c;
  c->name = "Component1";
  c->level = 1;
  c->mninherit.fill(0);
  c->mnsameasdev.fill(1);
  return true;
}

// ---- Finding and deleting --------------------------------------------------

ComponentRecord* FindComponentInEstimate(const EstimateRecord* estimate, std::string_view name) {
  if (estimate == nullptr || estimate->topcomponent == nullptr) return nullptr;
  for (ComponentRecord* c : PreOrder(estimate->topcomponent)) {
    if (SameName(c->name.view(), name)) return c;
  }
  return nullptr;
}

ComponentRecord* FindComponent(std::string_view name) { return FindComponentInEstimate(curest, name); }

bool DeleteSubcomponents(ComponentRecord* component) {
  if (component == nullptr) return false;
  bool deletedCurrent = false;
  for (ComponentRecord* c : PostOrder(component)) {
    if (c == component) break;  // the root comes last and stays
    if (curest != nullptr && c == curest->curcomponent) deletedCurrent = true;
    FreeComponent(c);
  }
  return deletedCurrent;
}

bool DeleteComponent(ComponentRecord* component) {
  if (component == nullptr) return false;
  bool deletedCurrent = DeleteSubcomponents(component);
  if (curest != nullptr && component == curest->curcomponent) deletedCurrent = true;
  FreeComponent(component);
  return deletedCurrent;
}

// ---- Tests -----------------------------------------------------------------

void SimulateComponentAllocationFailures(int count) { pendingAllocationFailures = count; }

void ResetComponentModule() {
  PreOrderList.fill(nullptr);
  SubtreePreOrderList.fill(nullptr);
  PostOrderList.fill(nullptr);
  SubtreePostOrderList.fill(nullptr);
  ComponentCount = 0;
  CalculationStatusThreshold = 1;
  pendingAllocationFailures = 0;
  InitComponentDefaultTables();
}

}  // namespace core
