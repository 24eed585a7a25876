#pragma once
// Components: the tree into which an estimate's work is broken down, the
// walks over it and the shared walk lists, and creating, finding and freeing
// components.
//
// A component record is allocated zero-filled, at the start of a cache line,
// from blocks kept for records (see AllocComponent); it is never moved while
// it lives (the tree links, the estimate and the windows hold its address).
// Copying one record's content over another is allowed (the COPY command does
// so); whoever copies puts the links back. The record is flat but
// for its two size-driver tables, which it owns only once something was
// written into them (see OwnedSizeDriverTable), so that a component sized in
// source lines stays small, and for its name, comment and driver settings,
// which copies share until one of them changes (see SharedValue.h).
//
// Index conventions follow the model record: ranges that start at 1 keep their
// numbers (the array has one more slot, slot 0 unused and zero).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/BoundedText.h"
#include "core/DistributionRecord.h"
#include "core/SharedValue.h"
#include "models/ModelRecord.h"

namespace core {

struct EstimateRecord;

inline constexpr int kMaxComponents = 10000;       // components per estimate
inline constexpr int kIncrementMax = 20;     // increments 1..20
inline constexpr int kWalkListSlots = 10001;       // list entries 1..10,001
inline constexpr int kDriverSlots = models::kDriverCount;    // cost drivers 0..55
inline constexpr int kPhaseSlots = models::kPhaseCount;      // phases 0..7
inline constexpr int kFunctionTypes = models::kFpTypeCount;  // 0..4
inline constexpr int kFunctionComplexities = models::kFpComplexityCount;  // 0..2
inline constexpr int kSizeDriverMax = models::kProxyMax;         // 1..8
inline constexpr int kComplexityClassMax = models::kComplexityMax;  // 1..5
inline constexpr int kReuseClassMax = models::kReuseClassMax;    // 1..6
inline constexpr int kLaborClasses = models::kLaborClassMax;     // 1..12

// Size-driver cells [1..8][1..5][1..6].
template <class T>
using SizeDriverTable =
    std::array<std::array<std::array<T, kReuseClassMax + 1>, kComplexityClassMax + 1>, kSizeDriverMax + 1>;
using FunctionPointTable = std::array<std::array<int16_t, kFunctionComplexities>, kFunctionTypes>;

// Shared defaults that a reset component copies: zero function-point and
// size-driver counts and point distributions of value 0.
extern FunctionPointTable DefaultFpCount;
extern DistributionRecord DefaultDistribution;
extern SizeDriverTable<double> DefaultSizeDriverCount;
extern SizeDriverTable<DistributionRecord> DefaultSizeDriverDist;

template <class T>
const SizeDriverTable<T>& DefaultSizeDriverTable();
template <>
inline const SizeDriverTable<double>& DefaultSizeDriverTable<double>() {
  return DefaultSizeDriverCount;
}
template <>
inline const SizeDriverTable<DistributionRecord>& DefaultSizeDriverTable<DistributionRecord>() {
  return DefaultSizeDriverDist;
}

// A component's size-driver table, indexed like the table itself. Until
// something is written into it the component holds none and reads the shared
// default; the first access through a non-const component takes its own copy.
// Assigning the default gives the copy up again. Copying copies the content.
template <class T>
class OwnedSizeDriverTable {
 public:
  using Table = SizeDriverTable<T>;
  using Row = typename Table::value_type;

  OwnedSizeDriverTable() = default;
  OwnedSizeDriverTable(const OwnedSizeDriverTable& other) : table_(CopyOf(other.table_.get())) {}
  OwnedSizeDriverTable& operator=(const OwnedSizeDriverTable& other) {
    if (this != &other) table_ = CopyOf(other.table_.get());
    return *this;
  }
  OwnedSizeDriverTable& operator=(const Table& table) {
    if (&table == &DefaultSizeDriverTable<T>() || table == DefaultSizeDriverTable<T>()) {
      table_.reset();
    } else if (table_ == nullptr) {
      table_ = std::make_unique<Table>(table);
    } else if (table_.get() != &table) {
      *table_ = table;
    }
    return *this;
  }

