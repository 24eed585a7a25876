#pragma once
// Steps that the COCOMO II builders of 1997 and 2000 and the MBASE builders
// share. Used only by the built-in model builders.
#include <span>
#include <string_view>

#include "models/BuiltinModels.h"

namespace models {

struct CocomoIIIdentity {
  std::string_view shortName, longName, processModel, year;
  std::string_view description;  // empty: the copy's description stays
  std::string_view fileName;
};

void WriteCOCOMOIIIdentity(ModelRecord& model, const CocomoIIIdentity& id);

// One driver's new development multipliers.
struct RowChange {
  int slot;
  MultiplierRow row;
};

// The post-architecture multiplier rows, RELY's maintenance row, and no
// maintenance rows for RUSE and SCED.
void WritePostArchitectureRows(ModelRecord& model, std::span<const RowChange> rows,
                               const MultiplierRow& relyMaintenance);

// Semidetached, intermediate, model kind COCOMO II.
void SetCOCOMOIIKind(ModelRecord& model);

// Retires LEXP, MODP, SECU, TURN, VEXP, VMVH and VMVT and places TOOL and SCED
// in column 1, rows 7 and 9.
void RetirePostArchitectureDrivers(ModelRecord& model);

// Retires every driver but RUSE, SCED and USR1..USR4, and places SCED at row
// 8, column 1 and RUSE at row 2, column 3.
void RetireAllButEarlyDesignKeepers(ModelRecord& model);

}  // namespace models
