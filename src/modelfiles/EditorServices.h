#pragma once
// What the model command processor, the model file reader and the writer
// share with the model editor: the current model, the phase codes of model
// files, the help lists of the size-driver cells and adding a model that was
// read to the catalogue under a unique name.
#include <cstdint>
#include <string>

#include "models/ModelRecord.h"

namespace modelfiles {

// The model that model commands 1 to 115 change and that the writer writes:
// the editor's model, or the record being filled while a model file is read.
models::ModelRecord* CurrentModel();
void SetCurrentModel(models::ModelRecord* model);

// The model editor's preference "Display Effort in Person-Hours".
bool EffortInPersonHours();
void SetEffortInPersonHours(bool on);

// Phase codes of model files: phases 0..5 are written 0..5, phase 6 is 100
// and phase 7 (maintenance) is 200 (core::RatingIndexToCode writes them).
bool IsPhaseCode(int code);
bool IsPhaseCodeNoMaint(int code);
// The phase of a code; 7 for every value other than 0..5 and 100.
int PhaseIndexOfCode(int code);
// Whether the model uses the phase: 0 and 7 unless it is a COSYSMO model, 6
// when its TX phase is on, 1..5 up to its phase count.
bool ModelPhaseEnabled(const models::ModelRecord& model, int phase);

// Help lists of the size-driver cells (proxy 1..8, class 1..5).
inline constexpr const char* kNoHelpDefined = "No help defined.";
void SetNoHelpTexts(models::ModelRecord& model);
void ClearHelpMessage(models::ModelRecord& model, int proxy, int cls);
void AddHelpMessageLine(models::ModelRecord& model, int proxy, int cls, const std::string& text);
void AppendToHelpMessageLine(models::ModelRecord& model, int proxy, int cls, const std::string& text);

// "Model" followed by the lowest n = 1, 2, ... that no model is named.
std::string FirstFreeModelName();
// Pushes the record at the head of the catalogue. When another model has its
// short name, the record is first renamed "Model" + the lowest free number
// and the user is told.
void AddModelUnique(models::ModelRecord* model);

}  // namespace modelfiles
