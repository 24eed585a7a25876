// The export's edit of another program's styles part, over every reading of
// its markup compatibility. Styles parts made by a generator (a fixed seed)
// give each table, whole or its first entries, in each kind of wrapper:
// alternatives of one to three choices with a fallback or none, empty or
// not, giving the same entries or fewer, more or others; an unknown element
// of the compatibility namespace around the entries or beside the choices;
// an element of an ignorable namespace, passed by or (named in
// mc:ProcessContent, by its name or by "*") standing for its children; an
// element of a namespace nothing makes ignorable, named as what it wraps,
// or alternatives in name only (their prefix bound to another namespace
// where they stand); an ignorable element in alternatives, and
// alternatives in alternatives. Some parts begin with an element none of
// the tables. The ids the user's entries and cells name are written in
// every lawful form of their numbers, and some of the user's cell formats
// name what the program's do but clear a flag. Each is updated three
// times: the program's own check (PackageFaults) is the oracle of what is
// sound, and a reader of the test's own (ReadingLooks.h) the oracle of
// looks. Each update is written without a question and finds no fault the
// workbook did not have; the styles part stays as the first update left
// it; in every reading, each of the program's cells looks as in a new
// workbook of the program's, and each of the user's as it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "export/HostileWorkbooks.h"
#include "export/ReadingLooks.h"
#include "export/StylesFixture.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/update/WorkbookUpdate.h"

