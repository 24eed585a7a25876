#pragma once
// The model editor's choice of the current model from the catalogue: the
// rows the "Select Model" dialog lists and what closing it applies. A change
// between the COCOMO family and COSYSMO resets the histories, which belong to
// one family.
#include <array>
#include <string>
#include <vector>

#include "models/ModelRecord.h"

namespace editor {

inline constexpr int kModelListColumns = 8;

struct ModelListRow {
  models::ModelRecord* model = nullptr;
  // Name, modified, short name, ID, type, phases, file, description.
  std::array<std::string, kModelListColumns> texts;
};

// The headers of the eight columns.
const std::array<const char*, kModelListColumns>& ModelListHeaders();
// The COCOMO-family models from the head of the catalogue, then the COSYSMO
// models, without the ones the program keeps to itself.
std::vector<ModelListRow> ModelListRows();

// What closing the dialog (other than by Cancel) applies: a change of family
// first asks when a history is modified and resets the histories to one
// "History1"; then the chosen model becomes current. False when the user
// declined; nothing changed then.
bool ApplyModelChoice(models::ModelRecord* chosen, models::ModelRecord* opening);

}  // namespace editor
