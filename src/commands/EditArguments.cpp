/*
 * Reads and checks the words of the current command line for the editing handlers and flags the
 * current estimate as changed. Wrong argument counts and an overlong ID are reported here, while
 * the number readers only return false and leave any message to their caller. The marking
 * functions do nothing when there is no current estimate.
 */
#include "commands/EditArguments.h"

#include "commands/Tokenizer.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Startup.h"
#include "core/Utf8.h"

namespace commands::edit {

int ArgumentCount() { return Argc > 0 ? Argc - 1 : 0; }

std::string_view Argument(int slot) {
  // A slot past Argc reads as empty, whatever Argv holds there. The view returned below points
  // into Argv, so copy it before Argv changes.
  if (slot < 1 || slot > kMaxArguments || slot > Argc) return {};
  return Argv[static_cast<size_t>(slot)];
}

bool ExactArguments(int count) {
  const int given = ArgumentCount();
  if (given < count) {
    core::Error(53);
    return false;
  }
  if (given > count) {
    core::Error(12);
    return false;
  }
  return true;
}

bool ReadShortInt(std::string_view text, int low, int high, int16_t& value) {
  int16_t v = 0;
  // On failure the caller's value stays untouched, as in the two readers below.
  if (!core::ParseShortInt(text, v) || v < low || v > high) return false;
  value = v;
  return true;
}

bool ReadLongInt(std::string_view text, int32_t low, int32_t high, int32_t& value) {
  int32_t v = 0;
  if (!core::ParseLongInt(text, v) || v < low || v > high) return false;
  value = v;
  return true;
}

bool ReadSingle(std::string_view text, float low, float high, float& value) {
  float v = 0;
  // The negated range test also refuses NaN, which v < low || v > high would let through.
  if (!core::ParseSingle(text, v) || !(v >= low && v <= high)) return false;
  value = v;
  return true;
}

bool ReadIdArgument(std::string& id) {
  if (ArgumentCount() == 0) {
    id = "    ";
    return true;
  }
  id = std::string(Argument(2));
  if (core::TextLength(id) > 4) {
    core::Error(3);
    return false;
  }
  for (char& ch : id) {
    if (ch == core::kDeleteKey) ch = ' ';
  }
  return true;
}

std::string CommentArgument() {
  std::string text(core::TextPrefix(Argument(2), 255));
  // This is the byte size of the first 79 characters, as the loop steps through bytes.
  const size_t first79 = core::TextPrefix(text, 79).size();
  for (size_t i = 0; i < first79; ++i) {
    if (text[i] == core::kDeleteKey) text[i] = ' ';
  }
  return text;
}

core::EstimateRecord* Estimate() { return core::curest; }

core::ComponentRecord* Current() { return core::curest != nullptr ? core::curest->curcomponent : nullptr; }

void MarkInputChanged() {
  if (core::curest == nullptr) return;
  core::curest->needscalc = 1;
  core::curest->modified = 1;
}

void MarkTextChanged() {
  if (core::curest != nullptr) core::curest->modified = 1;
}

}  // namespace commands::edit
