// The model editor's message table: its own numbered errors (fewer codes and
// other texts than the estimation program's) and its thirteen questions.
#include "core/Messages.h"

namespace core {

namespace {

// Codes rise but leave gaps, so a code is not an array position: 1 to 29 sit at indexes 0 to 28,
// and 32 follows at index 29. An entry has to be found by its code field. Each text has two parts,
// the second empty when the message fits in one; a longer one breaks between words, as code 8 does
// after "so the". The doubled ampersand in code 66 is stored as two characters, the usual way to
// show one in a label where a single one marks a shortcut key.
constexpr ErrorEntry kTormetErrors[] = {
    {1, "Can't delete the only model.", ""},
    {2, "Not a valid command.", ""},
    {3, "HSM must be an integer between 1 and 999.", ""},
    {4, "Process Model must be \"S\" or \"8\".", ""},
    {5, "Model name already defined.", ""},
    {6, "Screen Type must be \"O\" or \"N\".", ""},
    {7, "Sizes must be in increasing order.", ""},
    {8, "The percentages didn't add up to 100%, so the", "new values were ignored.  Edit the table again."},
    {9, "Illegal argument.  Model not changed.", ""},
    {10, "Edit the table again.  Must define a multiplier", "for ALL four phases AND intermediate - or none."},
    {11, "Sorry, no help available for this topic.", ""},
    {12, "Too many arguments.", ""},
    {13, "That CD name is already in use.", ""},
    {14, "Mode must be \"O\", \"S\", or \"E\".", ""},
    {15, "Conversion Planning Increment must be", "an integer between 0 and 5."},
    {16, "Percentage must be an integer between 0 and 999", ""},
    {17, "Illegal argument.  History not changed.", ""},
    {18, "Effort Adjustment Factor must be", "between 0.01 and 999.99."},
    {19, "Edit table again.  The default rating is", "undefined."},
    {20, "Warning: Some of the histories you tagged", "were ignored because the actuals are 0.0."},
    {21, "No histories have been tagged.", ""},
    {22, "The file is not a Tormet history file.", ""},
    {23, "Invalid filename.", ""},
    {24, "Can't open file.", ""},
    {25, "I/O error while reading file.", ""},
    {26, "Checksum error.", ""},
    {27, "Can't tag this history.  Tagged histories must", "be in current Calibibration mode."},
    {28, "Acceleration must be between 1 and 999.", ""},
    {29, "I/O error while writing file.", ""},
    {32, "Format error in file.", ""},
    {33, "Beware!  The Effort Multipliers for VIRT", "have been set to 0.00."},
    {34, "Beware!  The Effort Multipliers for SECU, RUSE,", "VMVT, and VMVH have been set to 0.00"},
    {35, "Can't find \"pelmar.hlp\".  You can define a path", "(eg \"set pelpath=\\bin\\pelmar\\\") in autoexec.bat"},
    {37, "Out of memory -- command aborted.", ""},
    {40, "Estimate uses cost driver rating (e.g. \"xh\")", "that the current model doesn't define."},
    {45, "Calculations aborted.  Total effort exceeds", "100,000,000 PM.  Fix settings, then recalculate."},
    {46, "Calculations aborted.  Duration exceeds 32,000", "months.  Fix settings, then recalulate."},
    {48, "Total Size exceeds 99,999,999.  Fix settings,", "then use toolbar button to turn on auto-recalc."},
    {50, "Calculations aborted.  Maintenance effort over", "100,000,000 PM.  Fix settings, then recalculate."},
    {52, "The file is not a model file.", ""},
    {55, "APM must be between 0.00 and 0.30", ""},
    {66, "Assigned default model to new estimate.", "It may use different equations && CDs.  Beware!"},
    {67, "Load aborted.", ""},
    {68, "Calc Model must be \"I\" or \"D\".", ""},
    {69, "Internal error -- can not compute Power().", ""},
    {70, "Sorry, that's a COSYSMO file, not a Pelmar file.", ""},
    {71, "Sorry, that's a Pelmar file, not a COSYSMO file.", ""},
    {73, "EAF is too small.  Set Cost Drivers to", "reasonable values, then recalculate estimate."},
};

// Questions carry no number of their own, so their position is their identity. The empty fifth
// string holds its place: without it "Model modified but not saved -- OK to delete?" would move
// from sixth to fifth, and each later question would shift with it. New questions belong at the
// end for the same reason.
constexpr const char* kTormetQuestions[] = {
    "History modified but not saved -- OK to delete?",
    "OK to replace Organic && Embedded tables with the Semidetached tables?",
    "OK to modify current model?  If not, copy the model, then import.",
    "Checksum Error.  OK to continue?",
    "",
    "Model modified but not saved -- OK to delete?",
    "OK to delete existing estimate with same name as estimate being read?",
    "History modified but not saved -- OK to exit?",
    "Model name same as model in memory. Modify estimates to use new Model?",
    "Can't find Model required by estimate.  OK to continue with LOAD?",
    "OK to replace the default model?",
    "OK to overwrite xxxxxxxx",
    "Model modified but not saved -- OK to exit?",
};

// Neither the number of entries above (48) nor the highest code, so it can't be worked out from
// the array.
constexpr int kTormetLineCount = 70;
// Has to equal the code of the last entry above, 73; an entry added with a higher code needs this
// raised too.
constexpr int kTormetLastCode = 73;
// Counted from 1: the twelfth question, at index 11, is "OK to overwrite xxxxxxxx". Inserting or
// removing a question before it changes this number.
constexpr int kTormetOverwriteQuestion = 12;

}  // namespace

MessageTable TormetMessageTable() {
  // The values are matched by position, and three plain ints stand side by side, so two of them
  // swapped would still compile. Both arrays have static storage and outlive the call, whether the
  // table refers to them or copies them. The last member is left empty.
  return MakeMessageTable(
      {kTormetErrors, kTormetQuestions, kTormetLineCount, kTormetLastCode, kTormetOverwriteQuestion, {}});
}

}  // namespace core
