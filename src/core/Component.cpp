#include "core/Component.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/InheritedSettings.h"
#include "core/SizeTotal.h"
#include "core/TextHelpers.h"

namespace core {

thread_local constinit WalkList PreOrderList{};
WalkList SubtreePreOrderList{};
thread_local constinit WalkList PostOrderList{};
WalkList SubtreePostOrderList{};
int16_t ComponentCount = 0;
int16_t CalculationStatusThreshold = 0;

FunctionPointTable DefaultFpCount{};
DistributionRecord DefaultDistribution{};
SizeDriverTable<double> DefaultSizeDriverCount{};
SizeDriverTable<DistributionRecord> DefaultSizeDriverDist{};

namespace {

int pendingAllocationFailures = 0;

// ---- Cache of the walk lists, counts and name index ------------------------
// Every allocation, free and reported change moves the revision on; a cached
// result is valid while its revision is the current one and the estimate still
// has the same top component.
uint64_t treeRevision = 1;
// The last component allocated, until it is reported linked or a walk has
// met it in a tree. While it is outstanding, a walk that does not meet it may
// have run before the component was linked: its result serves the one call
// and is not kept.
ComponentRecord* lastAllocated = nullptr;

// After a walk: true when its result may be kept.
bool Settled(bool metLastAllocated) {
  if (lastAllocated == nullptr) return true;
  if (!metLastAllocated) return false;
  lastAllocated = nullptr;
  return true;
}

struct TreeCache {
  const EstimateRecord* estimate = nullptr;
  const ComponentRecord* top = nullptr;
  uint64_t revision = 0;
  int count = -1;           // -1 until counted
  bool indexed = false;     // firstByName holds every name
  std::unordered_map<std::string, ComponentRecord*> firstByName;  // first in pre-order

  bool ValidFor(const EstimateRecord* e) const {
    return e != nullptr && estimate == e && top == e->topcomponent && revision == treeRevision;
  }
  void Reset(const EstimateRecord* e) {
    estimate = e;
    top = e->topcomponent;
    revision = treeRevision;
    count = -1;
    indexed = false;
    firstByName.clear();
  }
};

// One cache for each estimate that was looked at; an estimate's is dropped
// when the estimate goes.
std::unordered_map<const EstimateRecord*, TreeCache> treeCaches;
// The revision that the last allocation moved the tree to.
uint64_t allocationRevision = 0;

// True when the component hangs in the estimate's tree.
bool InTree(const EstimateRecord* e, const ComponentRecord* c) {
  while (c->parent != nullptr) c = c->parent;
  return c == e->topcomponent;
}

// A count one allocation behind, when that allocation is all that changed
// since and the new component is linked into the tree, takes it in without a
// new walk: building a tree one component at a time stays linear even when
// the builder does not report its links. The name index is dropped.
bool CatchUp(TreeCache& cache, const EstimateRecord* e) {
  if (cache.top != e->topcomponent || cache.count < 0 || lastAllocated == nullptr ||
      allocationRevision != treeRevision || cache.revision + 1 != treeRevision || !InTree(e, lastAllocated)) {
    return false;
  }
  ++cache.count;
  cache.indexed = false;
  cache.firstByName.clear();
  cache.revision = treeRevision;
  lastAllocated = nullptr;
  return true;
}

TreeCache& CacheFor(const EstimateRecord* e) {
  auto [it, added] = treeCaches.try_emplace(e);
  TreeCache& cache = it->second;
  if (added || (!cache.ValidFor(e) && !CatchUp(cache, e))) cache.Reset(e);
  return cache;
}

int CachedCount(const EstimateRecord* e) {
  if (e == nullptr) return 0;
  TreeCache& cache = CacheFor(e);
  if (cache.count >= 0) return cache.count;
  int n = 0;
  bool met = false;
  for (ComponentRecord* c : PreOrder(e->topcomponent)) {
    met = met || c == lastAllocated;
    ++n;
  }
  cache.count = n;
  if (!Settled(met)) cache.revision = 0;
  return n;
}

void BuildIndex(TreeCache& cache) {
  cache.firstByName.clear();
  int n = 0;
  bool met = false;
  for (ComponentRecord* c : PreOrder(const_cast<ComponentRecord*>(cache.top))) {
    cache.firstByName.try_emplace(SameNameKey(c->name.view()), c);
    met = met || c == lastAllocated;
    ++n;
  }
  cache.count = n;
  cache.indexed = true;
  if (!Settled(met)) cache.revision = 0;
}

// Which estimate, tree and revision a shared whole-tree list holds.
struct ListState {
  const EstimateRecord* estimate = nullptr;
  const ComponentRecord* top = nullptr;
  uint64_t revision = 0;
  int count = 0;

