#pragma once
// The elements of a part as markup compatibility tells them to a reader
// that knows the part's own namespace alone: each element's namespace by
// the declarations in scope where it stands, and what such a reader does
// with it. An element of the compatibility namespace is the reader's to
// take apart (alternatives and their choices); one of a namespace that an
// mc:Ignorable in scope names is passed by with its content, but where an
// mc:ProcessContent in scope names it, its children stand in its place; one
// of any other namespace (or of a prefix nothing binds) is none the reader
// knows, and is passed by with its content.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/xml/XmlParts.h"

namespace exports {

inline constexpr const char* kCompatibilityNamespace = "http://schemas.openxmlformats.org/markup-compatibility/2006";

class MarkupNames {
 public:
  enum class Kind { kOwn, kCompatibility, kProcessed, kPassedBy };

  // What the names hold is charged to the zip's read.
  explicit MarkupNames(const ZipReader& zip) : zip_(zip) {}
  // An element's start (its name and attributes as they are written,
  // XmlEvents::written): its declarations and compatibility attributes are
  // taken, in scope until Leave(depth); then what it is, and its local name
  // in `local`. The part's element (depth 1) gives the part's own
  // namespace; the spreadsheet's namespaces, transitional and strict, are
  // its own besides.
  Kind Enter(int depth, std::string_view name, const XmlAttributes& a, std::string_view& local);
  void Leave(int depth);

 private:
  enum class Scoped : char { kBinding, kIgnorable, kProcessed };
  struct Undo {
    int depth;
    Scoped what;
    std::string key;
    unsigned long long bytes;  // charged to the read
  };
  // The namespace the prefix is bound to; null when none is.
  const std::string* Bound(std::string_view prefix) const;
  void Take(int depth, Scoped what, std::string key, std::string_view uri = {});
  void Declare(int depth, const XmlAttributes& a);
  void TakeCompatibility(int depth, const XmlAttributes& a);

  const ZipReader& zip_;
  std::map<std::string, std::vector<std::string>, std::less<>> bound_;  // prefix ("" the default) -> its bindings, innermost last
  std::map<std::string, long, std::less<>> ignorable_;                  // namespace -> how many attributes in scope name it
  std::map<std::string, long, std::less<>> processed_;                  // "namespace local" ("*" for any) -> the same
  std::vector<Undo> undo_;
  std::string own_;
};

}  // namespace exports
