#pragma once
// Reading the parts of a zip container as XML for the workbook reader: the
// zip read through its own directory (ZipDirectory.h) and inflated with
// zlib, the parts parsed with expat.
#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/reader/ReadCost.h"

namespace exports {

struct XmlEvents;
class FileWindow;

// An opened zip file, read-only. What its entries give when read is bounded
// in total, charged on the bytes as they are unpacked (never on what the
// zip's directory declares): a read that passes the budget stops there, gives
// nothing and marks the file too large. Every entry read is unpacked to its
// end, and checked against the CRC and the size that the directory gives.
// Each part opened and each byte unpacked is charged to the steps of the
// read too, and the zip's directory, read once for the read, to its steps and
// its memory.
class ZipReader {
 public:
  // `budget` bounds the bytes unpacked, `steps` the steps of all the parts
  // parsed (none when 0); what the reading holds is not bounded.
  ZipReader(const std::string& path, unsigned long long budget, unsigned long long steps = 0);
  // A reader within the allowance of a read: the first of the read, which
  // opens the file.
  ZipReader(const std::string& path, std::shared_ptr<ReadAllowance> allowance);
  // A reader of the file another reader of the read opened, for another
  // thread: the directory is held once, and the threads read the file at
  // once.
  struct ForAnotherThread {};
  ZipReader(const ZipReader& opened, ForAnotherThread);
  // A reader of a new file this program is writing (and holds the writers'
  // lock of): opened as it is, without the lock.
  struct OwnNewFile {};
  ZipReader(const std::string& path, std::shared_ptr<ReadAllowance> allowance, OwnNewFile);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool IsOpen() const;
  const std::shared_ptr<ReadAllowance>& Allowance() const { return allowance_; }
  ReadMemory& Memory() const { return allowance_->memory; }
  // Why a file that has a zip's directory (or its end record) is not read
  // after all, as the user is told: the directory cannot be read, is
  // ambiguous, its entries overlap or are packed in a way the reader does not
  // unpack (ZipDirectory.h). Empty when it is read.
  const std::string& Fault() const { return fault_; }
  // Why the file could not be opened at all, as core::OpenUserFile tells it
  // (the system's cause, or what held the file past the wait); empty when it
  // was opened, or is no regular file. Never a fault of the file.
  const std::string& OpenCause() const { return openCause_; }
  // The entries' names, an empty one included, in the file's order.
  std::vector<std::string> EntryNames() const;
  size_t EntryCount() const;
  // The name of the entry of that number below EntryCount(), as long as the
  // file is open.
  std::string_view EntryName(size_t index) const;
  bool Has(std::string_view name) const;
  // What the directory says the entry unpacks to; 0 when it is not there.
  unsigned long long UnpackedSize(std::string_view name) const;
  // The entry's bytes; none when it is missing or cannot be read.
  std::optional<std::string> Read(std::string_view name) const;
  // Parses the entry as XML piece by piece as it is unpacked; false when it
  // is missing, cannot be read, is not well-formed or passes XmlBounds, the
  // budget or the steps.
  bool Parse(std::string_view name, const XmlEvents& events) const;
  bool OverBudget() const { return allowance_->Over(); }
  // Charges bytes that the reading makes out of what it unpacked to the
  // same budget; false, and the file too large, once that passes it.
  bool Charge(unsigned long long bytes) const;
  // Unpacks the entry to its end in pieces, each charged to the budget and
  // handed to `take` (which may stop it by answering false); false when any
  // step fails.
  bool Unpack(std::string_view name, const std::function<bool(std::string_view)>& take) const;
  // Reads each entry (by its number below EntryCount()) that `skip` does not
  // pass by to its end, unpacked and charged as Unpack does, its bytes kept
  // by nobody; gives `broken` each that does not unpack to what the
  // directory says of it (its size and CRC). False when the budget ends
  // first.
  bool CheckEntries(const std::function<bool(size_t)>& skip, const std::function<void(size_t)>& broken) const;

