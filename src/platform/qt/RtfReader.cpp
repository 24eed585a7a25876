// Reading the RTF of a help message into a QTextDocument. Only what the
// messages use is kept; other destinations are skipped whole, unknown control
// words are ignored, numbers are cut to their bounds and the nesting depth and
// the length of the input are limited.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/qt/Cp1252.h"
#include "platform/RtfCanonical.h"
#include "platform/qt/RtfText.h"

namespace platform {

namespace {

using namespace rtf;

using CharState = RunStyle;
using ParaState = ParaStyle;

// A twip is 1/1440 inch, so 15 of them to a unit gives 96 units to the inch: an indent of 720
// twips becomes 48.
double TwipsToUnits(int twips) { return twips / 15.0; }

enum class Dest { Text, Skip, FontTable, ColourTable };

// The state that an opening brace saves and the matching closing brace brings back. Paragraph
// state is not in here, so a closing brace does not undo an alignment or an indent.
struct Group {
  CharState chars;
  Dest dest = Dest::Text;
  int ucSkip = 1;
  bool fresh = true;  // no control word read yet in this group
};

struct Run {
  QString text;
  CharState chars;
};

struct Paragraph {
  ParaState para;
  std::vector<Run> runs;
};

// Destinations whose text is not part of the message.
bool IsSkippedDestination(std::string_view word) {
  // Matched only against the first control word of a group, so the same word further on in a group
  // does not hide the text after it.
  static constexpr std::array<std::string_view, 20> kSkipped = {
      "stylesheet", "info",   "pict",      "header",    "footer",       "headerl",          "headerr",
      "footerl",    "footerr", "object",   "listtable", "listoverridetable", "revtbl",      "rsidtbl",
      "generator",  "fldinst", "themedata", "latentstyles", "datastore", "colorschememapping"};
  return std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end();
}

// All 256 bytes are converted once and then looked up. Should the conversion not give exactly one
// character per byte, the byte's own value is used, so that the index never leaves the table.
QChar Cp1252Char(unsigned char byte) {
  static const QString table = [] {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return FromCp1252(all);
  }();
  return table.size() == 256 ? table.at(byte) : QChar(byte);
}

int Clamp(long long value, int low, int high) { return static_cast<int>(std::clamp<long long>(value, low, high)); }

// Parse must run first; Paragraphs then hands out the result, and FontFamily and Colour look up
// the numbers kept in its runs.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  bool Parse();
  std::vector<Paragraph> Paragraphs();
  QString FontFamily(int index) const;
  QColor Colour(int index) const;

 private:
  bool OpenGroup();
  void CloseGroup();
  void ControlWord();
  void ControlSymbol(char c);
  void Word(std::string_view word, bool hasParam, long long param);
  bool TextWord(std::string_view word, bool hasParam, long long param);
  bool CharWord(std::string_view word, bool hasParam, long long param);
  bool ParaWord(std::string_view word, long long param);
  void TableWord(std::string_view word, long long param);
  void Text(QChar c);
  void Byte(unsigned char c);
  void EndParagraph();

