#pragma once
// What each cell of a workbook looks like in every reading of its styles
// part, by a reader of the test's own (expat, namespaces resolved, none of
// the program's code): a reading takes one choice, or the fallback, of each
// mc:AlternateContent of the part (or nothing of one without a fallback),
// passes by every other element of the compatibility namespace, an element
// of an ignorable namespace with its content (but where an
// mc:ProcessContent names it: its children stand in its place) and one of
// any other namespace but the spreadsheet's. A cell's look: its number
// format's code, its font, fill and border by their whole content, its
// alignment, and the apply flags its cell format clears. An entry that lies
// at other numbers in other readings is ambiguous; a number past a table is
// missing.
#include <expat.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "export/HostileWorkbooks.h"
#include "export/workbook/xml/XmlParts.h"

namespace export_test::styles_readings {

inline const std::string kCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// The number an attribute of the schema's unsigned integers is: blanks
// around it, a sign ("-" for zero only) and leading zeros; -1 for none.
inline long LawfulNumber(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return -1;
  std::string digits = text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
  const char sign = digits[0];
  if (sign == '+' || sign == '-') digits.erase(0, 1);
  if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  const long number = std::stol(digits);
  return sign == '-' && number != 0 ? -1 : number;
}

struct Element {
  std::string space, name;
  std::map<std::string, std::string> attributes;  // a prefixed one as "namespace name"
  std::vector<std::unique_ptr<Element>> children;
  std::set<std::string> ignorable;  // the namespaces its mc:Ignorable names
  std::set<std::string> processed;  // "namespace name" (or "namespace *") its mc:ProcessContent names
  std::string Get(const std::string& attribute) const {
    const auto it = attributes.find(attribute);
    return it == attributes.end() ? std::string() : it->second;
  }
  bool Has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
};

// A document read whole; no root when it is not well-formed.
class Tree {
 public:
  explicit Tree(const std::string& xml) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\x01');
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &Tree::Start, &Tree::End);
    XML_SetNamespaceDeclHandler(parser, &Tree::Declare, &Tree::Undeclare);
    if (XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_OK) root_.reset();
    XML_ParserFree(parser);
  }
  const Element* Root() const { return root_.get(); }

 private:
  static std::pair<std::string, std::string> Split(const std::string& name, char at) {
    const size_t split = name.find(at);
    return split == std::string::npos ? std::pair{std::string(), name}
                                      : std::pair{name.substr(0, split), name.substr(split + 1)};
  }
  std::string Resolved(const std::string& prefix) const {
    const auto it = bound_.find(prefix);
    return it == bound_.end() || it->second.empty() ? std::string() : it->second.back();
  }
  static void Declare(void* data, const XML_Char* prefix, const XML_Char* uri) {
    static_cast<Tree*>(data)->bound_[prefix == nullptr ? "" : prefix].push_back(uri == nullptr ? "" : uri);
  }
  static void Undeclare(void* data, const XML_Char* prefix) {
    static_cast<Tree*>(data)->bound_[prefix == nullptr ? "" : prefix].pop_back();
  }
  static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    Tree& tree = *static_cast<Tree*>(data);
    auto element = std::make_unique<Element>();
    std::tie(element->space, element->name) = Split(name, '\x01');
    for (size_t i = 0; attributes[i] != nullptr; i += 2) {
      const auto [space, local] = Split(attributes[i], '\x01');
      const std::string value = attributes[i + 1];
      element->attributes[space.empty() ? local : space + " " + local] = value;
      if (space != kCompatibility) continue;
      std::istringstream words(value);
      for (std::string word; words >> word;) {
        if (local == "Ignorable") element->ignorable.insert(tree.Resolved(word));
        const auto [prefix, named] = Split(word, ':');
        if (local == "ProcessContent" && !prefix.empty()) element->processed.insert(tree.Resolved(prefix) + " " + named);
      }
    }
    Element* made = element.get();
    if (tree.open_.empty()) tree.root_ = std::move(element);
    else tree.open_.back()->children.push_back(std::move(element));
    tree.open_.push_back(made);
  }
  static void End(void* data, const XML_Char*) { static_cast<Tree*>(data)->open_.pop_back(); }

  std::unique_ptr<Element> root_;
  std::vector<Element*> open_;
  std::map<std::string, std::vector<std::string>> bound_;
};

// The choice each mc:AlternateContent takes in a reading (null: nothing).
using Reading = std::map<const Element*, const Element*>;

struct Scope {
  std::set<std::string> ignorable, processed;
};
inline Scope Within(Scope scope, const Element& element) {
  scope.ignorable.insert(element.ignorable.begin(), element.ignorable.end());
  scope.processed.insert(element.processed.begin(), element.processed.end());
  return scope;
}
using Placed = std::vector<std::pair<const Element*, Scope>>;

