#pragma once
// Splitting a command line into arguments and recognising keywords by unique,
// case-insensitive prefix within a keyword context.
#include <array>
#include <cstdint>
#include <string>

#include "modelfiles/CommandWords.h"

namespace commands {

inline constexpr int kMaxArguments = modelfiles::kMaxWords;

// Argument slots 1..14 (slot 0 unused). A slot keeps its old text until a later
// line overwrites it; only slots 1..Argc belong to the current line.
extern std::array<std::string, kMaxArguments + 1> Argv;
// Arguments of the current line, 0..14; 15 while a line with too many
// arguments is being refused.
extern int16_t Argc;
// The interpreter's copy of the line being executed.
extern std::string CommandBuffer;
// Whether the last line refused by TokenizeCommand was refused for an
// argument too long (rather than for too many arguments).
extern bool ArgumentTooLong;

// Stores the text as CommandBuffer and answers its length.
int CommandStuffer(const std::string& text);

// Normalises the text in place and splits it into Argv/Argc by the rules of
// the command language that the model command processor shares
// (modelfiles/CommandWords.h). False when the line has more than 14 arguments
// (Argc 15, the first 14 stored) or an argument of 256 or more characters,
// its double quotes not counted (Argc 1, ArgumentTooLong set). Characters of
// UTF-8 count one each, however many bytes they take.
bool TokenizeCommand(std::string& text);

// The keyword slots to search for a word beginning with c (first > last: none).
void KeywordRange(char c, int& first, int& last);

// True when every character of the token equals the keyword's character at the
// same position, ASCII case ignored; positions 13 to 78 count as blanks and a
// longer token matches nothing.
bool TokenMatchesSlot(const std::string& token, int slot);

// Matches Argv[index] in the context: the slot (1..215), 0 for no match or -1
// when the word is ambiguous. On a match the index advances by one.
int MatchKeyword(int& index, int context);

// The match used by every handler that reads keywords: 1 or 2 words matched
// (a rating prefix such as VERY takes its following HIGH or LOW), otherwise the
// 0 or -1 of the failing match. firstCode/secondCode receive the action codes
// of the matched words and stay unchanged where nothing matched.
int ParseKeywordArg(int& index, int context, int& secondCode, int& firstCode);

// Argv[2] := the file name, Argc := 2, as a LOAD command line would leave them.
void SetFileNameArgument(const std::string& fileName);

}  // namespace commands
