/*
 * Reads entries out of a zip archive, parses XML entries into a stream of events, and resolves the
 * relationships between parts. ZipReader::Parse unpacks an entry in pieces and hands each to
 * XmlParse::Feed, where BoundsScan checks the bytes before Expat sees them; Expat's callbacks then
 * pass through Guarded to the caller's XmlEvents. Finish must follow the last Feed, as a document
 * cut short is only noticed there. The byte budget and the element count belong to the ZipReader
 * and run down across calls, so one large entry leaves less for the next.
 */
#include "export/XmlParts.h"

#include <expat.h>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <zip.h>

namespace exports {

namespace {

constexpr size_t kPiece = 1 << 16;  // what is unpacked or parsed at once
constexpr size_t kMostRelationships = 0xFFFF;

}  // namespace

// An element limit of 0 means no limit. That choice is kept in elementsBounded_ because elements_
// counts down and may itself reach 0, which then means used up.
ZipReader::ZipReader(const std::string& path, unsigned long long budget, unsigned long long elements)
    : budget_(budget), elements_(elements), elementsBounded_(elements > 0) {
  int error = 0;
  // Only a regular file is read: opening a pipe would wait for a writer.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  // ReadStored uses this size as the ceiling for an entry's compressed bytes.
  fileSize_ = std::filesystem::file_size(path, ec);
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
}

ZipReader::~ZipReader() {
  if (archive_ != nullptr) zip_discard(archive_);
}

// An archive that did not open gives an empty list. Entries without a name to be had are skipped,
// so a position in the result need not be the entry's index in the archive.
std::vector<std::string> ZipReader::EntryNames() const {
  std::vector<std::string> names;
  if (archive_ == nullptr) return names;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
    if (name != nullptr) names.emplace_back(name);
  }
  return names;
}

bool ZipReader::Has(const std::string& name) const {
  return archive_ != nullptr && !name.empty() && zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

// Pieces reach `take` before the entry is known to be whole, so a caller must drop what it
// gathered when this returns false. Once overBudget_ is set, every later call fails at once.
bool ZipReader::Unpack(const std::string& name, const std::function<bool(std::string_view)>& take) const {
  if (archive_ == nullptr || name.empty() || overBudget_) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return false;
  // Closed however the reading ends (a callback of `take` may throw).
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive_, name.c_str(), 0), zip_fclose);
  if (file == nullptr) return false;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  bool ok = true;
  // The bytes unpacked must be the size declared, no more and no less.
  zip_uint64_t unpacked = 0;
  for (;;) {
    const zip_int64_t read = zip_fread(file.get(), piece.get(), kPiece);
    if (read <= 0) {
      // zip_fread gives 0 at the end and a negative number on error, so an entry that ends short
      // of its declared size fails here.
      ok = read == 0 && unpacked == stat.size;
      break;
    }
    unpacked += static_cast<zip_uint64_t>(read);
    if (unpacked > stat.size) {
      ok = false;
      break;
    }
    // Checked before subtracting, as the unsigned budget would wrap. With 100000 bytes left and
    // full pieces, the first read of 65536 leaves 34464 and a second one of 65536 goes over.
    if (static_cast<unsigned long long>(read) > budget_) {
      overBudget_ = true;
      ok = false;
      break;
    }
    budget_ -= static_cast<unsigned long long>(read);
    if (!take(std::string_view(piece.get(), static_cast<size_t>(read)))) {
      ok = false;
      break;
    }
  }
  return ok;
}

std::optional<std::string> ZipReader::Read(const std::string& name) const {
  std::string bytes;
  const bool read = Unpack(name, [&](std::string_view piece) {
    bytes.append(piece);
    return true;
  });
  if (!read) return std::nullopt;
  return bytes;
}

bool ZipReader::Parse(const std::string& name, const XmlEvents& events) const {
  // The parse counts down the reader's own elements_, so the limit covers all parts parsed through
  // this reader together.
  XmlParse parse(events, elementsBounded_ ? &elements_ : nullptr);
  const bool unpacked = Unpack(name, [&](std::string_view piece) { return parse.Feed(piece); });
  const bool parsed = unpacked && parse.Finish();
  // Running out of elements is treated like running out of bytes: it blocks further unpacking, not
  // just this part.
  if (parse.OutOfElements()) overBudget_ = true;
  return parsed;
}