  // Held by reference: the text must outlive the reader.
  const std::string& in_;
  std::size_t pos_ = 0;
  std::vector<Group> stack_;
  Group cur_;
  // The current paragraph settings. They carry over from one paragraph to the next until \pard
  // resets them.
  ParaState para_;
  Paragraph pending_;
  bool paraChanged_ = true;  // para_ differs from what pending_ holds
  std::vector<Paragraph> done_;
  bool sawPar_ = false;
  int skipChars_ = 0;
  std::map<int, QString> fonts_;
  std::vector<QColor> colours_;
  int fontNumber_ = 0;
  QString fontName_;
  int red_ = 0, green_ = 0, blue_ = 0;
};

bool Reader::Parse() {
  cur_.dest = Dest::Skip;  // nothing before the first brace counts
  while (pos_ < in_.size()) {
    const char c = in_[pos_++];
    if (c == '{') {
      if (!OpenGroup()) return false;
    } else if (c == '}') {
      CloseGroup();
    } else if (c == '\\') {
      ControlWord();
    } else if (c != '\r' && c != '\n') {
      Byte(static_cast<unsigned char>(c));
    }
  }
  return true;
}

// The depth is tested before the push, so kRtfMaxDepth open groups are accepted and one more
// refuses the whole text. The new group starts as a copy of the outer one, which is how a skipped
// destination also skips the groups nested in it.
bool Reader::OpenGroup() {
  if (static_cast<int>(stack_.size()) >= kRtfMaxDepth) return false;
  stack_.push_back(cur_);
  cur_.fresh = true;
  // The outermost group switches text on; after its closing brace the Skip state set in Parse
  // returns, and stray bytes there are dropped.
  if (stack_.size() == 1) cur_.dest = Dest::Text;
  return true;
}

void Reader::CloseGroup() {
  if (stack_.empty()) return;  // a closing brace too many is ignored
  // Takes in a font whose name was not ended by ";". For "{\f0 Arial;}" the name was already
  // stored and cleared at the ";", so nothing is added here.
  if (cur_.dest == Dest::FontTable && !fontName_.isEmpty() && static_cast<int>(fonts_.size()) < kMaxTableEntries) {
    fonts_.emplace(fontNumber_, fontName_.trimmed());
  }
  if (cur_.dest == Dest::FontTable) fontName_.clear();
  cur_ = stack_.back();
  stack_.pop_back();
  skipChars_ = 0;
}

void Reader::ControlWord() {
  if (pos_ >= in_.size()) return;
  const char c = in_[pos_];
  if (!std::isalpha(static_cast<unsigned char>(c))) {
    ++pos_;
    ControlSymbol(c);
    return;
  }
  const std::size_t start = pos_;
  while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
  // The position has moved past the whole word; only the text compared is cut to 32 letters, which
  // leaves an overlong word unknown rather than read as text.
  const std::string_view word(in_.data() + start, std::min<std::size_t>(pos_ - start, 32));
  bool negative = false;
  if (pos_ < in_.size() && in_[pos_] == '-') negative = true, ++pos_;
  long long param = 0;
  bool hasParam = false;
  while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
    // Capped after each digit, so that a long row of digits cannot overflow.
    param = std::min<long long>(param * 10 + (in_[pos_++] - '0'), 1000000000LL);
    hasParam = true;
  }
  // One space ends a control word and belongs to it; a second one is text.
  if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
  Word(word, hasParam, negative ? -param : param);
}

void Reader::ControlSymbol(char c) {
  if (c == '*') {
    // "\*" at the start of a group marks a destination that a reader may ignore, and all of them
    // are skipped here.
    if (cur_.fresh) cur_.dest = Dest::Skip;
  } else if (c == '\'') {
    int value = 0;
    // Up to two hex digits make one Windows-1252 byte: "\'e9" gives 14 * 16 + 9 = 233, an e with
    // an acute accent.
    for (int i = 0; i < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_])); ++i) {
      const char h = in_[pos_++];
      value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
    }
    Byte(static_cast<unsigned char>(value));
  } else if (c == '~') {
    Text(QChar(0x00A0));
  } else if (c == '_') {
    Text(QChar('-'));
  } else if (c == '\r' || c == '\n') {
    // A backslash before a line end means \par. With "\r\n" the "\r" ends the paragraph and Parse
    // then passes over the "\n", so only one is made.
    Word("par", false, 0);
  } else if (c == '\\' || c == '{' || c == '}') {
    Byte(static_cast<unsigned char>(c));
  }
  cur_.fresh = false;
}

