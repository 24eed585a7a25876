#include "export/workbook/update/StylesReadings.h"

#include <algorithm>
#include <stdexcept>

#include "export/workbook/WorkbookFile.h"
#include "export/workbook/xml/XmlEdits.h"

namespace exports {

namespace {

using Node = StylesPartPlaces::Node;

// What the edit gives the readings at most: a few megabytes, and more for a
// larger part. More than any part that a spreadsheet program wrote needs
// (evening up gives a reading no more entries than another has, and the
// program's own entries are a few dozen kilobytes); a bound on parts whose
// alternatives lie in each other to many levels, each of which would take
// all the entries of the one inside it again.
constexpr size_t kMostGivenBytes = 4 << 20;
constexpr size_t kGivenBytesPerByte = 16;

}  // namespace

StylesReadings::StylesReadings(std::string_view document, const StylesPartPlaces& part)
    : document_(document), part_(part) {
  elements_.reserve(part.nodes.size());
  for (const Node& node : part.nodes) {
    Element element(node.kind);
    element.table = node.table;
    element.fallback = node.fallback;
    element.parent = node.parent;
    element.entries = node.entries;
    element.before = node.before;
    element.place = &node.place;
    elements_.push_back(std::move(element));
  }
  // Children after their parents: each tells its parent, from the last.
  for (size_t i = elements_.size(); i-- > 0;) {
    Element& element = elements_[i];
    if (element.kind == Node::kTable) element.tables |= 1u << element.table;
    if (element.parent >= 0) elements_[static_cast<size_t>(element.parent)].tables |= element.tables;
  }
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (elements_[i].parent >= 0) elements_[static_cast<size_t>(elements_[i].parent)].children.push_back(static_cast<long>(i));
  }
}

// An element made as the last child of its parent, that renders it at its
// end.
long StylesReadings::Made(long parent, Node::Kind kind, int table) {
  Element element(kind);
  element.table = table;
  element.parent = parent;
  const long made = static_cast<long>(elements_.size());
  elements_.push_back(std::move(element));
  elements_[static_cast<size_t>(parent)].children.push_back(made);
  return made;
}

// A table made where a reading lacks it: in the part's element where the
// part puts the table, in an alternative before the first child that holds
// a table of a later kind (or at its end). The elements around it hold it.
long StylesReadings::MakeTable(long container, int table) {
  const long made = Made(container, Node::kTable, table);
  const Element& parent = elements_[static_cast<size_t>(container)];
  long before = -1;
  for (long child : parent.children) {
    if (before < 0 && child != made && elements_[static_cast<size_t>(child)].place != nullptr &&
        (elements_[static_cast<size_t>(child)].tables >> (table + 1)) != 0) {
      before = child;
    }
  }
  if (parent.place != nullptr && parent.kind == Node::kPart) {
    inserted_.emplace_back(part_.PlaceBefore(names_[table]), made);
  } else if (before >= 0) {
    inserted_.emplace_back(elements_[static_cast<size_t>(before)].place->start, made);
  } else {
    elements_[static_cast<size_t>(container)].end.emplace_back(std::string(), made);
  }
  for (long at = made; at >= 0; at = elements_[static_cast<size_t>(at)].parent) {
    elements_[static_cast<size_t>(at)].tables |= 1u << table;
  }
  return made;
}

// The fallback of alternatives that have none: what a reading that takes
// none of them reads, now that they give a table.
long StylesReadings::MakeFallback(long alternatives) {
  Element& element = elements_[static_cast<size_t>(alternatives)];
  element.fallback = true;
  const int table = element.table;
  const long made = Made(alternatives, Node::kAlternative, table);
  elements_[static_cast<size_t>(alternatives)].end.emplace_back(std::string(), made);
  return made;
}

// The number of entries of the table the element gives in every reading,
// once each alternatives in it are evened up: those that give fewer than
// another are given entries at their end (`offset`: the number of the
// element's first entry).
long StylesReadings::Even(long element, int table, long offset) {
  const Node::Kind kind = elements_[static_cast<size_t>(element)].kind;
  if (kind == Node::kTable && elements_[static_cast<size_t>(element)].table != table) return 0;
  const std::vector<long> children = elements_[static_cast<size_t>(element)].children;
  if (kind == Node::kAlternatives) {
    std::vector<long> counts;
    for (long child : children) counts.push_back(Even(child, table, offset));
    const long most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    if (most == 0) return 0;
    std::vector<long> alternatives = children;
    if (!elements_[static_cast<size_t>(element)].fallback) {
      alternatives.push_back(MakeFallback(element));
      counts.push_back(0);
    }
    for (size_t i = 0; i < alternatives.size(); ++i) {
      if (counts[i] < most) Append(alternatives[i], table, Filled(offset + counts[i], offset + most), most - counts[i]);
    }
    return most;
  }
  long given = 0;
  for (long child : children) given += Even(child, table, offset + elements_[static_cast<size_t>(child)].before + given);
  return elements_[static_cast<size_t>(element)].entries + given;
}

