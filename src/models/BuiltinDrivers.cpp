// Cost-driver helpers shared by the COCOMO II and COSYSMO builders.
#include "core/PadCopy.h"
#include "models/BuiltinModels.h"

namespace models {

// Spreads one row over development, maintenance and the detailed phases from 1 up, so a driver
// starts out with the same multiplier everywhere. Exceptions for maintenance have to be written
// afterwards.
void WriteMultiplierRow(ModelRecord& model, int driver, const MultiplierRow& row) {
  for (int rating = 0; rating < static_cast<int>(row.size()); ++rating) {
    model.DevMultipliers[driver][rating] = row[rating];
    model.MaintMultipliers[driver][rating] = row[rating];
    for (int phase = 1; phase <= kDetailedPhaseMax; ++phase) {
      model.PhaseMultipliers[driver][rating][phase] = row[rating];
    }
  }
}

// Leaves the development and phase multipliers alone.
void WriteMaintenanceRow(ModelRecord& model, int driver, const MultiplierRow& row) {
  for (int rating = 0; rating < static_cast<int>(row.size()); ++rating) {
    model.MaintMultipliers[driver][rating] = row[rating];
  }
}

// Rating 3 has the multiplier 1.00 in the builders' tables. Names, position and multipliers are
// not erased.
void RetireDriver(ModelRecord& model, int driver) {
  model.DriverDefaultRated[driver] = 1;
  model.DriverDefaultRating[driver] = 3;
  model.DriverDefaultValue[driver] = 0.0f;
  model.DriverEnabled[driver] = 0;
}

void SetDriverAbbrev(ShortText<kDriverAbbrevWidth>& field, std::string_view text) {
  // The length is the full field width whatever the text, so padding counts as part of the
  // abbreviation.
  field.Length = kDriverAbbrevWidth;
  core::PadCopy(text, field.Chars);
}

// Overwrites the slot completely, including its maintenance row, and enables it; calls that retire
// slots or write a special maintenance row must be ordered around that.
void DefineDriver(ModelRecord& model, const DriverDefinition& driver) {
  const int d = driver.slot;
  model.DriverDefaultRated[d] = 1;
  model.DriverDefaultRating[d] = 3;
  model.DriverDefaultValue[d] = 0.0f;
  SetDriverAbbrev(model.DriverAbbrevFixed[d], driver.fixedAbbrev);
  SetDriverAbbrev(model.DriverAbbrev[d], driver.shownAs);
  model.DriverEnabled[d] = 1;
  model.DriverRow[d] = driver.row;
  model.DriverColumn[d] = driver.column;
  core::PadCopy(driver.longName, model.DriverLongName[d]);
  WriteMultiplierRow(model, d, driver.multipliers);
}

}  // namespace models