  // What a zip's directory says of an entry as it is stored, for copying it
  // into another zip unchanged.
  struct Stored {
    unsigned long crc = 0;
    unsigned long long packed = 0;
    unsigned long long size = 0;  // unpacked
    int method = 0;               // 0 stored, 8 deflated
    unsigned flags = 0x0800;      // of its header: bit 11, its name in UTF-8 (else in the old code page)
  };
  // None when the entry is missing or packed in a way this reader does not
  // unpack.
  std::optional<Stored> StoredAs(std::string_view name) const;
  // The same of the entry of that number below EntryCount().
  std::optional<Stored> StoredAt(size_t index) const;
  // Gives the entry's packed bytes as they are stored, in pieces, to `take`
  // (which may stop it by answering false), never unpacked: each piece is
  // charged to the read's bytes and steps as it is copied, and the clock
  // looked at after it. False when any step fails.
  bool CopyStored(std::string_view name, const std::function<bool(std::string_view)>& take) const;

  struct Archive;  // the open file, shared by the readers of a read

 private:
  void Open(const std::string& path, bool ownNewFile = false);

  std::shared_ptr<ReadAllowance> allowance_;
  std::shared_ptr<Archive> archive_;
  std::string fault_;
  std::string openCause_;
  mutable std::unique_ptr<FileWindow> copied_;  // what the copies read through
};

// The attributes of an element, in the document's order, looked up by name:
// views into the parser's buffers, valid while the callback that is given
// them runs.
class XmlAttributes {
 public:
  using Entry = std::pair<std::string_view, std::string_view>;
  using const_iterator = std::vector<Entry>::const_iterator;

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const_iterator find(std::string_view name) const;
  size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
  // The value of a name that is there (std::out_of_range otherwise).
  std::string_view at(std::string_view name) const;
  size_t size() const { return entries_.size(); }

  void Clear() { entries_.clear(); }
  void Add(std::string_view name, std::string_view value) { entries_.emplace_back(name, value); }

 private:
  std::vector<Entry> entries_;  // at most XmlBounds::kAttributes
};

// The value of the attribute, empty when it is not there.
std::string_view Attribute(const XmlAttributes& a, std::string_view name);

// Where the tag of a start or end event lies in the document: its first
// byte and its length (0 for the end of an element written as one tag,
// <a/>, whose start event gave the whole tag).
struct XmlPlace {
  size_t offset = 0;
  size_t length = 0;
};

// Callbacks of a streaming parse. Element and attribute names come without
// their namespace prefix, except the relationship references "r:id" and
// "r:embed", which keep it so that they can be told from plain ids. A text
// may come in several pieces (the parser ends one at a line end or a
// reference). Where `place` is given, it tells where the tag of each start
// and end event lies while the callback runs.
struct XmlEvents {
  std::function<void(std::string_view name, const XmlAttributes& attributes)> start = [](auto, auto&) {};
  std::function<void(std::string_view name)> end = [](auto) {};
  std::function<void(std::string_view text)> text = [](auto) {};
  XmlPlace* place = nullptr;
  // Names as they are written, each with its prefix (and the namespace
  // declarations among the attributes as "xmlns:x"), for a reader that
  // tells the namespaces apart itself.
  bool written = false;
};

// What a parse takes at most, checked on each piece of the text before the
// parser sees it (so that the parser never buffers more than a tag or a run
// of text), and on the names as the parser reports them (it keeps every
// distinct name of a document).
struct XmlBounds {
  static constexpr int kDepth = 256;                    // elements open at once
  static constexpr int kAttributes = 256;               // attributes of one element
  static constexpr size_t kTagBytes = 1 << 20;          // one tag with its attributes, a comment, an instruction
  static constexpr size_t kTextBytes = 1 << 20;         // text between two tags
  static constexpr size_t kNames = 4096;                // distinct element and attribute names of a document
  static constexpr size_t kNameBytes = 256;             // one element or attribute name, with its prefix
};
// True when the text keeps within XmlBounds (declarations of a document type
// are refused: no part of a workbook has one).
bool WithinXmlBounds(const std::string& xml);

// A parse fed piece by piece. An exception thrown by a callback stops the
// parse and is thrown again from Feed or Finish once the parser has
// returned, so that it never passes through the parser's own frames.
class XmlParse {
 public:
  // The steps of `allowance`, when given, are counted down: two for each
  // element, one for each of its first two attributes, two for each of the
  // next six and four for each past them, one for each piece of a text
  // after its first, each comment and each instruction, one for every 24
  // characters of the document as they arrive (texts and values by their
  // length) and one more for every 32 of the values; they end the parse when
  // they run out: they bound the parser's work, not only what it stores.
  // Each is a tick of the read's clock. What the parser holds comes from
  // `memory`.
  explicit XmlParse(const XmlEvents& events, ReadAllowance* allowance = nullptr,
                    std::pmr::memory_resource* memory = std::pmr::new_delete_resource());
  ~XmlParse();
  XmlParse(const XmlParse&) = delete;
  XmlParse& operator=(const XmlParse&) = delete;
  // False once the text is not well-formed or passes a bound.
  bool Feed(std::string_view piece);
  bool Finish();
  // Why a parse ended early: a bound passed (the steps among them), or the
  // steps ran out.
  bool PastBound() const;
  bool OutOfSteps() const;

