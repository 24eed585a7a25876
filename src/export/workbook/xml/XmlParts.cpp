#include "export/workbook/xml/XmlParts.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <exception>
#include <stdexcept>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace exports {

namespace {

constexpr size_t kPiece = 1 << 16;  // what is parsed at once
// The characters of a document (its texts, values and markup) that make a
// step of its parse, and those of the values of attributes that make one
// more.
constexpr size_t kBytesOfAStep = 24;
constexpr size_t kValueBytesOfAStep = 32;

// The memory of the parser of the calling thread, while it runs: the
// parser's allocation routines take no argument to say whose it is.
thread_local std::pmr::memory_resource* parserMemory = nullptr;

void* ParserAllocate(size_t bytes) { return LibraryAllocate(*parserMemory, bytes); }
void* ParserReallocate(void* block, size_t bytes) {
  return block == nullptr ? ParserAllocate(bytes) : LibraryReallocate(block, bytes);
}
void ParserFree(void* block) { LibraryFree(block); }

const XML_Memory_Handling_Suite kParserMemory = {ParserAllocate, ParserReallocate, ParserFree};

// Gives the parser its read's memory while it runs.
class ParserMemory {
 public:
  explicit ParserMemory(std::pmr::memory_resource* memory) : before_(std::exchange(parserMemory, memory)) {}
  ~ParserMemory() { parserMemory = before_; }
  ParserMemory(const ParserMemory&) = delete;
  ParserMemory& operator=(const ParserMemory&) = delete;

 private:
  std::pmr::memory_resource* before_;
};

}  // namespace

namespace {

// The characters that change what a start tag's scan looks for: quotes,
// "=" and ">".
constexpr std::array<bool, 256> kTagMarks = [] {
  std::array<bool, 256> marks{};
  for (unsigned char c : std::string_view("\"'=>")) marks[c] = true;
  return marks;
}();

// Where the character is next, from `at` (the piece's end when it is not
// there): most texts and values between marks are a few characters long,
// and are looked through sixteen at a time.
size_t Find(std::string_view piece, size_t at, char c) {
  const char* p = piece.data();
  const size_t n = piece.size();
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8(c);
  for (const size_t near = std::min(n, at + 256); at + 16 <= near; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted));
    if (found != 0) return at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(found)));
  }
#endif
  const size_t near = std::min(n, at + 16);
  for (; at < near; ++at) {
    if (p[at] == c) return at;
  }
  const void* far = at < n ? std::memchr(p + at, c, n - at) : nullptr;
  return far != nullptr ? static_cast<size_t>(static_cast<const char*>(far) - p) : n;
}

// Walks the markup of a document as the parser will, piece by piece and
// without storing anything: tags, their attributes, comments and
// instructions, the depth of open elements and the text between tags, each
// against XmlBounds. Runs of plain characters are passed at once. It counts
// the comments, instructions and CDATA sections it passes.
class BoundsScan {
 public:
  bool Scan(std::string_view piece) {
    size_t at = 0;
    while (at < piece.size() && !failed_) {
      switch (state_) {
        case State::Text:
          if (!QuickTag(piece, at)) at = ScanText(piece, at);
          break;
        case State::Opened: at = Classify(piece, at); break;
        case State::StartTag: at = ScanTag(piece, at); break;
        default: at = SkipToEnd(piece, at);
      }
    }
    Remember(piece);
    return !failed_;
  }
  // True when the document ended outside any markup.
  bool Ended() const { return !failed_ && state_ == State::Text; }
  // The bytes of the markup the last piece ended in, from its "<" (none in
  // text or a CDATA section, whose characters come as they are read).
  size_t Unended() const { return state_ == State::Text || state_ == State::CData ? 0 : length_; }
  // The comments, instructions and CDATA sections passed since the last call.
  unsigned long long TakeMarkup() { return std::exchange(markup_, 0); }

 private:
  enum class State { Text, Opened, Comment, CData, Instruction, EndTag, StartTag };

