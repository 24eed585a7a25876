// The program's cells in another program's styles part, as rules over many
// styles parts: parts made by a generator (each table's first entry, or its
// only one, as it stands, in markup-compatibility alternatives alike or of
// different lengths, with an empty fallback, inside an unknown element of
// the compatibility namespace or of an ignorable one; of the content this
// program writes or another; number format ids 0 to 163 defined or not,
// with a fixed seed), each updated three times. After the first update the
// styles part stays as it is; every cell the program wrote looks (number
// format, font, fill, border, alignment) as it looks in a new workbook of
// the program's, in every reading of the alternatives; every cell of the
// user's looks as before; nothing is asked. And the edits of parts whose
// elements are written in each form XML allows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "export/HostileWorkbooks.h"
#include "export/StylesFixture.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/workbook/zip/ZipWriter.h"
#include "support/RunProgram.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

const std::string kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const std::string kX14ac = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";

// ---- The generator ------------------------------------------------------------

enum Table { kNumFmts, kFonts, kFills, kBorders, kCellStyleXfs, kCellXfs, kDxfs, kTables };
const char* const kTableNames[kTables] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "dxfs"};
// How the table's first entry stands (or the whole table, in alternatives
// of which the choice gives one entry more).
enum Wrap {
  kBare,
  kAlike,
  kChoiceLonger,
  kFallbackLonger,
  kEmptyFallback,
  kUnknownWrapper,
  kIgnorableWrapper,
  kWholeTable,
  kWraps
};
const char* const kWrapNames[kWraps] = {"as it is",
                                        "in alternatives alike",
                                        "with a longer choice",
                                        "with a longer fallback",
                                        "with an empty fallback",
                                        "in an unknown mc: element",
                                        "in an ignorable namespace's element",
                                        "in a table given in alternatives of different lengths"};

struct Form {
  int table = 0;
  bool only = false;     // the table's only entry, else its first of several
  int wrap = kBare;
  bool theirs = false;   // of content other than the program's
  std::string shape;     // said when a check fails
  std::string styles;    // the part
  int formats = 0;       // cell formats the user's cells take
};

// The first entry of each table, of the content the program writes (or the
// workbook's default: none of a cell format) and of another.
std::string FirstEntry(int table, bool theirs, const std::string& idZero) {
  switch (table) {
    case kNumFmts:
      return theirs ? "<numFmt numFmtId=\"0\" formatCode=\"" + idZero + "\"/>"
                    : "<numFmt numFmtId=\"164\" formatCode=\"0.0\"/>";
    case kFonts:
      return theirs ? "<font><sz val=\"10\"/><color rgb=\"FFFF0000\"/><name val=\"Arial\"/></font>"
                    : "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
    case kFills:
      return theirs ? "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/>"
                      "</patternFill></fill>"
                    : "<fill><patternFill patternType=\"none\"/></fill>";
    case kBorders: {
      if (!theirs) return "<border><left/><right/><top/><bottom/><diagonal/></border>";
      std::string sides;
      for (const char* side : {"left", "right", "top", "bottom"}) {
        sides += std::string("<") + side + " style=\"dotted\"><color auto=\"1\"/></" + side + ">";
      }
      return "<border>" + sides + "<diagonal/></border>";
    }
    case kCellStyleXfs:
      return theirs ? "<xf numFmtId=\"2\" fontId=\"1\" fillId=\"2\" borderId=\"1\" applyAlignment=\"1\">"
                      "<alignment horizontal=\"center\" wrapText=\"1\"/></xf>"
                    : "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
    case kCellXfs:
      return theirs ? "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"2\" xfId=\"0\" applyFill=\"1\">"
                      "<alignment horizontal=\"center\"/></xf>"
                    : "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    default:
      return theirs ? "<dxf><numFmt numFmtId=\"0\" formatCode=\"0.000\"/><fill><patternFill><bgColor rgb=\"FFFFFF00\"/>"
                      "</patternFill></fill></dxf>"
                    : "<dxf><font><b/></font></dxf>";
  }
}