void Reader::Word(std::string_view word, bool hasParam, long long param) {
  const bool fresh = cur_.fresh;
  cur_.fresh = false;
  // Nothing inside a skipped group is looked at, so its words cannot change the tables or the
  // paragraph state; the closing brace ends the skipping.
  if (cur_.dest == Dest::Skip) return;
  if (fresh && IsSkippedDestination(word)) {
    cur_.dest = Dest::Skip;
  } else if (fresh && word == "fonttbl") {
    cur_.dest = Dest::FontTable;
  } else if (fresh && word == "colortbl") {
    cur_.dest = Dest::ColourTable;
  } else if (cur_.dest == Dest::FontTable || cur_.dest == Dest::ColourTable) {
    // Inside a table \f numbers the entry being defined. It must not reach CharWord, where it
    // would choose the font of the text.
    TableWord(word, param);
  } else if (!TextWord(word, hasParam, param) && !CharWord(word, hasParam, param)) {
    ParaWord(word, param);
  }
}

void Reader::TableWord(std::string_view word, long long param) {
  if (cur_.dest == Dest::FontTable && word == "f") fontNumber_ = Clamp(param, 0, 32767);
  if (cur_.dest != Dest::ColourTable) return;
  if (word == "red") red_ = Clamp(param, 0, 255);
  if (word == "green") green_ = Clamp(param, 0, 255);
  if (word == "blue") blue_ = Clamp(param, 0, 255);
}

bool Reader::TextWord(std::string_view word, bool hasParam, long long param) {
  // \line stays within the paragraph as a line separator (U+2028), while \par ends it.
  static const std::map<std::string_view, char16_t> kSymbols = {
      {"bullet", 0x2022}, {"emdash", 0x2014}, {"endash", 0x2013},   {"lquote", 0x2018},
      {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"tab", u'\t'}, {"line", 0x2028}};
  if (const auto found = kSymbols.find(word); found != kSymbols.end()) {
    Text(QChar(found->second));
  } else if (word == "par") {
    EndParagraph();
  } else if (word == "u" && hasParam) {
    // RTF writes the code as a signed 16-bit number, so the upper half comes in negative: -10179
    // becomes 0xD83D. Characters beyond 16 bits arrive as two such words, one for each surrogate.
    Text(QChar(static_cast<char16_t>(Clamp(param, -32768, 65535) & 0xFFFF)));
    skipChars_ = cur_.ucSkip;
  } else if (word == "uc") {
    cur_.ucSkip = Clamp(param, 0, 8);
  } else {
    return false;
  }
  return true;
}

bool Reader::CharWord(std::string_view word, bool hasParam, long long param) {
  // "\b" and "\b1" switch on, "\b0" switches off.
  const bool on = !hasParam || param != 0;
  CharState& c = cur_.chars;
  // "ulnone" has to be tested before the "ul" prefix, which takes the other underline kinds as a
  // plain underline and would switch it on.
  if (word == "plain") c = CharState{};
  else if (word == "b") c.bold = on;
  else if (word == "i") c.italic = on;
  else if (word == "ulnone") c.underline = false;
  else if (word.substr(0, 2) == "ul") c.underline = on;
  else if (word == "f") c.font = Clamp(param, 0, 32767);
  else if (word == "fs") c.halfPoints = Clamp(hasParam ? param : kDefaultHalfPoints, kMinHalfPoints, kMaxHalfPoints);
  else if (word == "cf") c.colour = Clamp(param, 0, 32767);
  else return false;
  return true;
}

// A tab stop beyond kMaxTabStops matches no branch and is ignored like an unknown word.
bool Reader::ParaWord(std::string_view word, long long param) {
  if (word == "pard") para_ = ParaState{};
  else if (word == "li") para_.left = Clamp(param, -kMaxTwips, kMaxTwips);
  else if (word == "fi") para_.first = Clamp(param, -kMaxTwips, kMaxTwips);
  else if (word == "tx" && static_cast<int>(para_.tabs.size()) < kMaxTabStops) {
    para_.tabs.push_back(Clamp(param, 0, kMaxTwips));
  } else if (word == "ql") para_.align = Align::Left;
  else if (word == "qc") para_.align = Align::Centre;
  else if (word == "qr") para_.align = Align::Right;
  else if (word == "qj") para_.align = Align::Justify;
  else return false;
  paraChanged_ = true;
  return true;
}