// Entries put after the last ones of the table in every reading of the
// element: at the end of a table (or of an alternative among its entries);
// in the last child that holds the table, else in a table made for it;
// in each alternative of alternatives (and a fallback made for a reading
// that takes none).
void StylesReadings::Append(long element, int table, const std::string& entries, long count) {
  const Node::Kind kind = elements_[static_cast<size_t>(element)].kind;
  if (kind == Node::kTable || (kind == Node::kAlternative && elements_[static_cast<size_t>(element)].table >= 0)) {
    Give(entries.size());
    Element& at = elements_[static_cast<size_t>(element)];
    at.end.emplace_back(entries, -1);
    at.added += count;
    return;
  }
  long last = -1;
  for (long child : elements_[static_cast<size_t>(element)].children) {
    if (Holds(child, table)) last = child;
  }
  if (last < 0) last = MakeTable(element, table);
  if (elements_[static_cast<size_t>(last)].kind == Node::kTable) return Append(last, table, entries, count);
  if (!elements_[static_cast<size_t>(last)].fallback) MakeFallback(last);
  const std::vector<long> alternatives = elements_[static_cast<size_t>(last)].children;
  for (long alternative : alternatives) Append(alternative, table, entries, count);
}

std::string StylesReadings::Filled(long from, long to) {
  std::string entries;
  for (long number = from; number < to; ++number) {
    const std::string entry = (*fill_)(number);
    Give(entry.size());
    entries += entry;
  }
  return entries;
}

// Counts the bytes the edit gives; past its bound, the export is refused.
void StylesReadings::Give(size_t bytes) {
  bytes_ += bytes;
  if (bytes_ > kMostGivenBytes + kGivenBytesPerByte * document_.size()) {
    throw std::runtime_error(CannotExportInto("its styles part holds its tables in alternatives nested too deep for "
                                              "the export to give each of them its formats"));
  }
}

void StylesReadings::Add(int table, std::string_view name, const std::string& entries, long count, long made,
                         const Filler& fill) {
  names_[table] = name;
  if (!fill) return Append(0, table, entries, count);
  fill_ = &fill;
  const long given = Even(0, table, 0);
  const StylesPartPlaces::Table* tables[] = {&part_.numFmts,      &part_.fonts,   &part_.fills, &part_.borders,
                                             &part_.cellStyleXfs, &part_.cellXfs};
  if (given != tables[table]->count) throw std::logic_error("the readings of a styles table counted otherwise");
  const long base = std::max(given, made);
  Append(0, table, Filled(given, base) + entries, base - given + count);
  fill_ = nullptr;
}

// The entries of the table the element gives in every reading, those
// added with them.
long StylesReadings::CountOf(long element) const {
  const Element& e = elements_[static_cast<size_t>(element)];
  if (e.kind == Node::kAlternatives) {
    long most = 0;
    for (long child : e.children) most = std::max(most, CountOf(child));
    return most;
  }
  long count = e.entries + e.added;
  for (long child : e.children) {
    if (elements_[static_cast<size_t>(child)].kind == Node::kAlternatives) count += CountOf(child);
  }
  return count;
}

std::string StylesReadings::RenderedEnd(const Element& element) const {
  std::string text;
  for (const auto& [entries, made] : element.end) text += made < 0 ? entries : Rendered(made);
  return text;
}

// A table or fallback made, whole: a table in the prefix of the part's
// elements, a fallback in that of its alternatives.
std::string StylesReadings::Rendered(long made) const {
  const Element& element = elements_[static_cast<size_t>(made)];
  if (element.kind == Node::kAlternative) {
    const std::string& p = elements_[static_cast<size_t>(element.parent)].place->prefix;
    return "<" + p + "Fallback>" + RenderedEnd(element) + "</" + p + "Fallback>";
  }
  const std::string& p = part_.root.prefix;
  const std::string& name = names_[element.table];
  return "<" + p + name + " count=\"" + std::to_string(CountOf(made)) + "\">" + RenderedEnd(element) + "</" + p +
         name + ">";
}

std::string StylesReadings::Text() const {
  XmlEdits edits;
  for (const auto& [at, made] : inserted_) edits.Insert(at, Rendered(made));
  for (size_t i = 0; i < elements_.size(); ++i) {
    const Element& element = elements_[i];
    if (element.place == nullptr) continue;
    AppendChildren(edits, *element.place, RenderedEnd(element));
    if (element.kind != Node::kTable || names_[element.table].empty()) continue;
    // Its count: the entries it gives in every reading, now evened up.
    for (const TagAttribute& attribute : TagAttributes(document_, element.place->start, element.place->startLength)) {
      if (attribute.name == "count") edits.Replace(attribute.begin, attribute.end, std::to_string(CountOf(static_cast<long>(i))));
    }
  }
  return edits.Apply(document_);
}

}  // namespace exports
