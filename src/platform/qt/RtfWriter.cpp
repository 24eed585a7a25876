// Writing a QTextDocument as the canonical RTF of a help message: the standard
// font and colour tables (with the document's other fonts and colours after
// them), then one line per paragraph, each run with its whole character state.
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>

#include "platform/RtfCanonical.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/RtfText.h"

namespace platform {

namespace {

using namespace rtf;

// Rounded, not cut, so that a distance the reader divided by 15 comes back as the same number of
// twips despite floating-point error.
int UnitsToTwips(double units) { return static_cast<int>(std::lround(units * 15.0)); }

// Gives fonts and colours their numbers. The standard ones stand first and keep theirs; others are
// appended when first used and are never moved, since runs already written refer to them by
// number.
class Tables {
 public:
  Tables() : fonts_(StandardFonts()), colours_(StandardColours()) {}
  int Font(const QString& family);
  int Colour(const QColor& colour);
  std::vector<std::string> Lines() const { return {FontTableLine(fonts_), ColourTableLine(colours_), kLanguageLine}; }

 private:
  std::vector<std::string> fonts_;
  std::vector<Rgb> colours_;
};

int Tables::Font(const QString& family) {
  // These characters would end the table entry or its group, or start a control word.
  static const QRegularExpression kTableBreakers(QStringLiteral("[;{}\\\\]"));
  QString clean = family;
  clean.remove(kTableBreakers);
  // The table holds names already escaped, so the escaped form is what must be compared. A name
  // with nothing left takes font 0.
  const std::string name = EscapedBytes(ToCp1252(clean.trimmed()));
  if (name.empty()) return 0;
  const auto found = std::find(fonts_.begin(), fonts_.end(), name);
  if (found != fonts_.end()) return static_cast<int>(found - fonts_.begin());
  fonts_.push_back(name);
  return static_cast<int>(fonts_.size() - 1);
}

int Tables::Colour(const QColor& colour) {
  const Rgb rgb{colour.red(), colour.green(), colour.blue()};
  const auto found = std::find(colours_.begin(), colours_.end(), rgb);
  if (found != colours_.end()) return static_cast<int>(found - colours_.begin());
  colours_.push_back(rgb);
  return static_cast<int>(colours_.size() - 1);
}

std::string EscapedChar(QChar c) {
  const char16_t u = c.unicode();
  if (u == 0x2028) return "\\line ";
  // U+FFFC stands for an embedded object such as a picture, which has no text form here.
  if (u == 0xFFFC) return std::string();
  const std::string byte = ToCp1252(QString(c));
  // A "?" from the conversion counts as a character Windows-1252 lacks, unless the character is
  // ASCII and so really is a question mark.
  if (u < 0x80 || (byte.size() == 1 && byte != "?")) return EscapedBytes(byte);
  return "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
}

std::string EscapedText(const QString& text) {
  std::string out;
  for (QChar c : text) out += EscapedChar(c);
  return out;
}

QString FamilyOf(const QTextCharFormat& f, const QTextDocument& document) {
  const QStringList families = f.fontFamilies().toStringList();
  return families.isEmpty() ? document.defaultFont().family() : families.front();
}

// A format without a point size takes the document's default font. That one gives -1 when its size
// is set in pixels, and the standard size is then used.
int HalfPointsOf(const QTextCharFormat& f, const QTextDocument& document) {
  double points = f.fontPointSize();
  if (points <= 0) points = document.defaultFont().pointSizeF();
  if (points <= 0) return kDefaultHalfPoints;
  return std::clamp(static_cast<int>(std::lround(points * 2)), kMinHalfPoints, kMaxHalfPoints);
}

RunStyle StyleOf(const QTextCharFormat& f, const QTextDocument& document, Tables& tables) {
  // Text without a brush of its own is written as black.
  const QColor colour = f.foreground().style() == Qt::NoBrush ? QColor(0, 0, 0) : f.foreground().color();
  RunStyle run;
  // Looking up the font and the colour may add them to the tables, so styling a run changes what
  // Lines gives later.
  run.font = tables.Font(FamilyOf(f, document));
  run.halfPoints = HalfPointsOf(f, document);
  run.colour = tables.Colour(colour);
  run.bold = f.fontWeight() >= QFont::DemiBold;
  run.italic = f.fontItalic();
  run.underline = f.fontUnderline();
  return run;
}

ParaStyle StyleOf(const QTextBlockFormat& f) {
  ParaStyle para;
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  if ((a & Qt::AlignJustify) == Qt::AlignJustify) para.align = Align::Justify;
  else if (a & Qt::AlignHCenter) para.align = Align::Centre;
  else if (a & Qt::AlignRight) para.align = Align::Right;
  para.left = UnitsToTwips(f.leftMargin());
  para.first = UnitsToTwips(f.textIndent());
  for (const QTextOption::Tab& tab : f.tabPositions()) para.tabs.push_back(UnitsToTwips(tab.position));
  // The reader takes no more than this many either, so further stops would be lost on reading
  // back.
  if (static_cast<int>(para.tabs.size()) > kMaxTabStops) para.tabs.resize(kMaxTabStops);
  return para;
}

std::string ParagraphLine(const QTextBlock& block, const QTextDocument& document, Tables& tables) {
  std::string line = ParagraphControls(StyleOf(block.blockFormat()));
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const std::string text = EscapedText(fragment.text());
    // A fragment with nothing left to write is passed over before its style is looked up, so it
    // adds no font or colour. The space ends the last control word and is not read as text.
    if (!text.empty()) line += RunControls(StyleOf(fragment.charFormat(), document, tables)) + " " + text;
  }
  return line + "\\par";
}

}  // namespace

std::vector<std::string> WriteRtfLines(const QTextDocument& document) {
  Tables tables;
  std::vector<std::string> body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    body.push_back(ParagraphLine(block, document, tables));
  }
  // Asked for only after all paragraphs are written, because these add the fonts and colours they
  // use; taken earlier, the header would lack entries that the runs refer to.
  std::vector<std::string> lines = tables.Lines();
  lines.insert(lines.end(), body.begin(), body.end());
  lines.emplace_back("}");
  return lines;
}

}  // namespace platform
