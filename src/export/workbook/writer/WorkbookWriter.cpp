// Writing a workbook model as a new .xlsx file: the package's parts made
// here and zipped straight into the replacing writer's output. A grid sheet
// is tabulated when its turn comes and streamed row by row.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "core/DisplayNames.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "export/FileReplace.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/writer/SheetParts.h"
#include "export/workbook/writer/SheetXml.h"
#include "export/workbook/WorkbookFile.h"
#include "export/workbook/xml/XmlParts.h"
#include "export/workbook/zip/ZipWriter.h"

namespace exports {

namespace {

// Builds the whole package in one pass. WriteWorkbook first refuses an empty workbook or unusable
// sheet names, then gives WriteReplacingWith a callback that runs PackageWriter and, if that
// succeeds, NewFileIsSound. PackageWriter plans the names of sheet, comment, drawing and media
// parts before it writes anything, so the content types, the sheets' parts and the media agree on
// them. A failure travels up as false, with its reason in the caller's `problem`, which the steps
// share.
const char* const kMain = kSpreadsheetNamespace;
const char* const kRelationships = kRelationshipsNamespace;

// ---- Styles: one fixed table, so that a sheet copied from an older file of
// this program keeps its meaning ------------------------------------------------

constexpr int kFormats = kNumberFormats;

// Format 0 is the built-in general format; the others get ids from 164 up, since lower ids are
// reserved for built-in formats. Format 3, for example, becomes 166.
int FormatId(int format) { return format == 0 ? 0 : 163 + format; }

std::string MakeStylesPart() {
  std::string numFmts;
  // Starts at 1 because a built-in format needs no numFmt entry, which is why the count written
  // below is kFormats - 1.
  for (int f = 1; f < kFormats; ++f) {
    numFmts += "<numFmt numFmtId=\"" + std::to_string(FormatId(f)) + "\" formatCode=\"" + NumberFormatCode(f) + "\"/>";
  }
  std::string xfs;
  // A cell names its format by position in this list, so the nesting of the loops fixes what each
  // index means: 4 * format + 2 * bold + border. Format 2 in bold without a border is 4 * 2 + 2 +
  // 0 = 10. Another order would change the look of cells already written with these indexes.
  for (int f = 0; f < kFormats; ++f) {
    for (int bold = 0; bold < 2; ++bold) {
      for (int border = 0; border < 2; ++border) {
        xfs += "<xf numFmtId=\"" + std::to_string(FormatId(f)) + "\" fontId=\"" + std::to_string(bold) +
               "\" fillId=\"0\" borderId=\"" + std::to_string(border) + "\" xfId=\"0\"/>";
      }
    }
  }
  // Fonts and borders are also referred to by position: the plain one must come first and the bold
  // font or thin border second, to match the 0 and 1 written into each xf. The schema fixes the
  // order of the sections too.
  return core::Concat(
      {kXmlHead, "<styleSheet xmlns=\"", kMain, "\"><numFmts count=\"", std::to_string(kFormats - 1), "\">", numFmts,
       "</numFmts><fonts count=\"2\">", OwnStyleEntry(OwnStyle::kPlainFont), OwnStyleEntry(OwnStyle::kBoldFont),
       "</fonts><fills count=\"2\">", OwnStyleEntry(OwnStyle::kPlainFill), OwnStyleEntry(OwnStyle::kPatternFill),
       "</fills><borders count=\"2\">", OwnStyleEntry(OwnStyle::kPlainBorder), OwnStyleEntry(OwnStyle::kThinBorder),
       "</borders><cellStyleXfs count=\"1\">"
       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"",
       std::to_string(kFormats * 4), "\">", xfs,
       "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" "
       "xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>"});
}

// ---- What the parts of the package are -------------------------------------------

struct Plan {
  // One entry per sheet of the workbook, at the same index.
  std::vector<SheetPartNames> sheets;
  // Its size gives the next image its number. The pointers lead into the workbook's own pictures,
  // so the workbook must outlive the plan.
  std::vector<const SheetPicture*> media;  // per media part, the first picture that shows it
};

// Numbered from 1: index 0 gives sheet1.xml. WorkbookRelationships spells the same name relative
// to xl/, so the two must change together.
std::string SheetPart(size_t index) { return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml"; }

Plan PlanParts(const Workbook& workbook) {
  Plan plan;
  // Keyed by the address of the bytes, not their content: pictures sharing one buffer share a
  // part, while equal bytes in two buffers become two parts.
  std::map<const std::vector<unsigned char>*, std::string> mediaOf;
  int comments = 0, drawings = 0;
  for (size_t i = 0; i < workbook.sheets.size(); ++i) {
    const Sheet& sheet = workbook.sheets[i];
    SheetPartNames names;
    names.sheet = SheetPart(i);
    if (!sheet.comment.empty()) {
      // Counts the sheets that have a comment, not all sheets: if only the first and third have
      // one, they get comments1.xml and comments2.xml.
      names.shapeBlock = ++comments;
      names.comments = "xl/comments" + std::to_string(comments) + ".xml";
      names.shapes = "xl/drawings/vmlDrawing" + std::to_string(comments) + ".vml";
    }
    for (const SheetPicture& picture : sheet.pictures) {
      if (!picture.data) continue;
      const std::string next = "xl/media/image" + std::to_string(plan.media.size() + 1) + "." + picture.extension;
      // The name is only a proposal; emplace keeps the earlier one where the bytes are already
      // known. For pictures A, A, B the second A proposes image2 but gets image1, and B then
      // becomes image2. The first picture's extension holds for all that share its bytes.
      auto [it, added] = mediaOf.emplace(picture.data.get(), next);
      if (added) plan.media.push_back(&picture);
      names.media.push_back(it->second);
    }
    // A sheet whose pictures all lack data gets no drawing part.
    if (!names.media.empty()) names.drawing = "xl/drawings/drawing" + std::to_string(++drawings) + ".xml";
    plan.sheets.push_back(std::move(names));
  }
  return plan;
}

std::string Override(const std::string& part, const std::string& type) {
  return ContentTypeOverride(part, "application/vnd.openxmlformats-" + type);
}

std::string ContentTypes(const Plan& plan) {
  std::string types(kXmlHead);
  types +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/><Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
      "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>" +
      Override("docProps/app.xml", "officedocument.extended-properties+xml") +
      Override("docProps/core.xml", "package.core-properties+xml") +
      Override("xl/workbook.xml", "officedocument.spreadsheetml.sheet.main+xml") +
      Override("xl/styles.xml", "officedocument.spreadsheetml.styles+xml");
  // Only parts that the defaults by extension don't describe need an override; images and .vml
  // parts rely on those defaults, so a new image extension needs one above.
  for (const SheetPartNames& names : plan.sheets) {
    types += ContentTypeOverride(names.sheet, kWorksheetType);
    if (!names.comments.empty()) types += ContentTypeOverride(names.comments, kCommentsType);
    if (!names.drawing.empty()) types += ContentTypeOverride(names.drawing, kDrawingType);
  }
  return types + "</Types>";
}

std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
  return RelationshipElement(id, type, target);
}

std::string Relationships(const std::string& body) {
  return core::Concat({kXmlHead, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">",
                       body, "</Relationships>"});
}

std::string OfficeType(const std::string& type) { return OfficeRelationshipType(type); }

std::string PackageRelationships() {
  return Relationships(
      Relationship("rId1", OfficeType("officeDocument"), "xl/workbook.xml") +
      Relationship("rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                   "docProps/core.xml") +
      Relationship("rId3", OfficeType("extended-properties"), "docProps/app.xml"));
}

std::string AppProperties() {
  return core::Concat({kXmlHead,
                       "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                       "<Application>",
                       Escaped(core::ProductName()), "</Application></Properties>"});
}

std::string WorkbookPart(const Workbook& workbook) {
  std::string sheets;
  for (size_t i = 0; i < workbook.sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // The r:id must be the one WorkbookRelationships gives the same sheet: both use its position
    // plus one.
    sheets += "<sheet name=\"" + Escaped(workbook.sheets[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
  }
  return core::Concat({kXmlHead, "<workbook xmlns=\"", kMain, "\" xmlns:r=\"", kRelationships,
                       "\"><bookViews><workbookView/></bookViews><sheets>", sheets, "</sheets></workbook>"});
}

std::string WorkbookRelationships(const Workbook& workbook) {
  std::string body;
  for (size_t i = 0; i < workbook.sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    body += Relationship("rId" + n, OfficeType("worksheet"), "worksheets/sheet" + n + ".xml");
  }
  // Takes the first id after the sheets', so it cannot clash with them: with three sheets it is
  // rId4.
  body += Relationship("rId" + std::to_string(workbook.sheets.size() + 1), OfficeType("styles"), "styles.xml");
  return Relationships(body);
}

// ---- The workbook ------------------------------------------------------------------

bool ValidSheetNames(const Workbook& workbook, std::string& problem) {
  if (static_cast<long>(workbook.sheets.size()) > kMostSheets) {
    problem = "more sheets than a workbook holds";
    return false;
  }
  std::set<std::string> seen;
  for (const Sheet& sheet : workbook.sheets) {
    // Two names clash when their SheetNameKey is equal, even if they are spelled differently;
    // insert reports that by returning false in `second`.
    if (!WritableSheetName(sheet.name) || !seen.insert(SheetNameKey(sheet.name)).second) {
      problem = "sheet name \"" + sheet.name + "\" refused";
      return false;
    }
  }
  return true;
}

// Keeps references to the workbook and to `problem`, so both must outlive it. Meant for a single
// Run, which finishes the zip.
class PackageWriter {
 public:
  PackageWriter(const core::ReplacingOutput& out, const Workbook& workbook, std::string& problem)
      : zip_(out.file), workbook_(workbook), plan_(PlanParts(workbook)), problem_(problem) {}

  bool Run() {
    // The chain stops at the first part that fails, and `ok` then keeps the loops below from
    // adding more.
    bool ok = zip_.Add("[Content_Types].xml", ContentTypes(plan_)) && zip_.Add("_rels/.rels", PackageRelationships()) &&
              zip_.Add("docProps/app.xml", AppProperties()) &&
              zip_.Add("docProps/core.xml", CorePropertiesPart(workbook_.title)) &&
              zip_.Add("xl/workbook.xml", WorkbookPart(workbook_)) &&
              zip_.Add("xl/_rels/workbook.xml.rels", WorkbookRelationships(workbook_)) &&
              zip_.Add("xl/styles.xml", WorkbookStylesPart());
    for (size_t i = 0; ok && i < workbook_.sheets.size(); ++i) {
      ok = WriteSheetParts(zip_, workbook_.sheets[i], plan_.sheets[i], {}, SheetLook{i == 0}, problem_);
    }
    // Names of media already added, so that an image shared by several pictures or sheets is
    // stored once.
    std::set<std::string> written;
    for (size_t i = 0; ok && i < plan_.sheets.size(); ++i) {
      const std::vector<SheetPicture>& pictures = workbook_.sheets[i].pictures;
      size_t m = 0;
      for (const SheetPicture& picture : pictures) {
        if (!picture.data) continue;
        // PlanParts skipped pictures without data as well, so `m` advances only for those that
        // have it. It must advance before the check for duplicates, or later pictures would take
        // the wrong name: for A, none, B the names used are media[0] and media[1].
        const std::string& name = plan_.sheets[i].media[m++];
        if (!written.insert(name).second) continue;
        const std::vector<unsigned char>& bytes = *picture.data;
        ok = ok && zip_.Add(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      }
    }
    // The zip is finished only when every part went in.
    if (ok) ok = zip_.Finish();
    return ok || Failed("the workbook could not be written whole (a write failed, or it is larger than a workbook file can be)");
  }

 private:
  bool Failed(const std::string& what) {
    // Keeps a more exact reason if a step has already given one; the general words serve only
    // where none has.
    if (problem_.empty()) problem_ = what;
    return false;
  }

  ZipOut zip_;
  const Workbook& workbook_;
  const Plan plan_;
  std::string& problem_;
};

}  // namespace

const std::string& WorkbookStylesPart() {
  // Made on the first call and kept, so the returned reference stays valid for later callers.
  static const std::string part = MakeStylesPart();
  return part;
}

FileWrite WriteWorkbook(const std::string& path, const Workbook& workbook, std::string& problem) {
  // Must be emptied first: Failed takes any text found here for the reason of this write.
  problem.clear();
  if (workbook.sheets.empty()) {
    problem = "a workbook needs a sheet";
    return FileWrite::NotWritten;
  }
  if (!ValidSheetNames(workbook, problem)) return FileWrite::NotWritten;
  // Kept apart from `problem`, so that the reason WriteReplacingWith gives can be weighed against
  // the writer's own once the outcome is known.
  std::string cause;
  const FileWrite outcome = WriteReplacingWith(
      path,
      [&](const core::ReplacingOutput& out) {
        // Grids are tabulated while the sheets are being written, so a range error can come up
        // midway. Caught here, it becomes an ordinary false for WriteReplacingWith, and its text
        // replaces whatever `problem` held.
        try {
          return PackageWriter(out, workbook, problem).Run() && NewFileIsSound(out, {}, problem);
        } catch (const GridRangeError& error) {
          problem = std::string("a report could not be tabulated: ") + error.what();
          return false;
        }
      },
      &cause);
  // The system's word on a failed write says more than the writer's.
  if (outcome == FileWrite::NotOpened) problem = "cannot open " + path + (cause.empty() ? "" : ": " + cause);
  else if (outcome == FileWrite::NotWritten && !cause.empty()) problem = cause;
  // Where the write failed without a cause from WriteReplacingWith, `problem` still holds what the
  // callback put there.
  return outcome;
}

// Folds every outcome but Written into false; a caller that must tell a file that could not be
// opened from a failed write needs WriteWorkbook.
bool SaveWorkbook(const std::string& path, const Workbook& workbook, std::string& problem) {
  return WriteWorkbook(path, workbook, problem) == FileWrite::Written;
}

}  // namespace exports