  struct State;  // what the parser's callbacks share

 private:
  std::unique_ptr<State> state_;
};

// Parses the whole text; false when it is not well-formed XML or passes
// XmlBounds (exceptions as XmlParse throws them).
bool ParseXml(const std::string& xml, const XmlEvents& events);

// The part that a relationship's target names, from the folder of the part
// whose relationships they are ("xl/worksheets/sheet1.xml" with target
// "../comments1.xml" gives "xl/comments1.xml"); empty for a target that
// names no part: none, a folder ("docProps/", ".."), or a URI of a scheme
// ("http://host/core.xml", which a relationship not marked External still
// does not make a part of the package).
std::string ResolvePartName(std::string_view sourcePart, std::string_view target);
// The relationships part of a part: "xl/_rels/workbook.xml.rels".
std::string RelationshipsPart(std::string_view part);
// The part whose relationships a relationships part holds: "xl/workbook.xml"
// of "xl/_rels/workbook.xml.rels" ("" for the package's own).
std::string SourceOfRelationships(std::string_view rels);
// The folder of a part in the package, with its slash: "xl/" of
// "xl/workbook.xml"; "" for a part at the top.
std::string PartFolder(std::string_view part);

// What a relationship may hold: more than any workbook's (a type is a URI
// of some 80 characters, a part's name rarely a tenth of this); one that
// holds more marks its part damaged. How many a part has is bounded only
// by what the read may take of all the parts' together
// (ReadAllowance::kMostRelationships): a part may have more than a zip of
// 65,535 entries (a zip of the large-file records holds more, and an
// external relationship needs no entry), and past those of the read the
// file is too large to be read, not damaged.
struct RelationshipBounds {
  static constexpr size_t kIdBytes = 255;
  static constexpr size_t kTypeBytes = 1024;
  static constexpr size_t kTargetBytes = 1024;  // a part's; an external target is not kept
};
// Takes one more relationship of a part, and its element's values: false
// when they pass RelationshipBounds (the part is damaged); PastBudget (the
// read marked past its budget) once the read has taken all the
// relationships it may. The one check of both readers of relationships.
bool TakeRelationshipOf(const ZipReader& zip, const XmlAttributes& a);

struct Relationship {
  Relationship(ReadText type, ReadText target, bool external)
      : type(std::move(type)), target(std::move(target)), external(external) {}
  ReadText type;    // the last segment of the type URI ("worksheet", "image" ...)
  ReadText target;  // resolved part name; empty for an external one, or one that names no part
  bool external = false;
};
static_assert(kHeldByTheRead<decltype(Relationship::type)> && kHeldByTheRead<decltype(Relationship::target)>);
using Relationships = ReadMap<ReadText, Relationship>;

// The relationships of a part by id (none when it has none; of an id given
// twice, the first counts), each charged to the relationships of the read;
// false when its relationships part is there but cannot be read, or passes
// a bound.
bool ReadRelationships(const ZipReader& zip, std::string_view part, Relationships& relationships);
// Every relationship of a part in its order, an id given twice or not (what
// the part reaches), as ReadRelationships reads them.
bool EachRelationship(const ZipReader& zip, std::string_view part, ReadMemory& memory,
                      const std::function<void(std::string_view id, Relationship&& r)>& take);

}  // namespace exports
