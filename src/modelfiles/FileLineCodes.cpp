// Codes 0 and 900 to 999: the header and trailer lines of model files, command
// files and estimate files, read as commands like every other line.
#include "models/BuiltinModels.h"
#include "modelfiles/CommandContext.h"

namespace modelfiles {

namespace {

bool Nothing(CommandContext&) { return false; }

// "900 File Version:   8000": files of this version carry the COSYSMO reuse
// tables, which start from their defaults.
bool FileVersion(CommandContext& ctx) {
  if (ctx.words.count != 4 || ctx.words[4] != "8000" || ctx.model == nullptr) return false;
  models::BuildCOSYSMOSizeDriversWithReuse(*ctx.model);
  return true;
}

// Columns 24 to 35 (910, 911) or 33 to 35 (913, 914) of a trailer line.
bool TrailerLine(CommandContext& ctx) {
  switch (ctx.code) {
    case 910: SetTrailerText(0, ctx.Column(24, 12)); break;
    case 911: SetTrailerText(1, ctx.Column(24, 12)); break;
    case 913: SetTrailerText(2, ctx.Column(33, 3)); break;
    case 914: SetTrailerText(3, ctx.Column(33, 3)); break;
  }
  return false;
}

bool EndOfCount(CommandContext&) {
  SetEndOfCountedPart(true);
  return false;
}

bool TypeLine(CommandContext&) {
  SetEndOfCountedPart(false);
  ClearTrailerTexts();
  return false;
}

}  // namespace

CodeHandler FileLineCodeHandler(int code) {
  if (code == 0 || (code >= 901 && code <= 906) || code == 912 || code == 997 || code == 998) return Nothing;
  if (code == 900) return FileVersion;
  if (code == 910 || code == 911 || code == 913 || code == 914) return TrailerLine;
  if (code == 916) return EndOfCount;
  if (code == 996 || code == 999) return TypeLine;
  return nullptr;
}

}  // namespace modelfiles
