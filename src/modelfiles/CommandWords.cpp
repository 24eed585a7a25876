#include "modelfiles/CommandWords.h"

#include <utility>

#include "core/Utf8.h"

namespace modelfiles {

const std::string& CommandWords::operator[](int k) const {
  static const std::string kNone;
  if (k < 1 || k > kMaxWords || k > count) return kNone;
  return word[k];
}

namespace {

struct Normalizer {
  std::string out;
  bool inQuotes = false;
  bool previousBlank = false;

  void Emit(char c) {
    if (!(c == ' ' && previousBlank)) out += c;
    previousBlank = !inQuotes && c == ' ';
  }
};

// The position just past the word that begins at `start`.
std::size_t WordEnd(const std::string& text, std::size_t start) {
  if (text[start] == '"') {
    std::size_t q = text.find('"', start + 1);
    return q == std::string::npos ? text.size() : q + 1;
  }
  std::size_t b = text.find(' ', start + 1);
  return b == std::string::npos ? text.size() : b;
}

// The characters of a word that are kept: all but its double quotes. The
// limit applies to them, so that a text of the longest length a word holds
// can be written between quotes and read back.
std::string KeptCharacters(const std::string& text, std::size_t start, std::size_t end) {
  std::string kept;
  for (std::size_t k = start; k < end; ++k)
    if (text[k] != '"') kept += text[k];
  return kept;
}

}  // namespace

std::string NormalizeCommandText(const std::string& text) {
  Normalizer n;
  for (char c : text) {
    if (c == '\t' || c == ' ') {
      n.Emit(' ');
    } else if (c == '"') {
      n.inQuotes = !n.inQuotes;
      n.Emit('"');
    } else if ((c == '(' || c == ')') && !n.inQuotes) {
      n.Emit(' ');
      n.Emit(c);
      n.Emit(' ');
    } else {
      n.Emit(c);
    }
  }
  return n.out;
}

CommandWords SplitCommandWords(const std::string& line) { return SplitNormalizedWords(NormalizeCommandText(line)); }

CommandWords SplitNormalizedWords(const std::string& text) {
  CommandWords w;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string::npos) break;
    std::size_t end = WordEnd(text, start);
    std::string kept = KeptCharacters(text, start, end);
    if (core::TextLength(kept) > kMaxWordLength) {
      w.count = 1;
      w.ok = false;
      w.tooLong = true;
      break;
    }
    if (++w.count > kMaxWords) {
      w.ok = false;
      break;
    }
    w.word[w.count] = std::move(kept);
    pos = end;
  }
  return w;
}

}  // namespace modelfiles
