#pragma once
// Inside the model command processor: one line being executed and the helpers
// that the code handlers read their values with.
#include <cstdint>
#include <string>

#include "modelfiles/CommandWords.h"
#include "models/ModelRecord.h"

namespace calibration {
struct HistoryRecord;
}

namespace modelfiles {

struct CommandContext {
  const std::string& line;   // the line as given
  const CommandWords& words; // its words; words[1] is the code
  int code = 0;
  models::ModelRecord* model = nullptr;            // the current model, or none
  calibration::HistoryRecord* history = nullptr;   // the current history, or none
  bool errorShown = false;

  // Shows the numbered error and notes that this line has shown one.
  void Fail(int error);
  // Tells the user that a text is longer than a quoted field holds (error 9).
  void TextTooLong();
  // Tells the user the rule of a model's name, which the name breaks (error
  // 9), or leaves that to the model file reader (HoldNameRefusals).
  void NameRefused();

  // Word k parsed as a 16-bit integer, 32-bit integer, single or double.
  bool Short(int k, int16_t& value) const;
  bool Long(int k, int32_t& value) const;
  bool Single(int k, float& value) const;
  bool Double(int k, double& value) const;
  // Word k as an integer in lo..hi.
  bool Index(int k, int lo, int hi, int& value) const;
  // Word k as a single in lo..hi. The bounds are compared as singles, as the
  // values are, so that the stated bounds are inclusive.
  bool RealIn(int k, double lo, double hi, float& value) const;
  // Word k as a phase code: any of the eight, or without maintenance (200).
  bool Phase(int k, int& phase) const;
  bool PhaseNoMaint(int k, int& phase) const;
  // The line from column n (counted from 1), at most `limit` characters.
  std::string Column(int n, std::size_t limit = 100) const;
};

// Word 2 as an integer in lo..hi into an integer field; `error` (when not 0)
// is shown otherwise.
template <class T>
bool SetShort(CommandContext& ctx, T& field, int lo, int hi, int error = 0) {
  int v = 0;
  if (!ctx.Index(2, lo, hi, v)) {
    if (error != 0) ctx.Fail(error);
    return false;
  }
  field = static_cast<T>(v);
  return true;
}

// Codes 1 and 92: the short name (and with code 1 the long name), refused
// with the rule said when the programs cannot use it as a model's name, and
// with error 5 when another model of the catalogue has it and duplicates are
// not allowed.
bool SetModelShortName(CommandContext& ctx, bool alsoLongName);

using CodeHandler = bool (*)(CommandContext&);

// The handler of a code; none for codes that have no action.
CodeHandler ModelFieldCodeHandler(int code);    // 1 .. 57
CodeHandler ModelLayoutCodeHandler(int code);   // 58 .. 115
CodeHandler FileLineCodeHandler(int code);      // 0, 900 .. 999
CodeHandler HistoryCodeHandler(int code);       // 1000 .. 1033

// Marks of the file lines, kept by the processor.
void SetEndOfCountedPart(bool on);
void SetTrailerText(int index, const std::string& text);
void ClearTrailerTexts();

}  // namespace modelfiles
