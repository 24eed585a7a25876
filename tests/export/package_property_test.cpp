// Exports into generated workbook packages, with the package check
// (PackageCheck.h) as the oracle: core parts of each content type, element
// and name, named by core-properties relationships of each form (or by
// none); styles relationships naming parts of each element and type,
// reached by other relationships or not; a part of the user's named of each
// class of characters a part name may hold or not; the user's sheet of the
// program's live sheet's name; and the workbook in folders of each class of
// name. Each package is exported into once and then twice more as live
// update does (its live sheet found and written again, its own title
// kept): no question is asked, every write is taken by the check with no
// fault the package did not have (none at all where it had none), every
// part of the user's is kept byte for byte as stored, and every part the
// program makes has a name a part may have. The one package the export
// refuses (a part of a type of its own that only a styles relationship
// reaches) is refused saying so, and left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "export/PackageFixture.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/update/WorkbookUpdate.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/xml/XmlParts.h"
#include "support/FileBytes.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;
using hostile::Text;

const char* const kEstimate = "Estimate1";
const std::string kDataRelationship = "http://example.com/relationships/data";
const std::string kThemeType = "application/vnd.openxmlformats-officedocument.theme+xml";
const std::string kCoreRoot = "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                              "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>theirs"
                              "</dc:creator></cp:coreProperties>";
const std::string kNotesRoot = "<notes xmlns=\"http://example.com/notes\"><note>keep me</note></notes>";

// The program's sheets: the heading, and Detail, live (its marker in A1),
// with a number of two decimals.
std::vector<exports::Sheet> ProgramSheets() {
  exports::Sheet heading = NamedSheet("Estimate1 Info");
  heading.rows[0][0] = TextCell(kEstimate);
  heading.rows[0][0].bold = true;
  exports::Sheet detail = NamedSheet("Detail");
  detail.comment = exports::LiveMarkerText();
  detail.rows[0][0] = {.text = std::string("1,234.50"), .number = true, .value = 1234.5, .decimals = 2, .grouped = true};
  return {heading, detail};
}

// One export into the workbook as the program makes it (the first, or one
// of live update: the live sheet found, and the title given only where the
// workbook has none); empty when it was written with no question, else
// what was asked or what failed.
std::string ExportedWithoutAQuestion(const std::string& path, bool first) {
  exports::WorkbookUpdate update;
  std::string problem;
  if (update.Read(path, problem) != exports::UpdateRead::Read) return "asked to replace it: " + problem;
  if (!first && update.LiveSheets() != std::vector<std::string>{"Detail"}) return "its live sheet was not found";
  const std::vector<exports::Sheet> sheets = ProgramSheets();
  if (update.Prepare({sheets[0].name, sheets[1].name}, {false, false}, problem) != exports::UpdateRead::Read) {
    return "asked to replace it: " + problem;
  }
  if (!update.Lost().empty()) return "asked whether " + update.Lost().front() + " may be lost";
  if (exports::TitleOfAnotherEstimate(update.Title(), kEstimate)) return "asked over another estimate's title";
  const std::string title = update.Title().empty() ? exports::WorkbookTitle(kEstimate) : std::string();
  if (update.Write(sheets, title, problem) != exports::FileWrite::Written) return "not written: " + problem;
  return {};
}

// ---- The generator --------------------------------------------------------

// A package being made: the sound one of two sheets (PackageFixture.h)
// changed by each choice, the parts it leaves out, and the parts the export
// may edit (the parts that list the package's parts and sheets, its styles
// and core properties), every other one the user's.
struct Generated {
  Package package;
  std::set<std::string> left;  // of the sound package's own parts
  std::set<std::string> editable = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                    "xl/_rels/workbook.xml.rels"};
  std::string relationshipNamed;  // the part the core-properties relationship names
  std::string refusal;            // why the export refuses the package, where it does
  std::string words;

  void Add(const std::string& name, const std::string& text, const std::string& type) {
    package.more.push_back({name, Text(text)});
    if (!type.empty()) package.overrides += Override(name, type);
  }
  void Retype(const std::string& name, const std::string& type) {
    package.overrides = WithReplaced(package.overrides, Override(name, exports::kStylesType), "");
    package.overrides = WithReplaced(package.overrides, Override(name, exports::kCorePropertiesType), "");
    if (!type.empty()) package.overrides += Override(name, type);
  }
  // The workbook's parts moved from xl/ into another folder.
  void MoveWorkbook(const std::string& folder) {
    const auto moved = [&](std::string text) {
      for (size_t at = text.find("xl/"); at != std::string::npos; at = text.find("xl/", at + folder.size())) {
        text.replace(at, 3, folder);
      }
      return text;
    };
    for (std::string* text : {&package.overrides, &package.rootRels, &package.workbookRels, &refusal}) *text = moved(*text);
    for (hostile::Part& part : package.more) part.name = moved(part.name);
    for (std::set<std::string>* names : {&left, &editable}) {
      std::set<std::string> now;
      for (const std::string& name : *names) now.insert(moved(name));
      *names = now;
    }
    folder_ = folder;
  }
  std::vector<hostile::Part> Parts() const {
    Package own = package;
    own.more.clear();
    std::vector<hostile::Part> parts = own.Parts();
    for (hostile::Part& part : parts) {
      if (part.name.starts_with("xl/")) part.name = folder_ + part.name.substr(3);
    }
    std::erase_if(parts, [&](const hostile::Part& part) { return left.count(part.name) != 0; });
    parts.insert(parts.end(), package.more.begin(), package.more.end());
    return parts;
  }

 private:
  std::string folder_ = "xl/";
};