// The children of the element a reading gives, each with the scope it
// stands in.
inline void Children(const Element& parent, const Scope& scope, const Reading& reading, Placed& out) {
  for (const auto& child : parent.children) {
    const Scope inner = Within(scope, *child);
    if (child->space == kCompatibility) {
      if (child->name != "AlternateContent") continue;
      if (const Element* taken = reading.at(child.get())) Children(*taken, Within(inner, *taken), reading, out);
    } else if (child->space == hostile::kMain) {
      out.emplace_back(child.get(), inner);
    } else if (inner.ignorable.count(child->space) != 0 &&
               inner.processed.count(child->space + " " + child->name) + inner.processed.count(child->space + " *") != 0) {
      Children(*child, inner, reading, out);
    }
  }
}

// An element's whole content in a reading.
inline std::string Content(const Element& element, const Scope& scope, const Reading& reading) {
  std::string content = element.name + "(";
  for (const auto& [name, value] : element.attributes) content += name + "=" + value + ",";
  content += ")";
  Placed children;
  Children(element, scope, reading, children);
  for (const auto& [child, inner] : children) content += Content(*child, inner, reading);
  return content + "/";
}

// Every reading of the part: each alternatives' choices and fallback (or
// nothing, without a fallback) against those of every other.
inline std::vector<Reading> ReadingsOf(const Element& root, std::vector<size_t>& shape) {
  std::vector<std::pair<const Element*, std::vector<const Element*>>> alternatives;
  std::vector<const Element*> open = {&root};
  while (!open.empty()) {
    const Element* element = open.back();
    open.pop_back();
    for (auto it = element->children.rbegin(); it != element->children.rend(); ++it) open.push_back(it->get());
    if (element->space != kCompatibility || element->name != "AlternateContent") continue;
    std::vector<const Element*> options;
    bool fallback = false;
    for (const auto& child : element->children) {
      if (child->space != kCompatibility || (child->name != "Choice" && child->name != "Fallback")) continue;
      options.push_back(child.get());
      fallback = fallback || child->name == "Fallback";
    }
    if (!fallback) options.push_back(nullptr);
    alternatives.emplace_back(element, options);
  }
  std::vector<Reading> readings(1);
  shape.clear();
  for (const auto& [element, options] : alternatives) {
    shape.push_back(options.size());
    std::vector<Reading> more;
    for (const Reading& reading : readings) {
      for (const Element* option : options) {
        more.push_back(reading);
        more.back()[element] = option;
      }
    }
    readings = std::move(more);
  }
  return readings;
}

// The tables of the part in a reading: the entries of each, and what is
// amiss (a table given twice, a count not its entries').
struct TablesRead {
  std::map<std::string, Placed> tables;
  std::vector<std::string> faults;
};

inline TablesRead TablesOf(const Element& root, const Reading& reading) {
  static const std::map<std::string, std::string> kEntries = {
      {"numFmts", "numFmt"}, {"fonts", "font"}, {"fills", "fill"}, {"borders", "border"},
      {"cellStyleXfs", "xf"}, {"cellXfs", "xf"}, {"dxfs", "dxf"}};
  TablesRead read;
  Placed tables;
  Children(root, Within({}, root), reading, tables);
  for (const auto& [table, scope] : tables) {
    const auto kind = kEntries.find(table->name);
    if (kind == kEntries.end()) continue;
    if (read.tables.count(table->name) != 0) {
      read.faults.push_back("two tables " + table->name);
      continue;
    }
    Placed children, entries;
    Children(*table, scope, reading, children);
    for (const auto& child : children) {
      if (child.first->name == kind->second) entries.push_back(child);
    }
    if (table->Has("count") && LawfulNumber(table->Get("count")) != static_cast<long>(entries.size())) {
      read.faults.push_back("count " + table->name);
    }
    read.tables[table->name] = std::move(entries);
  }
  return read;
}

// A cell's look in a reading (fields between "|"), given the entries that
// lie at one number in every reading.
inline std::string LookOf(const TablesRead& read, const std::set<const Element*>& stable, const Reading& reading,
                          long style) {
  static const std::map<long, std::string> kBuiltIn = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
  const auto entryOf = [&](const std::string& table, long number) -> std::pair<const Element*, std::string> {
    const auto it = read.tables.find(table);
    if (it == read.tables.end() || number < 0 || number >= static_cast<long>(it->second.size())) return {nullptr, "missing"};
    const auto& [entry, scope] = it->second[static_cast<size_t>(number)];
    if (stable.count(entry) == 0) return {nullptr, "ambiguous"};
    return {entry, Content(*entry, scope, reading)};
  };
  const auto [xf, whole] = entryOf("cellXfs", style);
  if (xf == nullptr) return whole;
  const Scope& xfScope = read.tables.at("cellXfs")[static_cast<size_t>(style)].second;
  const long format = xf->Has("numFmtId") ? LawfulNumber(xf->Get("numFmtId")) : 0;
  std::string code = kBuiltIn.count(format) != 0 ? kBuiltIn.at(format) : "built-in " + std::to_string(format);
  std::set<std::string> codes;
  if (read.tables.count("numFmts") != 0) {
    for (const auto& [numFmt, scope] : read.tables.at("numFmts")) {
      if (LawfulNumber(numFmt->Get("numFmtId")) == format) codes.insert(numFmt->Get("formatCode"));
    }
  }
  if (!codes.empty()) code = codes.size() == 1 ? *codes.begin() : "two codes";
  std::string look = code;
  for (const auto& [table, id] : {std::pair{"fonts", "fontId"}, {"fills", "fillId"}, {"borders", "borderId"}}) {
    look += "|" + entryOf(table, xf->Has(id) ? LawfulNumber(xf->Get(id)) : 0).second;
  }
  Placed children;
  Children(*xf, xfScope, reading, children);
  look += "|";
  for (const auto& [child, scope] : children) look += child->name == "alignment" ? Content(*child, scope, reading) : "";
  look += "|";
  for (const char* flag : {"applyNumberFormat", "applyFont", "applyFill", "applyBorder", "applyAlignment"}) {
    std::string value = xf->Get(flag);
    value.erase(0, value.find_first_not_of(" \t\r\n"));
    value.erase(value.find_last_not_of(" \t\r\n") + 1);
    if (value == "0" || value == "false") look += std::string(flag) + " cleared;";
  }
  return look;
}

