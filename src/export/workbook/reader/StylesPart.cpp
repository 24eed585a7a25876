#include "export/workbook/reader/StylesPart.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>

#include "core/Utf8.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/reader/MarkupNames.h"
#include "export/workbook/writer/SheetParts.h"

namespace exports {

namespace {

// The tables of the part this reader reads, and the element of each entry.
using enum StylesPartPlaces::TableKind;
constexpr int kKinds = kTableKinds;
constexpr std::string_view kTableNames[kKinds] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs"};
constexpr std::string_view kEntryNames[kKinds] = {"numFmt", "font", "fill", "border", "xf", "xf"};
using Node = StylesPartPlaces::Node;

int TableOf(std::string_view name) {
  const auto* found = std::find(std::begin(kTableNames), std::end(kTableNames), name);
  return found == std::end(kTableNames) ? -1 : static_cast<int>(found - std::begin(kTableNames));
}

// A table's number of an entry, or a number format's id, in any form of
// its number: none given is the first; -1 for one that is no number.
long IndexOf(std::string_view number) { return number.empty() ? 0 : UnsignedNumber(number, 9); }

// Whether a cell format's attributes are those this program writes for what
// it names: its ids, a cell style (which the edit tells apart), and either
// no flag (as in the program's own workbooks) or a flag that applies each
// of the number format, font, fill and border it names but the first, set
// (as in the entries it adds to others'); no other, and no flag cleared.
bool OwnFormOf(const XmlAttributes& a, const StylesPartPlaces::Xf& ids) {
  static constexpr std::string_view kIds[] = {"numFmtId", "fontId", "fillId", "borderId", "xfId"};
  const std::pair<std::string_view, int32_t> flags[] = {
      {"applyNumberFormat", ids.format}, {"applyFont", ids.font}, {"applyFill", ids.fill}, {"applyBorder", ids.border}};
  long given = 0;
  for (const auto& [name, value] : a) {
    if (std::find(std::begin(kIds), std::end(kIds), name) != std::end(kIds)) continue;
    const auto* flag = std::find_if(std::begin(flags), std::end(flags), [&](const auto& f) { return f.first == name; });
    const size_t first = value.find_first_not_of(" \t\r\n");
    const std::string_view set = first == std::string_view::npos ? std::string_view()
                                                                 : value.substr(first, value.find_last_not_of(" \t\r\n") + 1 - first);
    if (flag == std::end(flags) || flag->second == 0 || !IsSet(set)) return false;
    ++given;
  }
  return given == 0 || given == std::count_if(std::begin(flags), std::end(flags), [](const auto& f) { return f.second != 0; });
}

// Keys of fonts that no font's settings make (the parser gives no control
// character): one that differs between alternatives, and one unlike any
// other.
constexpr char kBetweenAlternatives = '\x01';
constexpr char kUnlikeAny = '\x02';

// An entry's whole content, the same however it is written (the order of
// attributes, a prefix, an element closed by itself or by an end tag): each
// element by its local name and its attributes in order of name, each end
// by a '/'. Texts are none of an entry's.
constexpr size_t kContentBytes = 1024;  // more than any of this program's entries takes

void AppendStart(std::string& content, std::string_view name, std::vector<std::pair<std::string_view, std::string_view>> a) {
  std::sort(a.begin(), a.end());
  content.append(name).append("(");
  for (const auto& [attribute, value] : a) content.append(attribute).append("=").append(value).append(",");
  content.append(")");
}

// The whole content of one of this program's entries, from its text (which
// writes each attribute's value between double quotes, with no reference).
std::string ContentOf(std::string_view xml) {
  std::string content;
  size_t at = 0;
  while ((at = xml.find('<', at)) != std::string_view::npos) {
    const size_t close = xml.find('>', at);
    std::string_view tag = xml.substr(at + 1, close - at - 1);
    at = close;
    if (tag.front() == '/') {
      content += '/';
      continue;
    }
    const bool single = tag.back() == '/';
    if (single) tag.remove_suffix(1);
    const size_t space = std::min(tag.find(' '), tag.size());
    std::vector<std::pair<std::string_view, std::string_view>> a;
    for (size_t next = space; next < tag.size();) {
      const size_t equals = tag.find('=', next), quote = tag.find('"', equals + 2);
      a.emplace_back(tag.substr(next + 1, equals - next - 1), tag.substr(equals + 2, quote - equals - 2));
      next = quote + 1;
    }
    AppendStart(content, tag.substr(0, space), std::move(a));
    if (single) content += '/';
  }
  return content;
}

// Which of this program's own entries of a table a content is: 0 or 1 (a
// font plain or bold, a fill plain, a border plain or thin), -1 for none.
int8_t OwnEntryOf(int kind, std::string_view content);

// The kinds of border the model tells apart, from the styles of its sides in
// order: none at all, thin on the four sides (and no diagonal), or another.
class BorderSides {
 public:
  void Add(std::string_view style) {
    firstFourThin_ = firstFourThin_ && (sides_ >= 4 || style == "thin");
    restNone_ = restNone_ && (sides_ < 4 || style.empty());
    none_ = none_ && style.empty();
    ++sides_;
  }
  int8_t Kind() const {
    if (none_) return 0;
    return firstFourThin_ && restNone_ && (sides_ == 4 || sides_ == 5) ? 1 : -1;
  }