  Row& operator[](size_t i) { return Own()[i]; }
  const Row& operator[](size_t i) const { return Get()[i]; }
  const Table& Get() const { return table_ != nullptr ? *table_ : DefaultSizeDriverTable<T>(); }
  Table& Own() {
    if (table_ == nullptr) table_ = std::make_unique<Table>(DefaultSizeDriverTable<T>());
    return *table_;
  }
  // True while the component holds a table of its own.
  bool Owned() const { return table_ != nullptr; }
  operator const Table&() const { return Get(); }

 private:
  static std::unique_ptr<Table> CopyOf(const Table* table) {
    return table != nullptr ? std::make_unique<Table>(*table) : nullptr;
  }
  std::unique_ptr<Table> table_;
};

struct ComponentRecord;
// Sets a component's increment (kept within int16); when it is a linked leaf,
// the highest increments its ancestors keep follow.
void SetIncrement(ComponentRecord* component, int increment);

// A component's increment, read as a number. It is written only through
// SetIncrement, so that the highest increment each parent keeps follows it;
// copying a whole record copies it.
class IncrementNumber {
 public:
  constexpr operator int16_t() const { return value_; }

 private:
  friend void SetIncrement(ComponentRecord* component, int increment);
  int16_t value_ = 0;
};

// The highest (or lowest) increment over a parent's children, and how many
// of the children have it.
struct IncrementExtreme {
  int16_t value = 0;
  int16_t count = 0;
};

template <class T>
using PerDriver = std::array<T, kDriverSlots>;
template <class T>
using PerPhase = std::array<T, kPhaseSlots>;

// A component's cost-driver settings, development and maintenance.
struct DriverSettings {
  PerDriver<uint8_t> devinherit{};
  PerDriver<uint8_t> devrated{};   // 1 a rating, 0 a typed multiplier
  PerDriver<uint8_t> devrating{};
  PerDriver<float> devvalue{};
  PerDriver<uint8_t> mninherit{};
  PerDriver<uint8_t> mnsameasdev{};
  PerDriver<uint8_t> mnrated{};
  PerDriver<uint8_t> mnrating{};
  PerDriver<float> mnvalue{};
};

struct alignas(64) ComponentRecord {
  // What every pass of a calculation walks comes first, in a few cache lines:
  // the tree, the increment, how a leaf is sized and the results. A record
  // starts a cache line, so that each group lies on the fewest lines.
  ComponentRecord* parent = nullptr;
  ComponentRecord* firstchild = nullptr;
  ComponentRecord* nextsibling = nullptr;
  ComponentRecord* prevsibling = nullptr;
  // Kept by the linking routines below: the last child, and over the
  // children the highest and the lowest of their leaf increments
  // (HighestIncrementOf, LowestIncrementOf). Meaningful only for a parent.
  ComponentRecord* lastchild = nullptr;
  IncrementExtreme highestincrement;
  IncrementExtreme lowestincrement;
  int16_t level = 0;               // 1 for the top component; 0 while unlinked
  IncrementNumber increment;       // 1..20
  // Scratch of a running calculation: the component's place in the pre-order
  // list (0 for none), which finds its row of resolved settings.
  uint32_t passindex = 0;
  // How a leaf is sized (the size drivers, function points, adapted code or
  // source lines).
  uint8_t sizedriversizing = 0;
  uint8_t fpsizing = 0;
  uint8_t adapted = 0;

  // Results, and the costs per person-month a costing resolves into the
  // leaves, each pair a cache line of its own.
  alignas(64) PerPhase<float> effort{};  // phase 7: annual maintenance effort
  PerPhase<float> costofphase{};
  PerPhase<float> eaf{};
  PerPhase<int32_t> costperpm{};

  double developedsize = 0;
  double deliveredsize = 0;
  double totalsize = 0;
  double maintenancesize = 0;
  double incrementsize = 0;
  double adsi = 0;
  double ndsi = 0;
  double dsi = 0;
  float nominalpdtop5 = 0;
  float nominalmn = 0;
  PerPhase<uint8_t> costinherit{};
  PerPhase<uint8_t> labormix{};
  // Cost-driver settings, development and maintenance, which copies share.
  SharedValue<DriverSettings> drivers;