// The entries after the first: some of the program's content (a bold font,
// a thin border, a cell format of its own), some of another.
std::vector<std::string> LaterEntries(int table) {
  switch (table) {
    case kFonts:
      return {"<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>",
              "<font><i/><sz val=\"12\"/><name val=\"Times New Roman\"/></font>"};
    case kFills:
      return {"<fill><patternFill patternType=\"gray125\"/></fill>",
              "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF0000FF\"/></patternFill></fill>"};
    case kBorders:
      return {"<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/></right>"
              "<top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom>"
              "<diagonal/></border>",
              "<border><left style=\"thick\"><color rgb=\"FFFF0000\"/></left><right/><top/><bottom/><diagonal/></border>"};
    case kCellStyleXfs: return {"<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\"/>"};
    case kCellXfs:
      return {"<xf numFmtId=\"4\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\"/>",
              "<xf numFmtId=\"14\" fontId=\"2\" fillId=\"1\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>",
              "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"};
    case kDxfs: return {"<dxf><numFmt numFmtId=\"170\" formatCode=\"0.0\"/></dxf>"};
    default: return {};
  }
}

// The entry as the wrap puts it; `more` is the entry a longer alternative
// gives besides.
std::string Wrapped(const std::string& entry, const std::string& more, int wrap, bool pairedFallback) {
  const std::string choice = "<mc:Choice Requires=\"x14ac\">";
  switch (wrap) {
    case kAlike:
      return "<mc:AlternateContent>" + choice + entry + "</mc:Choice><mc:Fallback>" + entry +
             "</mc:Fallback></mc:AlternateContent>";
    case kChoiceLonger:
      return "<mc:AlternateContent>" + choice + entry + more + "</mc:Choice><mc:Fallback>" + entry +
             "</mc:Fallback></mc:AlternateContent>";
    case kFallbackLonger:
      return "<mc:AlternateContent>" + choice + entry + "</mc:Choice><mc:Fallback>" + entry + more +
             "</mc:Fallback></mc:AlternateContent>";
    case kEmptyFallback:
      return "<mc:AlternateContent>" + choice + entry + "</mc:Choice>" +
             (pairedFallback ? "<mc:Fallback></mc:Fallback>" : "<mc:Fallback/>") + "</mc:AlternateContent>";
    case kUnknownWrapper: return "<mc:Wrapped>" + entry + "</mc:Wrapped>";
    case kIgnorableWrapper: return "<x14ac:wrapped>" + entry + "</x14ac:wrapped>";
    default: return entry;
  }
}

// Each element name without a prefix given the prefix.
std::string Prefixed(const std::string& xml, const std::string& prefix) {
  std::string out;
  for (size_t at = 0; at < xml.size(); ++at) {
    out += xml[at];
    if (xml[at] != '<' || at + 1 >= xml.size() || xml[at + 1] == '?') continue;
    size_t name = at + 1;
    if (xml[name] == '/') out += xml[name++];
    size_t end = name;
    while (end < xml.size() && std::isalnum(static_cast<unsigned char>(xml[end]))) ++end;
    if (xml[end] != ':') out += prefix;
    at = name - 1;
  }
  return out;
}