// Of each reading: each cell's look by "sheet!cell", each fault by
// "fault ..."; and how many choices each alternatives of the part gives.
struct Looks {
  std::vector<std::map<std::string, std::string>> readings;
  std::vector<size_t> shape;
};

// The formats of a sheet's cells by reference; a row or cell without one
// follows the one before it.
inline void CellsOfSheet(const Element& worksheet, std::map<std::string, long>& cells) {
  for (const auto& data : worksheet.children) {
    if (data->name != "sheetData") continue;
    long row = 0;
    for (const auto& r : data->children) {
      row = r->Has("r") ? std::stol(r->Get("r")) : row + 1;
      long column = 0;
      for (const auto& c : r->children) {
        std::string letters = c->Get("r");
        letters = letters.substr(0, letters.find_first_of("0123456789"));
        if (letters.empty()) {
          ++column;
        } else {
          column = 0;
          for (const char letter : letters) column = column * 26 + (letter - 'A' + 1);
        }
        std::string name;
        for (long n = column; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
        cells[name + std::to_string(row)] = c->Has("s") ? LawfulNumber(c->Get("s")) : 0;
      }
    }
  }
}

// The sheets of a workbook by name: their cells' formats by reference.
inline std::map<std::string, std::map<std::string, long>> CellsOf(const exports::ZipReader& zip, std::string& styles) {
  const Tree workbook(zip.Read("xl/workbook.xml").value_or("")), rels(zip.Read("xl/_rels/workbook.xml.rels").value_or(""));
  std::map<std::string, std::map<std::string, long>> sheets;
  if (workbook.Root() == nullptr || rels.Root() == nullptr) return sheets;
  std::map<std::string, std::string> targets;
  for (const auto& r : rels.Root()->children) {
    std::string target = r->Get("Target");
    target = target[0] == '/' ? target.substr(1) : "xl/" + target;
    if (r->Get("Type").ends_with("/styles")) styles = target;
    targets[r->Get("Id")] = target;
  }
  std::vector<const Element*> open = {workbook.Root()};
  while (!open.empty()) {
    const Element* element = open.back();
    open.pop_back();
    for (const auto& child : element->children) open.push_back(child.get());
    if (element->name != "sheet") continue;
    const Tree sheet(zip.Read(targets[element->Get(std::string(hostile::kRel) + " id")]).value_or(""));
    if (sheet.Root() != nullptr) CellsOfSheet(*sheet.Root(), sheets[element->Get("name")]);
  }
  return sheets;
}

inline Looks LooksOf(const std::string& path) {
  const exports::ZipReader zip(path, 1 << 26);
  std::string stylesPart;
  const auto sheets = CellsOf(zip, stylesPart);
  const Tree styles(zip.Read(stylesPart).value_or(""));
  Looks looks;
  if (styles.Root() == nullptr) return looks;
  const std::vector<Reading> readings = ReadingsOf(*styles.Root(), looks.shape);
  std::vector<TablesRead> tables;
  std::map<const Element*, std::set<size_t>> numbers;  // of each entry, in the readings that give it
  for (const Reading& reading : readings) {
    tables.push_back(TablesOf(*styles.Root(), reading));
    for (const auto& [name, entries] : tables.back().tables) {
      for (size_t i = 0; i < entries.size(); ++i) numbers[entries[i].first].insert(i);
    }
  }
  std::set<const Element*> stable;
  for (const auto& [entry, at] : numbers) {
    if (at.size() == 1) stable.insert(entry);
  }
  for (size_t r = 0; r < readings.size(); ++r) {
    std::map<std::string, std::string>& looked = looks.readings.emplace_back();
    for (const std::string& fault : tables[r].faults) looked["fault " + fault] = "";
    for (const auto& [sheet, cells] : sheets) {
      for (const auto& [cell, style] : cells) looked[sheet + "!" + cell] = LookOf(tables[r], stable, readings[r], style);
    }
  }
  return looks;
}

}  // namespace export_test::styles_readings