  uint8_t brakinherit = 0;
  int16_t brak = 0;                // percent
  uint8_t aasetting = 0;           // SettingKind
  int16_t aa = 0;
  uint8_t susetting = 0;
  int16_t su = 0;
  uint8_t mnsusetting = 0;
  int16_t mnsu = 0;
  uint8_t unfmsetting = 0;
  float unfm = 0;
  uint8_t mnunfmsetting = 0;
  float mnunfm = 0;
  uint8_t pactinherit = 0;
  int16_t pact = 0;
  uint8_t amcfinherit = 0;
  int16_t amcf = 0;
  std::array<uint8_t, 3> adaptinherit{};   // 0 CM, 1 DM, 2 IM
  std::array<int16_t, 3> adaptpercent{};
  uint8_t cpiinherit = 0;
  uint8_t cpi = 0;                 // 0..5
  uint8_t pcafinherit = 0;
  uint8_t pcaffromdi = 0;
  float pcaf = 0;
  std::array<std::array<float, 5>, 3> degreeofinfluence{};  // [2][4] unused
  uint8_t langinherit = 0;
  uint8_t bylanguage = 0;
  int16_t dsiperfp = 0;
  uint8_t language = 0;            // 1..12
  FunctionPointTable fpcount{};
  DistributionRecord slocdist;
  OwnedSizeDriverTable<double> sizedrivercount;
  OwnedSizeDriverTable<DistributionRecord> sizedriverdist;
  PerPhase<std::array<uint8_t, kLaborClasses + 1>> labormixpercent{};  // [phase][1..12]

  SharedText<255> name;
  BoundedText<4> id;
  SharedText<255> comment;
};
// Every pass walks the records of the whole tree: a field added here costs
// every calculation of a large estimate (and every Monte Carlo worker's copy).
static_assert(sizeof(ComponentRecord) <= 768, "the component record grew");

// Asks the system to back the whole pages of a range with huge pages where it
// can, so that walks over many records need fewer address translations. Only
// a hint.
void AdviseHugePages(void* at, size_t bytes);

// ---- Shared walk lists ----------------------------------------------------
// Each list holds components at indices 1.. and ends with a none entry; they
// are refilled by the routines below and valid until the tree changes.
using WalkList = std::array<ComponentRecord*, kWalkListSlots + 1>;
// The two whole-tree lists are per thread, as curest is.
extern thread_local WalkList PreOrderList;   // every component of curest, pre-order
extern WalkList SubtreePreOrderList;                   // one subtree, pre-order
extern thread_local WalkList PostOrderList;  // every component of curest, post-order
extern WalkList SubtreePostOrderList;  // one subtree, post-order, its root last
// Components of curest at the last whole-tree listing or count.
extern int16_t ComponentCount;
// ShouldShowCalculationStatus is true while this is positive and not above
// ComponentCount; start-up sets it to 1.
extern int16_t CalculationStatusThreshold;

// Fills the shared default tables (start-up).
void InitComponentDefaultTables();

int16_t ListComponentsPreOrder();
int16_t ListComponentsPostOrder();
void ListSubtreePreOrder(ComponentRecord* component);
void ListSubtreePostOrder(ComponentRecord* component);
int16_t CountComponents();
int16_t GetComponentCount();
bool CanAddComponent();
bool ShouldShowCalculationStatus();

// ---- The tree of one calculation pass ----------------------------------
// What the walks of a pass visit, laid out once at its start from the
// whole-tree walk lists, so that a walk need not test every component nor
// follow the sibling links: the leaves (their order is the same in pre- and
// post-order), the leaves of each increment 1..20 in that order, the parents
// in post-order with their children in order, and every component in
// post-order. Per thread, as the walk lists are; valid while its
// PassTreeScope lives.
struct PassTree {
  struct Entry {
    ComponentRecord* component;
    int32_t parent;  // the index among the parents, -1 for a leaf
    bool Leaf() const { return parent < 0; }
  };
  bool active = false;
  bool held = false;  // laid out for a whole calculation by a PassTreeHold
  const ComponentRecord* top = nullptr;
  std::vector<ComponentRecord*> leaves;
  std::array<std::vector<ComponentRecord*>, kIncrementMax + 1> incrementLeaves;  // [1..20]
  std::vector<ComponentRecord*> parents;
  std::vector<ComponentRecord*> children;  // each parent's, parent after parent
  std::vector<uint32_t> firstChild;        // of parents[i] in children; one more entry
  std::vector<Entry> postOrder;
  std::vector<ComponentRecord*> none;      // stays empty
  bool incrementsInRange = true;           // every leaf's increment lies within 1..20
  int lowestIncrement = 0;                 // among the leaves; 0 without leaves
  int highestIncrement = 0;