// The forms: every table x its only or first entry x each wrap x the
// program's content or another, twice, the rest drawn with a fixed seed:
// the number formats of ids 0 to 163 the part defines (id 0 in turn as "",
// as "0.000", as General and left undefined), the content of the other
// tables' first entries, a prefix on the part's elements.
std::vector<Form> Forms() {
  std::mt19937 random(20261218);
  const std::vector<std::string> codes = {"",       "0.000", "General", "0",        "0.00", "#,##0",
                                          "#,##0.00", "0.0%", "mm-dd-yy", "@",        "0.0",  "#,##0.000"};
  const std::vector<std::string> idZero = {"", "0.000", "General", "-"};
  std::vector<Form> forms;
  for (int round = 0; round < 2; ++round) {
    for (int table = 0; table < kTables; ++table) {
      for (int only = 0; only < 2; ++only) {
        for (int wrap = 0; wrap < kWraps; ++wrap) {
          for (int theirs = 0; theirs < 2; ++theirs) {
            Form form;
            form.table = table;
            form.only = only != 0;
            form.wrap = wrap;
            form.theirs = theirs != 0;
            const std::string zero = idZero[forms.size() % idZero.size()];
            std::map<long, std::string> defined;
            if (zero != "-") defined[0] = zero;
            for (long id = 1; id <= 4; ++id) {
              if (random() % 3 == 0) defined[id] = codes[random() % codes.size()];
            }
            for (int k = 0; k < 3; ++k) defined[5 + static_cast<long>(random() % 159)] = codes[random() % codes.size()];
            std::string tables[kTables];
            for (int t = 0; t < kTables; ++t) {
              const bool theirsHere = t == table ? form.theirs : random() % 2 == 0;
              std::string first = FirstEntry(t, theirsHere, zero == "-" ? "0.000" : zero);
              std::vector<std::string> later = LaterEntries(t);
              if (t == kNumFmts) {
                if (t == table) defined.erase(form.theirs ? 0 : 164);
                for (const auto& [id, code] : defined) {
                  later.push_back("<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>");
                }
                if (t != table) {
                  if (later.empty()) continue;
                  first = later.front();
                  later.erase(later.begin());
                }
              }
              const std::string more = later.empty() ? first : later.front();
              std::string entries = t == table ? Wrapped(first, more, wrap, random() % 2 == 0) : first;
              if (t != table || !form.only) {
                for (const std::string& entry : later) entries += entry;
              }
              const size_t count = 1 + (t != table || !form.only ? later.size() : 0);
              const auto tableOf = [&](const std::string& given, size_t n) {
                return "<" + std::string(kTableNames[t]) + " count=\"" + std::to_string(n) + "\">" + given + "</" +
                       kTableNames[t] + ">";
              };
              tables[t] = tableOf(entries, count);
              if (t == table && wrap == kWholeTable) {
                tables[t] = "<mc:AlternateContent><mc:Choice Requires=\"x14ac\">" + tableOf(entries + more, count + 1) +
                            "</mc:Choice><mc:Fallback>" + tableOf(entries, count) + "</mc:Fallback></mc:AlternateContent>";
              }
            }
            form.styles = "<styleSheet xmlns=\"" + std::string(hostile::kMain) + "\" xmlns:mc=\"" + kMc +
                          "\" xmlns:x14ac=\"" + kX14ac + "\" mc:Ignorable=\"x14ac\">" + tables[kNumFmts] +
                          tables[kFonts] + tables[kFills] + tables[kBorders] + tables[kCellStyleXfs] +
                          tables[kCellXfs] + "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
                          "builtinId=\"0\"/></cellStyles>" + tables[kDxfs] + "</styleSheet>";
            const bool prefixed = random() % 4 == 0;
            if (prefixed) {
              form.styles = Prefixed(form.styles, "x:");
              const size_t at = form.styles.find("xmlns=");
              form.styles.replace(at, 6, "xmlns:x=");
            }
            form.formats = 6;
            form.shape = std::string(kTableNames[table]) + ": its " + (form.only ? "only" : "first") + " entry " +
                         kWrapNames[wrap] + ", " + (form.theirs ? "of another content" : "of the program's content") +
                         ", id 0 " + (zero == "-" ? "undefined" : "\"" + zero + "\"") +
                         (prefixed ? ", prefixed" : "") + " (round " + std::to_string(round) + ")";
            forms.push_back(std::move(form));
          }
        }
      }
    }
  }
  return forms;
}

class StylesRulesTest : public ::testing::TestWithParam<size_t> {
 protected:
  TempFolder folder_;
};

constexpr size_t kSlices = 6;