// Where a literal or escaped byte goes depends on the destination: it builds a font name, ends a
// colour entry or becomes text. In a skipped group Text drops it.
void Reader::Byte(unsigned char c) {
  if (cur_.dest == Dest::FontTable) {
    if (c == ';') {
      // emplace keeps the first name given to a number; a later entry with the same number is
      // ignored.
      if (static_cast<int>(fonts_.size()) < kMaxTableEntries) fonts_.emplace(fontNumber_, fontName_.trimmed());
      fontName_.clear();
    } else if (fontName_.size() < 256) {
      fontName_ += Cp1252Char(c);
    }
  } else if (cur_.dest == Dest::ColourTable) {
    // Each ";" ends one colour, and its place in the table is its number. A ";" with no components
    // before it, as often stands first, makes black. The components go back to 0 even when the
    // table is full.
    if (c == ';' && static_cast<int>(colours_.size()) < kMaxTableEntries) colours_.emplace_back(red_, green_, blue_);
    if (c == ';') red_ = green_ = blue_ = 0;
  } else {
    Text(c == '\t' ? QChar('\t') : Cp1252Char(c));
  }
  cur_.fresh = false;
}

void Reader::Text(QChar c) {
  if (cur_.dest != Dest::Text) return;
  // Counts characters rather than bytes of input, so a fallback written as "\'80" is one, not
  // four.
  if (skipChars_ > 0) {
    --skipChars_;
    return;
  }
  if (paraChanged_) pending_.para = para_;  // copied once per change, not per character
  paraChanged_ = false;
  // A run lasts as long as the character state stays equal: "a{\b b}c" makes three runs, while a
  // group that changes nothing makes no new one.
  if (pending_.runs.empty() || !(pending_.runs.back().chars == cur_.chars)) {
    pending_.runs.push_back(Run{QString(), cur_.chars});
  }
  pending_.runs.back().text += c;
}

void Reader::EndParagraph() {
  if (cur_.dest != Dest::Text) return;
  // Taken again at the end, so that a \qc standing after the text but before its \par still
  // applies to this paragraph.
  pending_.para = para_;
  done_.push_back(std::move(pending_));
  pending_ = Paragraph{};
  // The fresh paragraph holds no settings yet; this makes its first character copy those still in
  // force.
  paraChanged_ = true;
  sawPar_ = true;
}

// Text after the last \par forms a paragraph of its own, but an empty rest does not: "a\par}"
// gives one paragraph, not two. A message without any \par gives one, even when empty. The list is
// moved out, so this can be called once only.
std::vector<Paragraph> Reader::Paragraphs() {
  if (!pending_.runs.empty() || !sawPar_) done_.push_back(std::move(pending_));
  return std::move(done_);
}

// An unknown number or an empty name falls back to font 0 of the message, then to the first
// standard font.
QString Reader::FontFamily(int index) const {
  if (const auto found = fonts_.find(index); found != fonts_.end() && !found->second.isEmpty()) return found->second;
  if (const auto first = fonts_.find(0); first != fonts_.end() && !first->second.isEmpty()) return first->second;
  return QString::fromStdString(StandardFonts().front());
}

// A number outside the table gives black.
QColor Reader::Colour(int index) const {
  if (index >= 0 && index < static_cast<int>(colours_.size())) return colours_[static_cast<std::size_t>(index)];
  return QColor(0, 0, 0);
}

QTextBlockFormat BlockFormat(const ParaState& p) {
  QTextBlockFormat f;
  f.setLeftMargin(TwipsToUnits(p.left));
  f.setTextIndent(TwipsToUnits(p.first));
  // Indexed by the value of Align, so the order must follow that enum.
  static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  f.setAlignment(kAlign[static_cast<int>(p.align)]);
  QList<QTextOption::Tab> tabs;
  for (int t : p.tabs) tabs.append(QTextOption::Tab(TwipsToUnits(t), QTextOption::LeftTab));
  f.setTabPositions(tabs);
  return f;
}