  // The leaves of increment j, or all of them for 0.
  const std::vector<ComponentRecord*>& LeavesOf(int j) const {
    if (j == 0) return leaves;
    return j >= 1 && j <= kIncrementMax ? incrementLeaves[static_cast<size_t>(j)] : none;
  }
  // The children of parents[i], in order.
  std::span<ComponentRecord* const> ChildrenOf(size_t i) const {
    return {children.data() + firstChild[i], children.data() + firstChild[i + 1]};
  }
  // True when the walks of the pass may use the layout for c's subtree.
  bool Covers(const ComponentRecord* c) const { return active && c != nullptr && c == top; }
};
extern thread_local PassTree CalcTree;

// The walks of a pass go from record to record of 768 bytes, each read on
// cache lines of its own that no hardware prefetcher foresees: asking for the
// lines a walk reads a few components ahead lets the memory work while the
// walk computes. Only a hint: nothing is read or written.
inline constexpr size_t kPrefetchAhead = 8;

inline void PrefetchBytes(const void* at, size_t size) {
  const char* first = static_cast<const char*>(at);
  __builtin_prefetch(first);
  __builtin_prefetch(first + size - 1);
}
inline const ComponentRecord* RecordOf(const ComponentRecord* c) { return c; }
inline const ComponentRecord* RecordOf(const PassTree::Entry& entry) { return entry.component; }

// The given fields of the component kPrefetchAhead places after list[i].
template <class List, class... T>
inline void PrefetchAhead(const List& list, size_t i, T ComponentRecord::*... fields) {
  if (i + kPrefetchAhead >= list.size()) return;
  const ComponentRecord* c = RecordOf(list[i + kPrefetchAhead]);
  (PrefetchBytes(&(c->*fields), sizeof(T)), ...);
}

// Lays CalcTree out from PostOrderList (which must hold the current
// estimate's tree) for the time it lives; inside a PassTreeHold for the
// current estimate's tree it uses the layout the hold made.
class PassTreeScope {
 public:
  PassTreeScope();
  ~PassTreeScope();
  PassTreeScope(const PassTreeScope&) = delete;
  PassTreeScope& operator=(const PassTreeScope&) = delete;

 private:
  bool wasActive_;
};

// Lays CalcTree out once for every pass of one calculation on this thread:
// the passes change sizes only, never the tree nor a leaf's increment, so
// the layout of the first serves them all. Walks outside a pass still go by
// the links.
class PassTreeHold {
 public:
  PassTreeHold();
  ~PassTreeHold();
  PassTreeHold(const PassTreeHold&) = delete;
  PassTreeHold& operator=(const PassTreeHold&) = delete;
};

// ---- Local walks ----------------------------------------------------------
// The same iterative traversal as the shared lists, without touching them, for
// use inside algorithms. The walk has always stepped past a component before
// handing it out, so a post-order walk may free each component it is given.
enum class WalkOrder { PreOrder, PostOrder };

class SubtreeWalk {
 public:
  SubtreeWalk(ComponentRecord* root, WalkOrder order);
  // The next component, or none after the last.
  ComponentRecord* Next();

  class Iterator {
   public:
    Iterator(SubtreeWalk* walk, ComponentRecord* current) : walk_(walk), current_(current) {}
    ComponentRecord* operator*() const { return current_; }
    Iterator& operator++() {
      current_ = walk_->Next();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return current_ != other.current_; }

   private:
    SubtreeWalk* walk_;
    ComponentRecord* current_;
  };
  Iterator begin() { return Iterator(this, Next()); }
  Iterator end() { return Iterator(this, nullptr); }

