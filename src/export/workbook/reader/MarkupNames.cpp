#include "export/workbook/reader/MarkupNames.h"

#include <utility>

#include "export/workbook/writer/SheetParts.h"

namespace exports {

namespace {

constexpr char kBlanks[] = " \t\r\n";
// What a scoped name holds besides its texts: a node of a map, its entry
// to be undone.
constexpr size_t kScopedBytes = 4 * sizeof(void*) + 3 * sizeof(std::string) + sizeof(int);

// A name's prefix (empty for none) and local name.
std::pair<std::string_view, std::string_view> Split(std::string_view name) {
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {std::string_view(), name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

// Each word of a list of words between blanks.
template <typename Take>
void EachWord(std::string_view list, Take take) {
  for (size_t at = list.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = list.find_first_not_of(kBlanks, at)) {
    const size_t end = std::min(list.find_first_of(kBlanks, at), list.size());
    take(list.substr(at, end - at));
    at = end;
  }
}

}  // namespace

const std::string* MarkupNames::Bound(std::string_view prefix) const {
  static const std::string kXml = "http://www.w3.org/XML/1998/namespace";
  if (prefix == "xml") return &kXml;
  const auto it = bound_.find(prefix);
  return it == bound_.end() || it->second.empty() ? nullptr : &it->second.back();
}

// What a name in scope holds is charged to the read while it is in scope.
void MarkupNames::Take(int depth, Scoped what, std::string key, std::string_view uri) {
  unsigned long long bytes = AllocatedBytes(kScopedBytes);
  for (const size_t text : {key.size(), key.size(), uri.size()}) bytes += text > 15 ? AllocatedBytes(text + 1) : 0;
  zip_.Memory().Hold(bytes);
  if (what == Scoped::kBinding) bound_[key].emplace_back(uri);
  if (what == Scoped::kIgnorable) ++ignorable_[key];
  if (what == Scoped::kProcessed) ++processed_[key];
  undo_.push_back({depth, what, std::move(key), bytes});
}

void MarkupNames::Declare(int depth, const XmlAttributes& a) {
  for (const auto& [name, value] : a) {
    if (name == "xmlns") Take(depth, Scoped::kBinding, std::string(), value);
    if (name.substr(0, 6) == "xmlns:") Take(depth, Scoped::kBinding, std::string(name.substr(6)), value);
  }
}

// mc:Ignorable names prefixes, mc:ProcessContent prefixed names (or "p:*"),
// each by the bindings in scope at the element that gives them.
void MarkupNames::TakeCompatibility(int depth, const XmlAttributes& a) {
  for (const auto& [name, value] : a) {
    const auto [prefix, local] = Split(name);
    const std::string* space = prefix.empty() ? nullptr : Bound(prefix);
    if (space == nullptr || *space != kCompatibilityNamespace) continue;
    if (local == "Ignorable") {
      EachWord(value, [&](std::string_view word) {
        if (const std::string* uri = Bound(word)) Take(depth, Scoped::kIgnorable, *uri);
      });
    } else if (local == "ProcessContent") {
      EachWord(value, [&](std::string_view word) {
        const auto [wordPrefix, wordLocal] = Split(word);
        const std::string* uri = wordPrefix.empty() ? nullptr : Bound(wordPrefix);
        if (uri != nullptr) Take(depth, Scoped::kProcessed, *uri + " " + std::string(wordLocal));
      });
    }
  }
}

MarkupNames::Kind MarkupNames::Enter(int depth, std::string_view name, const XmlAttributes& a,
                                     std::string_view& local) {
  Declare(depth, a);
  TakeCompatibility(depth, a);
  const auto [prefix, localName] = Split(name);
  local = localName;
  const std::string* uri = Bound(prefix);
  // A prefix nothing binds names no namespace; no prefix, and no default
  // namespace, names none either.
  if (uri == nullptr && !prefix.empty()) return Kind::kPassedBy;
  const std::string_view space = uri == nullptr ? std::string_view() : std::string_view(*uri);
  if (depth == 1) own_ = space;
  if (space == kCompatibilityNamespace) return Kind::kCompatibility;
  if (space == own_ || space == kSpreadsheetNamespace || space == kStrictSpreadsheetNamespace) return Kind::kOwn;
  if (ignorable_.count(space) == 0) return Kind::kPassedBy;
  const std::string named = std::string(space) + " ";
  const bool processed = processed_.count(named + std::string(localName)) != 0 || processed_.count(named + "*") != 0;
  return processed ? Kind::kProcessed : Kind::kPassedBy;
}

void MarkupNames::Leave(int depth) {
  while (!undo_.empty() && undo_.back().depth >= depth) {
    const Undo& undo = undo_.back();
    if (undo.what == Scoped::kBinding) bound_[undo.key].pop_back();
    std::map<std::string, long, std::less<>>& counted = undo.what == Scoped::kIgnorable ? ignorable_ : processed_;
    if (undo.what != Scoped::kBinding) {
      const auto it = counted.find(undo.key);
      if (--it->second == 0) counted.erase(it);
    }
    zip_.Memory().Release(undo.bytes);
    undo_.pop_back();
  }
}

}  // namespace exports