// The rules over the generated styles parts, a slice of them each: the
// forms i with i % kSlices the slice, so that the suite's shards share them.
TEST_P(StylesRulesTest, TheProgramsCellsNameOnlyItsOwnEntriesFoundAgainByTheirContent) {
  const std::vector<Form> forms = Forms();
  ASSERT_GE(forms.size(), 300u);
  const std::string fresh = folder_.File("fresh.xlsx");
  styles_fixture::WriteOwnWorkbook(fresh);
  std::vector<std::string> paths = {fresh};
  std::vector<const Form*> tried;
  for (size_t i = GetParam(); i < forms.size(); i += kSlices) {
    const Form& form = forms[i];
    SCOPED_TRACE(form.shape);
    const std::string before = folder_.File(std::to_string(i) + "-before.xlsx");
    const std::string path = folder_.File(std::to_string(i) + ".xlsx");
    ASSERT_TRUE(styles_fixture::Write(before, styles_fixture::UsersWorkbook(form.styles, form.formats)));
    fs::copy_file(before, path);
    std::string first;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("update " + std::to_string(round));
      const styles_fixture::Updated updated = styles_fixture::Update(path);
      ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
      EXPECT_EQ(updated.lost, std::vector<std::string>{});
      const std::string styles = styles_fixture::Entry(path, "xl/styles.xml");
      if (round == 1) first = styles;
      EXPECT_TRUE(styles == first) << styles << "\nafter the first update was\n" << first;
    }
    ExpectSoundPackage(path, before);
    paths.push_back(before);
    paths.push_back(path);
    tried.push_back(&form);
  }
  const Looks looks = LooksOf(paths, folder_.File("looks.err"));
  for (size_t k = 0; k < tried.size(); ++k) {
    SCOPED_TRACE(tried[k]->shape);
    ExpectLooks(looks[1 + 2 * k], looks[2 + 2 * k], looks[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Slices, StylesRulesTest, ::testing::Range<size_t>(0, kSlices));

// An element written in each form XML allows for one of no children: closed
// by itself, an open and a close tag, whitespace between them, a prefix,
// namespaces on several lines.
std::vector<std::pair<std::string, std::string>> ElementForms(const std::string& name, const std::string& attributes) {
  return {{"closed by itself", "<" + name + attributes + "/>"},
          {"an open and a close tag", "<" + name + attributes + "></" + name + ">"},
          {"whitespace inside", "<" + name + attributes + ">\r\n  \t\n</" + name + ">"},
          {"namespaces on several lines", "<" + name + "\n    " + attributes + "\n  ></" + name + "\n>"}};
}

// Every edit of the program's is well-formed however the elements it edits
// are written: the styles part's element and each table in it, and the
// core properties' element, each empty in each form, plain and prefixed.
// Updated three times, each is written sound, nothing is asked, the styles
// part stays as the first update left it, and the program's cells look as
// in a new workbook.
TEST(StylesFormsTest, EachEditIsWellFormedForEachFormOfAnEmptyElement) {
  TempFolder folder;
  const std::string fresh = folder.File("fresh.xlsx");
  styles_fixture::WriteOwnWorkbook(fresh);
  const std::string main = " xmlns=\"" + std::string(hostile::kMain) + "\" xmlns:mc=\"" + kMc + "\"";
  const std::string prefixed = " xmlns:x=\"" + std::string(hostile::kMain) + "\"";
  const std::string core = " xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
  struct Case {
    std::string shape, styles, core;
  };
  std::vector<Case> cases;
  for (const auto& [form, root] : ElementForms("styleSheet", main)) cases.push_back({"the styles' element, " + form, root, ""});
  for (const auto& [form, root] : ElementForms("x:styleSheet", prefixed)) {
    cases.push_back({"the styles' element prefixed, " + form, root, ""});
  }
  for (const char* table : {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs"}) {
    for (const auto& [form, element] : ElementForms(table, " count=\"0\"")) {
      cases.push_back({std::string("the table ") + table + ", " + form, "<styleSheet" + main + ">" + element + "</styleSheet>", ""});
    }
    for (const auto& [form, element] : ElementForms(std::string("x:") + table, " count=\"0\"")) {
      cases.push_back({std::string("the table ") + table + " prefixed, " + form,
                       "<x:styleSheet" + prefixed + ">" + element + "</x:styleSheet>", ""});
    }
  }
  for (const auto& [form, root] : ElementForms("cp:coreProperties", core)) {
    cases.push_back({"the core properties' element, " + form, "<styleSheet" + main + "/>", root});
  }
  std::vector<std::string> paths = {fresh};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].shape);
    const std::string before = folder.File(std::to_string(i) + "-before.xlsx");
    const std::string path = folder.File(std::to_string(i) + ".xlsx");
    ASSERT_TRUE(styles_fixture::Write(before, styles_fixture::UsersWorkbook(cases[i].styles, 1, cases[i].core)));
    fs::copy_file(before, path);
    std::string first;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("update " + std::to_string(round));
      const styles_fixture::Updated updated = styles_fixture::Update(path);
      ASSERT_EQ(updated.outcome, exports::FileWrite::Written) << updated.problem;
      EXPECT_EQ(updated.lost, std::vector<std::string>{});
      ExpectSoundPackage(path, before);
      if (round == 1) first = styles_fixture::Entry(path, "xl/styles.xml");
      EXPECT_EQ(styles_fixture::Entry(path, "xl/styles.xml"), first);
    }
    paths.push_back(before);
    paths.push_back(path);
  }
  const Looks looks = LooksOf(paths, folder.File("looks.err"));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].shape);
    ExpectLooks(looks[1 + 2 * i], looks[2 + 2 * i], looks[0]);
  }
}

}  // namespace
}  // namespace export_test
