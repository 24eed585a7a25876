/*
 * Finds places inside the tags of an XML document and splices text in at such places. The tag
 * helpers give offsets into the whole document, so these can go to XmlEdits as they are. Edits are
 * only gathered until Apply sorts them and builds a new string in one pass, so their offsets refer
 * to the unedited document.
 */
#include "export/workbook/xml/XmlEdits.h"

#include <algorithm>
#include <stdexcept>

namespace exports {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<TagAttribute> TagAttributes(std::string_view document, size_t offset, size_t length) {
  std::vector<TagAttribute> attributes;
  const std::string_view tag = document.substr(offset, length);
  size_t at = 1;
  while (at < tag.size() && !IsBlank(tag[at]) && tag[at] != '>' && tag[at] != '/') ++at;  // the element's name
  for (;;) {
    while (at < tag.size() && IsBlank(tag[at])) ++at;
    if (at >= tag.size() || tag[at] == '>' || tag[at] == '/') return attributes;
    const size_t name = at;
    while (at < tag.size() && !IsBlank(tag[at]) && tag[at] != '=') ++at;
    const std::string_view attribute = tag.substr(name, at - name);
    while (at < tag.size() && tag[at] != '"' && tag[at] != '\'') ++at;
    if (at >= tag.size()) return attributes;
    const char quote = tag[at];
    const size_t value = ++at;
    while (at < tag.size() && tag[at] != quote) ++at;
    // A value 6 bytes into a tag at offset 10 begins at 16. The name is a view into the document,
    // which must outlive it.
    attributes.push_back(TagAttribute{attribute, offset + value, offset + at});
    ++at;
  }
}

std::string TagPrefix(std::string_view document, size_t offset) {
  size_t end = offset + 1;
  while (end < document.size() && !IsBlank(document[end]) && document[end] != '>' && document[end] != '/') ++end;
  const std::string_view name = document.substr(offset + 1, end - offset - 1);
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

bool ClosesItself(std::string_view document, size_t offset, size_t length) {
  // The last byte is taken to be the ">", so the one before it decides.
  return length >= 2 && offset + length <= document.size() && document[offset + length - 2] == '/';
}

void XmlEdits::Replace(size_t begin, size_t end, std::string text) {
  // An end before the begin becomes an insertion at begin.
  edits_.push_back(Edit{begin, std::max(begin, end), std::move(text), edits_.size()});
}

std::string XmlEdits::Apply(std::string_view document) const {
  std::vector<const Edit*> order;
  for (const Edit& edit : edits_) order.push_back(&edit);
  // At one place, insertions first (in the order they were made), then the
  // replacement that starts there.
  std::sort(order.begin(), order.end(), [](const Edit* a, const Edit* b) {
    if (a->begin != b->begin) return a->begin < b->begin;
    const bool aInserts = a->end == a->begin, bInserts = b->end == b->begin;
    // With an insertion at 5 and a replacement of 5 to 8, the other order would leave copied at 8
    // and make the insertion throw.
    if (aInserts != bInserts) return aInserts;
    return a->order < b->order;
  });
  std::string out;
  size_t copied = 0;
  for (const Edit* edit : order) {
    // An edit may begin exactly where the last one ended.
    if (edit->begin < copied || edit->end > document.size()) throw std::logic_error("overlapping edits of a part");
    out.append(document.substr(copied, edit->begin - copied));
    out += edit->text;
    copied = edit->end;
  }
  out.append(document.substr(copied));
  return out;
}

}  // namespace exports
