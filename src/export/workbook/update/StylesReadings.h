#pragma once
// Entries added to the tables of a styles part so that every reading of it
// gives them at the same numbers: a reading takes one choice or the
// fallback of each alternatives (mc:AlternateContent) it meets, or none of
// them where they have no fallback. Where the readings of a table's
// alternatives give it different numbers of entries, those that give fewer
// are evened up (with entries of their own at their end); an alternative
// that lacks the table is given one, and alternatives without a fallback a
// fallback; then the entries added go after the last entries of the table
// in every reading. Every other byte of the part stays as it is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/reader/StylesPart.h"

namespace exports {

class StylesReadings {
 public:
  StylesReadings(std::string_view document, const StylesPartPlaces& part);

  // The text of the entry a reading is given at that number where it has
  // none there (the first entries of a table made anew, or an entry that
  // stands in for none); none for a table told by ids (number formats),
  // which is not evened up.
  using Filler = std::function<std::string(long number)>;
  // Adds `count` entries (`entries`) to the table of that kind, named
  // `name`: in every reading after its `part` count of entries (which the
  // readings are evened up to), and after the entries that `fill` gives it
  // up to `made` (a table with fewer than `made` entries is given the first
  // entries of a table made anew).
  void Add(int table, std::string_view name, const std::string& entries, long count, long made, const Filler& fill);
  // The part with the entries added.
  std::string Text() const;

 private:
  // An element of the part's tree (StylesPartPlaces::Node), or one the
  // edit makes (a table, a fallback: no place).
  struct Element {
    explicit Element(StylesPartPlaces::Node::Kind kind) : kind(kind) {}
    StylesPartPlaces::Node::Kind kind;
    int table = -1;
    bool fallback = false;
    long parent = -1;
    long entries = 0, before = 0;
    const ElementPlace* place = nullptr;  // null for one made
    std::vector<long> children;
    unsigned tables = 0;  // the kinds of table it holds, by bit
    long added = 0;       // entries added at its end
    // What goes at its end, in order: texts, and elements made.
    std::vector<std::pair<std::string, long>> end;
  };

  bool Holds(long element, int table) const { return (elements_[static_cast<size_t>(element)].tables >> table & 1u) != 0; }
  long Made(long parent, StylesPartPlaces::Node::Kind kind, int table);
  long MakeTable(long container, int table);
  long MakeFallback(long alternatives);
  long Even(long element, int table, long offset);
  void Append(long element, int table, const std::string& entries, long count);
  std::string Filled(long from, long to);
  void Give(size_t bytes);
  long CountOf(long element) const;
  std::string Rendered(long element) const;
  std::string RenderedEnd(const Element& element) const;

  std::string_view document_;
  const StylesPartPlaces& part_;
  std::vector<Element> elements_;
  std::vector<std::pair<size_t, long>> inserted_;  // elements made, inserted at a place of the document
  std::string names_[StylesPartPlaces::kTableKinds];  // of the tables added to; empty for the others
  const Filler* fill_ = nullptr;                       // of the table being added to
  size_t bytes_ = 0;                                   // of the entries given so far
};

}  // namespace exports