// Gives an entry's bytes as they lie in the archive, still compressed, with the CRC and unpacked
// size from its directory record. Only stored and deflated entries whose sizes fit in 32 bits are
// accepted.
std::optional<ZipReader::StoredEntry> ZipReader::ReadStored(const std::string& name) const {
  if (archive_ == nullptr || name.empty()) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded) return std::nullopt;
  // Compressed bytes are never more than the file holds, whatever the
  // directory says.
  if ((stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) || stat.comp_size > 0xFFFFFFFFull ||
      stat.size > 0xFFFFFFFFull || stat.comp_size > fileSize_) {
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen(archive_, name.c_str(), ZIP_FL_COMPRESSED);
  if (file == nullptr) return std::nullopt;
  StoredEntry entry;
  entry.bytes.assign(static_cast<size_t>(stat.comp_size), '\0');
  // One read must deliver the whole entry; a shorter one counts as failure.
  const zip_int64_t read = zip_fread(file, entry.bytes.data(), stat.comp_size);
  zip_fclose(file);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.comp_size) return std::nullopt;
  entry.crc = stat.crc;
  entry.size = stat.size;
  entry.method = stat.comp_method == ZIP_CM_DEFLATE ? 8 : 0;
  return entry;
}

namespace {

// Walks the markup of a document as the parser will, piece by piece and
// without storing anything: tags, their attributes, comments and
// instructions, the depth of open elements and the text between tags, each
// against XmlBounds.
class BoundsScan {
 public:
  // All progress is held in members, so a tag, a comment or an end marker may be split anywhere
  // between two pieces. After a failure the scan stays failed.
  bool Scan(std::string_view piece) {
    size_t at = 0;
    while (at < piece.size() && !failed_) {
      if (state_ == State::Text) {
        // Text runs to the next "<" at once.
        const size_t next = std::min(piece.find('<', at), piece.size());
        text_ += next - at;
        at = next;
        failed_ = text_ > XmlBounds::kTextBytes;
        // Here piece[at] is the "<", which Open counts as the first character of the markup.
        if (at < piece.size() && !failed_) failed_ = !Open(), ++at;
      } else if (Closing()) {
        at = SkipToEnd(piece, at);
      } else {
        failed_ = !Step(piece[at++]);
      }
    }
    Remember(piece);
    return !failed_;
  }
  // True when the document ended outside any markup.
  bool Ended() const { return !failed_ && state_ == State::Text; }

 private:
  enum class State { Text, Opened, Comment, CData, Instruction, EndTag, StartTag };

