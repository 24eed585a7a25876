#pragma once
// Splitting one command line into words, by the rules of the command
// language: blanks and tabs separate, runs of them count as one, a word that
// begins with a double quote runs to the next double quote, quotes are never
// kept, and parentheses outside quotes are words of their own. The model
// command processor splits its lines with these routines, and so does the
// command language's tokenizer.
#include <array>
#include <string>

namespace modelfiles {

inline constexpr int kMaxWords = 14;
inline constexpr int kMaxWordLength = 255;
// What both programs tell the user of a line refused for a word that long.
inline constexpr const char* kTextTooLongMessage = " Text too long.  A command's text holds at most\n 255 characters.";

struct CommandWords {
  // Words 1..count; slot 0 is unused.
  std::array<std::string, kMaxWords + 1> word{};
  // Number of words, 0..14; 15 when the line has more than 14 words (the
  // first 14 are kept); 1 when a word has 256 characters or more, its
  // double quotes not counted. Characters are counted as a stored text
  // counts them (core/Utf8.h): code points of UTF-8, else one a byte.
  int count = 0;
  // False for the two faults above.
  bool ok = true;
  // True for the second: a word too long.
  bool tooLong = false;

  // Word k, or an empty text beyond the words that were stored.
  const std::string& operator[](int k) const;
};

// Blanks and tabs to single blanks outside quotes, parentheses set apart.
std::string NormalizeCommandText(const std::string& text);
// The words of a line: NormalizeCommandText, then SplitNormalizedWords.
CommandWords SplitCommandWords(const std::string& line);
// The words of a text that NormalizeCommandText has already made.
CommandWords SplitNormalizedWords(const std::string& text);

}  // namespace modelfiles