 private:
  ComponentRecord* position_;
  ComponentRecord* stopParent_;
  ComponentRecord* stopSibling_;
  WalkOrder order_;
  bool down_ = true;
};

inline SubtreeWalk PreOrder(ComponentRecord* root) { return SubtreeWalk(root, WalkOrder::PreOrder); }
inline SubtreeWalk PostOrder(ComponentRecord* root) { return SubtreeWalk(root, WalkOrder::PostOrder); }

// Number of components in a subtree (0 for none).
int CountSubtree(ComponentRecord* root);
// Number of components of an estimate's tree (0 without one).
int CountEstimateComponents(const EstimateRecord* estimate);
bool IsLeaf(const ComponentRecord* component);

// ---- Links --------------------------------------------------------------
// Every change of a parent's children goes through these routines, which keep
// each parent's last child and highest increment current along the path up.
//
// Links an unlinked component as the last child of the parent (its parent and
// sibling links set; its own children left alone).
void LinkAsLastChild(ComponentRecord* parent, ComponentRecord* child);
// Takes a component out of its parent's children; its parent and sibling
// links are cleared, its own subtree stays with it. A top component (no
// parent) is left as it is: taking it out of its estimate is the caller's.
void UnlinkComponent(ComponentRecord* component);
// Clears every link and kept fact of a record whose content was copied from
// another component, before it is linked.
void ClearTreeLinks(ComponentRecord* component);
// The highest (lowest) increment among the leaves of the component's subtree
// (its own for a leaf), from what the parents keep: no walk. 0 for none.
int HighestIncrementOf(const ComponentRecord* component);
int LowestIncrementOf(const ComponentRecord* component);

// ---- Creating, finding and freeing ---------------------------------------
// A zero-filled record, or none: when the estimate already holds 10,000
// components (MemoryStatus untouched), or when memory is short (MemoryStatus
// -1). The limit is counted on the given estimate; with none, on curest.
// Records come from blocks of 2 MiB backed by huge pages where the system can,
// so that the walks over a large tree need few address translations; a freed
// record's place is used again.
ComponentRecord* AllocComponent(EstimateRecord* estimate);
void FreeComponent(ComponentRecord* component);
// A new unlinked component with its defaults, for the given estimate (whose
// model decides whether it is sized by size drivers); none when refused.
ComponentRecord* NewComponent(EstimateRecord* estimate);
// Creates curest's top component "Component1"; false when refused.
bool NewFirstComponent();
void ResetComponentDefaults(ComponentRecord* component);

ComponentRecord* FindComponentInEstimate(const EstimateRecord* estimate, std::string_view name);
ComponentRecord* FindComponent(std::string_view name);

// Frees the component's descendants (not the component, which becomes a leaf
// again). True when curest's current component was among them.
bool DeleteSubcomponents(ComponentRecord* component);
// Frees the component and its subtree; true when curest's current component
// was among them. Unlinking is the caller's (UnlinkComponent).
bool DeleteComponent(ComponentRecord* component);

// ---- Keeping the walk lists and the name index --------------------------
// The whole-tree walk lists, the component counts and the name index are kept
// between calls and rebuilt only after the structure has changed, so that
// commands which leave the tree alone do not walk it again. Allocating or
// freeing a component marks them stale by itself; code that changes the links
// or the name of a component that already exists reports it:
//  - ComponentAppended after linking a new leaf (just allocated for the
//    estimate) as the last child of its parent: the lists and the index take it
//    in without a new walk when they can;
//  - ComponentTreeChanged after any other change of links or names.
void ComponentAppended(EstimateRecord* estimate, ComponentRecord* child);
void ComponentTreeChanged();
// Moves on with every allocation, free and reported change: a result computed
// over a tree stays valid while this is unchanged.
uint64_t ComponentTreeRevision();
// Drops what is kept for an estimate that goes (its count and name index).
void ForgetEstimateTree(const EstimateRecord* estimate);

// Tests: the next `count` component allocations fail as if memory were short.
void SimulateComponentAllocationFailures(int count);
// Tests: back to the start-up state (lists cleared, count 0, threshold 1).
void ResetComponentModule();

}  // namespace core
