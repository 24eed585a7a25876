/*
 * Builds the pieces of an RTF message as plain strings: the tables, the control words of
 * paragraphs and runs, and the escaped text. The functions keep no state, so the caller joins the
 * pieces in order and must keep the run's font and colour indices within the tables it wrote.
 */
#include "platform/RtfCanonical.h"

#include <algorithm>

namespace platform::rtf {

namespace {

std::string Number(const char* word, int value) { return std::string("\\") + word + std::to_string(value); }

}  // namespace

std::vector<std::string> StandardFonts() {
  return {"MS Sans Serif", "Symbol", "Arial", "Arial", "Times New Roman", "MS Sans Serif"};
}

std::vector<Rgb> StandardColours() { return {Rgb{0, 0, 0}, Rgb{0, 0, 255}}; }

std::string FontTableLine(const std::vector<std::string>& fonts) {
  // Matched to the fonts by position, not by name, so the order has to follow StandardFonts.
  static const char* const kKinds[] = {"\\fswiss", "\\froman\\fcharset2", "\\fswiss",
                                       "\\fswiss", "\\froman",            "\\fswiss"};
  std::string line = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const std::string kind = i < 6 ? kKinds[i] : "\\fnil";
    line.append("{").append(Number("f", static_cast<int>(i))).append(kind).append(" ").append(fonts[i]).append(";}");
  }
  return line + "}";
}

std::string ColourTableLine(const std::vector<Rgb>& colours) {
  std::string line = "{\\colortbl";
  for (const Rgb& c : colours) line += Number("red", c[0]) + Number("green", c[1]) + Number("blue", c[2]) + ";";
  return line + "}";
}

std::string ParagraphControls(const ParaStyle& para) {
  // Indexed by the value of Align, so both orders must agree; left needs no word because \pard
  // already resets to it.
  static const char* const kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
  std::string out = std::string("\\pard") + kAlign[static_cast<int>(para.align)];
  if (para.left != 0) out += Number("li", std::clamp(para.left, -kMaxTwips, kMaxTwips));
  // A negative first-line indent is a hanging one, so the range runs both ways: -40000 is written
  // as -31680.
  if (para.first != 0) out += Number("fi", std::clamp(para.first, -kMaxTwips, kMaxTwips));
  for (int tab : para.tabs) out += Number("tx", std::clamp(tab, 0, kMaxTwips));
  return out;
}

std::string RunControls(const RunStyle& run) {
  // \plain clears the character state, so only the styles that are on need a word. The result ends
  // in a control word, and the caller must put a delimiter before the text.
  std::string out = "\\plain" + Number("f", run.font) + Number("fs", run.halfPoints) + Number("cf", run.colour);
  if (run.bold) out += "\\b";
  if (run.italic) out += "\\i";
  if (run.underline) out += "\\ul";
  return out;
}

std::string EscapedByte(unsigned char byte) {
  static const char* const kDigits = "0123456789abcdef";
  if (byte == '\\' || byte == '{' || byte == '}') return std::string("\\") + static_cast<char>(byte);
  // The space ends the control word and is not text; this test must come before control characters
  // are dropped.
  if (byte == '\t') return "\\tab ";
  if (byte == 0xA0) return "\\~";
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, static_cast<char>(byte));
  if (byte < 0x20 || byte == 0x7F) return std::string();
  // The high four bits give the first digit: 0xE9 becomes \'e9.
  return std::string("\\'") + kDigits[byte >> 4] + kDigits[byte & 15];
}

std::string EscapedBytes(std::string_view text) {
  std::string out;
  for (char c : text) out += EscapedByte(static_cast<unsigned char>(c));
  return out;
}

}  // namespace platform::rtf
