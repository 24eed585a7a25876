#pragma once
// The "Miscellaneous" page's commands as computing code: the model's kind,
// its default calculation and development modes, and the currency symbol it
// shows (one byte, Windows-1252, and its code).
#include <string>

namespace editor {

// Kind 0 COCOMO 81 ("8 s"), 1 Ada COCOMO ("8 8"), 2 COCOMO II ("8 2", then
// question 2 and on OK the Semidetached tables copied over the Organic and
// Embedded ones), 3 COSYSMO ("8 y").
void SetModelKind(int kind);
// "9 i" or "9 d".
void SetDefaultCalculationMode(int mode);
// "7 o", "7 s" or "7 e".
void SetDefaultDevelopmentMode(int mode);

// The currency symbol as stored (Windows-1252, at most one byte) and its
// character code in three characters.
std::string CurrencySymbol();
std::string CurrencyCodeText();

}  // namespace editor
