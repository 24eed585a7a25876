#pragma once
// Rich text of the model help messages: the small part of RTF they use
// (paragraphs with indents, tab stops and alignment; bold, italic, underline,
// font, font size and colour) read into a QTextDocument and written back in
// one canonical form, so that a message read and written again comes out
// unchanged. Texts are Windows-1252 bytes, as the model record keeps them.
#include <string>
#include <vector>

class QTextDocument;

namespace platform {

// What the reader accepts; longer or deeper input is refused.
inline constexpr std::size_t kRtfMaxBytes = 1 << 20;
inline constexpr int kRtfMaxDepth = 64;

// Reads the text into the document (replacing what it held). A text that does
// not start with "{\rtf" is plain text. False when the text is refused; the
// document is then empty.
bool ReadRtf(const std::string& text, QTextDocument& document);
// The canonical RTF of the document, one line per paragraph between a header
// (font and colour tables) and the closing brace.
std::vector<std::string> WriteRtfLines(const QTextDocument& document);
// The lines of a message joined without a separator, as they are loaded.
std::string JoinRtfLines(const std::vector<std::string>& lines);
// Whether the reader takes back lines that WriteRtfLines made. They nest
// three deep at most, so only their length can fail: a document read from a
// text within the limit can still be written longer than it, since every
// paragraph repeats its indents and tab stops and every run its whole state.
bool WrittenRtfReadable(const std::vector<std::string>& lines);

}  // namespace platform
