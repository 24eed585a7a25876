#include "export/XmlParts.h"

#include <expat.h>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <zip.h>

namespace exports {

ZipReader::ZipReader(const std::string& path, unsigned long long budget) : budget_(budget) {
  int error = 0;
  // Only a regular file is read: opening a pipe would wait for a writer.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
}

ZipReader::~ZipReader() {
  if (archive_ != nullptr) zip_discard(archive_);
}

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

std::optional<std::string> ZipReader::Read(const std::string& name) const {
  if (archive_ == nullptr || name.empty()) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return std::nullopt;
  if (stat.size > budget_) {
    overBudget_ = true;
    return std::nullopt;
  }
  budget_ -= stat.size;
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (file == nullptr) return std::nullopt;
  std::string bytes(static_cast<size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
  return bytes;
}

std::optional<ZipReader::StoredEntry> ZipReader::ReadStored(const std::string& name) const {
  if (archive_ == nullptr || name.empty()) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded) return std::nullopt;
  if ((stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) || stat.comp_size > 0xFFFFFFFFull ||
      stat.size > 0xFFFFFFFFull) {
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen(archive_, name.c_str(), ZIP_FL_COMPRESSED);
  if (file == nullptr) return std::nullopt;
  StoredEntry entry;
  entry.bytes.assign(static_cast<size_t>(stat.comp_size), '\0');
  const zip_int64_t read = zip_fread(file, entry.bytes.data(), stat.comp_size);
  zip_fclose(file);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.comp_size) return std::nullopt;
  entry.crc = stat.crc;
  entry.size = stat.size;
  entry.method = stat.comp_method == ZIP_CM_DEFLATE ? 8 : 0;
  return entry;
}

namespace {

// Walks the markup of a document as the parser will, without storing
// anything: tags, their attributes, the depth of open elements and the text
// between tags, each against XmlBounds.
class BoundsScan {
 public:
  explicit BoundsScan(const std::string& xml) : xml_(xml) {}
  bool Run() {
    while (at_ < xml_.size()) {
      if (!(xml_[at_] == '<' ? Markup() : Text())) return false;
    }
    return true;
  }

 private:
  bool Text() {
    const size_t next = std::min(xml_.find('<', at_), xml_.size());
    text_ += next - at_;
    at_ = next;
    return text_ <= XmlBounds::kTextBytes;
  }
  // Skips to just past `end`; false when it never comes.
  bool SkipPast(const char* end, bool countsAsText) {
    const size_t found = xml_.find(end, at_);
    if (found == std::string::npos) return false;
    const size_t past = found + std::char_traits<char>::length(end);
    if (countsAsText) text_ += past - at_;
    at_ = past;
    return text_ <= XmlBounds::kTextBytes;
  }
  bool StartsHere(const char* text) const { return xml_.compare(at_, std::char_traits<char>::length(text), text) == 0; }
  bool Markup() {
    if (StartsHere("<!--")) return SkipPast("-->", false);
    if (StartsHere("<![CDATA[")) return SkipPast("]]>", true);
    if (StartsHere("<?")) return SkipPast("?>", false);
    if (StartsHere("<!")) return false;
    text_ = 0;
    if (StartsHere("</")) {
      --depth_;
      return SkipPast(">", false);
    }
    return StartTag();
  }
  // Attributes are counted by their "=" outside quoted values.
  bool StartTag() {
    const size_t start = at_;
    int attributes = 0;
    char quote = 0;
    for (++at_; at_ < xml_.size(); ++at_) {
      const char c = xml_[at_];
      if (at_ - start > XmlBounds::kTagBytes) return false;
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '=') {
        if (++attributes > XmlBounds::kAttributes) return false;
      } else if (c == '>') {
        const bool empty = xml_[at_ - 1] == '/';
        ++at_;
        return empty || ++depth_ <= XmlBounds::kDepth;
      }
    }
    return false;
  }

  const std::string& xml_;
  size_t at_ = 0;
  size_t text_ = 0;
  int depth_ = 0;
};

std::string LocalName(const char* name) {
  std::string text(name);
  if (text == "r:id" || text == "r:embed") return text;
  const size_t colon = text.rfind(':');
  return colon == std::string::npos ? text : text.substr(colon + 1);
}

// What the callbacks share: the events, the parser to stop, and the first
// exception a callback threw.
struct ParseState {
  const XmlEvents* events = nullptr;
  XML_Parser parser = nullptr;
  std::exception_ptr thrown;
};

template <typename Call>
void Guarded(void* data, Call call) {
  auto* state = static_cast<ParseState*>(data);
  if (state->thrown) return;
  try {
    call(*state->events);
  } catch (...) {
    state->thrown = std::current_exception();
    XML_StopParser(state->parser, XML_FALSE);
  }
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Guarded(data, [&](const XmlEvents& events) {
    XmlAttributes map;
    for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2) {
      map[LocalName(attributes[i])] = attributes[i + 1];
    }
    events.start(LocalName(name), map);
  });
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  Guarded(data, [&](const XmlEvents& events) { events.end(LocalName(name)); });
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  Guarded(data, [&](const XmlEvents& events) { events.text(std::string(text, static_cast<size_t>(length))); });
}

}  // namespace

bool WithinXmlBounds(const std::string& xml) { return BoundsScan(xml).Run(); }

bool ParseXml(const std::string& xml, const XmlEvents& events) {
  if (!WithinXmlBounds(xml)) return false;
  ParseState state;
  state.events = &events;
  state.parser = XML_ParserCreate("UTF-8");
  if (state.parser == nullptr) return false;
  XML_SetUserData(state.parser, &state);
  XML_SetElementHandler(state.parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(state.parser, OnText);
  bool ok = true;
  constexpr size_t kChunk = 1 << 20;
  for (size_t at = 0; ok && at < xml.size(); at += kChunk) {
    const size_t length = std::min(kChunk, xml.size() - at);
    ok = XML_Parse(state.parser, xml.data() + at, static_cast<int>(length), 0) == XML_STATUS_OK;
  }
  ok = ok && XML_Parse(state.parser, "", 0, 1) == XML_STATUS_OK;
  XML_ParserFree(state.parser);
  if (state.thrown) std::rethrow_exception(state.thrown);
  return ok;
}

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

std::string RelationshipsPart(const std::string& part) {
  const size_t slash = part.rfind('/');
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

bool ReadRelationships(const ZipReader& zip, const std::string& part,
                       std::map<std::string, Relationship>& relationships) {
  relationships.clear();
  const std::string name = RelationshipsPart(part);
  std::optional<std::string> xml = zip.Read(name);
  if (!xml) return !zip.Has(name);
  XmlEvents events;
  events.start = [&](const std::string& name, const XmlAttributes& a) {
    if (name != "Relationship" || !a.count("Id")) return;
    Relationship r;
    const std::string type = a.count("Type") ? a.at("Type") : std::string();
    r.type = type.substr(type.rfind('/') + 1);
    r.external = a.count("TargetMode") && a.at("TargetMode") == "External";
    const std::string target = a.count("Target") ? a.at("Target") : std::string();
    r.target = r.external ? target : ResolvePartName(part, target);
    relationships[a.at("Id")] = r;
  };
  return ParseXml(*xml, events);
}

}  // namespace exports
