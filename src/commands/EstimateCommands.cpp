#include "commands/EstimateCommands.h"

#include <string>
#include <unordered_map>

#include "commands/Dispatcher.h"
#include "commands/EditArguments.h"
#include "commands/EstimateFileReader.h"
#include "commands/FileState.h"
#include "core/Component.h"
#include "core/Enumerations.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"

namespace commands {

using core::ComponentRecord;
using core::EstimateRecord;

namespace {

bool ValidEstimateName(std::string_view name) {
  if (core::IsValidName(name)) return true;
  core::Error(4);
  return false;
}

bool SingleArgument() { return edit::ExactArguments(1); }

void AppendToList(EstimateRecord* e) {
  e->next = nullptr;
  if (core::EstimateList == nullptr) {
    core::EstimateList = e;
    return;
  }
  EstimateRecord* last = core::EstimateList;
  while (last->next != nullptr) last = last->next;
  last->next = e;
}

// Deletes an estimate that was in memory before a command ran; a read that is
// running forgets it.
void DeleteLoadedEstimate(EstimateRecord* e) {
  ForgetDeletedEstimate(e);
  core::DeleteEstimate(e);
}

// While a file is read, a loaded estimate of the same name gives way to the
// one being read (after asking, when it has unsaved changes). True when the
// name is free afterwards; otherwise the refusal has been reported.
bool MakeNameFree(std::string_view name) {
  EstimateRecord* e = core::FindEstimate(name);
  if (e != nullptr && ReadingEstimateFile && (e->modified == 0 || core::GetPermission(5))) {
    DeleteLoadedEstimate(e);
    e = nullptr;
  }
  if (e == nullptr) return true;
  if (ReadingEstimateFile) {
    core::SetLastErrorCode(5);
  } else {
    core::Error(5);
  }
  return false;
}

// The file named at start makes an estimate of its own: the untouched
// start-up placeholder goes at once, not only when the file has run, so that
// the comparisons and lists the file prints show no empty "Estimate1".
void ReplaceStartupPlaceholder() {
  EstimateRecord* placeholder = core::ournonameestimate;
  if (!core::StartupFileRunning() || placeholder == nullptr || placeholder == core::curest) return;
  if (placeholder->modified == 0) DeleteLoadedEstimate(placeholder);
}

void CreateEstimate(std::string_view name) {
  if (!MakeNameFree(name)) return;
  EstimateRecord* e = core::NewEstimate(NewEstimateModelKind());
  if (e == nullptr) {
    core::Error(37);
    return;
  }
  EstimateRecord* previous = core::curest;
  core::curest = e;
  if (!core::NewFirstComponent()) {
    core::curest = previous;
    core::DeleteEstimate(e);
    core::Error(37);
    return;
  }
  AppendToList(e);
  e->name = name;
  core::hooks().SetEstimateTitle(e);
  core::hooks().FillInComponent();
  core::hooks().FillInEstimate();
  e->needscalc = 1;
  e->modified = 1;
  ReplaceStartupPlaceholder();
}

// Links a new copy as the last child of its parent's copy.
void AppendCopiedChild(ComponentRecord* parent, ComponentRecord* child) {
  core::ClearTreeLinks(child);
  core::LinkAsLastChild(parent, child);
}

// Gives the copy a copy of every component of the source's tree, in the same
// shape. The limit of components counts on the copy. False when a component
// cannot be had; what was built so far belongs to the copy alone.
bool CopyComponentTree(const EstimateRecord& source, EstimateRecord* copy) {
  ComponentRecord* top = core::NewComponent(copy);
  if (top == nullptr) return false;
  *top = *source.topcomponent;
  core::ClearTreeLinks(top);
  copy->topcomponent = top;
  copy->curcomponent = top;
  core::ComponentTreeChanged();
  // Each source component's copy, so that every child finds its own parent's
  // copy even when two components of the source share a name.
  std::unordered_map<const ComponentRecord*, ComponentRecord*> copyOf{{source.topcomponent, top}};
  for (ComponentRecord* k : core::PreOrder(source.topcomponent)) {
    if (k == source.topcomponent) continue;
    ComponentRecord* parent = copyOf.at(k->parent);
    ComponentRecord* c = core::NewComponent(copy);
    if (c == nullptr) return false;
    *c = *k;
    AppendCopiedChild(parent, c);
    core::ComponentAppended(copy, c);
    copyOf.emplace(k, c);
  }
  return true;
}

// Frees a copy that was never linked into the list, with the components it
// owns and nothing else.
void DiscardCopy(EstimateRecord* copy) {
  ComponentRecord* top = copy->topcomponent;
  copy->topcomponent = nullptr;
  copy->curcomponent = nullptr;
  core::DeleteComponent(top);
  core::DeleteEstimate(copy);
}

void CopyEstimate(std::string_view name) {
  EstimateRecord* source = core::curest;
  EstimateRecord* copy = core::NewEstimate(NewEstimateModelKind());
  if (copy == nullptr) {
    core::Error(37);
    return;
  }
  CopyEstimateFields(*copy, *source);
  copy->topcomponent = nullptr;
  copy->curcomponent = nullptr;
  copy->next = nullptr;
  copy->filename.clear();
  copy->name = name;
  copy->modified = 1;
  copy->needscalc = 1;
  if (source->topcomponent != nullptr && !CopyComponentTree(*source, copy)) {
    DiscardCopy(copy);
    core::Error(37);
    return;
  }
  AppendToList(copy);
  core::curest = copy;
  core::hooks().SetEstimateTitle(copy);
  core::hooks().FillInEstimate();
  core::hooks().FillInComponent();
}

// The estimate named by argument 2: error 4 for an invalid name, 6 when no
// estimate has it.
EstimateRecord* NamedEstimate() {
  const std::string_view name = edit::Argument(2);
  if (!ValidEstimateName(name)) return nullptr;
  EstimateRecord* e = core::FindEstimate(name);
  if (e == nullptr) core::Error(6);
  return e;
}

bool NewEstimatesStartAsCocomo() { return !(core::StartWithEmptyEstimate() && core::ModelsDisplayedKind == 's'); }

}  // namespace

int NewEstimateModelKind() {
  if (core::curest != nullptr && core::curest->model != nullptr) return core::curest->model->ModelKind;
  return NewEstimatesStartAsCocomo() ? core::mkCOCOMOII : core::mkCOSYSMO;
}

void CopyEstimateFields(EstimateRecord& to, const EstimateRecord& from) {
  if (&to == &from) return;
  to.name = from.name;
  to.id = from.id;
  to.comment = from.comment;
  to.modified = from.modified;
  to.filename = from.filename;
  to.modelfilename = from.modelfilename;
  to.model = from.model;
  to.mode = from.mode;
  to.calcmodel = from.calcmodel;
  to.prec = from.prec;
  to.flex = from.flex;
  to.resl = from.resl;
  to.team = from.team;
  to.pmat = from.pmat;
  to.apmworksheet = from.apmworksheet;
  to.apmrating = from.apmrating;
  to.apm = from.apm;
  to.mnapmworksheet = from.mnapmworksheet;
  to.modellabor = from.modellabor;
  to.mnapm = from.mnapm;
  to.scedfactor = from.scedfactor;
  to.useamcf = from.useamcf;
  to.topcomponent = from.topcomponent;
  to.curcomponent = from.curcomponent;
  to.needscalc = from.needscalc;
  to.laborname = from.laborname;
  to.laborrate = from.laborrate;
  to.startpoint = from.startpoint;
  to.breakage = from.breakage;
  to.milestone = from.milestone;
  to.delay = from.delay;
  to.filterson = from.filterson;
  to.modelfilters = from.modelfilters;
  to.efilter = from.efilter;
  to.sfilter = from.sfilter;
  to.schedmode = from.schedmode;
  to.schedule = from.schedule;
  to.increments = from.increments;
  to.nominalpdtop5 = from.nominalpdtop5;
  to.nosced = from.nosced;
  to.breakageeffort = from.breakageeffort;
  to.effort = from.effort;
  to.effortpdtop5 = from.effortpdtop5;
  to.duration = from.duration;
  to.breakagecost = from.breakagecost;
  to.cost = from.cost;
  to.phasestart = from.phasestart;
  to.completion = from.completion;
  to.trialcount = from.trialcount;
  to.mc_trials_size = from.mc_trials_size;
  to.mc_trials_effort = from.mc_trials_effort;
  to.mc_trials_cost = from.mc_trials_cost;
  to.mc_trials_completion = from.mc_trials_completion;
  to.next = from.next;
}

void EstCreateCommand() {
  if (!SingleArgument()) return;
  const std::string_view name = edit::Argument(2);
  if (ValidEstimateName(name)) CreateEstimate(name);
}

void EstCopyCommand() {
  if (!SingleArgument() || core::curest == nullptr) return;
  const std::string_view name = edit::Argument(2);
  if (!ValidEstimateName(name)) return;
  if (core::FindEstimate(name) != nullptr) {
    core::Error(5);
    return;
  }
  CopyEstimate(name);
}

void EstDeleteCommand() {
  if (!SingleArgument()) return;
  if (core::EstimateList == nullptr) {
    core::Error(6);
    return;
  }
  EstimateRecord* e = NamedEstimate();
  if (e == nullptr) return;
  if (e->modified != 0 && !core::GetPermission(4)) return;
  DeleteLoadedEstimate(e);
  core::hooks().FillInEstimate();
  core::hooks().FillInComponent();
}

void EstSelectCommand() {
  if (!SingleArgument()) return;
  EstimateRecord* e = NamedEstimate();
  if (e == nullptr) return;
  core::curest = e;
  core::hooks().FillInEstimate();
  core::hooks().FillInComponent();
}

void EstNameCommand() {
  if (!SingleArgument() || core::curest == nullptr) return;
  const std::string_view name = edit::Argument(2);
  if (ValidEstimateName(name)) {
    EstimateRecord* other = core::FindEstimate(name);
    if (other != nullptr && other != core::curest) {
      core::Error(5);
    } else {
      core::curest->name = core::TrimTrailing(name);
      edit::MarkTextChanged();
    }
  }
  core::hooks().FillInEstimateName();
}

void EstIdCommand() {
  if (core::curest == nullptr) return;
  if (edit::ArgumentCount() > 1) {
    core::Error(12);
    return;
  }
  std::string id;
  if (!edit::ReadIdArgument(id)) return;
  core::curest->id = id;
  core::hooks().FillInEstimateID();
  edit::MarkTextChanged();
}

void EstCommentCommand() {
  if (core::curest == nullptr) return;
  if (edit::ArgumentCount() == 0) {
    if (!core::GetPermission(3)) return;
    core::curest->comment.clear();
  } else {
    core::curest->comment = edit::CommentArgument();
  }
  core::hooks().FillInEstimateComment();
  edit::MarkTextChanged();
}

void EstSkipCommand() { core::EstSkipFlag = true; }

}  // namespace commands