// The core part: its content type (none: its extension's default, any
// XML), its element, and where the package's core-properties relationship
// points.
struct CoreType {
  const char* words;
  std::string type;
};

const std::vector<CoreType>& CoreTypes() {
  static const std::vector<CoreType> kTypes = {
      {"typed as core properties", exports::kCorePropertiesType},
      {"typed as any XML by its extension", ""},
      {"typed as text/xml", "text/xml"},
      {"typed as data", "application/octet-stream"},
  };
  return kTypes;
}

struct CoreTarget {
  const char* words;
  std::string part;    // where the core part is, when the file has it
  std::string target;  // what the relationship names ("-": none; "http:" marked External)
};

const std::vector<CoreTarget>& CoreTargets() {
  static const std::vector<CoreTarget> kTargets = {
      {"named as it is", "docProps/core.xml", "docProps/core.xml"},
      {"named from the package's root", "docProps/core.xml", "/docProps/core.xml"},
      {"named through a dot segment", "docProps/core.xml", "docProps/./core.xml"},
      {"elsewhere", "meta/props.xml", "/meta/props.xml"},
      {"under sub-delimiters", "docProps/core(1);v=2.xml", "docProps/core(1);v=2.xml"},
      {"reached by nothing, the relationship naming a missing part", "docProps/core.xml", "docProps/gone.xml"},
      {"reached by nothing, the relationship naming a space", "docProps/core.xml", "docProps/core x.xml"},
      {"reached by nothing, the relationship naming brackets", "docProps/core.xml", "docProps/core[1].xml"},
      {"reached by nothing, the relationship naming a dot segment's end", "docProps/core.xml", "docProps/core."},
      {"reached by nothing, no relationship", "docProps/core.xml", "-"},
      {"reached by nothing, the relationship naming another file", "docProps/core.xml", "http://x/core.xml"},
  };
  return kTargets;
}

// The styles relationship's part: its element, its type, and what else
// reaches it.
struct StylesRoot {
  const char* words;
  std::string part, text, ownType, otherKind;  // otherKind: the relationship of its kind
};

const std::vector<StylesRoot>& StylesRoots() {
  static const std::vector<StylesRoot> kRoots = {
      {"the styles' element", "xl/styles.xml", "", "text/xml", "customXml"},
      {"a worksheet's element", "xl/worksheets/sheet7.xml", hostile::SheetHead() + hostile::SheetTail(),
       exports::kWorksheetType, "worksheet"},
      {"a theme's element", "xl/theme/theme1.xml",
       "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\"/>", kThemeType,
       "theme"},
      {"another element", "xl/notes.xml", kNotesRoot, "application/vnd.example.notes+xml", "customXml"},
  };
  return kRoots;
}

const char* const kStylesTypes[] = {"typed as styles", "typed as any XML by its extension", "typed as its own kind"};
const char* const kStylesReach[] = {"reached by the styles relationship alone", "reached by a relationship of its kind too",
                                    "reached by its own relationship too"};

// A part of the user's, reached by a relationship of the package, named of
// one class of characters.
const std::vector<std::string>& DataNames() {
  static const std::vector<std::string> kNames = {
      // Names a part may have.
      "docProps/a-b_c~d.9.bin", "docProps/x!$&'()*+,;=.bin", "docProps/x:y@z.bin", "docProps/x%20y%C3%A9.bin",
      "docProps/x%2a%5B%7b.bin",
      // Names no part may have.
      "docProps/x y.bin", "docProps/x[1].bin", "docProps/x|y{z}.bin", "docProps/x\"<y>.bin", "docProps/x`^.bin",
      "docProps/caf\xC3\xA9.bin", "docProps/%61bc.bin", "docProps/a%2Fb.bin", "docProps/a%5cb.bin",
      "docProps/a%zz.bin", "docProps/x.bin.", "docProps/x./y.bin", "docProps/a\\b.bin"};
  return kNames;
}