  bool ValidFor(const EstimateRecord* e) const {
    return e != nullptr && estimate == e && top == e->topcomponent && revision == treeRevision;
  }
};
ListState preOrderState;
ListState postOrderState;

// True when `last`, the final entry of the pre-order list before the child
// was linked, lies in the parent's subtree: then the parent's subtree ends the
// list, and its new last child comes last. The walk up from `last` goes no
// further than the levels say the parent lies; wrong levels only cost the
// lists a walk later.
bool EndsPreOrder(const ComponentRecord* parent, const ComponentRecord* last) {
  for (int steps = last->level - parent->level; last != nullptr && steps >= 0; --steps, last = last->parent) {
    if (last == parent) return true;
  }
  return false;
}

bool HeldBefore(const ListState& s, const EstimateRecord* e) {
  return s.estimate == e && s.top == e->topcomponent && s.revision == treeRevision - 1 && s.count >= 1 &&
         s.count < kMaxComponents;
}

// Takes a new leaf, linked as its parent's last child, into the whole-tree
// lists that held the tree just before. In pre-order it comes last when its
// parent's subtree ended the list; in post-order it comes just before its
// parent, which is found where its level puts it when it lies on the list's
// last path. A list that cannot take it in this way is walked again when
// asked for. True when the child came last in pre-order.
bool AppendToLists(const EstimateRecord* e, ComponentRecord* child) {
  const ComponentRecord* parent = child->parent;
  bool last = false;
  if (HeldBefore(preOrderState, e)) {
    const int n = preOrderState.count;
    last = EndsPreOrder(parent, PreOrderList[static_cast<size_t>(n)]);
    if (last) {
      PreOrderList[static_cast<size_t>(n + 1)] = child;
      PreOrderList[static_cast<size_t>(n + 2)] = nullptr;
      preOrderState = {e, e->topcomponent, treeRevision, n + 1};
    }
  }
  if (HeldBefore(postOrderState, e)) {
    const int n = postOrderState.count;
    const int at = n - (parent->level - 1);
    if (at >= 1 && at <= n && PostOrderList[static_cast<size_t>(at)] == parent) {
      auto* first = PostOrderList.data() + at;
      std::copy_backward(first, PostOrderList.data() + n + 1, PostOrderList.data() + n + 2);
      PostOrderList[static_cast<size_t>(at)] = child;
      PostOrderList[static_cast<size_t>(n + 2)] = nullptr;
      postOrderState = {e, e->topcomponent, treeRevision, n + 1};
    }
  }
  return last;
}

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

// The revision under which a freshly filled whole-tree list may be kept.
uint64_t ListRevision(const WalkList& list, int n) {
  bool met = false;
  for (int i = 1; i <= n && !met; ++i) met = list[static_cast<size_t>(i)] == lastAllocated;
  return Settled(met) ? treeRevision : 0;
}

ComponentRecord* CurrentTop() { return curest != nullptr ? curest->topcomponent : nullptr; }

int16_t AsCount(int n) { return static_cast<int16_t>(n > INT16_MAX ? INT16_MAX : n); }

// A whole-tree list of the current estimate, walked again only when the tree
// changed since the list was filled; the count of components it holds.
int16_t ListWholeTree(ListState& state, WalkList& list, WalkOrder order) {
  if (!state.ValidFor(curest)) {
    const int n = FillList(list, CurrentTop(), order);
    state = {curest, CurrentTop(), ListRevision(list, n), n};
  }
  ComponentCount = AsCount(state.count);
  return ComponentCount;
}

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

// ---- The tree of one pass ---------------------------------------------------

thread_local PassTree CalcTree;
static_assert(std::tuple_size_v<decltype(PassTree::incrementLeaves)> == kIncrementMax + 1);

namespace {

void LayOutPassTree() {
  PassTree& t = CalcTree;
  t.leaves.clear();
  t.parents.clear();
  t.children.clear();
  t.firstChild.clear();
  t.postOrder.clear();
  for (auto& list : t.incrementLeaves) list.clear();
  t.top = curest != nullptr ? curest->topcomponent : nullptr;
  t.incrementsInRange = true;
  for (int i = 1; PostOrderList[static_cast<size_t>(i)] != nullptr; ++i) {
    ComponentRecord* c = PostOrderList[static_cast<size_t>(i)];
    if (c->firstchild != nullptr) {
      t.postOrder.push_back({c, static_cast<int32_t>(t.parents.size())});
      t.parents.push_back(c);
      t.firstChild.push_back(static_cast<uint32_t>(t.children.size()));
      for (ComponentRecord* k = c->firstchild; k != nullptr; k = k->nextsibling) t.children.push_back(k);
      continue;
    }
    t.postOrder.push_back({c, -1});
    t.leaves.push_back(c);
    if (c->increment >= 1 && c->increment <= kIncrementMax) {
      t.incrementLeaves[static_cast<size_t>(c->increment)].push_back(c);
    } else {
      t.incrementsInRange = false;
    }
  }
  t.firstChild.push_back(static_cast<uint32_t>(t.children.size()));
  t.lowestIncrement = t.highestIncrement = t.leaves.empty() ? 0 : t.leaves.front()->increment;
  for (const ComponentRecord* leaf : t.leaves) {
    t.lowestIncrement = std::min<int>(t.lowestIncrement, leaf->increment);
    t.highestIncrement = std::max<int>(t.highestIncrement, leaf->increment);
  }
}

bool HeldForCurrentTree() {
  return CalcTree.held && curest != nullptr && CalcTree.top == curest->topcomponent;
}

}  // namespace

PassTreeScope::PassTreeScope() : wasActive_(CalcTree.active) {
  if (!HeldForCurrentTree()) {
    // Another tree: laid out afresh, and the hold's layout is gone.
    LayOutPassTree();
    CalcTree.held = false;
  }
  CalcTree.active = true;
}

PassTreeScope::~PassTreeScope() { CalcTree.active = wasActive_; }

PassTreeHold::PassTreeHold() {
  LayOutPassTree();
  CalcTree.held = true;
}

// A hold within another has replaced the outer one's layout: the passes after
// it lay the tree out again.
PassTreeHold::~PassTreeHold() { CalcTree.held = false; }

int CountSubtree(ComponentRecord* root) {
  int n = 0;
  for (ComponentRecord* c : PreOrder(root)) {
    (void)c;
    ++n;
  }
  return n;
}

int CountEstimateComponents(const EstimateRecord* estimate) { return CachedCount(estimate); }

bool IsLeaf(const ComponentRecord* component) { return component != nullptr && component->firstchild == nullptr; }

namespace {

// What a parent keeps of its children's leaf increments: the highest and the
// lowest, each with the number of children that have it.
enum class Side { Highest, Lowest };

template <Side S>
IncrementExtreme& Kept(ComponentRecord* p) {
  return S == Side::Highest ? p->highestincrement : p->lowestincrement;
}
template <Side S>
const IncrementExtreme& Kept(const ComponentRecord* p) {
  return S == Side::Highest ? p->highestincrement : p->lowestincrement;
}
template <Side S>
bool Beyond(int16_t a, int16_t b) {
  return S == Side::Highest ? a > b : a < b;
}
// The component's own increment for a leaf, what it keeps for a parent.
template <Side S>
int16_t ExtremeOf(const ComponentRecord* c) {
  return c->firstchild != nullptr ? Kept<S>(c).value : static_cast<int16_t>(c->increment);
}

// A parent takes in a child whose extreme is v.
template <Side S>
void TakeIn(ComponentRecord* p, int16_t v) {
  IncrementExtreme& k = Kept<S>(p);
  if (Beyond<S>(v, k.value)) {
    k = {v, 1};
  } else if (v == k.value) {
    ++k.count;
  }
}

// The parent's extreme counted again from its children.
template <Side S>
void Recount(ComponentRecord* p) {
  IncrementExtreme& k = Kept<S>(p);
  k = {};
  for (const ComponentRecord* c = p->firstchild; c != nullptr; c = c->nextsibling) {
    const int16_t v = ExtremeOf<S>(c);
    if (c == p->firstchild || Beyond<S>(v, k.value)) k = {v, 0};
    if (v == k.value) ++k.count;
  }
}

// A parent gives up a child (gone, or changed) whose extreme was v; only when
// that was the last child at the extreme are the children counted again.
template <Side S>
void GiveUp(ComponentRecord* p, int16_t v) {
  IncrementExtreme& k = Kept<S>(p);
  if (v == k.value && --k.count <= 0) Recount<S>(p);
}

// One of p's children went from extreme `was` to `now`: p and its ancestors
// follow, as far up as the change reaches.
template <Side S>
void Propagate(ComponentRecord* p, int16_t was, int16_t now) {
  for (; p != nullptr && was != now; p = p->parent) {
    const int16_t before = ExtremeOf<S>(p);
    TakeIn<S>(p, now);
    GiveUp<S>(p, was);
    was = before;
    now = ExtremeOf<S>(p);
  }
}

// Both extremes of a component, taken before a change.
struct Extremes {
  explicit Extremes(const ComponentRecord* c)
      : highest(ExtremeOf<Side::Highest>(c)), lowest(ExtremeOf<Side::Lowest>(c)) {}
  int16_t highest;
  int16_t lowest;
};

// After p's extremes changed from `before`: its ancestors follow.
void PropagateFrom(ComponentRecord* p, const Extremes& before) {
  Propagate<Side::Highest>(p->parent, before.highest, ExtremeOf<Side::Highest>(p));
  Propagate<Side::Lowest>(p->parent, before.lowest, ExtremeOf<Side::Lowest>(p));
}

// A parent without children keeps nothing.
void ForgetChildren(ComponentRecord* p) {
  p->firstchild = p->lastchild = nullptr;
  p->highestincrement = p->lowestincrement = {};
}

// The last child of a parent: the kept one, or (for a tree linked by hand)
// found along the siblings.
ComponentRecord* LastChildOf(ComponentRecord* parent) {
  ComponentRecord* last = parent->lastchild;
  if (last != nullptr || parent->firstchild == nullptr) return last;
  last = parent->firstchild;
  while (last->nextsibling != nullptr) last = last->nextsibling;
  return last;
}

}  // namespace

int HighestIncrementOf(const ComponentRecord* c) { return c != nullptr ? ExtremeOf<Side::Highest>(c) : 0; }

int LowestIncrementOf(const ComponentRecord* c) { return c != nullptr ? ExtremeOf<Side::Lowest>(c) : 0; }

void SetIncrement(ComponentRecord* c, int increment) {
  if (c == nullptr) return;
  const Extremes before(c);
  c->increment.value_ = static_cast<int16_t>(std::clamp(increment, INT16_MIN, INT16_MAX));
  PropagateFrom(c, before);
}

void LinkAsLastChild(ComponentRecord* parent, ComponentRecord* child) {
  const Extremes before(parent);
  ComponentRecord* last = LastChildOf(parent);
  child->parent = parent;
  child->nextsibling = nullptr;
  child->prevsibling = last;
  if (last == nullptr) {
    parent->firstchild = child;
    parent->highestincrement = {ExtremeOf<Side::Highest>(child), 1};
    parent->lowestincrement = {ExtremeOf<Side::Lowest>(child), 1};
  } else {
    last->nextsibling = child;
    TakeIn<Side::Highest>(parent, ExtremeOf<Side::Highest>(child));
    TakeIn<Side::Lowest>(parent, ExtremeOf<Side::Lowest>(child));
  }
  parent->lastchild = child;
  PropagateFrom(parent, before);
}

void UnlinkComponent(ComponentRecord* x) {
  ComponentRecord* p = x->parent;
  if (p == nullptr) return;
  const Extremes before(p);
  if (p->firstchild == x) p->firstchild = x->nextsibling;
  if (LastChildOf(p) == x) p->lastchild = x->prevsibling;
  if (x->prevsibling != nullptr) x->prevsibling->nextsibling = x->nextsibling;
  if (x->nextsibling != nullptr) x->nextsibling->prevsibling = x->prevsibling;
  x->parent = x->nextsibling = x->prevsibling = nullptr;
  if (p->firstchild != nullptr) {
    GiveUp<Side::Highest>(p, ExtremeOf<Side::Highest>(x));
    GiveUp<Side::Lowest>(p, ExtremeOf<Side::Lowest>(x));
  } else {
    ForgetChildren(p);
  }
  PropagateFrom(p, before);
}

void ClearTreeLinks(ComponentRecord* c) {
  c->parent = c->nextsibling = c->prevsibling = nullptr;
  ForgetChildren(c);
}

// ---- Shared lists ---------------------------------------------------------

int16_t ListComponentsPreOrder() { return ListWholeTree(preOrderState, PreOrderList, WalkOrder::PreOrder); }

int16_t ListComponentsPostOrder() { return ListWholeTree(postOrderState, PostOrderList, WalkOrder::PostOrder); }

void ListSubtreePreOrder(ComponentRecord* component) {
  FillList(SubtreePreOrderList, component, WalkOrder::PreOrder);
}

void ListSubtreePostOrder(ComponentRecord* component) {
  FillList(SubtreePostOrderList, component, WalkOrder::PostOrder);
}

int16_t CountComponents() {
  ComponentCount = AsCount(CachedCount(curest));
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

namespace {

// Component records come from blocks of 2 MiB that the system is asked to
// back with huge pages: a walk over a large tree then needs a few address
// translations instead of one for every few records. A freed record's place
// is used again; the blocks are kept while the program runs. The address
// sanitizer is told which places hold no record, so that a use after free is
// still caught.
class RecordPool {
 public:
  void* Take() {
    const std::lock_guard lock(mutex_);
    if (free_ != nullptr) {
      Slot* slot = free_;
      ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(ComponentRecord));
      free_ = slot->next;
      return slot;
    }
    if (next_ == end_ && !NewBlock()) return nullptr;
    void* slot = next_;
    next_ += sizeof(ComponentRecord);
    ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(ComponentRecord));
    return slot;
  }
  // A place whose record was destroyed.
  void Give(void* at) {
    const std::lock_guard lock(mutex_);
    free_ = ::new (at) Slot{free_};
    ASAN_POISON_MEMORY_REGION(at, sizeof(ComponentRecord));
  }

 private:
  struct Slot {
    Slot* next;
  };
  static constexpr size_t kBlock = size_t{2} << 20;

  bool NewBlock() {
    void* block = std::aligned_alloc(kBlock, kBlock);
    if (block == nullptr) return false;
    try {
      blocks_.push_back(block);
    } catch (const std::bad_alloc&) {
      std::free(block);
      return false;
    }
    AdviseHugePages(block, kBlock);
    ASAN_POISON_MEMORY_REGION(block, kBlock);
    next_ = static_cast<char*>(block);
    end_ = next_ + kBlock / sizeof(ComponentRecord) * sizeof(ComponentRecord);
    return true;
  }

  std::mutex mutex_;
  std::vector<void*> blocks_;
  Slot* free_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

RecordPool& Pool() {
  static RecordPool* pool = new RecordPool();  // lives as long as the records in it
  return *pool;
}

ComponentRecord* NewRecord() {
  void* slot = Pool().Take();
  return slot != nullptr ? ::new (slot) ComponentRecord() : nullptr;
}

void DeleteRecord(ComponentRecord* c) {
  std::destroy_at(c);
  Pool().Give(c);
}

}  // namespace

void AdviseHugePages(void* at, size_t bytes) {
  constexpr uintptr_t kPage = 4096;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(at) + kPage - 1) & ~(kPage - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(at) + bytes) & ~(kPage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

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
    c = NewRecord();
  }
  if (c == nullptr) {
    MemoryStatus = -1;
    return nullptr;
  }
  ++treeRevision;
  allocationRevision = treeRevision;
  lastAllocated = c;
  return c;
}

void FreeComponent(ComponentRecord* component) {
  if (component == nullptr) return;
  ++treeRevision;
  if (component == lastAllocated) lastAllocated = nullptr;
  ForgetKeptBreakageOf(component);
  DeleteRecord(component);
}

namespace {

// Every driver inherited, the ratings Nominal: the settings of a component
// just made or reset, one block shared by all that keep them.
const SharedValue<DriverSettings>& ResetDriverSettings() {
  static const SharedValue<DriverSettings> settings = [] {
    SharedValue<DriverSettings> value;
    DriverSettings& d = value.Edit();
    d.devinherit.fill(1);
    d.devrating.fill(3);
    d.mninherit.fill(1);
    d.mnrating.fill(3);
    return value;
  }();
  return settings;
}

}  // namespace

void ResetComponentDefaults(ComponentRecord* c) {
  if (c == nullptr) return;
  const SharedText<255> name = c->name;
  const BoundedText<4> id = c->id;
  const int16_t level = c->level;
  const IncrementNumber increment = c->increment;
  const SharedText<255> comment = c->comment;
  ComponentRecord* const links[5] = {c->parent, c->firstchild, c->nextsibling, c->prevsibling, c->lastchild};
  const IncrementExtreme extremes[2] = {c->highestincrement, c->lowestincrement};
  BreakageSettingChanged(c);

  std::destroy_at(c);
  std::construct_at(c);  // zero-filled in place, the size-driver tables the defaults; the address stays
  c->name = name;
  c->id = id;
  c->level = level;
  c->increment = increment;
  c->comment = comment;
  c->parent = links[0];
  c->firstchild = links[1];
  c->nextsibling = links[2];
  c->prevsibling = links[3];
  c->lastchild = links[4];
  c->highestincrement = extremes[0];
  c->lowestincrement = extremes[1];

  c->drivers = ResetDriverSettings();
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
  c->costinherit.fill(1);
}

ComponentRecord* NewComponent(EstimateRecord* estimate) {
  ComponentRecord* c = AllocComponent(estimate);
  if (c == nullptr) return nullptr;
  c->id = "    ";
  c->level = 0;
  SetIncrement(c, 1);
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
  DriverSettings& drivers = c->drivers.Edit();
  drivers.mninherit.fill(0);
  drivers.mnsameasdev.fill(1);
  return true;
}

// ---- Finding and deleting --------------------------------------------------

ComponentRecord* FindComponentInEstimate(const EstimateRecord* estimate, std::string_view name) {
  if (estimate == nullptr || estimate->topcomponent == nullptr) return nullptr;
  TreeCache& cache = CacheFor(estimate);
  if (!cache.indexed) BuildIndex(cache);
  const std::string key = SameNameKey(name);
  auto it = cache.firstByName.find(key);
  if (it != cache.firstByName.end() && !SameName(it->second->name.view(), name)) {
    // A name changed without being reported: index the tree afresh.
    BuildIndex(cache);
    it = cache.firstByName.find(key);
  }
  return it != cache.firstByName.end() ? it->second : nullptr;
}

ComponentRecord* FindComponent(std::string_view name) { return FindComponentInEstimate(curest, name); }

namespace {
// Frees the component's descendants and nothing else.
bool FreeDescendants(ComponentRecord* component) {
  bool deletedCurrent = false;
  for (ComponentRecord* c : PostOrder(component)) {
    if (c == component) break;  // the root comes last and stays
    if (curest != nullptr && c == curest->curcomponent) deletedCurrent = true;
    FreeComponent(c);
  }
  return deletedCurrent;
}
}  // namespace

bool DeleteSubcomponents(ComponentRecord* component) {
  if (component == nullptr) return false;
  const Extremes before(component);
  const bool deletedCurrent = FreeDescendants(component);
  ForgetChildren(component);
  PropagateFrom(component, before);
  return deletedCurrent;
}

bool DeleteComponent(ComponentRecord* component) {
  if (component == nullptr) return false;
  bool deletedCurrent = FreeDescendants(component);
  if (curest != nullptr && component == curest->curcomponent) deletedCurrent = true;
  FreeComponent(component);
  return deletedCurrent;
}

// ---- Reporting changes -----------------------------------------------------

void ComponentTreeChanged() {
  ++treeRevision;
  lastAllocated = nullptr;
  ForgetKeptBreakage();
}

uint64_t ComponentTreeRevision() { return treeRevision; }

void ForgetEstimateTree(const EstimateRecord* estimate) { treeCaches.erase(estimate); }

void ComponentAppended(EstimateRecord* estimate, ComponentRecord* child) {
  const bool justAllocated = estimate != nullptr && child != nullptr && child == lastAllocated &&
                             child->parent != nullptr && child->nextsibling == nullptr;
  TreeCache* cache = nullptr;
  if (justAllocated) {
    auto it = treeCaches.find(estimate);
    if (it != treeCaches.end() && it->second.top == estimate->topcomponent &&
        it->second.revision == treeRevision - 1) {
      cache = &it->second;
    }
  }
  if (cache == nullptr || child->firstchild != nullptr) {
    ComponentTreeChanged();
    return;
  }
  const bool lastPath = AppendToLists(estimate, child);
  if (cache->count >= 0) ++cache->count;
  if (cache->indexed) {
    auto [it, inserted] = cache->firstByName.try_emplace(SameNameKey(child->name.view()), child);
    // A name met before: the earlier one stays first only when the child comes last.
    if (!inserted && !lastPath) cache->indexed = false;
  }
  cache->revision = treeRevision;
  lastAllocated = nullptr;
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
  ComponentTreeChanged();
  treeCaches.clear();
  preOrderState = ListState{};
  postOrderState = ListState{};
  InitComponentDefaultTables();
  ResetSizeTotalModule();
}

}  // namespace core
