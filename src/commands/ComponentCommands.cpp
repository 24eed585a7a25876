/*
 * Carries out the commands that select, create, copy, move, delete and describe components in the
 * current estimate's tree. A handler first checks that a current component exists and that the
 * arguments fit, then resolves a navigation word or a name, and only then changes the tree.
 * Refusals go through core::Error and leave the tree as it was. Changes to the tree's shape must
 * be reported to core before the handler ends, because core keeps derived data such as the total
 * size, and the windows are refreshed through hooks.
 */
#include "commands/ComponentCommands.h"

#include <string>

#include "commands/Dispatcher.h"
#include "commands/EditArguments.h"
#include "core/Component.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/InheritedSettings.h"
#include "core/Messages.h"
#include "core/SizeTotal.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"

namespace commands {

using core::ComponentRecord;

namespace {

// The component named by argument 2, which the caller has checked to be a
// valid name; error 8 when the current estimate has none of that name.
ComponentRecord* FindNamedOrReport(std::string_view name) {
  ComponentRecord* x = core::FindComponent(name);
  if (x == nullptr) core::Error(8);
  return x;
}

bool ValidComponentName(std::string_view name) {
  if (core::IsValidName(name)) return true;
  core::Error(7);
  return false;
}

void MakeCurrent(ComponentRecord* c) {
  core::curest->curcomponent = c;
  core::hooks().FillInComponent();
}

// Takes a component out of its parent's child chain (or out of the estimate
// when it is the top component).
void Unlink(ComponentRecord* x) {
  if (x->parent == nullptr) core::curest->topcomponent = nullptr;
  core::UnlinkComponent(x);
}

// A new component named from the argument, for the current estimate; error 37
// when none can be had (the limit of components, or no memory).
ComponentRecord* NewNamedComponent(std::string_view name) {
  ComponentRecord* c = core::NewComponent(core::curest);
  if (c == nullptr) {
    core::Error(37);
    return nullptr;
  }
  c->name = name;
  return c;
}

// The parent (which already has children) gains the new leaf: the kept total
// size follows by the new leaf alone.
void CreateSiblingComponent(std::string_view name) {
  ComponentRecord* c = edit::Current();
  ComponentRecord* parent = c->parent;
  // The parent is never null here: ComponentCommand refuses with error 9 when the current
  // component is the top one. The increment is read before the new component joins the chain, so
  // it comes from the existing children.
  const int increment = core::LastIncrementOf(parent);
  core::SizeTotalChange change(core::curest);
  change.Before(nullptr);
  ComponentRecord* x = NewNamedComponent(name);
  if (x == nullptr) {
    change.PutBack();
    return;
  }
  x->level = c->level;
  core::SetIncrement(x, increment);
  core::LinkAsLastChild(parent, x);
  core::ComponentAppended(core::curest, x);
  MakeCurrent(x);
  edit::MarkInputChanged();
  change.After(x);
  change.Keep();
}

// A leaf that gets its first subcomponent loses its own size; a parent only
// gains the new leaf. The kept total size follows either way.
void CreateSubcomponent(std::string_view name) {
  ComponentRecord* c = edit::Current();
  const int increment = core::LastIncrementOf(c);
  const bool wasLeaf = c->firstchild == nullptr;
  core::SizeTotalChange change(core::curest);
  // For a leaf, the same component is measured before and after: its own size goes out and the
  // size of its new subtree comes in. A component that already had children contributes only the
  // new leaf, so there is nothing to take out beforehand.
  change.Before(wasLeaf ? c : nullptr);
  ComponentRecord* x = NewNamedComponent(name);
  if (x == nullptr) {
    change.PutBack();
    return;
  }
  x->level = static_cast<int16_t>(c->level + 1);
  core::SetIncrement(x, increment);
  core::LinkAsLastChild(c, x);
  core::ComponentAppended(core::curest, x);
  MakeCurrent(x);
  edit::MarkInputChanged();
  // This must come before change.After, which would otherwise still see the sizing the former leaf
  // had.
  ClearOwnSizing(c);
  change.After(wasLeaf ? c : x);
  change.Keep();
}

// Navigation, or the name checked and looked up; true when the command is done
// (navigated, refused, or an existing component was made current).
bool SelectExisting(std::string_view word, ComponentRecord*& found) {
  // When this returns false, the name is valid but unused and no error has been raised, so the
  // caller decides whether to create the component or report it. Navigation words are tested first
  // and so never reach the name check.
  found = nullptr;
  if (IsNavigationWord(word)) {
    NavigateComponent(word);
    return true;
  }
  if (!ValidComponentName(word)) return true;
  found = core::FindComponent(word);
  if (found == nullptr) return false;
  MakeCurrent(found);
  return true;
}

// The tree is usable only with a current component; the executor guarantees
// one, and a handler called without it does nothing.
bool HaveCurrent() { return edit::Estimate() != nullptr && edit::Current() != nullptr; }

// The current component is tested first, so without one the argument count is not even examined.
bool SingleArgument() { return HaveCurrent() && edit::ExactArguments(1); }

void DeleteComponentTree(ComponentRecord* x) {
  if (x->firstchild != nullptr && !core::GetPermission(2)) return;
  // Read before x is deleted, since the parent becomes current if the deletion took the current
  // component with it. Permission is asked only when x has subcomponents; a leaf goes without a
  // question.
  ComponentRecord* parent = x->parent;
  Unlink(x);
  const bool deletedCurrent = core::DeleteComponent(x);
  core::ComponentTreeChanged();
  edit::MarkInputChanged();
  if (deletedCurrent) core::curest->curcomponent = parent;
  core::hooks().FillInComponent();
}

// The walk starts at the parent, so the current component itself does not count as its own
// ancestor; MoveComponentTree tests that case separately.
bool IsAncestorOfCurrent(const ComponentRecord* x) {
  for (const ComponentRecord* p = edit::Current()->parent; p != nullptr; p = p->parent) {
    if (p == x) return true;
  }
  return false;
}

void MoveComponentTree(ComponentRecord* x) {
  ComponentRecord* c = edit::Current();
  // Hanging a component below itself or below one of its own descendants would close the parent
  // chain into a loop. The test also keeps the top component from being moved, as it is either the
  // current one or an ancestor of it.
  if (x == c || IsAncestorOfCurrent(x)) {
    core::Error(34);
    return;
  }
  ClearOwnSizing(c);
  Unlink(x);
  core::LinkAsLastChild(c, x);
  core::ComponentTreeChanged();
  // The whole moved subtree changes depth: under a parent at level 3, x becomes level 4 and its
  // children level 5.
  RenumberLevels();
  edit::MarkInputChanged();
  core::hooks().FillInComponent();
}

}  // namespace

bool IsNavigationWord(std::string_view word) {
  if (word.size() != 2 || word[0] != '.') return false;
  switch (word[1]) {
    case 'c': case 'C': case 'd': case 'D': case 'u': case 'U':
    case 'n': case 'N': case 'p': case 'P': case 't': case 'T':
      return true;
    default:
      return false;
  }
}

void NavigateComponent(std::string_view word) {
  ComponentRecord* c = edit::Current();
  ComponentRecord* target = nullptr;
  // Setting bit 0x20 folds an ASCII capital to lower case, so 'D' (0x44) becomes 'd' (0x64). The
  // word must already have passed IsNavigationWord, which guarantees the second character.
  switch (word[1] | 0x20) {
    case 'c': target = c; break;
    case 'd': target = c->firstchild; break;
    case 'u': target = c->parent; break;
    case 'n': target = c->nextsibling; break;
    case 'p': target = c->prevsibling; break;
    case 't': target = core::curest->topcomponent; break;
    default: break;
  }
  // There is no component in that direction, for example ".u" at the top or ".d" on a leaf; the
  // current component stays.
  if (target == nullptr) {
    core::Error(38);
    return;
  }
  MakeCurrent(target);
}

// Used for a component that has children or is about to get one, whose size then comes from them.
// It neither marks the estimate as changed nor refreshes a window; the callers do that.
void ClearOwnSizing(ComponentRecord* x) {
  x->sizedriversizing = 0;
  x->sizedrivercount = core::DefaultSizeDriverCount;
  x->sizedriverdist = core::DefaultSizeDriverDist;
  x->fpsizing = 0;
  x->fpcount = core::DefaultFpCount;
  x->adapted = 0;
  x->adsi = 0;
  x->ndsi = 0;
  x->dsi = 0;
  x->slocdist = core::DefaultDistribution;
}

void ComponentCommand() {
  if (!SingleArgument()) return;
  const std::string_view word = edit::Argument(2);
  ComponentRecord* found = nullptr;
  if (SelectExisting(word, found)) return;
  // Only creation is refused at the top, since a sibling needs a parent. Navigating or selecting
  // an existing name has already returned by now.
  if (edit::Current()->parent == nullptr) {
    core::Error(9);
    return;
  }
  CreateSiblingComponent(word);
}

void SubcomponentCommand() {
  if (!SingleArgument()) return;
  const std::string_view word = edit::Argument(2);
  ComponentRecord* found = nullptr;
  if (SelectExisting(word, found)) return;
  CreateSubcomponent(word);
}

void GotoCommand() {
  if (!SingleArgument()) return;
  const std::string_view word = edit::Argument(2);
  ComponentRecord* found = nullptr;
  if (SelectExisting(word, found)) return;
  // SelectExisting returned false, so the name is valid but belongs to no component; unlike the
  // two commands above, this one creates nothing.
  core::Error(8);
}

void CopyComponentSettings(ComponentRecord* source) {
  ComponentRecord* c = edit::Current();
  // The whole record is overwritten below, so this copy is the source for everything that must
  // survive: identity, tree links, increments and the SCED driver.
  const ComponentRecord kept = *c;
  core::BreakageSettingChanged(c);
  if (source != c) *c = *source;
  c->name = kept.name;
  c->id = kept.id;
  c->comment = kept.comment;
  c->level = kept.level;
  c->parent = kept.parent;
  c->firstchild = kept.firstchild;
  c->lastchild = kept.lastchild;
  c->nextsibling = kept.nextsibling;
  c->prevsibling = kept.prevsibling;
  c->highestincrement = kept.highestincrement;
  c->lowestincrement = kept.lowestincrement;
  // The component's own increment goes back first, so that SetIncrement changes it from its real
  // old value and not from the copied one.
  c->increment = kept.increment;
  core::SetIncrement(c, source->increment);
  const int s = core::cdSCED;
  core::DriverSettings& own = c->drivers.Edit();
  const core::DriverSettings& before = *kept.drivers;
  own.devinherit[s] = before.devinherit[s];
  own.devrated[s] = before.devrated[s];
  own.devrating[s] = before.devrating[s];
  own.devvalue[s] = before.devvalue[s];
  own.mninherit[s] = before.mninherit[s];
  own.mnsameasdev[s] = before.mnsameasdev[s];
  own.mnrated[s] = before.mnrated[s];
  own.mnrating[s] = before.mnrating[s];
  own.mnvalue[s] = before.mnvalue[s];
  // The top component has no parent to inherit from. Maintenance ratings copied as inherited are
  // therefore switched to follow the development rating.
  if (c->parent == nullptr) {
    for (int d = 0; d < core::kDriverSlots; ++d) {
      if (own.mninherit[d] == 0) continue;
      own.mninherit[d] = 0;
      own.mnsameasdev[d] = 1;
    }
  }
  edit::MarkInputChanged();
  // The copied sizing would otherwise give a component with children a size of its own.
  if (c->firstchild != nullptr) ClearOwnSizing(c);
  core::hooks().FillInComponent();
}

void CopyCommand() {
  if (!SingleArgument()) return;
  const std::string_view name = edit::Argument(2);
  if (!ValidComponentName(name)) return;
  if (ComponentRecord* source = FindNamedOrReport(name)) CopyComponentSettings(source);
}

void DeleteCommand() {
  if (!SingleArgument()) return;
  const std::string_view name = edit::Argument(2);
  if (!ValidComponentName(name)) return;
  if (ComponentRecord* x = FindNamedOrReport(name)) DeleteComponentTree(x);
}

void MoveCommand() {
  if (!SingleArgument()) return;
  const std::string_view name = edit::Argument(2);
  if (!ValidComponentName(name)) return;
  if (ComponentRecord* x = FindNamedOrReport(name)) MoveComponentTree(x);
}

void RenumberLevels() {
  const int count = core::ListComponentsPreOrder();
  // The list is 1-based and in pre-order, so a parent's level is already final when its children
  // are reached: top 1, child 2, grandchild 3.
  for (int i = 1; i <= count; ++i) {
    ComponentRecord* k = core::PreOrderList[static_cast<size_t>(i)];
    k->level = static_cast<int16_t>(k->parent == nullptr ? 1 : k->parent->level + 1);
  }
}

void RenameCommand() {
  if (!SingleArgument()) return;
  const std::string_view name = edit::Argument(2);
  if (ValidComponentName(name)) {
    ComponentRecord* other = core::FindComponent(name);
    // Finding the current component itself is no clash, so giving it the name it already has is
    // accepted.
    if (other != nullptr && other != edit::Current()) {
      core::Error(13);
    } else {
      edit::Current()->name = core::TrimTrailing(name);
      core::ComponentTreeChanged();
      edit::MarkTextChanged();
    }
  }
  // Runs after a refused name too, so the display shows the name the component really has.
  core::hooks().FillInComponentName();
}

void IdCommand() {
  if (!HaveCurrent()) return;
  if (edit::ArgumentCount() > 1) {
    core::Error(12);
    return;
  }
  std::string id;
  // On failure the old ID stays, because the text is read into a local string first.
  if (!edit::ReadIdArgument(id)) return;
  edit::Current()->id = id;
  core::hooks().FillInComponentID();
  edit::MarkTextChanged();
}

void CommentCommand() {
  if (!HaveCurrent()) return;
  ComponentRecord* c = edit::Current();
  if (edit::ArgumentCount() == 0) {
    // A line without text erases the comment, but only after permission; a refusal leaves it
    // untouched and marks nothing as changed.
    if (!core::GetPermission(1)) return;
    c->comment.clear();
  } else {
    c->comment = edit::CommentArgument();
  }
  core::hooks().FillInComponentComment();
  edit::MarkTextChanged();
}

}  // namespace commands