// A case, its choices drawn. Two in five are drawn among the choices the
// check takes as sound alone (each table's first), so that many packages
// are sound before the export.
Generated MakeCase(std::mt19937& draw) {
  const auto pick = [&](size_t count) { return static_cast<size_t>(draw() % count); };
  const bool sound = pick(5) < 2;
  const auto choose = [&](size_t soundOnes, size_t count) { return pick(sound ? soundOnes : count); };
  Generated g;
  Package& p = g.package;
  std::string words = sound ? "a sound package: " : "";

  // The core part.
  const CoreType& coreType = CoreTypes()[choose(1, CoreTypes().size())];
  const bool coreRoot = choose(1, 2) == 0;
  const CoreTarget& target = CoreTargets()[choose(5, CoreTargets().size())];
  const bool coreThere = choose(1, 3) != 2;
  const bool coreNameTaken = target.part != "docProps/core.xml" && pick(2) == 0;
  words += std::string("a core part ") + (coreThere ? "" : "missing, ") + coreType.words + ", " +
           (coreRoot ? "of its element" : "of another") + ", " + target.words;
  g.left.insert("docProps/core.xml");
  p.overrides = WithReplaced(p.overrides, Override("docProps/core.xml", exports::kCorePropertiesType), "");
  if (coreThere) {
    g.Add(target.part, coreRoot ? kCoreRoot : kNotesRoot, coreType.type);
    const bool xml = coreType.type.empty() || coreType.type == "text/xml";
    if (coreType.type == exports::kCorePropertiesType || (xml && coreRoot)) g.editable.insert(target.part);
  }
  const std::string coreRelationship = Relationship("rId2", kPackageRel + "core-properties", "docProps/core.xml");
  std::string coreNow;
  if (target.target.starts_with("http:")) {
    coreNow = "<Relationship Id=\"rId2\" Type=\"" + kPackageRel + "core-properties\" Target=\"" + target.target +
              "\" TargetMode=\"External\"/>";
  } else if (target.target != "-") {
    coreNow = Relationship("rId2", kPackageRel + "core-properties", exports::Escaped(target.target));
    g.relationshipNamed = exports::ResolvePartName("", target.target);
  }
  p.rootRels = WithReplaced(p.rootRels, coreRelationship, coreNow);
  if (coreNameTaken) {
    words += ", docProps/core.xml the user's data";
    g.Add("docProps/core.xml", "their data", "application/octet-stream");
    p.rootRels += Relationship("rId8", kDataRelationship, "docProps/core.xml");
  }

  // The styles relationship's part.
  const StylesRoot& root = StylesRoots()[choose(1, StylesRoots().size())];
  const size_t stylesType = choose(1, 3), reach = pick(3);
  const bool absolute = pick(2) == 0;
  words += std::string("; a styles relationship ") + (absolute ? "from the root " : "") + "naming a part of " +
           root.words + ", " + kStylesTypes[stylesType] + ", " + kStylesReach[reach];
  const std::string stylesName = root.part;
  if (stylesName != "xl/styles.xml") {
    g.Add(stylesName, root.text, "");
    const bool besides = pick(2) == 0;
    if (!besides) g.left.insert("xl/styles.xml");
    if (besides) words += ", the styles part besides reached by nothing";
    if (besides) g.editable.insert("xl/styles.xml");
  }
  const std::string type = stylesType == 0 ? exports::kStylesType : stylesType == 1 ? std::string() : root.ownType;
  g.Retype(stylesName, type);
  // The styles' element typed as styles or as any XML is the styles part.
  if (stylesName == "xl/styles.xml") g.editable.insert(stylesName);
  p.workbookRels = WithReplaced(p.workbookRels, "Target=\"styles.xml\"",
                                "Target=\"" + (absolute ? "/" + stylesName : stylesName.substr(3)) + "\"");
  // A part of a type other than any XML's that only the styles relationship
  // reaches (not its own) cannot be left reached by nothing.
  if (stylesName != "xl/styles.xml" && stylesType != 1 && reach != 1) {
    g.refusal = "not written: cannot be exported into: its styles relationship names the part " + stylesName +
                ", which holds no styles and which nothing else reaches";
  }
  if (reach == 1) p.workbookRels += Relationship("rId8", kOfficeRel + root.otherKind, stylesName.substr(3));
  if (reach == 2) {
    const std::string self = Relationship("rId1", kOfficeRel + root.otherKind, stylesName.substr(stylesName.rfind('/') + 1));
    g.Add(exports::RelationshipsPart(stylesName), kRelsHead + self + "</Relationships>", "");
  }

  // A part of the user's named of one class of characters.
  const std::string& data = DataNames()[choose(5, DataNames().size())];
  words += "; a part of the user's named " + data;
  g.Add(data, "the user's data", "");
  p.rootRels += Relationship("rId9", kDataRelationship, exports::Escaped(data));
  // The user's second sheet, named as the program's live sheet, which the
  // export writes over where it is.
  if (pick(2) == 0) {
    words += "; the user's sheet Detail written over";
    p.sheets = WithReplaced(p.sheets, "name=\"Yours\"", "name=\"Detail\"");
    g.editable.insert("xl/worksheets/sheet2.xml");
  }
  // The workbook's folder, of unreserved characters or not, lawful or not.
  const char* const folders[] = {"xl/", "x(l)/", "xl/", "x l/"};
  const std::string folder = folders[choose(2, 4)];
  if (folder != "xl/") {
    words += "; the workbook in " + folder;
    g.MoveWorkbook(folder);
  }
  g.words = words;
  return g;
}