  bool Step(char c) { return state_ == State::Opened ? Classify(c) : InTag(c); }
  // Markup that runs to a fixed end: a comment, a CDATA section, an
  // instruction, an end tag.
  bool Closing() const {
    return state_ == State::Comment || state_ == State::CData || state_ == State::Instruction ||
           state_ == State::EndTag;
  }
  std::string_view End() const {
    switch (state_) {
      case State::Comment: return "-->";
      case State::CData: return "]]>";
      case State::Instruction: return "?>";
      default: return ">";
    }
  }
  // From `at` to just past the end of the markup (the piece's end when it
  // does not end in it); its length bounded as a tag's, or as text.
  size_t SkipToEnd(std::string_view piece, size_t at) {
    const std::string_view end = End();
    for (;;) {
      const size_t close = piece.find('>', at);
      const size_t past = close == std::string_view::npos ? piece.size() : close + 1;
      // CDATA counts toward the surrounding text, its end marker included: "ab<![CDATA[c]]>d" adds
      // 2, then 4, then 1, making 7.
      size_t& length = state_ == State::CData ? text_ : length_;
      length += past - at;
      const size_t bound = state_ == State::CData ? XmlBounds::kTextBytes : XmlBounds::kTagBytes;
      if (length > bound) {
        failed_ = true;
        return piece.size();
      }
      if (close == std::string_view::npos) return piece.size();
      // A ">" inside a comment, CDATA section or instruction is ordinary content, so the search
      // goes on unless the full end marker stands there.
      if (EndsAt(piece, close, end)) {
        state_ = State::Text;
        return past;
      }
      at = past;
    }
  }
  // Whether the characters up to `close` (a ">") are `end`, taking those
  // before the piece from the last ones seen.
  bool EndsAt(std::string_view piece, size_t close, std::string_view end) const {
    for (size_t k = 1; k < end.size(); ++k) {
      // If a piece starts with the ">" of "-->", close is 0 and both dashes come from seen_: index
      // 1 for k = 1, index 0 for k = 2.
      const char c = close >= k ? piece[close - k] : seen_[seen_.size() - (k - close)];
      if (c != end[end.size() - 1 - k]) return false;
    }
    return true;
  }
  // Keeps the last two characters seen.
  void Remember(std::string_view piece) {
    // Two characters are enough because the longest end marker has three. seen_ starts as two
    // spaces and never gets shorter, even when a piece holds a single character.
    seen_ += piece.substr(piece.size() - std::min<size_t>(piece.size(), 2));
    seen_.erase(0, seen_.size() - 2);
  }
  bool Open() {
    state_ = State::Opened;
    head_.clear();
    length_ = 1;
    return true;
  }
  // The characters after "<" tell what the markup is.
  bool Classify(char c) {
    head_ += c;
    ++length_;
    if (head_ == "?") return Enter(State::Instruction);
    // Only start and end tags reset the text count; text on both sides of a comment or an
    // instruction adds up as one run.
    if (head_ == "/") return --depth_, text_ = 0, Enter(State::EndTag);
    if (head_ == "!--") return Enter(State::Comment);
    if (head_ == "![CDATA[") return Enter(State::CData);
    if (head_[0] == '!') {
      // A declaration of a document type, or anything else after "<!".
      return std::string_view("!--").starts_with(head_) || std::string_view("![CDATA[").starts_with(head_);
    }
    text_ = 0;
    state_ = State::StartTag;
    quote_ = 0;
    attributes_ = 0;
    previous_ = '<';
    // The character was already counted above, so InTag is told not to count it again.
    return InTag(c, false);
  }
  bool Enter(State state) {
    state_ = state;
    return true;
  }
  // Attributes are counted by their "=" outside quoted values.
  bool InTag(char c, bool counted = true) {
    if (counted && ++length_ > XmlBounds::kTagBytes) return false;
    const char before = previous_;
    previous_ = c;
    // Inside quotes only the matching quote matters, so a ">" or "=" in an attribute value neither
    // ends the tag nor counts as an attribute.
    if (quote_ != 0) {
      if (c == quote_) quote_ = 0;
    } else if (c == '"' || c == '\'') {
      quote_ = c;
    } else if (c == '=') {
      return ++attributes_ <= XmlBounds::kAttributes;
    } else if (c == '>') {
      state_ = State::Text;
      // A "/" just before the ">" marks an element that closes itself and adds no depth.
      // "<a><b/></a>" goes to 1, stays at 1, and returns to 0 at the end tag.
      return before == '/' || ++depth_ <= XmlBounds::kDepth;
    }
    return true;
  }