  // A text and the start or end tag after it, where both lie within the
  // bounds and the tag ends in the piece (as most markup does), passed at
  // once: true, with `at` past the tag. Anything else is left to the steps
  // below.
  bool QuickTag(std::string_view piece, size_t& at) {
    const char* p = piece.data();
    const size_t n = piece.size();
    const size_t open = Find(piece, at, '<');
    if (open + 1 >= n || text_ + (open - at) > XmlBounds::kTextBytes) return false;
    size_t close = 0;
    if (p[open + 1] == '/') {
      close = Find(piece, open + 2, '>');
      if (close == n || close + 1 - open > XmlBounds::kTagBytes) return false;
      --depth_;
    } else if (p[open + 1] == '?' || p[open + 1] == '!' || !QuickStartTag(piece, open, close)) {
      return false;
    }
    text_ = 0;
    at = close + 1;
    return true;
  }
  // A start tag from its "<" at `open` to its ">" at `close`, counted; false,
  // counting nothing, where it does not end in the piece or passes a bound.
  bool QuickStartTag(std::string_view piece, size_t open, size_t& close) {
    const char* p = piece.data();
    const size_t n = piece.size();
    int attributes = 0;
    char before = '<';
    for (size_t i = open + 1; i < n;) {
      const char c = p[i];
      if (!kTagMarks[static_cast<unsigned char>(c)]) {
        before = c;
        ++i;
      } else if (c == '=') {
        ++attributes;
        before = c;
        ++i;
      } else if (c == '>') {
        close = i;
        if (close + 1 - open > XmlBounds::kTagBytes || attributes > XmlBounds::kAttributes) return false;
        if (before != '/' && depth_ + 1 > XmlBounds::kDepth) return false;
        depth_ += before == '/' ? 0 : 1;
        return true;
      } else {
        const size_t quote = Find(piece, i + 1, c);
        if (quote == n) return false;
        i = quote + 1;
        before = c;
      }
    }
    return false;
  }

  // Text runs to the next "<" at once.
  size_t ScanText(std::string_view piece, size_t at) {
    const size_t next = Find(piece, at, '<');
    text_ += next - at;
    failed_ = text_ > XmlBounds::kTextBytes;
    if (next == piece.size() || failed_) return next;
    state_ = State::Opened;
    headLength_ = 0;
    length_ = 1;
    return next + 1;
  }
  // The characters after "<" tell what the markup is; a start tag's first
  // character is the first of its name, left to ScanTag.
  size_t Classify(std::string_view piece, size_t at) {
    const char c = piece[at];
    if (headLength_ == 0 && c != '?' && c != '/' && c != '!') {
      text_ = 0;
      state_ = State::StartTag;
      quote_ = 0;
      attributes_ = 0;
      previous_ = '<';
      return at;
    }
    head_[headLength_++] = c;
    ++length_;
    const std::string_view head(head_, headLength_);
    if (head == "?") return Enter(State::Instruction, at);
    if (head == "/") {
      --depth_;
      text_ = 0;
      state_ = State::EndTag;
    } else if (head == "!--") {
      return Enter(State::Comment, at);
    } else if (head == "![CDATA[") {
      return Enter(State::CData, at);
    } else {
      // A declaration of a document type, or anything else after "<!".
      failed_ = !std::string_view("!--").starts_with(head) && !std::string_view("![CDATA[").starts_with(head);
    }
    return at + 1;
  }
  size_t Enter(State state, size_t at) {
    state_ = state;
    ++markup_;
    return at + 1;
  }
  // Markup that runs to a fixed end: a comment, a CDATA section, an
  // instruction, an end tag.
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
      size_t& length = state_ == State::CData ? text_ : length_;
      length += past - at;
      const size_t bound = state_ == State::CData ? XmlBounds::kTextBytes : XmlBounds::kTagBytes;
      if (length > bound) {
        failed_ = true;
        return piece.size();
      }
      if (close == std::string_view::npos) return piece.size();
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
      const char c = close >= k ? piece[close - k] : seen_[seen_.size() - (k - close)];
      if (c != end[end.size() - 1 - k]) return false;
    }
    return true;
  }
  // Keeps the last two characters seen.
  void Remember(std::string_view piece) {
    seen_ += piece.substr(piece.size() - std::min<size_t>(piece.size(), 2));
    seen_.erase(0, seen_.size() - 2);
  }
  // A start tag, from one mark (a quote, "=", ">") to the next; a quoted
  // value runs to its closing quote at once.
  size_t ScanTag(std::string_view piece, size_t at) {
    while (at < piece.size() && !failed_) {
      size_t stop = at;
      if (quote_ != 0) {
        stop = Find(piece, at, quote_);
      } else {
        while (stop < piece.size() && !kTagMarks[static_cast<unsigned char>(piece[stop])]) ++stop;
      }
      length_ += stop - at;
      if (stop == piece.size()) {
        if (stop > at) previous_ = piece[stop - 1];
        failed_ = length_ > XmlBounds::kTagBytes;
        return stop;
      }
      const char before = stop > at ? piece[stop - 1] : previous_;
      previous_ = piece[stop];
      at = stop + 1;
      failed_ = ++length_ > XmlBounds::kTagBytes || !Mark(piece[stop], before);
      if (state_ == State::Text) return at;
    }
    return at;
  }
  // Attributes are counted by their "=" outside quoted values.
  bool Mark(char c, char before) {
    if (quote_ != 0) {
      quote_ = 0;
    } else if (c == '"' || c == '\'') {
      quote_ = c;
    } else if (c == '=') {
      return ++attributes_ <= XmlBounds::kAttributes;
    } else {
      state_ = State::Text;
      return before == '/' || ++depth_ <= XmlBounds::kDepth;
    }
    return true;
  }

  State state_ = State::Text;
  char head_[8] = {};
  size_t headLength_ = 0;
  std::string seen_ = "  ";  // the last two characters seen
  size_t length_ = 0, text_ = 0;
  unsigned long long markup_ = 0;
  int depth_ = 0, attributes_ = 0;
  char quote_ = 0, previous_ = 0;
  bool failed_ = false;
};

