#pragma once
// Editing another program's XML part where it stands: the places of its
// tags come from the parse (XmlPlace), the edits are insertions and
// replacements at those places, and every byte that no edit touches is
// copied as it was stored (its declaration, its prefixes, its spacing, the
// elements and attributes this program does not know).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exports {

// An attribute of a start tag, by its name as written (with its prefix) and
// the place of its value (between the quotes) in the document.
struct TagAttribute {
  std::string_view name;
  size_t begin = 0, end = 0;
};

// The attributes of the tag that starts at `offset` and is `length` bytes
// long (as XmlPlace gives it).
std::vector<TagAttribute> TagAttributes(std::string_view document, size_t offset, size_t length);
// The prefix of the element whose tag starts at `offset`, with its colon
// ("x:"), or empty: an element put beside or inside it takes the same.
std::string TagPrefix(std::string_view document, size_t offset);
// Whether the tag at `offset` of `length` bytes closes itself (<a/>).
bool ClosesItself(std::string_view document, size_t offset, size_t length);

// Edits of one document, applied together: each at a place of the document
// as it was read. Insertions at one place come in the order they were made,
// before a replacement that starts there.
class XmlEdits {
 public:
  void Insert(size_t at, std::string text) { Replace(at, at, std::move(text)); }
  void Replace(size_t begin, size_t end, std::string text);
  void Remove(size_t begin, size_t end) { Replace(begin, end, {}); }
  bool Empty() const { return edits_.empty(); }
  // The document with the edits made; std::logic_error for edits that
  // overlap (a fault of the caller, never written).
  std::string Apply(std::string_view document) const;

 private:
  struct Edit {
    size_t begin, end;
    std::string text;
    size_t order;
  };
  std::vector<Edit> edits_;
};

}  // namespace exports
