#pragma once
// The canonical form in which help messages are written as RTF: a header line
// with the font table, a line with the colour table, a language line, one line
// per paragraph (its controls, then each run with its whole character state)
// and a closing brace. The built-in messages are made in this form and the
// rich-text writer of the windows writes it, so both agree byte for byte.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::rtf {

inline constexpr int kDefaultHalfPoints = 24;
inline constexpr int kMinHalfPoints = 2;
inline constexpr int kMaxHalfPoints = 3276;
// Indents and tab stops beyond 22 inches are cut there.
inline constexpr int kMaxTwips = 31680;
inline constexpr int kMaxTabStops = 64;
inline constexpr int kMaxTableEntries = 1024;
inline constexpr const char* kLanguageLine = "\\deflang1033";

// Character state of a run: indices into the font and colour tables.
struct RunStyle {
  int font = 0;
  int halfPoints = kDefaultHalfPoints;
  int colour = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const RunStyle&) const = default;
};

enum class Align { Left, Centre, Right, Justify };

// Paragraph state, lengths in twips.
struct ParaStyle {
  Align align = Align::Left;
  int left = 0;
  int first = 0;
  std::vector<int> tabs;
};

using Rgb = std::array<int, 3>;

// f0 and f5 "MS Sans Serif", f1 Symbol, f2 and f3 Arial, f4 "Times New Roman".
std::vector<std::string> StandardFonts();
// cf0 black, cf1 blue.
std::vector<Rgb> StandardColours();

// The header line; fonts after the six standard ones are written \fnil.
std::string FontTableLine(const std::vector<std::string>& fonts);
std::string ColourTableLine(const std::vector<Rgb>& colours);
std::string ParagraphControls(const ParaStyle& para);
std::string RunControls(const RunStyle& run);
// One Windows-1252 byte as message text: \ { } escaped, tab as \tab, bytes
// outside printable ASCII as \'hh, control characters dropped.
std::string EscapedByte(unsigned char byte);
std::string EscapedBytes(std::string_view text);

}  // namespace platform::rtf