std::string_view LocalName(std::string_view name) {
  if (name == "r:id" || name == "r:embed") return name;
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

// Names are short: most differ in their length or their first character.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

// What the callbacks share: the events, the parser to stop, the bounds and
// the first exception a callback threw.
struct XmlParse::State {
  explicit State(std::pmr::memory_resource* memory) : memory(memory), names(memory), waiting(memory) {}

  std::pmr::memory_resource* memory;
  const XmlEvents* events = nullptr;
  XML_Parser parser = nullptr;
  BoundsScan scan;
  std::pmr::unordered_set<std::pmr::string, NameHash, std::equal_to<>> names;
  // The names met last, looked at before the table: the elements of a part
  // come back to a few names.
  std::array<std::string_view, 64> recentNames{};
  std::array<std::tuple<const XML_Char*, std::string_view, std::string_view>, 64> attributeNames{};
  ReadAllowance* allowance = nullptr;
  unsigned long long steps = 0;  // taken from the allowance, not yet counted
  size_t bytes = 0;              // characters not yet a step
  size_t valueBytes = 0;         // characters of values not yet a step
  XmlAttributes attributes;
  bool pastBound = false, outOfSteps = false;
  bool inText = false;  // the last callback was a piece of text
  std::pmr::string waiting;  // markup not yet ended, kept from the parser
  std::exception_ptr thrown;

  void Stop() {
    pastBound = true;
    XML_StopParser(parser, XML_FALSE);
  }
  // Counts a name the parser now keeps; false once there are too many, or
  // for a name longer than any name of a workbook. The names met lately are
  // kept by their length and ends, where they are looked at first.
  bool Known(std::string_view name) {
    if (name.empty()) return true;
    std::string_view& recent = recentNames[(name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
                                            static_cast<unsigned char>(name.back())) % recentNames.size()];
    if (SameName(recent, name)) return true;
    if (name.size() > XmlBounds::kNameBytes) return false;
    auto it = names.find(name);
    if (it == names.end()) {
      if (names.size() >= XmlBounds::kNames) return false;
      it = names.emplace(name).first;
    }
    recent = *it;
    return true;
  }
  // An attribute's name, counted as Known, without its prefix (or as it is
  // written, for the events that ask so); false when it is not known. The
  // parser keeps each attribute name once and gives it from the same place
  // each time: one met lately is found by its place (an element's name it
  // gives from the tag being read).
  bool KnownAttribute(const XML_Char* given, std::string_view& shown) {
    auto& [place, whole, local] = attributeNames[(reinterpret_cast<uintptr_t>(given) >> 3) % attributeNames.size()];
    if (place != given) {
      const std::string_view name(given);
      if (!Known(name)) return false;
      place = given;
      whole = name;
      local = LocalName(name);
    }
    shown = events->written ? whole : local;
    return true;
  }
  // The steps that `count` more characters of the document come to, their
  // remainder carried to the next.
  unsigned long long ByteSteps(size_t count) {
    bytes += count;
    const unsigned long long whole = bytes / kBytesOfAStep;
    bytes %= kBytesOfAStep;
    return whole;
  }
  // The steps that the characters of `count` more bytes of attribute values
  // come to, their remainder carried to the next.
  unsigned long long ValueSteps(size_t count) {
    valueBytes += count;
    const unsigned long long whole = valueBytes / kValueBytesOfAStep;
    valueBytes %= kValueBytesOfAStep;
    return whole;
  }
  // Counts steps down, taken from the allowance a few thousand at a time
  // (other threads, and the other work of this one, take from it too); each
  // count is a tick of the read's clock.
  bool Counted(unsigned long long count = 1) {
    if (allowance == nullptr) return true;
    allowance->clock.Tick();
    if (!allowance->stepsBounded) return true;
    if (steps < count && !Refill(count)) return outOfSteps = true, false;
    steps -= count;
    return true;
  }
  bool Refill(unsigned long long count) {
    constexpr unsigned long long kBatch = 1 << 12;
    const unsigned long long wanted = std::max(count - steps, kBatch);
    const unsigned long long left = allowance->steps.load();
    const unsigned long long taken = std::min(wanted, left);
    if (!ReadAllowance::Take(allowance->steps, taken)) return Refill(count);
    steps += taken;
    return steps >= count;
  }
  // After each piece parsed: past its time, the read stops, whatever the
  // parser spent it on.
  void LookAtTheClock() {
    if (allowance != nullptr) allowance->clock.Sample();
  }
  // What was taken and not counted goes back.
  void GiveBack() {
    if (allowance != nullptr && allowance->stepsBounded) allowance->steps += std::exchange(steps, 0);
  }
};

namespace {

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

// An element is two steps (the parser's work on its tag and the callbacks'
// on the element), each of its first two attributes one, each of the next
// two (the parser's work on an attribute grows past the second), and past
// the first eight (more than any element of a workbook has but for a few)
// four: the parser and the names' table then look each one up anew. The
// characters of the values are a step for every 32 besides those of the
// document: the parser copies each value as it reads it.
constexpr unsigned long long kElementSteps = 2;
constexpr size_t kCheapAttributes = 2, kCommonAttributes = 8;
constexpr unsigned long long kAttributeSteps = 2, kCostlyAttributeSteps = 4;
unsigned long long StepsOf(size_t attributes) {
  const size_t cheap = std::min(attributes, kCheapAttributes);
  const size_t common = std::min(attributes, kCommonAttributes) - cheap;
  return kElementSteps + cheap + common * kAttributeSteps + (attributes - cheap - common) * kCostlyAttributeSteps;
}

// Where the event's tag lies, for callbacks that edit the document.
void TellPlace(XmlParse::State& state) {
  if (XmlPlace* place = state.events->place) {
    place->offset = static_cast<size_t>(XML_GetCurrentByteIndex(state.parser));
    place->length = static_cast<size_t>(XML_GetCurrentByteCount(state.parser));
  }
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Guarded(data, [&](XmlParse::State& state) {
    const std::string_view element(name);
    TellPlace(state);
    state.inText = false;
    state.attributes.Clear();
    if (!state.Known(element)) return state.Stop();
    size_t count = 0, values = 0;
    std::string_view attribute;
    for (; attributes[2 * count] != nullptr && attributes[2 * count + 1] != nullptr; ++count) {
      if (!state.KnownAttribute(attributes[2 * count], attribute)) return state.Stop();
      const std::string_view value(attributes[2 * count + 1]);
      values += value.size();
      state.attributes.Add(attribute, value);
    }
    if (!state.Counted(StepsOf(count) + state.ValueSteps(values))) return state.Stop();
    state.events->start(state.events->written ? element : LocalName(element), state.attributes);
  });
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  Guarded(data, [&](XmlParse::State& state) {
    state.inText = false;
    TellPlace(state);
    state.events->end(state.events->written ? std::string_view(name) : LocalName(name));
  });
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  // A text's first piece comes with its element; each further piece (the
  // parser ends one at a line end or a reference) is a step of its own.
  Guarded(data, [&](XmlParse::State& state) {
    if (std::exchange(state.inText, true) && !state.Counted()) return state.Stop();
    state.events->text(std::string_view(text, static_cast<size_t>(length)));
  });
}

}  // namespace

XmlParse::XmlParse(const XmlEvents& events, ReadAllowance* allowance, std::pmr::memory_resource* memory)
    : state_(std::make_unique<State>(memory)) {
  state_->events = &events;
  state_->allowance = allowance;
  const ParserMemory parserMemory(memory);
  state_->parser = XML_ParserCreate_MM("UTF-8", &kParserMemory, nullptr);
  if (state_->parser == nullptr) {
    if (allowance != nullptr && allowance->Over()) throw PastBudget();
    throw std::bad_alloc();
  }
  if (allowance != nullptr) XML_SetHashSalt(state_->parser, allowance->salt);
  XML_SetUserData(state_->parser, state_.get());
  XML_SetElementHandler(state_->parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(state_->parser, OnText);
}

XmlParse::~XmlParse() {
  state_->GiveBack();
  XML_ParserFree(state_->parser);
}

// The parser is given markup only once it has ended: given a tag piece by
// piece, it would read it anew from its start with every piece. What waits
// is less than a tag may take.
bool XmlParse::Feed(std::string_view piece) {
  State& s = *state_;
  const ParserMemory parserMemory(s.memory);
  for (size_t at = 0; at < piece.size() && !s.pastBound; at += kPiece) {
    const std::string_view part = piece.substr(at, kPiece);
    if (!s.scan.Scan(part) || !s.Counted(s.scan.TakeMarkup() + s.ByteSteps(part.size()))) {
      return s.pastBound = true, false;
    }
    const bool waited = !s.waiting.empty();
    const std::string_view all = waited ? std::string_view(s.waiting.append(part)) : part;
    const size_t ready = all.size() - std::min(s.scan.Unended(), all.size());
    const bool parsed = XML_Parse(s.parser, all.data(), static_cast<int>(ready), 0) == XML_STATUS_OK;
    if (s.thrown) std::rethrow_exception(std::exchange(s.thrown, nullptr));
    s.LookAtTheClock();
    if (!parsed) return false;
    if (waited) s.waiting.erase(0, ready);
    else s.waiting.assign(part.substr(ready));
  }
  return !s.pastBound;
}

bool XmlParse::Finish() {
  State& s = *state_;
  if (s.pastBound || !s.scan.Ended()) return false;
  const ParserMemory parserMemory(s.memory);
  const bool parsed = XML_Parse(s.parser, "", 0, 1) == XML_STATUS_OK;
  if (s.thrown) std::rethrow_exception(std::exchange(s.thrown, nullptr));
  s.LookAtTheClock();
  return parsed && !s.pastBound;
}

bool XmlParse::PastBound() const { return state_->pastBound; }
bool XmlParse::OutOfSteps() const { return state_->outOfSteps; }

XmlAttributes::const_iterator XmlAttributes::find(std::string_view name) const {
  return std::find_if(begin(), end(), [&](const Entry& entry) { return SameName(entry.first, name); });
}

std::string_view XmlAttributes::at(std::string_view name) const {
  const const_iterator it = find(name);
  if (it == end()) throw std::out_of_range("no attribute of that name");
  return it->second;
}

std::string_view Attribute(const XmlAttributes& a, std::string_view name) {
  auto it = a.find(name);
  return it == a.end() ? std::string_view() : it->second;
}

bool WithinXmlBounds(const std::string& xml) {
  BoundsScan scan;
  return scan.Scan(xml) && scan.Ended();
}

bool ParseXml(const std::string& xml, const XmlEvents& events) {
  XmlParse parse(events);
  return parse.Feed(xml) && parse.Finish();
}

namespace {

// Whether a target names a part: not empty, not a folder, and no URI of a
// scheme (a colon before any "/", "?" or "#").
bool NamesAPart(std::string_view target) {
  const std::string_view last = target.substr(target.rfind('/') + 1);
  const size_t colon = target.find(':');
  return !last.empty() && last != "." && last != ".." &&
         (colon == std::string_view::npos || target.find_first_of("/?#") < colon);
}

}  // namespace

std::string ResolvePartName(std::string_view sourcePart, std::string_view target) {
  if (!NamesAPart(target)) return {};
  if (target[0] == '/') return std::string(target.substr(1));
  std::vector<std::string_view> parts;
  const std::string path = PartFolder(sourcePart) + std::string(target);
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view segment = std::string_view(path).substr(start, end - start);
    if (segment == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!segment.empty() && segment != ".") {
      parts.push_back(segment);
    }
    start = end + 1;
  }
  std::string joined;
  for (std::string_view segment : parts) {
    if (!joined.empty()) joined += '/';
    joined += segment;
  }
  return joined;
}

std::string RelationshipsPart(std::string_view part) {
  const size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

std::string SourceOfRelationships(std::string_view rels) {
  const size_t at = rels.rfind("_rels/");
  if (at == std::string_view::npos || rels.size() < at + 6 + 5) return {};
  return std::string(rels.substr(0, at)) + std::string(rels.substr(at + 6, rels.size() - at - 6 - 5));
}

std::string PartFolder(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

namespace {

// The relationship of the element, in the read's memory.
Relationship RelationshipOf(std::string_view part, const XmlAttributes& a, ReadMemory& memory) {
  const std::string_view type = Attribute(a, "Type"), target = Attribute(a, "Target");
  const bool external = Attribute(a, "TargetMode") == "External";
  return Relationship{HeldText(type.substr(type.rfind('/') + 1), memory),
                      external ? ReadText(memory) : ReadText(ResolvePartName(part, target), memory), external};
}

}  // namespace

bool TakeRelationshipOf(const ZipReader& zip, const XmlAttributes& a) {
  using Bounds = RelationshipBounds;
  if (!ReadAllowance::Take(zip.Allowance()->relationships, 1)) {
    zip.Allowance()->overBudget = true;
    throw PastBudget();
  }
  const bool external = Attribute(a, "TargetMode") == "External";
  return Attribute(a, "Id").size() <= Bounds::kIdBytes && Attribute(a, "Type").size() <= Bounds::kTypeBytes &&
         (external || Attribute(a, "Target").size() <= Bounds::kTargetBytes);
}

// Each relationship is one of the read's, which has a number of them for all
// its parts together. One that holds more than any workbook's stops the
// parse at once.
bool EachRelationship(const ZipReader& zip, std::string_view part, ReadMemory& memory,
                      const std::function<void(std::string_view id, Relationship&& r)>& take) {
  struct Unbounded {};
  const std::string name = RelationshipsPart(part);
  if (!zip.Has(name)) return true;
  XmlEvents events;
  events.start = [&](std::string_view element, const XmlAttributes& a) {
    if (element != "Relationship" || !a.count("Id")) return;
    if (!TakeRelationshipOf(zip, a)) throw Unbounded();
    take(Attribute(a, "Id"), RelationshipOf(part, a, memory));
  };
  try {
    return zip.Parse(name, events);
  } catch (const Unbounded&) {
    return false;
  }
}

bool ReadRelationships(const ZipReader& zip, std::string_view part, Relationships& relationships) {
  relationships.clear();
  ReadMemory& memory = relationships.get_allocator().Memory();
  return EachRelationship(zip, part, memory, [&](std::string_view id, Relationship&& r) {
    relationships.try_emplace(ReadText(id, memory), std::move(r));
  });
}

}  // namespace exports
