/*
 * Splits a command line into the shared Argv and Argc and resolves its words to keyword slots.
 * Matching works on what TokenizeCommand or SetFileNameArgument last left there. KeywordRange
 * narrows the search by first letter, TokenMatchesSlot compares one slot, and ParseKeywordArg
 * chains two matches, the first slot's nextContext giving the context of the second.
 */
#include "commands/Tokenizer.h"

#include <algorithm>
#include <string_view>

#include "commands/KeywordTable.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "modelfiles/CommandWords.h"

namespace commands {

std::array<std::string, kMaxArguments + 1> Argv{};
int16_t Argc = 0;
std::string CommandBuffer;
bool ArgumentTooLong = false;

namespace {

constexpr size_t kComparisonWidth = 78;

void LogArguments() {
  if (!core::DebugEnabled) return;
  core::DebugLog("Argc is " + core::FormatInt(Argc, 3));
  int stored = std::min<int>(Argc, kMaxArguments);
  for (int i = 1; i <= stored; ++i) core::DebugLog("   `" + Argv[i] + "`");
}

}  // namespace

int CommandStuffer(const std::string& text) {
  CommandBuffer = text;
  return static_cast<int>(CommandBuffer.size());
}

bool TokenizeCommand(std::string& text) {
  text = modelfiles::NormalizeCommandText(text);
  const modelfiles::CommandWords words = modelfiles::SplitNormalizedWords(text);
  Argc = static_cast<int16_t>(words.count);
  ArgumentTooLong = words.tooLong;
  // Argc may be 15 for a refused line while Argv ends at slot 14, so the copy is bounded
  // separately.
  const int stored = std::min<int>(Argc, kMaxArguments);
  for (int i = 1; i <= stored; ++i) Argv[static_cast<size_t>(i)] = words[i];
  LogArguments();
  return words.ok;
}

void KeywordRange(char c, int& first, int& last) {
  // Clearing bit 0x20 turns 'b' (0x62) into 'B' (0x42), which gives index 1 below.
  char letter = static_cast<char>(c & ~0x20);  // upper case for letters
  bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (!isLetter || letter == 'Z') {
    first = 1;
    last = 1;
    return;
  }
  int i = letter - 'A';
  first = FirstLetterIndex[i];
  int following = FirstLetterIndex[i + 1];
  last = (following == kKeywordCount) ? kKeywordCount : following - 1;
}

bool TokenMatchesSlot(const std::string& token, int slot) {
  // The keyword sits in the first 12 places of a buffer of 78 blanks, so a
  // word may run on past the keyword with blanks only, up to 78 characters.
  static std::array<char, kComparisonWidth> buffer = [] {
    std::array<char, kComparisonWidth> blanks;
    blanks.fill(' ');
    return blanks;
  }();
  const auto& keyword = KeywordTable[slot].keyword;
  // Each call overwrites only the keyword's places, so the blanks behind them need filling just
  // once.
  std::copy(keyword.begin(), keyword.end(), buffer.begin());
  return core::IsKeywordPrefix(token, std::string_view(buffer.data(), buffer.size()));
}

int MatchKeyword(int& index, int context) {
  if (index < 1 || index > Argc || index > kMaxArguments) return 0;
  const std::string& word = Argv[index];
  if (word.empty()) return 0;  // an empty argument names no keyword
  int first = 0;
  int last = 0;
  KeywordRange(word[0], first, last);
  // The whole range is searched, as a second hit makes the word ambiguous. Even a keyword typed in
  // full is ambiguous when a longer one in the same context begins with it.
  int matches = 0;
  int found = 0;
  for (int slot = first; slot <= last; ++slot) {
    if (!InContext(KeywordTable[slot], context) || !TokenMatchesSlot(word, slot)) continue;
    if (++matches == 1) found = slot;
  }
  if (matches == 0) return 0;
  if (matches > 1) return -1;
  ++index;
  return found;
}

int ParseKeywordArg(int& index, int context, int& secondCode, int& firstCode) {
  int first = MatchKeyword(index, context);
  if (first <= 0) return first;
  firstCode = KeywordTable[first].actionCode;
  int next = KeywordTable[first].nextContext;
  if (next == kContextNone) return 1;
  int second = MatchKeyword(index, next);
  // When the second word fails, index already stands past the first and firstCode is set, although
  // the result is 0 or -1.
  if (second <= 0) return second;
  secondCode = KeywordTable[second].actionCode;
  return 2;
}

void SetFileNameArgument(const std::string& fileName) {
  Argv[2] = fileName;
  Argc = 2;
}

}  // namespace commands