// Whether a name is made of unreserved characters alone, as the program
// makes its names.
bool Unreserved(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string_view("-._~/").find(c) != std::string_view::npos;
  });
}

constexpr int kShares = 8;           // tests the suite's shards share out
constexpr int kCasesPerShare = 20;

class PackagePropertyTest : public ::testing::TestWithParam<int> {
 protected:
  TempFolder folder_;
};

// Exports into the generated package three times, as the test below says.
void ExpectEveryExportSound(const Generated& g, const std::string& original, const std::string& path) {
  ASSERT_TRUE(hostile::WriteZip(original, g.Parts()));
  fs::copy_file(original, path, fs::copy_options::overwrite_existing);
  if (!g.refusal.empty()) {
    EXPECT_EQ(ExportedWithoutAQuestion(path, true), g.refusal);
    EXPECT_EQ(test_support::ReadBytes(path), test_support::ReadBytes(original));
    return;
  }
  const std::vector<std::string> before = exports::PackageFaults(original, true);
  const std::map<std::string, StoredPart> stored = StoredParts(original);
  std::set<std::string> first;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("export " + std::to_string(round));
    ASSERT_EQ(ExportedWithoutAQuestion(path, round == 1), "");
    const std::vector<std::string> after = exports::PackageFaults(path, true);
    EXPECT_EQ(exports::NewFault(before, after), "");
    if (before.empty()) {
      EXPECT_EQ(after, std::vector<std::string>{});
    }
    const std::map<std::string, StoredPart> now = StoredParts(path);
    for (const auto& [name, part] : stored) {
      if (g.editable.count(name) != 0) continue;
      const auto kept = now.find(name);
      EXPECT_TRUE(kept != now.end() && kept->second == part) << name << " is not kept as it was stored";
    }
    std::set<std::string> names;
    for (const auto& [name, part] : now) {
      names.insert(name);
      if (stored.count(name) != 0) continue;
      EXPECT_TRUE(LawfulName(name)) << name;
      EXPECT_TRUE(Unreserved(name) || name == g.relationshipNamed ||
                  stored.count(exports::SourceOfRelationships(name)) != 0)
          << name;
    }
    if (round == 1) first = names;
    EXPECT_EQ(names, first);
  }
}

// Each generated package, exported into three times: no question asked,
// the check taking each write with no fault the package did not have (none
// where it had none), every part of the user's as it was stored, every part
// made under a name a part may have (of unreserved characters, but the one
// a core-properties relationship gives and the relationships part of a part
// there), and nothing more after the first;
// or, where a part that only a styles relationship reaches is of a type of
// its own, a refusal saying so, the workbook left as it was.
TEST_P(PackagePropertyTest, EveryExportIntoAGeneratedPackageIsSoundAndAsksNothing) {
  std::mt19937 draw(20250607);
  for (int n = 0; n < kShares * kCasesPerShare; ++n) {
    const Generated g = MakeCase(draw);  // every case drawn, so that each share's are the same
    if (n % kShares != GetParam()) continue;
    SCOPED_TRACE("case " + std::to_string(n) + ": " + g.words);
    ExpectEveryExportSound(g, folder_.File("original.xlsx"), folder_.File("Estimate1.xlsx"));
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, PackagePropertyTest, ::testing::Range(0, kShares));

}  // namespace
}  // namespace export_test