namespace export_test::styles_alternatives {
namespace {

namespace fs = std::filesystem;
namespace fixture = export_test::styles_fixture;
namespace readings = export_test::styles_readings;

const std::vector<std::string> kOwnSheets = {"Estimate1 Info", "Detail"};

// ---- What every reading keeps ---------------------------------------------------

bool OfTheProgram(const std::string& key) {
  return std::any_of(kOwnSheets.begin(), kOwnSheets.end(), [&](const std::string& s) { return key.starts_with(s + "!"); });
}

std::vector<std::string> Fields(const std::string& look) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t bar = look.find('|'); ; bar = look.find('|', start)) {
    fields.push_back(look.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

// The readings of the updated part are those of the part before, each
// taking the same choices (a fallback made where there was none in place of
// nothing). In each: the program's cells look as in a new workbook; the
// user's as before, but what named nothing (a number past a table) or an
// entry at other numbers in other readings; no fault the reading did not
// have before.
void ExpectLooksKept(const readings::Looks& before, const readings::Looks& after, const readings::Looks& fresh) {
  ASSERT_EQ(fresh.readings.size(), 1u);
  ASSERT_EQ(after.shape, before.shape) << "the update changed the part's alternatives";
  ASSERT_EQ(after.readings.size(), before.readings.size());
  for (size_t r = 0; r < after.readings.size(); ++r) {
    SCOPED_TRACE("reading " + std::to_string(r));
    const auto& now = after.readings[r];
    const auto& then = before.readings[r];
    for (const auto& [key, look] : fresh.readings[0]) {
      if (!OfTheProgram(key)) continue;
      ASSERT_EQ(now.count(key), 1u) << key;
      EXPECT_EQ(now.at(key), look) << key;
    }
    for (const auto& [key, look] : now) {
      if (key.starts_with("fault ")) {
        EXPECT_EQ(then.count(key), 1u) << key << ", which the reading did not have before";
        continue;
      }
      if (OfTheProgram(key)) continue;
      ASSERT_EQ(then.count(key), 1u) << key;
      const std::vector<std::string> was = Fields(then.at(key)), is = Fields(look);
      if (was.size() == 1) continue;  // missing or ambiguous
      ASSERT_EQ(is.size(), was.size()) << key << ": " << look << " was " << then.at(key);
      for (size_t i = 0; i < was.size(); ++i) {
        if (was[i] == "missing" || was[i] == "ambiguous") continue;
        EXPECT_EQ(is[i], was[i]) << key << ": " << look << " was " << then.at(key);
      }
    }
  }
}

// ---- The generator ----------------------------------------------------------------

enum TableKind { kNumFmtsTable, kFontsTable, kFillsTable, kBordersTable, kCellStyleXfsTable, kCellXfsTable, kTableKinds };
const char* const kTableName[kTableKinds] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs"};
const char* const kEntryName[kTableKinds] = {"numFmt", "font", "fill", "border", "xf", "xf"};

// What a wrapper gives of the entries it wraps in one of its branches.
enum Variant { kSame, kMore, kFewer, kOther, kNone, kVariants };
const char* const kVariantName[kVariants] = {"the same", "one more", "one fewer", "others", "none"};

enum Wrapper {
  kEmptyFallback,
  kNoFallback,
  kChoices,
  kChoiceAndFallback,
  kUnknownCompatibility,
  kUnknownBesideChoices,
  kIgnorable,
  kProcessed,
  kProcessedInAlternatives,
  kAlternativesInAlternatives,
  kForeign,
  kWrappers
};
const char* const kWrapperName[kWrappers] = {"alternatives of one choice and an empty fallback",
                                             "alternatives of one choice and no fallback",
                                             "alternatives of two or three choices",
                                             "alternatives of a choice and a fallback",
                                             "an unknown element of the compatibility namespace",
                                             "alternatives with an unknown element beside the choices",
                                             "an ignorable element, passed by",
                                             "an ignorable element whose content is processed",
                                             "alternatives of an ignorable element whose content is processed",
                                             "alternatives in alternatives",
                                             "an element of a namespace not ignorable"};

// A number written in one of the lawful forms of it.
std::string NumberForm(long number, std::mt19937& random) {
  const std::string n = std::to_string(number);
  switch (random() % 6) {
    case 0: return "+" + n;
    case 1: return " " + n + "\t";
    case 2: return "00" + n;
    case 3: return number == 0 ? "-0" : "+0" + n;
    default: return n;
  }
}

// The user's entries of each table, the one a longer branch gives besides,
// and one that stands for the first in a branch of other entries. The
// program's content among them (a bold font, the plain and thin borders, a
// cell format of its ids and flags), cell formats of the program's ids that
// clear a flag, and ids the part defines itself written in other forms.
struct TableEntries {
  std::vector<std::string> entries;
  std::string more, other;
};

std::vector<TableEntries> UsersTables(std::mt19937& random) {
  const auto id = [&](long n) { return NumberForm(n, random); };
  std::vector<std::string> formats = {"<numFmt numFmtId=\"" + id(164) + "\" formatCode=\"0.0%\"/>"};
  if (random() % 2 == 0) formats.push_back("<numFmt numFmtId=\"" + id(4) + "\" formatCode=\"x#,##0.00\"/>");
  if (random() % 2 == 0) formats.push_back("<numFmt numFmtId=\"" + id(1) + "\" formatCode=\"x0\"/>");
  if (random() % 3 == 0) formats.push_back("<numFmt numFmtId=\"" + id(0) + "\" formatCode=\"0.000\"/>");
  const std::string thin = "<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/>"
                           "</right><top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/>"
                           "</bottom><diagonal/></border>";
  return {
      {formats, "<numFmt numFmtId=\"" + id(166) + "\" formatCode=\"0.000\"/>",
       "<numFmt numFmtId=\"" + id(164) + "\" formatCode=\"0.00%\"/>"},
      {{"<font><sz val=\"10\"/><color rgb=\"FFFF0000\"/><name val=\"Arial\"/></font>",
        "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>",
        "<font><i/><sz val=\"12\"/><name val=\"Times New Roman\"/></font>"},
       "<font><u/><sz val=\"9\"/><name val=\"Courier New\"/></font>",
       "<font><sz val=\"14\"/><name val=\"Verdana\"/></font>"},
      {{"<fill><patternFill patternType=\"none\"/></fill>", "<fill><patternFill patternType=\"gray125\"/></fill>",
        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/></patternFill></fill>"},
       "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF0000FF\"/></patternFill></fill>",
       "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF00FF00\"/></patternFill></fill>"},
      {{"<border><left/><right/><top/><bottom/><diagonal/></border>", thin,
        "<border><left style=\"dotted\"/><right style=\"dotted\"/><top/><bottom/><diagonal/></border>"},
       "<border><left style=\"thick\"><color rgb=\"FFFF0000\"/></left><right/><top/><bottom/><diagonal/></border>",
       "<border><left style=\"double\"/><right/><top/><bottom style=\"double\"/><diagonal/></border>"},
      {{"<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"},
       "<xf numFmtId=\"0\" fontId=\"" + id(1) + "\" fillId=\"0\" borderId=\"0\"/>",
       "<xf numFmtId=\"2\" fontId=\"2\" fillId=\"2\" borderId=\"2\"/>"},
      {{"<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>",
        "<xf numFmtId=\"" + id(4) + "\" fontId=\"0\" fillId=\"0\" borderId=\"" + id(1) +
            "\" xfId=\"0\" applyNumberFormat=\"1\" applyBorder=\"true\"/>",
        "<xf numFmtId=\"" + id(1) + "\" fontId=\"" + id(1) + "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
            "applyNumberFormat=\"0\" applyFont=\"1\"/>",
        "<xf numFmtId=\"" + id(164) + "\" fontId=\"" + id(2) + "\" fillId=\"" + id(2) + "\" borderId=\"" + id(2) +
            "\" xfId=\"0\" applyFill=\"1\"><alignment horizontal=\"center\"/></xf>",
        "<xf numFmtId=\"" + id(4) + "\" fontId=\"0\" fillId=\"0\" borderId=\"" + id(1) +
            "\" xfId=\"0\" applyNumberFormat=\"1\" applyBorder=\"false\"/>"},
       "<xf numFmtId=\"14\" fontId=\"2\" fillId=\"1\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>",
       "<xf numFmtId=\"10\" fontId=\"2\" fillId=\"2\" borderId=\"0\" xfId=\"0\"/>"},
  };
}

// One generated styles part: what it is, said when a check fails.
struct StylesForm {
  std::string shape;
  std::string styles;
  int cells = 0;  // the user's cells name cell formats 0 to cells - 1
};

// Builds one part: the wrapper around the table's whole element, or around
// its first entries.
class FormMaker {
 public:
  FormMaker(std::mt19937& random, int table, int wrapper, bool whole)
      : random_(random), tables_(UsersTables(random)), table_(table), wrapper_(wrapper), whole_(whole) {
    mc_ = random_() % 3 == 0 ? "compat:" : "mc:";
    // A wrapper of another namespace named as what it wraps (the table, or
    // an entry of it) is none of them all the same.
    const std::string own = whole_ ? kTableName[table] : kEntryName[table];
    name_ = wrapper == kForeign || random_() % 3 == 0 ? own : "wrap";
    processed_ = random_() % 2 == 0 ? "ext:" + name_ : "ext:*";
    const size_t entries = tables_[static_cast<size_t>(table)].entries.size();
    wrapped_ = whole_ ? entries : std::min<size_t>(entries, 1 + random_() % 2);
  }

  StylesForm Make() {
    // Some parts begin with an element none of the tables (which a table
    // made anew goes after).
    const bool lead = random_() % 3 == 0;
    std::string body = lead ? "<ext:lead/>" : "";
    for (int t = 0; t < kTableKinds; ++t) {
      if (t != table_) {
        body += Table(t, tables_[static_cast<size_t>(t)].entries, true);
      } else if (whole_) {
        body += Wrapped(wrapper_);
      } else {
        const auto& all = tables_[static_cast<size_t>(t)].entries;
        body += Table(t, {}, false, Wrapped(wrapper_) + Join(all.begin() + static_cast<long>(wrapped_), all.end()));
      }
      if (t == kCellXfsTable) body += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    }
    body += "<dxfs count=\"1\"><dxf><font><b/></font></dxf></dxfs>";
    const bool prefixed = random_() % 4 == 0;
    StylesForm form;
    const std::string mcPrefix = mc_.substr(0, mc_.size() - 1);
    form.styles = "<styleSheet xmlns" + std::string(prefixed ? ":x" : "") + "=\"" + hostile::kMain + "\" xmlns:" +
                  mcPrefix + "=\"" + readings::kCompatibility +
                  "\" xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" "
                  "xmlns:x16r2=\"http://schemas.microsoft.com/office/spreadsheetml/2015/02/main\" "
                  "xmlns:ext=\"urn:example:styles-extension\" xmlns:other=\"urn:example:other\" " +
                  mc_ + "Ignorable=\"x14ac x16r2 ext\"" +
                  (wrapper_ == kProcessed || wrapper_ == kProcessedInAlternatives
                       ? " " + mc_ + "ProcessContent=\"" + processed_ + "\""
                       : "") +
                  ">" + body + "</styleSheet>";
    if (prefixed) form.styles = OwnPrefixed(form.styles);
    form.cells = static_cast<int>(tables_[kCellXfsTable].entries.size());
    form.shape = std::string(kTableName[table_]) + (whole_ ? " whole" : ", its first " + std::to_string(wrapped_) + " entries") +
                 ", in " + kWrapperName[wrapper_] + shape_ + (prefixed ? ", the part's elements prefixed" : "") +
                 (lead ? ", led by another element" : "");
    return form;
  }

 private:
  static std::string Join(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
    std::string joined;
    for (; from != to; ++from) joined += *from;
    return joined;
  }

  // A table of the entries (and the text given after them); its count
  // given or not.
  std::string Table(int table, const std::vector<std::string>& entries, bool counted, const std::string& more = "") {
    const std::string count = counted && random_() % 4 != 0 ? " count=\"" + std::to_string(entries.size()) + "\"" : "";
    return "<" + std::string(kTableName[table]) + count + ">" + Join(entries.begin(), entries.end()) + more + "</" +
           kTableName[table] + ">";
  }

  // What the wrapped entries (or the whole table) are in one branch.
  std::string Payload(int variant) {
    const TableEntries& t = tables_[static_cast<size_t>(table_)];
    std::vector<std::string> entries(t.entries.begin(), t.entries.begin() + static_cast<long>(wrapped_));
    if (variant == kMore) entries.push_back(t.more);
    if (variant == kFewer) entries.pop_back();
    if (variant == kOther) entries.front() = t.other;
    if (variant == kNone) return "";
    return whole_ ? Table(table_, entries, true) : Join(entries.begin(), entries.end());
  }
  int AnyVariant() { return static_cast<int>(random_() % kVariants); }

  std::string Branch(const char* kind, const std::string& content) {
    if (content.empty() && random_() % 2 == 0) return "<" + mc_ + kind + RequiresOf(kind) + "/>";
    return "<" + mc_ + kind + RequiresOf(kind) + ">" + content + "</" + mc_ + kind + ">";
  }
  std::string RequiresOf(const char* kind) {
    return std::string(kind) == "Choice" ? (random_() % 2 == 0 ? " Requires=\"x14ac\"" : " Requires=\"x16r2\"") : "";
  }
  // Alternatives of the choices given; the fallback's variant, or none
  // (-1); something beside the choices.
  std::string Alternatives(const std::vector<std::string>& choices, int fallback, const std::string& beside = "") {
    std::string text = "<" + mc_ + "AlternateContent>";
    for (const std::string& choice : choices) text += Branch("Choice", choice);
    text += beside;
    if (fallback >= 0) text += Branch("Fallback", Payload(fallback));
    shape_ += fallback < 0 ? ", no fallback" : std::string(", a fallback of ") + kVariantName[fallback];
    return text + "</" + mc_ + "AlternateContent>";
  }
  std::string Ignorable(const std::string& content) { return "<ext:" + name_ + ">" + content + "</ext:" + name_ + ">"; }

  std::string Wrapped(int wrapper) {
    switch (wrapper) {
      case kEmptyFallback: return Alternatives({Payload(kSame)}, kNone);
      case kNoFallback: return Alternatives({Payload(kSame)}, -1);
      case kChoices: {
        std::vector<std::string> choices;
        for (size_t n = 2 + random_() % 2; choices.size() < n;) {
          const int variant = AnyVariant();
          shape_ += std::string(", a choice of ") + kVariantName[variant];
          choices.push_back(Payload(variant));
        }
        return Alternatives(choices, static_cast<int>(random_() % (kVariants + 1)) - 1);
      }
      case kChoiceAndFallback: {
        const int variant = AnyVariant();
        shape_ += std::string(", a choice of ") + kVariantName[variant];
        return Alternatives({Payload(variant)}, AnyVariant());
      }
      case kUnknownCompatibility: return "<" + mc_ + "Wrapped>" + Payload(kSame) + "</" + mc_ + "Wrapped>";
      case kUnknownBesideChoices: {
        const int beside = random_() % 2 == 0 ? kMore : AnyVariant();
        shape_ += std::string(", beside them ") + kVariantName[beside];
        return Alternatives({Payload(kSame)}, kSame, "<" + mc_ + "Unknown>" + Payload(beside) + "</" + mc_ + "Unknown>");
      }
      case kIgnorable: return Ignorable(Payload(kSame));
      case kProcessed: shape_ += ", processed as " + processed_; return Ignorable(Payload(kSame));
      case kProcessedInAlternatives:
        shape_ += ", processed as " + processed_;
        return Alternatives({Ignorable(Payload(kSame))}, AnyVariant());
      case kAlternativesInAlternatives: {
        const int inner = static_cast<int>(random_() % kVariants) - 1;
        const std::string nested = Alternatives({Payload(kSame)}, inner);
        return Alternatives({nested}, AnyVariant());
      }
      default:
        if (random_() % 2 == 0) return "<other:" + name_ + ">" + Payload(kSame) + "</other:" + name_ + ">";
        // Alternatives in name only: their prefix bound to another namespace
        // where they stand.
        shape_ += ", the compatibility prefix bound to another namespace";
        return "<" + mc_ + "AlternateContent xmlns:" + mc_.substr(0, mc_.size() - 1) + "=\"urn:example:other\"><" + mc_ +
               "Choice Requires=\"x14ac\">" + Payload(kSame) + "</" + mc_ + "Choice><" + mc_ + "Fallback>" +
               Payload(kOther) + "</" + mc_ + "Fallback></" + mc_ + "AlternateContent>";
    }
  }

  // Each element name without a prefix given the part's own.
  static std::string OwnPrefixed(const std::string& xml) {
    std::string out;
    for (size_t at = 0; at < xml.size(); ++at) {
      out += xml[at];
      if (xml[at] != '<') continue;
      size_t name = at + 1;
      if (xml[name] == '/') out += xml[name++];
      size_t end = name;
      while (end < xml.size() && std::isalnum(static_cast<unsigned char>(xml[end]))) ++end;
      if (xml[end] != ':') out += "x:";
      at = name - 1;
    }
    return out;
  }

  std::mt19937& random_;
  std::vector<TableEntries> tables_;
  const int table_, wrapper_;
  const bool whole_;
  std::string mc_, name_, processed_, shape_;
  size_t wrapped_ = 1;
};

// Every table x every wrapper x whole or its first entries, twice, with a
// fixed seed.
std::vector<StylesForm> GeneratedForms() {
  std::mt19937 random(20270314);
  std::vector<StylesForm> forms;
  for (int round = 0; round < 2; ++round) {
    for (int table = 0; table < kTableKinds; ++table) {
      for (int wrapper = 0; wrapper < kWrappers; ++wrapper) {
        for (const bool whole : {true, false}) {
          forms.push_back(FormMaker(random, table, wrapper, whole).Make());
          forms.back().shape += " (round " + std::to_string(round) + ")";
        }
      }
    }
  }
  return forms;
}

class StylesAlternativesTest : public ::testing::TestWithParam<size_t> {
 protected:
  TempFolder folder_;
};

constexpr size_t kSlices = 6;

// The property over the generated parts, a slice of them each (the forms i
// with i % kSlices the slice), so that the suite's shards share them.
TEST_P(StylesAlternativesTest, EachReadingKeepsItsLooksAndTheCheckTakesEveryUpdate) {
  const std::vector<StylesForm> forms = GeneratedForms();
  const std::string fresh = folder_.File("fresh.xlsx");
  fixture::WriteOwnWorkbook(fresh);
  const readings::Looks freshLooks = readings::LooksOf(fresh);
  for (size_t i = GetParam(); i < forms.size(); i += kSlices) {
    const StylesForm& form = forms[i];
    SCOPED_TRACE(form.shape + "\n" + form.styles);
    const std::string before = folder_.File(std::to_string(i) + "-before.xlsx");
    const std::string path = folder_.File(std::to_string(i) + ".xlsx");
    std::mt19937 numbers(static_cast<unsigned>(i));
    ASSERT_TRUE(fixture::Write(before, fixture::UsersWorkbook(form.styles, form.cells, "", [&](int n) {
                                 return NumberForm(n, numbers);
                               })));
    fs::copy_file(before, path);
    const std::vector<std::string> faults = exports::PackageFaults(before, true);
    std::string first;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("update " + std::to_string(round));
      const fixture::Updated updated = fixture::Update(path);
      ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
      EXPECT_EQ(updated.lost, std::vector<std::string>{});
      const std::string styles = fixture::Entry(path, "xl/styles.xml");
      if (round == 1) first = styles;
      EXPECT_TRUE(styles == first) << styles << "\nafter the first update was\n" << first;
      EXPECT_EQ(exports::NewFault(faults, exports::PackageFaults(path, true)), "");
    }
    ExpectLooksKept(readings::LooksOf(before), readings::LooksOf(path), freshLooks);
  }
}

INSTANTIATE_TEST_SUITE_P(Slices, StylesAlternativesTest, ::testing::Range<size_t>(0, kSlices));

// A part whose alternatives lie in each other so deep that giving every
// reading the program's fonts would take more than any part's edit may
// (each level, without a fallback, needs as many fonts again as the one
// inside it): the export is refused before anything is asked, in words
// true of the workbook, and the workbook is left as it was.
TEST(StylesAlternativesBoundTest, AlternativesNestedTooDeepAreRefusedBeforeAnyQuestion) {
  std::string fonts = "<fonts>";
  for (int i = 0; i < 2'000; ++i) fonts += "<font/>";
  fonts += "</fonts>";
  for (int level = 0; level < 60; ++level) {
    fonts = "<mc:AlternateContent><mc:Choice Requires=\"x14ac\">" + fonts + "</mc:Choice></mc:AlternateContent>";
  }
  const std::string styles = std::string("<styleSheet xmlns=\"") + hostile::kMain + "\" xmlns:mc=\"" +
                             readings::kCompatibility + "\" xmlns:x14ac=\"http://schemas.microsoft.com/office/"
                             "spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">" + fonts +
                             "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs>"
                             "</styleSheet>";
  TempFolder folder;
  const std::string path = folder.File("deep.xlsx");
  ASSERT_TRUE(fixture::Write(path, fixture::UsersWorkbook(styles, 1)));
  const std::map<std::string, StoredPart> before = StoredParts(path);
  exports::WorkbookUpdate update;
  std::string problem;
  ASSERT_EQ(update.Read(path, problem), exports::UpdateRead::Read) << problem;
  EXPECT_EQ(update.Prepare(kOwnSheets, {false, false}, problem), exports::UpdateRead::Unreadable);
  EXPECT_EQ(problem, exports::CannotExportInto("its styles part holds its tables in alternatives nested too deep for "
                                               "the export to give each of them its formats"));
  EXPECT_EQ(update.Lost(), std::vector<std::string>{});
  EXPECT_TRUE(StoredParts(path) == before);
}

// ---- The program's own entries, and ids in every form ------------------------

// A part of the program's fonts, fills and borders, a cell style, and the
// cell formats given (the first plain).
std::string PartOfCellFormats(const std::string& formats, const std::string& numFmts = "") {
  return std::string("<styleSheet xmlns=\"") + hostile::kMain + "\">" + numFmts +
         "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font><font><b/>"
         "<sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts><fills count=\"2\"><fill>"
         "<patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border><border><left style=\"thin\">"
         "<color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/></right><top style=\"thin\"><color "
         "auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>" + formats +
         "</cellXfs></styleSheet>";
}

// The format each cell of the sheet names, by reference.
std::map<std::string, long> CellFormats(const std::string& path, const std::string& sheet) {
  const exports::ZipReader zip(path, 1 << 24);
  std::string styles;
  return readings::CellsOf(zip, styles)[sheet];
}

// A cell format of the user's that names what the program's grouped
// number of two decimals with a border names (the number format of id 4,
// the plain font and fill, the thin border) is the program's, and its
// cells take it, only where the rest of it is what the program writes: the
// flags that apply what it names set (or, as in the program's own
// workbooks, none), a cell style given, nothing else.
TEST(StylesOwnEntriesTest, ACellFormatIsTheProgramsOnlyByItsWholeContent) {
  struct Case {
    const char* shape;
    std::string xf;
    bool programs;
  };
  const std::string ids = "numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"1\"";
  const std::vector<Case> cases = {
      {"its flags set", "<xf " + ids + " xfId=\"0\" applyNumberFormat=\"1\" applyBorder=\"1\"/>", true},
      {"no flag", "<xf " + ids + " xfId=\"0\"/>", true},
      {"its flags set in other words", "<xf " + ids + " xfId=\"0\" applyNumberFormat=\"true\" applyBorder=\" 1 \"/>", true},
      {"its ids in other forms",
       "<xf numFmtId=\"+4\" fontId=\"00\" fillId=\" 0\" borderId=\"01\" xfId=\"-0\" applyNumberFormat=\"1\" "
       "applyBorder=\"1\"/>",
       true},
      {"the number format's flag cleared", "<xf " + ids + " xfId=\"0\" applyNumberFormat=\"0\" applyBorder=\"1\"/>", false},
      {"the border's flag cleared", "<xf " + ids + " xfId=\"0\" applyNumberFormat=\"1\" applyBorder=\"false\"/>", false},
      {"the font's flag cleared", "<xf " + ids + " xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"0\" applyBorder=\"1\"/>",
       false},
      {"one flag of two", "<xf " + ids + " xfId=\"0\" applyNumberFormat=\"1\"/>", false},
      {"an alignment flag besides", "<xf " + ids + " xfId=\"0\" applyNumberFormat=\"1\" applyBorder=\"1\" applyAlignment=\"1\"/>",
       false},
      {"an alignment", "<xf " + ids + " xfId=\"0\"><alignment horizontal=\"general\"/></xf>", false},
      {"a quote prefix", "<xf " + ids + " xfId=\"0\" quotePrefix=\"1\"/>", false},
      {"no cell style", "<xf " + ids + " applyNumberFormat=\"1\" applyBorder=\"1\"/>", false},
      {"another cell style", "<xf " + ids + " xfId=\"1\" applyNumberFormat=\"1\" applyBorder=\"1\"/>", false},
  };
  TempFolder folder;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].shape);
    const std::string path = folder.File(std::to_string(i) + ".xlsx");
    ASSERT_TRUE(fixture::Write(path, fixture::UsersWorkbook(PartOfCellFormats(cases[i].xf), 2)));
    const fixture::Updated updated = fixture::Update(path);
    ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
    // Detail's A2: the grouped number of two decimals with a border.
    EXPECT_EQ(CellFormats(path, "Detail").at("A2") == 1, cases[i].programs);
  }
}

// An id is the same number in every lawful form: a number format the part
// defines under id 4, 1 or 0 written otherwise is the part's own, and the
// program's cells take none of them; cells that name their formats
// otherwise are within the styles (the check) and, on the program's sheet,
// are known again (no question, and read back as they were written).
TEST(StylesOwnEntriesTest, IdsMatchInEveryLawfulFormOfTheirNumber) {
  const std::vector<std::string> forms = {"+4", " 4", "04", "4\t", "+004", "+1", "\n1 ", "001", "+0", "-0", "00"};
  TempFolder folder;
  for (size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE("numFmtId \"" + forms[i] + "\"");
    const std::string before = folder.File(std::to_string(i) + "-before.xlsx");
    const std::string path = folder.File(std::to_string(i) + ".xlsx");
    const std::string numFmts = "<numFmts count=\"1\"><numFmt numFmtId=\"" + forms[i] + "\" formatCode=\"x0.0\"/></numFmts>";
    const std::string theirs = "<xf numFmtId=\"" + forms[i] + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    ASSERT_TRUE(fixture::Write(before, fixture::UsersWorkbook(PartOfCellFormats(theirs, numFmts), 2, "", [](int n) {
                                 return n == 0 ? std::string("-0") : " +0" + std::to_string(n) + "\n";
                               })));
    EXPECT_EQ(exports::PackageFaults(before, true), std::vector<std::string>{});
    fs::copy_file(before, path);
    ASSERT_EQ(fixture::Update(path).outcome, exports::FileWrite::Written);
    const readings::Looks looks = readings::LooksOf(path);
    ASSERT_EQ(looks.readings.size(), 1u);
    EXPECT_EQ(Fields(looks.readings[0].at("Mine!B1"))[0], "x0.0");
    for (const auto& [cell, look] : looks.readings[0]) {
      if (OfTheProgram(cell)) {
        EXPECT_NE(Fields(look)[0], "x0.0") << cell;
      }
    }
  }
}

// The program's sheets, their cells' formats written in other forms of
// their numbers by another program: the next update asks nothing, and the
// workbook reads back as it was written.
TEST(StylesOwnEntriesTest, TheProgramsCellsNamingTheirFormatsOtherwiseAreKnownAgain) {
  TempFolder folder;
  const std::string path = folder.File("ours.xlsx");
  ASSERT_TRUE(fixture::Write(path, fixture::UsersWorkbook(PartOfCellFormats(""), 1)));
  ASSERT_EQ(fixture::Update(path).outcome, exports::FileWrite::Written);
  fixture::Parts parts;
  const exports::ZipReader zip(path, 1 << 24);
  for (const std::string& name : zip.EntryNames()) {
    std::string bytes = zip.Read(name).value_or("");
    for (size_t at = 0; name.find("worksheets/") != std::string::npos && (at = bytes.find(" s=\"", at)) != std::string::npos;) {
      bytes.insert(at + 4, at % 2 == 0 ? " +0" : "\t");
      at += 4;
    }
    parts.emplace_back(name, bytes);
  }
  ASSERT_TRUE(fixture::Write(path, parts));
  const fixture::Updated updated = fixture::Update(path);
  ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
  EXPECT_EQ(updated.lost, std::vector<std::string>{});
  ASSERT_TRUE(fixture::Write(path, parts));
  exports::LoadedWorkbook loaded;
  std::string problem;
  ASSERT_EQ(exports::LoadWorkbook(path, loaded, problem), exports::LoadStatus::Loaded) << problem;
  EXPECT_EQ(loaded.lost, std::vector<std::string>{});
  const auto sheet = std::find_if(loaded.workbook.sheets.begin(), loaded.workbook.sheets.end(),
                                  [](const exports::Sheet& s) { return s.name == "Detail"; });
  ASSERT_NE(sheet, loaded.workbook.sheets.end());
  const exports::SheetCell& number = sheet->rows.at(1).at(0);
  EXPECT_TRUE(number.border && number.grouped && number.decimals == 2 && !number.bold);
  EXPECT_TRUE(sheet->rows.at(1).at(1).bold);
}

}  // namespace
}  // namespace export_test::styles_alternatives
