#pragma once
// Reading the parts of a zip container as XML: a small layer over libzip and
// expat for the workbook reader.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace exports {

// An opened zip file, read-only. What its entries give when read is bounded
// in total: a read that would pass the budget gives nothing and marks the
// file too large.
class ZipReader {
 public:
  ZipReader(const std::string& path, unsigned long long budget);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool IsOpen() const { return archive_ != nullptr; }
  // The entries' names, an empty one included, in the file's order.
  std::vector<std::string> EntryNames() const;
  bool Has(const std::string& name) const;
  // The entry's bytes; none when it is missing or cannot be read.
  std::optional<std::string> Read(const std::string& name) const;
  bool OverBudget() const { return overBudget_; }

  // An entry as it is stored: its compressed bytes with what a zip's
  // directory says of them, for copying it into another zip unchanged.
  struct StoredEntry {
    std::string bytes;
    unsigned long crc = 0;
    unsigned long long size = 0;  // unpacked
    int method = 0;               // 0 stored, 8 deflated
  };
  // None when the entry is missing, cannot be read or is packed otherwise.
  std::optional<StoredEntry> ReadStored(const std::string& name) const;

 private:
  ::zip* archive_ = nullptr;
  mutable unsigned long long budget_ = 0;
  mutable bool overBudget_ = false;
};

using XmlAttributes = std::map<std::string, std::string>;

// Callbacks of a streaming parse. Element and attribute names come without
// their namespace prefix, except the relationship references "r:id" and
// "r:embed", which keep it so that they can be told from plain ids.
struct XmlEvents {
  std::function<void(const std::string& name, const XmlAttributes& attributes)> start = [](auto&, auto&) {};
  std::function<void(const std::string& name)> end = [](auto&) {};
  std::function<void(const std::string& text)> text = [](auto&) {};
};

// What a parse takes at most, checked on the text before the parser stores
// anything: a document past one of them is not parsed at all.
struct XmlBounds {
  static constexpr int kDepth = 256;                    // elements open at once
  static constexpr int kAttributes = 256;               // attributes of one element
  static constexpr size_t kTagBytes = 1 << 20;          // one tag with its attributes
  static constexpr size_t kTextBytes = 1 << 20;         // text between two tags
};
// True when the text keeps within XmlBounds (declarations of a document type
// are refused: no part of a workbook has one).
bool WithinXmlBounds(const std::string& xml);

// Parses the text; false when it is not well-formed XML or passes XmlBounds. An exception thrown
// by a callback stops the parse and is thrown again once the parser is gone,
// so that it never passes through the parser's own frames.
bool ParseXml(const std::string& xml, const XmlEvents& events);

// The part that a relationship's target names, from the folder of the part
// whose relationships they are ("xl/worksheets/sheet1.xml" with target
// "../comments1.xml" gives "xl/comments1.xml").
std::string ResolvePartName(const std::string& sourcePart, const std::string& target);
// The relationships part of a part: "xl/_rels/workbook.xml.rels".
std::string RelationshipsPart(const std::string& part);

struct Relationship {
  std::string type;    // the last segment of the type URI ("worksheet", "image" ...)
  std::string target;  // resolved part name
  bool external = false;
};
// The relationships of a part by id (none when it has none); false when its
// relationships part is there but cannot be read.
bool ReadRelationships(const ZipReader& zip, const std::string& part, std::map<std::string, Relationship>& relationships);

}  // namespace exports