QTextCharFormat CharFormat(const Reader& reader, const CharState& c) {
  QTextCharFormat f;
  f.setFontFamilies(QStringList{reader.FontFamily(c.font)});
  // Sizes are in half points: 24 is 12 points.
  f.setFontPointSize(c.halfPoints / 2.0);
  f.setForeground(reader.Colour(c.colour));
  f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.italic);
  f.setFontUnderline(c.underline);
  return f;
}

// The character formats of a document, each made once.
class CharFormats {
 public:
  explicit CharFormats(const Reader& reader) : reader_(reader) {}
  const QTextCharFormat& Of(const CharState& c) {
    // try_emplace adds an empty format only for a state not met before, which is then filled in. A
    // map's entries stay in place as it grows, so the returned reference stays valid.
    const auto [found, fresh] = made_.try_emplace(std::tuple(c.font, c.halfPoints, c.colour, c.bold, c.italic, c.underline));
    if (fresh) found->second = CharFormat(reader_, c);
    return found->second;
  }

 private:
  const Reader& reader_;
  std::map<std::tuple<int, int, int, bool, bool, bool>, QTextCharFormat> made_;
};

// One edit block around the whole fill, so that the document is laid out once
// at its end, not again after every piece inserted into a paragraph; and no
// undo steps, which a shown message has no use for.
void FillDocument(const Reader& reader, const std::vector<Paragraph>& paragraphs, QTextDocument& document) {
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  CharFormats formats(reader);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  bool first = true;
  for (const Paragraph& p : paragraphs) {
    // A cleared document already holds one empty block. The first paragraph takes it over, as
    // inserting a block for it would leave an empty line at the top.
    if (first) cursor.setBlockFormat(BlockFormat(p.para));
    else cursor.insertBlock(BlockFormat(p.para), formats.Of(CharState{}));
    first = false;
    for (const Run& run : p.runs) cursor.insertText(run.text, formats.Of(run.chars));
  }
  cursor.endEditBlock();
  document.setUndoRedoEnabled(undo);
}

// Each "\n" starts a new paragraph, so "a\n" gives two, the second empty; "\r" is dropped, which
// makes both kinds of line end equal.
void FillPlainText(const std::string& text, QTextDocument& document) {
  QString all = FromCp1252(text);
  all.remove(QChar('\r'));
  // Never parsed, so its tables are empty and every lookup gives the defaults: the first standard
  // font and black.
  Reader none(text);
  std::vector<Paragraph> paragraphs;
  for (const QString& line : all.split(QChar('\n'))) {
    Paragraph p;
    if (!line.isEmpty()) p.runs.push_back(Run{line, CharState{}});
    paragraphs.push_back(std::move(p));
  }
  FillDocument(none, paragraphs, document);
}

}  // namespace

bool ReadRtf(const std::string& text, QTextDocument& document) {
  // Cleared before any check, so that a refused text leaves the document empty. Parse also
  // finishes before anything is filled in.
  document.clear();
  if (text.size() > kRtfMaxBytes) return false;
  if (text.rfind("{\\rtf", 0) != 0) {
    FillPlainText(text, document);
    return true;
  }
  Reader reader(text);
  if (!reader.Parse()) return false;
  FillDocument(reader, reader.Paragraphs(), document);
  return true;
}

std::string JoinRtfLines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

bool WrittenRtfReadable(const std::vector<std::string>& lines) {
  // Adds up the length that JoinRtfLines would give without building the text; exactly
  // kRtfMaxBytes still passes, as in ReadRtf.
  std::size_t length = 0;
  for (const std::string& line : lines) length += line.size();
  return length <= kRtfMaxBytes;
}

}  // namespace platform