 private:
  size_t sides_ = 0;
  bool firstFourThin_ = true, restNone_ = true, none_ = true;
};

// The entries of the tables as the part gives them, or one alternative in
// it: fonts by their settings other than bold, fills by whether they are
// plain, borders by their kind (0 none, 1 thin all round, -1 another), cell
// formats as the model tells them and by what they name.
struct Entries {
  explicit Entries(ReadMemory& memory)
      : fonts(memory), fontBold(memory), fillPlain(memory), borderKind(memory), xfs(memory), xfIds(memory),
        fontOwn(memory), fillOwn(memory), borderOwn(memory) {}
  ReadList<ReadText> fonts;
  ReadList<bool> fontBold;
  ReadList<bool> fillPlain;
  ReadList<int8_t> borderKind;
  ReadList<CellStyle> xfs;
  ReadList<StylesPartPlaces::Xf> xfIds;  // when the places are read
  // Which of this program's own entries each is (StylesPartPlaces).
  ReadList<int8_t> fontOwn;
  ReadList<bool> fillOwn;
  ReadList<int8_t> borderOwn;
  long numFmts = 0, cellStyleXfs = 0;
  // Of each table, the entries that every alternative gives.
  std::array<long, kKinds> everywhere{};

  long Size(int kind) const {
    const size_t sizes[kKinds] = {0, fonts.size(), fillPlain.size(), borderKind.size(), 0, xfs.size()};
    return kind == kNumFmts ? numFmts : kind == kCellStyleXfs ? cellStyleXfs : static_cast<long>(sizes[kind]);
  }
  size_t Work() const { return fonts.size() + fillPlain.size() + borderKind.size() + xfs.size(); }
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The number formats the model holds: "0" or "#,##0", with a decimal point
// and up to kMostDecimals zeros after it; false for any other.
bool ReadNumberFormat(std::string_view code, CellStyle& style) {
  const bool grouped = StartsWith(code, "#,##0");
  if (!grouped && !StartsWith(code, "0")) return false;
  const std::string_view rest = code.substr(grouped ? 5 : 1);
  const size_t zeros = rest.empty() ? 0 : rest.size() - 1;
  if (!rest.empty() && (rest[0] != '.' || zeros == 0 || zeros > static_cast<size_t>(kMostDecimals) ||
                        rest.find_first_not_of('0', 1) != std::string_view::npos)) {
    return false;
  }
  style.decimals = static_cast<int8_t>(zeros);
  style.grouped = grouped;
  return true;
}

// General, or a format of the model's by its code: the part's own under
// that id, else a built-in one.
bool ReadNumberFormatId(const ReadMap<long, ReadText>& formats, long id, CellStyle& style) {
  auto defined = formats.find(id);
  // Other programs define General under an id of their own, and some
  // define id 0 (General where a workbook leaves it) as another format.
  if (defined != formats.end()) return defined->second == "General" || ReadNumberFormat(defined->second, style);
  if (id == 0) return true;
  const std::string_view builtIn = BuiltInNumberFormat(id);
  return !builtIn.empty() && ReadNumberFormat(builtIn, style);
}

bool IsClear(std::string_view flag) { return flag == "0" || flag == "false"; }

// An alignment or protection of a cell format whose every attribute has the
// value it has when left out (as other programs write them into every cell
// format) changes nothing the model cannot hold.
bool AtDefaults(std::string_view element, const XmlAttributes& a) {
  using Rule = std::function<bool(std::string_view)>;
  static const std::map<std::string, Rule, std::less<>> kAlignment = {
      {"horizontal", [](std::string_view v) { return v == "general"; }},
      {"vertical", [](std::string_view v) { return v == "bottom"; }},
      {"textRotation", [](std::string_view v) { return v == "0"; }},
      {"indent", [](std::string_view v) { return v == "0"; }},
      {"relativeIndent", [](std::string_view v) { return v == "0"; }},
      {"readingOrder", [](std::string_view v) { return v == "0"; }},
      {"wrapText", IsClear},
      {"shrinkToFit", IsClear},
      {"justifyLastLine", IsClear}};
  static const std::map<std::string, Rule, std::less<>> kProtection = {{"locked", IsSet}, {"hidden", IsClear}};
  const auto& defaults = element == "alignment" ? kAlignment : kProtection;
  for (const auto& [name, value] : a) {
    auto it = defaults.find(name);
    if (it == defaults.end() || !it->second(value)) return false;
  }
  return true;
}

// A cell format as the model tells it, by the tables read so far (the part
// gives them before its cell formats).
CellStyle StyleOfXf(const Entries& t, const ReadMap<long, ReadText>& formats, const StylesPartPlaces::Xf& ids,
                    bool aligned) {
  CellStyle style;
  const auto font = static_cast<size_t>(ids.font), fill = static_cast<size_t>(ids.fill),
             border = static_cast<size_t>(ids.border);
  const bool format = ReadNumberFormatId(formats, ids.format, style);
  // A font like the part's first, or one of this program's own.
  style.known = !aligned && format && font < t.fonts.size() && (t.fonts[font] == t.fonts[0] || (font < t.fontOwn.size() && t.fontOwn[font] >= 0)) &&
                (fill >= t.fillPlain.size() ? fill == 0 : t.fillPlain[fill]) &&
                (border >= t.borderKind.size() ? border == 0 : t.borderKind[border] >= 0);
  style.bold = font < t.fontBold.size() && t.fontBold[font];
  style.border = border < t.borderKind.size() && t.borderKind[border] == 1;
  return style;
}

// Entry i of the alternatives merged so far (`into`) and of the next one
// (`from`) given to `both` where each has it; those past the end of `into`
// taken from `from`. The entries that some alternative lacks are told
// afterwards, once (Level::shortest).
template <typename T, typename Both>
void MergeList(ReadList<T>& into, ReadList<T>& from, Both both) {
  const size_t common = std::min(into.size(), from.size());
  for (size_t i = 0; i < common; ++i) both(into[i], from[i]);
  for (size_t i = common; i < from.size(); ++i) into.emplace_back(std::move(from[i]));
}

template <typename T>
void AppendList(ReadList<T>& into, ReadList<T>& from) {
  into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// One level of markup compatibility: the part itself, alternatives (whose
// entries gather those of the alternatives read so far) or one alternative.
struct Level {
  explicit Level(ReadMemory& memory) : entries(memory), defined(memory) {}
  Entries entries;
  // The ids of number formats it defines; (alternatives) by how many of the
  // alternatives define each.
  ReadMap<long, long> defined;
  bool merged = false;  // (alternatives) one alternative is in it
  long alternatives = 0;
  // (alternatives) Of each table, the entries of the alternative that gives
  // fewest: those past them are unlike any.
  std::array<long, kKinds> shortest{};
  // Of each table, whether alternatives in it gave different numbers of
  // entries: the entries after them lie at other numbers in each, and are
  // unlike any.
  std::array<bool, kKinds> uneven{};
  bool fallback = false;  // (alternatives) one of them is the fallback
};

// Reads the part's events: the tables of the part's element, or of its
// alternatives, each entry by its element (never by the tables' counts);
// an entry in alternatives is the entry each gives alike. With `places`,
// what an update needs besides.
class StylesReader {
 public:
  StylesReader(const ZipReader& zip, StylesPartPlaces* places)
      : zip_(zip), places_(places), own_(zip.Memory()), formats_(places != nullptr ? places->formats : own_),
        names_(zip) {
    levels_.emplace_back(zip.Memory());
  }
  void Start(int depth, std::string_view name, const XmlAttributes& a, const ElementPlace& element);
  void End(int depth, const ElementPlace& element);
  void Finish(Styles& styles);

 private:
  // What an element is to the reader; one processed stands for its
  // children, which take its parent's place.
  enum class Role : char { kRoot, kAlternatives, kAlternative, kTable, kEntry, kInEntry, kProcessed, kOther };
  using Names = MarkupNames::Kind;

  Entries& Current() { return levels_.back().entries; }
  StylesPartPlaces::Table& PlacesOf(int kind) const {
    StylesPartPlaces::Table* tables[kKinds] = {&places_->numFmts,      &places_->fonts,        &places_->fills,
                                               &places_->borders,      &places_->cellStyleXfs, &places_->cellXfs};
    return *tables[kind];
  }
  void Charge(size_t work) const {
    if (!zip_.Allowance()->TakeSteps(work / 8 + 1)) throw PastBudget();
  }
  Role Structural(int depth, Names names, std::string_view name, const XmlAttributes& a, const ElementPlace& element);
  Role InEntry(Names names, std::string_view name, const XmlAttributes& a);
  void PushLevel();
  Role StartAlternative(int depth, bool fallback, const ElementPlace& element);
  void AddNode(int depth, Node::Kind kind, const ElementPlace& element);
  void EndAlternative();
  void EndAlternatives();
  void OpenTable(int kind, int depth, const ElementPlace& element);
  void CloseTable();
  void OpenEntry(int depth, const XmlAttributes& a);
  void CloseEntry();
  void NameFormat(const XmlAttributes& a);
  void DefineFormat(const XmlAttributes& a);
  void AddFontSetting(std::string_view name, const XmlAttributes& a);
  void UnlikeAny(ReadText& font) { font.assign(1, kUnlikeAny).append(std::to_string(++unlike_)); }
  void Merge(Level& into, Entries& from);
  void MergeXfs(Entries& into, Entries& from);
  void UnlikePastShortest(Level& alternatives);
  void Append(Entries& into, Entries& from);
  void AddContent(std::string_view name, const XmlAttributes& a);

  const ZipReader& zip_;
  StylesPartPlaces* const places_;
  ReadMap<long, ReadText> own_;
  ReadMap<long, ReadText>& formats_;
  std::vector<Level> levels_;  // one for each element of markup compatibility open: at most the parse's depth
  MarkupNames names_;
  std::array<Role, XmlBounds::kDepth + 1> roles_{};
  std::array<Role, XmlBounds::kDepth + 1> scope_{};  // the role the children of each see as their parent's
  std::array<long, XmlBounds::kDepth + 1> nodeAt_{};  // the node each is, or its children are in; -1 for none
  long unlike_ = 0;
  int section_ = -1, sectionDepth_ = 0;  // the table open
  size_t outer_ = 0;                     // where the part's child open starts
  bool tableInside_ = false;             // whether a table lies in it
  // The entry open.
  bool entryUnlike_ = false;
  size_t fontSettings_ = 0;
  BorderSides border_;
  StylesPartPlaces::Xf xf_;
  bool aligned_ = false;
  std::string content_;  // its whole content, while it is no longer than kContentBytes
};

void StylesReader::Start(int depth, std::string_view written, const XmlAttributes& a, const ElementPlace& element) {
  if (depth > XmlBounds::kDepth) return;
  std::string_view name;
  const Names names = names_.Enter(depth, written, a, name);
  const Role parent = depth > 1 ? scope_[static_cast<size_t>(depth - 1)] : Role::kOther;
  Role role = Role::kOther;
  nodeAt_[static_cast<size_t>(depth)] = -1;
  if (a.count("numFmtId") != 0) NameFormat(a);
  if (depth == 2) {
    outer_ = element.start;
    tableInside_ = false;
  }
  if (depth == 1) {
    role = Role::kRoot;
    if (places_ != nullptr) places_->root = element;
    AddNode(depth, Node::kPart, element);
  } else if (parent == Role::kAlternatives) {
    const bool alternative = names == Names::kCompatibility && (name == "Choice" || name == "Fallback");
    role = alternative ? StartAlternative(depth, name == "Fallback", element) : Role::kOther;
  } else if (parent == Role::kEntry || parent == Role::kInEntry) {
    role = InEntry(names, name, a);
    if (role == Role::kInEntry) AddContent(name, a);
  } else if (parent == Role::kRoot || parent == Role::kAlternative || parent == Role::kTable) {
    role = names == Names::kProcessed ? Role::kProcessed : Structural(depth, names, name, a, element);
  }
  roles_[static_cast<size_t>(depth)] = role;
  scope_[static_cast<size_t>(depth)] = role == Role::kProcessed ? parent : role;
  if (role == Role::kProcessed) nodeAt_[static_cast<size_t>(depth)] = nodeAt_[static_cast<size_t>(depth - 1)];
}

// A child of the part's element, of a table or of an alternative: an
// alternatives, a table or an entry of the table open.
StylesReader::Role StylesReader::Structural(int depth, Names names, std::string_view name, const XmlAttributes& a,
                                            const ElementPlace& element) {
  if (names == Names::kCompatibility) {
    if (name != "AlternateContent") return Role::kOther;
    PushLevel();
    AddNode(depth, Node::kAlternatives, element);
    return Role::kAlternatives;
  }
  if (names != Names::kOwn) return Role::kOther;
  if (section_ < 0) {
    const int kind = TableOf(name);
    if (kind < 0) return Role::kOther;
    OpenTable(kind, depth, element);
    return Role::kTable;
  }
  if (name != kEntryNames[section_]) return Role::kOther;
  OpenEntry(depth, a);
  AddContent(name, a);
  return Role::kEntry;
}

void StylesReader::End(int depth, const ElementPlace& element) {
  if (depth > XmlBounds::kDepth) return;
  const Role role = roles_[static_cast<size_t>(depth)];
  // The part's element, now with its end: tables it lacks go before it.
  if (role == Role::kRoot && places_ != nullptr) places_->root = element;
  const long node = nodeAt_[static_cast<size_t>(depth)];
  if (node >= 0 && role != Role::kProcessed) places_->nodes[static_cast<size_t>(node)].place = element;
  if ((role == Role::kEntry || role == Role::kInEntry) && content_.size() <= kContentBytes) content_ += '/';
  switch (role) {
    case Role::kEntry: CloseEntry(); break;
    case Role::kAlternative: EndAlternative(); break;
    case Role::kAlternatives: EndAlternatives(); break;
    case Role::kTable: CloseTable(); break;
    default: break;
  }
  if (depth == 2 && !tableInside_ && places_ != nullptr) {
    HoldRecord(zip_, sizeof(size_t));
    places_->followers.push_back(outer_);
  }
  names_.Leave(depth);
}

// One of alternatives: its level, and whether it is the fallback.
StylesReader::Role StylesReader::StartAlternative(int depth, bool fallback, const ElementPlace& element) {
  levels_.back().fallback = levels_.back().fallback || fallback;
  if (const long node = nodeAt_[static_cast<size_t>(depth - 1)]; places_ != nullptr && node >= 0 && fallback) {
    places_->nodes[static_cast<size_t>(node)].fallback = true;
  }
  PushLevel();
  AddNode(depth, Node::kAlternative, element);
  return Role::kAlternative;
}

// The element as a node of the part's tree, its children's parent (when
// the places are read).
void StylesReader::AddNode(int depth, Node::Kind kind, const ElementPlace& element) {
  if (places_ == nullptr) return;
  std::vector<Node>& nodes = places_->nodes;
  Node node;
  node.kind = kind;
  node.table = static_cast<int8_t>(section_);
  node.parent = depth > 1 ? nodeAt_[static_cast<size_t>(depth - 1)] : -1;
  node.before = node.parent >= 0 ? nodes[static_cast<size_t>(node.parent)].entries : 0;
  node.place = element;
  HoldRecord(zip_, sizeof(Node), {element.prefix.size(), element.name.size()});
  nodeAt_[static_cast<size_t>(depth)] = static_cast<long>(nodes.size());
  nodes.push_back(std::move(node));
}

void StylesReader::PushLevel() {
  Level level(zip_.Memory());
  level.uneven = levels_.back().uneven;  // entries after uneven alternatives stay where they are, in others too
  levels_.push_back(std::move(level));
}

// The entries of an alternative, merged with those of the alternatives
// before it.
void StylesReader::EndAlternative() {
  Level alternative = std::move(levels_.back());
  levels_.pop_back();
  Level& alternatives = levels_.back();
  for (int kind = 0; kind < kKinds; ++kind) {
    const long size = alternative.entries.Size(kind);
    alternatives.shortest[kind] = alternatives.merged ? std::min(alternatives.shortest[kind], size) : size;
    alternatives.uneven[kind] = alternatives.uneven[kind] || alternative.uneven[kind];
  }
  ++alternatives.alternatives;
  Charge(alternative.defined.size());
  for (const auto& [id, in] : alternative.defined) ++alternatives.defined[id];
  if (alternatives.merged) return Merge(alternatives, alternative.entries);
  alternatives.entries = std::move(alternative.entries);
  alternatives.merged = true;
}

// The entries of alternatives, taken into the level around them; those
// without a fallback give none to a reader that takes none of them. A
// number format that some alternatives define and others do not is none
// the model holds.
void StylesReader::EndAlternatives() {
  Level alternatives = std::move(levels_.back());
  levels_.pop_back();
  Level& parent = levels_.back();
  if (!alternatives.fallback) {
    alternatives.shortest.fill(0);
    alternatives.entries.everywhere.fill(0);
    ++alternatives.alternatives;
  }
  Charge(alternatives.defined.size());
  for (const auto& [id, in] : alternatives.defined) {
    if (in < alternatives.alternatives) {
      if (auto it = formats_.find(id); it != formats_.end()) it->second.clear();
    }
    if (levels_.size() > 1) parent.defined.try_emplace(id, 1);
  }
  for (int kind = 0; kind < kKinds; ++kind) {
    const long longest = alternatives.entries.Size(kind);
    parent.uneven[kind] =
        parent.uneven[kind] || alternatives.uneven[kind] || alternatives.shortest[kind] < longest;
  }
  UnlikePastShortest(alternatives);
  Append(Current(), alternatives.entries);
}

// A table; one met where a reading gave one already goes on with its
// entries.
void StylesReader::OpenTable(int kind, int depth, const ElementPlace& element) {
  section_ = kind;
  sectionDepth_ = depth;
  tableInside_ = true;
  if (places_ == nullptr) return;
  StylesPartPlaces::Table& table = PlacesOf(kind);
  if (!table.present) table.outer = outer_;
  table.present = true;
  AddNode(depth, Node::kTable, element);
}

void StylesReader::CloseTable() { section_ = -1; }

void StylesReader::OpenEntry(int depth, const XmlAttributes& a) {
  Entries& e = Current();
  const auto id = [&](std::string_view name) { return static_cast<int32_t>(IndexOf(Attribute(a, name))); };
  entryUnlike_ = false;
  fontSettings_ = 0;
  border_ = BorderSides{};
  aligned_ = false;
  content_.clear();
  xf_ = {id("fontId"), id("fillId"), id("borderId"), id("numFmtId"), id("xfId"), a.count("xfId") != 0};
  xf_.ownForm = OwnFormOf(a, xf_);
  if (const long node = nodeAt_[static_cast<size_t>(depth - 1)]; places_ != nullptr && node >= 0) {
    ++places_->nodes[static_cast<size_t>(node)].entries;
  }
  if (section_ == kNumFmts) DefineFormat(a);
  e.numFmts += section_ == kNumFmts;
  e.cellStyleXfs += section_ == kCellStyleXfs;
  if (section_ == kFonts) {
    e.fonts.emplace_back();
    e.fontBold.push_back(false);
  }
  if (section_ == kFills) e.fillPlain.push_back(true);
}

// The whole content of an entry of fonts, fills or borders, element by
// element, up to kContentBytes.
void StylesReader::AddContent(std::string_view name, const XmlAttributes& a) {
  if (section_ != kFonts && section_ != kFills && section_ != kBorders) return;
  if (content_.size() > kContentBytes) return;
  std::vector<std::pair<std::string_view, std::string_view>> attributes(a.begin(), a.end());
  AppendStart(content_, name, std::move(attributes));
}

// An entry after alternatives that gave its table different numbers of
// entries lies at other numbers in each: it is unlike any.
void StylesReader::CloseEntry() {
  Entries& e = Current();
  entryUnlike_ = entryUnlike_ || levels_.back().uneven[section_];
  ++e.everywhere[section_];
  const int8_t own = entryUnlike_ || content_.size() > kContentBytes ? int8_t{-1} : OwnEntryOf(section_, content_);
  if (section_ == kFonts) e.fontOwn.push_back(own);
  if (section_ == kFills) e.fillOwn.push_back(own == 0);
  if (section_ == kBorders) e.borderOwn.push_back(own);
  if (section_ == kFonts && (entryUnlike_ || fontSettings_ > StyleBounds::kFontSettings)) UnlikeAny(e.fonts.back());
  if (section_ == kFills && entryUnlike_) e.fillPlain.back() = false;
  if (section_ == kBorders) e.borderKind.push_back(entryUnlike_ ? int8_t{-1} : border_.Kind());
  if (section_ != kCellXfs) return;
  e.xfs.push_back(StyleOfXf(levels_.front().entries, formats_, xf_, aligned_ || entryUnlike_));
  if (places_ != nullptr) e.xfIds.push_back(xf_);
}

// What an entry holds: its settings; an element of another namespace
// (alternatives among them) makes it unlike any other. A cell format that
// holds any is none of this program's.
StylesReader::Role StylesReader::InEntry(Names names, std::string_view name, const XmlAttributes& a) {
  xf_.ownForm = false;
  if (names != Names::kOwn) {
    entryUnlike_ = true;
    return Role::kOther;
  }
  Entries& e = Current();
  if (section_ == kFonts) {
    AddFontSetting(name, a);
  } else if (section_ == kFills && (name == "patternFill" || name == "gradientFill")) {
    const std::string_view pattern = Attribute(a, "patternType");
    e.fillPlain.back() = e.fillPlain.back() && name == "patternFill" &&
                         (pattern.empty() || pattern == "none" || pattern == "gray125");
  } else if (section_ == kBorders && (name == "left" || name == "right" || name == "top" || name == "bottom" ||
                                      name == "diagonal" || name == "start" || name == "end")) {
    border_.Add(Attribute(a, "style"));
  } else if (section_ == kCellXfs && (name == "alignment" || name == "protection")) {
    aligned_ = aligned_ || !AtDefaults(name, a);
  }
  return Role::kInEntry;
}

// Any id a number format or a cell format names is the workbook's: no new
// format takes it.
void StylesReader::NameFormat(const XmlAttributes& a) {
  const long id = IndexOf(Attribute(a, "numFmtId"));
  if (places_ != nullptr && id >= 0) places_->namedFormats.insert(id);
}

// A number format's code, none of the model's when it is longer than a
// workbook's, or when the part gave its id another code already.
void StylesReader::DefineFormat(const XmlAttributes& a) {
  const long id = IndexOf(Attribute(a, "numFmtId"));
  const std::string_view code = Attribute(a, "formatCode");
  const bool bounded = code.size() <= StyleBounds::kFormatCodeCharacters ||
                       (code.size() <= StyleBounds::kFormatCodeBytes &&
                        core::Utf8Length(code) <= StyleBounds::kFormatCodeCharacters);
  if (id < 0) return;
  if (levels_.size() > 1) levels_.back().defined.try_emplace(id, 1);
  const auto [it, first] =
      formats_.try_emplace(id, ReadText(bounded ? code : std::string_view(), formats_.get_allocator()));
  if (!first && it->second != code) it->second.clear();
}

// A font's setting; a font of more settings, or longer ones, than a
// workbook's is unlike any other.
void StylesReader::AddFontSetting(std::string_view name, const XmlAttributes& a) {
  Entries& e = Current();
  if (name == "b") {
    e.fontBold.back() = !IsClear(Attribute(a, "val"));
    return;
  }
  if (++fontSettings_ > StyleBounds::kFontSettings) return;
  const std::string_view values[] = {Attribute(a, "val"), Attribute(a, "theme"), Attribute(a, "rgb")};
  for (std::string_view value : values) {
    if (value.size() > StyleBounds::kSettingBytes) fontSettings_ = StyleBounds::kFontSettings + 1;
  }
  if (fontSettings_ > StyleBounds::kFontSettings) return;
  ReadText& font = e.fonts.back();
  font.append(name).append("=");
  for (std::string_view value : values) font.append(value);
  font.append(";");
}

// Entry by entry, what two alternatives give alike; an entry they give
// otherwise is unlike any of one alternative alone (a font keeps the
// settings of each, so that a copy of it made bold in each is known again).
void StylesReader::Merge(Level& alternatives, Entries& from) {
  Entries& into = alternatives.entries;
  Charge(from.Work());
  MergeList(into.fonts, from.fonts, [&](ReadText& a, const ReadText& b) {
    Charge(std::min(a.size(), b.size()));
    if (a != b) a.append(1, kBetweenAlternatives).append(b);
  });
  MergeList(into.fontBold, from.fontBold, [](auto a, bool b) { a = a && b; });
  MergeList(into.fillPlain, from.fillPlain, [](auto a, bool b) { a = a && b; });
  MergeList(into.borderKind, from.borderKind, [](int8_t& a, int8_t b) { a = a == b ? a : int8_t{-1}; });
  MergeList(into.fontOwn, from.fontOwn, [](int8_t& a, int8_t b) { a = a == b ? a : int8_t{-1}; });
  MergeList(into.fillOwn, from.fillOwn, [](auto a, bool b) { a = a && b; });
  MergeList(into.borderOwn, from.borderOwn, [](int8_t& a, int8_t b) { a = a == b ? a : int8_t{-1}; });
  MergeXfs(into, from);
  into.numFmts = std::max(into.numFmts, from.numFmts);
  into.cellStyleXfs = std::max(into.cellStyleXfs, from.cellStyleXfs);
  for (int kind = 0; kind < kKinds; ++kind) into.everywhere[kind] = std::min(into.everywhere[kind], from.everywhere[kind]);
}

// A cell format is the model's where every alternative gives it alike.
void StylesReader::MergeXfs(Entries& into, Entries& from) {
  const bool named = places_ != nullptr;
  const auto same = [](const CellStyle& a, const CellStyle& b) {
    return std::tie(a.known, a.bold, a.border, a.decimals, a.grouped) ==
           std::tie(b.known, b.bold, b.border, b.decimals, b.grouped);
  };
  for (size_t i = 0; i < std::min(into.xfs.size(), from.xfs.size()); ++i) {
    if (!same(into.xfs[i], from.xfs[i]) || (named && !(into.xfIds[i] == from.xfIds[i]))) into.xfs[i].known = false;
  }
  for (size_t i = into.xfs.size(); i < from.xfs.size(); ++i) {
    into.xfs.push_back(from.xfs[i]);
    if (named) into.xfIds.push_back(from.xfIds[i]);
  }
}

// The entries that some alternative lacks are unlike any.
void StylesReader::UnlikePastShortest(Level& alternatives) {
  Entries& e = alternatives.entries;
  const auto past = [&](int kind) { return static_cast<size_t>(alternatives.shortest[kind]); };
  Charge(e.Work());
  for (size_t i = past(kFonts); i < e.fonts.size(); ++i) {
    UnlikeAny(e.fonts[i]);
    e.fontBold[i] = false;
    e.fontOwn[i] = -1;
  }
  for (size_t i = past(kFills); i < e.fillPlain.size(); ++i) e.fillPlain[i] = e.fillOwn[i] = false;
  for (size_t i = past(kBorders); i < e.borderKind.size(); ++i) e.borderKind[i] = e.borderOwn[i] = -1;
  for (size_t i = past(kCellXfs); i < e.xfs.size(); ++i) e.xfs[i].known = false;
}

void StylesReader::Append(Entries& into, Entries& from) {
  Charge(from.Work());
  AppendList(into.fonts, from.fonts);
  AppendList(into.fontBold, from.fontBold);
  AppendList(into.fillPlain, from.fillPlain);
  AppendList(into.borderKind, from.borderKind);
  AppendList(into.xfs, from.xfs);
  AppendList(into.xfIds, from.xfIds);
  AppendList(into.fontOwn, from.fontOwn);
  AppendList(into.fillOwn, from.fillOwn);
  AppendList(into.borderOwn, from.borderOwn);
  into.numFmts += from.numFmts;
  into.cellStyleXfs += from.cellStyleXfs;
  for (int kind = 0; kind < kKinds; ++kind) into.everywhere[kind] += from.everywhere[kind];
}

void StylesReader::Finish(Styles& styles) {
  Entries& top = levels_.front().entries;
  for (int kind = 0; places_ != nullptr && kind < kKinds; ++kind) {
    PlacesOf(kind).count = top.Size(kind);
    PlacesOf(kind).everywhere = top.everywhere[kind];
  }
  styles.xfs = std::move(top.xfs);
  if (top.fonts.empty()) styles.xfs.clear();
  if (places_ == nullptr) return;
  places_->xfs = std::move(top.xfIds);
  places_->fontOwn = std::move(top.fontOwn);
  places_->fillOwn = std::move(top.fillOwn);
  places_->borderOwn = std::move(top.borderOwn);
}

int8_t OwnEntryOf(int kind, std::string_view content) {
  static const std::string kOwn[][2] = {
      {ContentOf(OwnStyleEntry(OwnStyle::kPlainFont)), ContentOf(OwnStyleEntry(OwnStyle::kBoldFont))},
      {ContentOf(OwnStyleEntry(OwnStyle::kPlainFill)), std::string()},
      {ContentOf(OwnStyleEntry(OwnStyle::kPlainBorder)), ContentOf(OwnStyleEntry(OwnStyle::kThinBorder))}};
  if (kind < kFonts || kind > kBorders) return -1;
  const auto& own = kOwn[kind - kFonts];
  return content == own[0] ? 0 : !own[1].empty() && content == own[1] ? 1 : -1;
}

}  // namespace

std::string_view BuiltInNumberFormat(long id) {
  static const std::map<long, std::string_view> kBuiltIn = {{1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
  const auto it = kBuiltIn.find(id);
  return it == kBuiltIn.end() ? std::string_view() : it->second;
}

size_t StylesPartPlaces::PlaceBefore(std::string_view table) const {
  const Table* tables[] = {&numFmts, &fonts, &fills, &borders, &cellStyleXfs, &cellXfs};
  bool after = false;
  size_t earlier = 0;  // where the last of the tables before it starts
  for (size_t i = 0; i < std::size(tables); ++i) {
    if (after && tables[i]->Present()) return tables[i]->outer;
    if (!after && tables[i]->Present()) earlier = std::max(earlier, tables[i]->outer);
    after = after || kTableNames[i] == table;
  }
  const auto follower = std::upper_bound(followers.begin(), followers.end(), earlier);
  return follower == followers.end() ? root.end : *follower;
}

bool ReadStylesPart(const ZipReader& zip, Styles& styles) {
  const std::string part = "xl/styles.xml";
  if (!zip.Has(part)) return true;
  StylesReader reader(zip, nullptr);
  const ElementPlace none;
  int depth = 0;
  XmlEvents events;
  events.written = true;
  events.start = [&](std::string_view name, const XmlAttributes& a) { reader.Start(++depth, name, a, none); };
  events.end = [&](std::string_view) { reader.End(depth--, none); };
  const bool parsed = zip.Parse(part, events);
  reader.Finish(styles);
  return parsed;
}

bool ReadStylesPlaces(const ZipReader& zip, const HeldPart& part, Styles& styles, StylesPartPlaces& places) {
  places = StylesPartPlaces(zip.Memory());
  StylesReader reader(zip, &places);
  PlacedEvents placed;
  placed.written = true;
  placed.start = [&](int depth, std::string_view name, const XmlAttributes& a, const ElementPlace& element) {
    reader.Start(depth, name, a, element);
  };
  placed.end = [&](int depth, std::string_view, const ElementPlace& element) { reader.End(depth, element); };
  const bool parsed = ParsePlaced(zip, part.View(), placed);
  reader.Finish(styles);
  return parsed && places.root.present;
}

}  // namespace exports