  State state_ = State::Text;
  std::string head_;
  std::string seen_ = "  ";  // the last two characters seen
  size_t length_ = 0, text_ = 0;
  int depth_ = 0, attributes_ = 0;
  char quote_ = 0, previous_ = 0;
  bool failed_ = false;
};

// Cuts the namespace prefix, so "x:row" becomes "row". "r:id" and "r:embed" stay whole, which
// keeps "r:id" apart from a plain "id" on the same element.
std::string_view LocalName(std::string_view name) {
  if (name == "r:id" || name == "r:embed") return name;
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

// Lets the name set be searched with a string_view, so a name already seen costs no new string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

// What the callbacks share: the events, the parser to stop, the bounds and
// the first exception a callback threw.
struct XmlParse::State {
  const XmlEvents* events = nullptr;
  XML_Parser parser = nullptr;
  BoundsScan scan;
  std::unordered_set<std::string, NameHash, std::equal_to<>> names;
  // Null when elements are not limited; otherwise points to a count owned by whoever started the
  // parse.
  unsigned long long* elements = nullptr;
  XmlAttributes attributes;
  std::string name;
  bool pastBound = false, outOfElements = false;
  std::exception_ptr thrown;

  // XML_FALSE makes the stop final: the running XML_Parse returns an error, and Feed or Finish
  // then reports false.
  void Stop() {
    pastBound = true;
    XML_StopParser(parser, XML_FALSE);
  }
  // Counts a name the parser now keeps; false once there are too many.
  bool Known(std::string_view name) {
    if (names.find(name) != names.end()) return true;
    if (names.size() >= XmlBounds::kNames) return false;
    names.emplace(name);
    return true;
  }
  bool Counted() {
    if (elements == nullptr) return true;
    if (*elements == 0) return outOfElements = true, false;
    --*elements;
    return true;
  }
};

namespace {

// An exception must not unwind through Expat's C frames, so it is parked in the state and rethrown
// by Feed or Finish. Expat may still deliver some callbacks after a stop, which the first check
// swallows.
template <typename Call>
void Guarded(void* data, Call call) {
  auto* state = static_cast<XmlParse::State*>(data);
  if (state->thrown || state->pastBound) return;
  try {
    call(*state);
  } catch (...) {
    state->thrown = std::current_exception();
    XML_StopParser(state->parser, XML_FALSE);
  }
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Guarded(data, [&](XmlParse::State& state) {
    // Names are counted with their prefixes, as Expat keeps them, and before LocalName cuts them.
    // If a limit is hit, the parse stops without a start event for this element.
    bool known = state.Counted() && state.Known(name);
    state.attributes.Clear();
    for (int i = 0; known && attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2) {
      known = state.Known(attributes[i]);
      state.attributes.Add(LocalName(attributes[i]), attributes[i + 1]);
    }
    if (!known) return state.Stop();
    // The name and attributes handed over are reused for the next element, so a callback must copy
    // what it wants to keep.
    state.name.assign(LocalName(name));
    state.events->start(state.name, state.attributes);
  });
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  Guarded(data, [&](XmlParse::State& state) {
    state.name.assign(LocalName(name));
    state.events->end(state.name);
  });
}

// Expat may deliver one stretch of text in several calls, so a receiver has to join them.
void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  Guarded(data, [&](XmlParse::State& state) { state.events->text(std::string(text, static_cast<size_t>(length))); });
}

}  // namespace

// Only the address of `events` is kept, so it must outlive this object.
XmlParse::XmlParse(const XmlEvents& events, unsigned long long* elements) : state_(std::make_unique<State>()) {
  state_->events = &events;
  state_->elements = elements;
  // The encoding given here overrides the one a document declares. BoundsScan looks for single
  // bytes such as "<", which in UTF-8 never occur inside a longer character.
  state_->parser = XML_ParserCreate("UTF-8");
  if (state_->parser == nullptr) throw std::bad_alloc();
  XML_SetUserData(state_->parser, state_.get());
  XML_SetElementHandler(state_->parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(state_->parser, OnText);
}

XmlParse::~XmlParse() { XML_ParserFree(state_->parser); }

// Large input is cut into parts of kPiece, which keeps the length within Expat's int and lets the
// scan refuse a part before it is parsed. False with PastBound unset means the XML is malformed.
bool XmlParse::Feed(std::string_view piece) {
  State& s = *state_;
  for (size_t at = 0; at < piece.size() && !s.pastBound; at += kPiece) {
    const std::string_view part = piece.substr(at, kPiece);
    if (!s.scan.Scan(part)) return s.pastBound = true, false;
    const bool parsed = XML_Parse(s.parser, part.data(), static_cast<int>(part.size()), 0) == XML_STATUS_OK;
    if (s.thrown) std::rethrow_exception(std::exchange(s.thrown, nullptr));
    if (!parsed) return false;
  }
  return !s.pastBound;
}

bool XmlParse::Finish() {
  State& s = *state_;
  if (s.pastBound || !s.scan.Ended()) return false;
  // An empty final call tells Expat the document is over, which turns a missing root or unclosed
  // elements into an error.
  const bool parsed = XML_Parse(s.parser, "", 0, 1) == XML_STATUS_OK;
  if (s.thrown) std::rethrow_exception(std::exchange(s.thrown, nullptr));
  return parsed && !s.pastBound;
}

bool XmlParse::PastBound() const { return state_->pastBound; }
bool XmlParse::OutOfElements() const { return state_->outOfElements; }

// With prefixes cut, two attributes may share a name; the first one added is found.
XmlAttributes::const_iterator XmlAttributes::find(std::string_view name) const {
  return std::find_if(begin(), end(), [&](const Entry& entry) { return entry.first == name; });
}

const std::string& XmlAttributes::at(std::string_view name) const {
  const const_iterator it = find(name);
  if (it == end()) throw std::out_of_range("no attribute of that name");
  return it->second;
}

// Entries beyond size_ are overwritten before the list grows, so their strings' storage can be
// used again from element to element.
void XmlAttributes::Add(std::string_view name, std::string_view value) {
  if (size_ == entries_.size()) entries_.emplace_back();
  entries_[size_].first.assign(name);
  entries_[size_].second.assign(value);
  ++size_;
}

// Checks limits only, without running the parser, so true does not mean the XML is well-formed.
bool WithinXmlBounds(const std::string& xml) {
  BoundsScan scan;
  return scan.Scan(xml) && scan.Ended();
}

bool ParseXml(const std::string& xml, const XmlEvents& events) {
  XmlParse parse(events);
  return parse.Feed(xml) && parse.Finish();
}

// Resolves a target against the folder of its source part: "xl/worksheets/sheet1.xml" with
// "../media/image1.png" gives "xl/media/image1.png". A target starting with "/" counts from the
// archive root and only loses that slash.
std::string ResolvePartName(const std::string& sourcePart, const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::vector<std::string> parts;
  const size_t slash = sourcePart.rfind('/');
  std::string path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      // A ".." at the root is dropped, so the result never climbs out of the archive.
      if (!parts.empty()) parts.pop_back();
    } else if (!segment.empty() && segment != ".") {
      parts.push_back(segment);
    }
    start = end + 1;
  }
  std::string joined;
  for (const std::string& segment : parts) joined += (joined.empty() ? "" : "/") + segment;
  return joined;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty part name gives
// "_rels/.rels".
std::string RelationshipsPart(const std::string& part) {
  const size_t slash = part.rfind('/');
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// A part without a relationships entry is normal and gives true with an empty map. On false, or
// when the limit below throws, the map may hold the relationships read so far.
bool ReadRelationships(const ZipReader& zip, const std::string& part,
                       std::map<std::string, Relationship>& relationships) {
  relationships.clear();
  const std::string name = RelationshipsPart(part);
  if (!zip.Has(name)) return true;
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (name != "Relationship" || !a.count("Id")) return;
    // No part of a workbook has more relationships than a zip has entries.
    if (relationships.size() >= kMostRelationships) throw std::length_error("a part has too many relationships");
    Relationship r;
    const std::string type = a.count("Type") ? a.at("Type") : std::string();
    // Keeps what follows the last "/". Without one, rfind gives npos, npos + 1 wraps to 0, and the
    // whole type is kept.
    r.type = type.substr(type.rfind('/') + 1);
    r.external = a.count("TargetMode") && a.at("TargetMode") == "External";
    const std::string target = a.count("Target") ? a.at("Target") : std::string();
    // External targets lie outside the archive and are kept as written.
    r.target = r.external ? target : ResolvePartName(part, target);
    // When an Id occurs twice, the later relationship replaces the earlier.
    relationships[a.at("Id")] = r;
  };
  return zip.Parse(name, events);
}

}  // namespace exports
