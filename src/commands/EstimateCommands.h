#pragma once
// The commands that manage the estimates held in memory:
//   ESTCREATE name     a new estimate with a top component "Component1"
//   ESTCOPY name       a copy of the current estimate with its whole tree
//   ESTDELETE name     delete an estimate (asks first when it is modified)
//   ESTSELECT name     make an estimate current
//   ESTNAME name       rename the current estimate
//   ESTID [id]         the current estimate's ID
//   ESTCOMMENT [text]  the current estimate's comment (alone: asks to clear it)
//   ESTSKIP            end the program later without asking about unsaved estimates
namespace core {
struct EstimateRecord;
}

namespace commands {

void EstCreateCommand();
void EstCopyCommand();
void EstDeleteCommand();
void EstSelectCommand();
void EstNameCommand();
void EstIdCommand();
void EstCommentCommand();
void EstSkipCommand();

// The model kind a new estimate gets: that of the current estimate's model,
// else COCOMO II unless new estimates start as COSYSMO estimates.
int NewEstimateModelKind();

// Copies every field of one estimate record into another, the component
// references and the list link included; the caller puts right what must
// differ.
void CopyEstimateFields(core::EstimateRecord& to, const core::EstimateRecord& from);

}  // namespace commands
