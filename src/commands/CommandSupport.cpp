/*
 * Checks argument counts against Argc, raising the error before returning false, and flags the
 * current estimate as changed.
 */
#include "commands/CommandSupport.h"

#include "commands/Tokenizer.h"
#include "core/Estimate.h"
#include "core/Messages.h"

namespace commands {

namespace {
constexpr int kErrTooManyArguments = 12;
constexpr int kErrNotEnoughArguments = 53;
}  // namespace

bool HasArguments(int count) {
  // Argc includes the command word: for count 1 it must be at least 2.
  if (Argc < count + 1) {
    core::Error(kErrNotEnoughArguments);
    return false;
  }
  return true;
}

bool HasExactArguments(int count) {
  if (!HasArguments(count)) return false;
  if (Argc > count + 1) {
    core::Error(kErrTooManyArguments);
    return false;
  }
  return true;
}

void MarkInputChanged() {
  core::curest->needscalc = 1;
  core::curest->modified = 1;
}

}  // namespace commands
