// Turning a USC COCOMO II project into command lines and running them, and
// the import around it: opening the file, the boxes that report the outcome,
// and removing the estimate the import made when a command refuses a value.
#include <cctype>
#include <functional>
#include <istream>
#include <new>
#include <string>
#include <string_view>

#include "commands/CommandQueue.h"
#include "commands/Dispatcher.h"
#include "commands/FileState.h"
#include "commands/UscImport.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"

namespace commands {

namespace {

constexpr int kErrorReading = 25;
constexpr int kErrorFormat = 32;

UscCommandRunner& Runner() {
  static UscCommandRunner runner;
  return runner;
}

// The value of the file that the command running now was given: the module
// it belongs to (0 for the project's own lines) and its name as the file
// gives it, the field as the USC tool names it, and the value.
struct UscValue {
  size_t module = 0;
  std::string moduleName;
  std::string field;
  std::string value;
};

UscValue& Running() {
  static UscValue running;
  return running;
}

// Runs one line; false when the command refused it (it has shown its error).
bool RunUscCommand(const std::string& text) {
  core::ClearLastErrorCode();
  if (Runner()) {
    Runner()(text);
  } else {
    RealDoCommand(text);
  }
  return core::LastErrorCode() == -1;
}

std::string Quoted(std::string_view text) { return core::Concat({"\"", text, "\""}); }

// Runs the command that sets the field to the value (given as the command
// takes it); false when the command refused it.
bool RunUscValue(std::string_view field, std::string_view keyword, const std::string& value) {
  Running().field = field;
  Running().value = core::TrimLeading(value);
  return RunUscCommand(core::Concat({keyword, value}));
}

// A rating as the USC tool shows it ("VH").
std::string RatingText(std::string_view word) {
  std::string text(word);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void Inform(const std::string& text) { core::MsgDlg(text, platform::DialogType::Information, platform::mbOK); }

// A name the commands take: valid, and short enough to be quoted in a token.
bool IsPermittedName(const std::string& name) {
  return name.size() <= core::kMaxQuotedText && core::IsValidName(name);
}

std::string FirstFreeName(std::string_view stem, const std::function<bool(const std::string&)>& taken) {
  for (int n = 1;; ++n) {
    std::string name = std::string(stem) + std::to_string(n);
    if (!taken(name)) return name;
  }
}

std::string ChooseEstimateName(const std::string& name) {
  const auto taken = [](const std::string& n) { return core::FindEstimate(n) != nullptr; };
  std::string chosen = name;
  if (taken(chosen)) {
    chosen = FirstFreeName("Estimate", taken);
    Inform("An estimate named " + Quoted(name) + " already exists.\rYour new estimate has been renamed to " + chosen);
  }
  if (!IsPermittedName(chosen)) {
    const std::string refused = chosen;
    chosen = FirstFreeName("Estimate", taken);
    Inform("An estimate name of " + Quoted(refused) + " isn't permitted.\rYour new estimate has been renamed to " +
           chosen);
  }
  return chosen;
}

std::string ChooseComponentName(const std::string& name, size_t moduleCount) {
  const auto taken = [](const std::string& n) { return core::FindComponent(n) != nullptr; };
  std::string chosen = name;
  if (taken(chosen)) {
    chosen = FirstFreeName("Component", taken);
    Inform("A component named " + Quoted(name) + " already exists.\rYour component has been renamed to " + chosen);
  }
  if (!IsPermittedName(chosen)) {
    const std::string refused = chosen;
    chosen = moduleCount < 2 ? std::string("Component1") : FirstFreeName("Component", taken);
    Inform("A component name of " + Quoted(refused) + " isn't permitted.\rYour component has been renamed to " +
           chosen);
  }
  return chosen;
}

// The description becomes the comment as it stands, except for what would
// break the comment's line in a saved estimate: a double quote becomes an
// apostrophe and a control character a blank.
std::string CommentOf(const std::string& description) {
  std::string comment = description;
  for (char& c : comment) {
    if (c == '"') c = '\'';
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return comment;
}

bool RunProjectCommands(const UscProject& project) {
  Running() = {};
  if (!project.name.empty() && !RunUscValue("name", "ESTCREATE ", Quoted(ChooseEstimateName(project.name)))) {
    return false;
  }
  if (!project.description.empty()) {
    core::curest->comment = CommentOf(project.description);
    core::curest->modified = 1;
  }
  return RunUscValue("model", "DBSELECT ", Quoted(project.modelName));
}

// One module: the top component takes its name; of several, the first goes
// below the top, which takes the estimate's name, and the others follow it.
bool RunModuleNameCommands(size_t index, size_t count, const UscModule& module) {
  if (module.name.empty()) return true;
  const std::string name = ChooseComponentName(module.name, count);
  if (count < 2) return RunUscValue("module name", "RENAME ", Quoted(name));
  if (index > 1) return RunUscValue("module name", "COMPONENT ", Quoted(name));
  const std::string estimate = core::curest->name.str();
  const std::string top = core::SameName(name, estimate) ? estimate + " top" : estimate;
  return RunUscValue("name", "RENAME ", Quoted(top)) && RunUscValue("module name", "SUBCOMPONENT ", Quoted(name));
}

bool RunCostCommands(const UscModule& module) {
  for (std::string_view keyword : {"RQCOST ", "PDCOST ", "DDCOST ", "CTCOST ", "ITCOST ", "TXCOST ", "MNCOST "}) {
    if (!RunUscValue("labor rate", keyword, core::FormatInt(module.laborRate, 11))) return false;
  }
  return true;
}

// The ratings of the line the model uses; the schedule only from the first module.
bool RunRatingCommands(size_t index, const UscProject& project, const UscModule& module) {
  static constexpr std::string_view kEarlyDrivers[] = {"CD90 ", "RUSE ", "CD91 ", "CD92 ", "CD93 ", "CD94 ", "SCED "};
  static constexpr std::string_view kEarlyNames[] = {"RCPX", "RUSE", "PDIF", "PERS", "PREX", "FCIL", "SCED"};
  static constexpr std::string_view kEarlyWords[] = {"xl", "vl", "l", "n", "h", "vh", "xh"};
  static constexpr std::string_view kPostDrivers[] = {"RELY ", "DATA ", "CD05 ", "CPLX ", "RUSE ", "TIME ",
                                                      "STOR ", "CD04 ", "ACAP ", "AEXP ", "PCAP ", "CD00 ",
                                                      "CD01 ", "CD02 ", "TOOL ", "SCED ", "CD03 "};
  static constexpr std::string_view kPostNames[] = {"RELY", "DATA", "DOCU", "CPLX", "RUSE", "TIME",
                                                    "STOR", "PVOL", "ACAP", "APEX", "PCAP", "PLEX",
                                                    "LTEX", "PCON", "TOOL", "SCED", "SITE"};
  static constexpr std::string_view kPostWords[] = {"vl", "l", "n", "h", "vh", "xh"};
  const bool early = project.modelName.front() == 'E';
  for (size_t k = 0; k < module.ratings.size(); ++k) {
    const std::string_view driver = early ? kEarlyDrivers[k] : kPostDrivers[k];
    if (driver == "SCED " && index != 1) continue;
    const size_t digit = static_cast<size_t>(module.ratings[k] - '0');
    const std::string_view word = early ? kEarlyWords[digit] : kPostWords[digit];
    Running().field = core::Concat({early ? kEarlyNames[k] : kPostNames[k], " rating"});
    Running().value = RatingText(word);
    if (!RunUscCommand(core::Concat({driver, word}))) return false;
  }
  return true;
}

bool RunFunctionPointCommands(const UscProject& project, const UscModule& module) {
  static constexpr std::string_view kTypes[] = {"External Inputs", "External Outputs", "Internal Logical Files",
                                                "External Interface Files", "External Inquiries"};
  static constexpr std::string_view kLevels[] = {"low", "average", "high"};
  if (module.language >= 0 && module.language < kUscLanguages &&
      !RunUscValue("lines of code per function point of language " + std::to_string(module.language), "WSDSIPFP ",
                   core::FormatInt(project.languageTable[module.language], 6))) {
    return false;
  }
  for (size_t type = 0; type < module.functionPoints.size(); ++type) {
    for (size_t level = 0; level < 3; ++level) {
      const std::string field = core::Concat({kTypes[type], " of ", kLevels[level], " complexity"});
      const std::string keyword = "WSFP " + std::to_string(type) + " " + std::to_string(level) + " ";
      if (!RunUscValue(field, keyword, core::FormatInt(module.functionPoints[type][level], 6))) return false;
    }
  }
  return true;
}

bool RunAdaptedCodeCommands(const UscModule& module) {
  if (module.adaptedLines > 0 && !RunUscValue("adapted SLOC", "ADSI ", core::FormatReal(11, 0, module.adaptedLines))) {
    return false;
  }
  const struct {
    std::string_view field, keyword;
    float value;
  } percentages[] = {{"DM", "DM ", module.designModified},
                     {"CM", "CM ", module.codeModified},
                     {"IM", "IM ", module.integrationModified},
                     {"AA", "ASSESSMENT ", module.assessment},
                     {"SU", "SWUNDERSTAND ", module.understanding}};
  for (const auto& p : percentages) {
    if (p.value > 0 && !RunUscValue(p.field, p.keyword, core::FormatReal(4, 0, p.value))) return false;
  }
  return module.unfamiliarity <= 0 || RunUscValue("UNFM", "UNFAMILIAR ", core::FormatReal(6, 4, module.unfamiliarity));
}

bool RunSizeCommands(const UscProject& project, const UscModule& module) {
  switch (module.sizingMethod) {
    case 0:
      return RunFunctionPointCommands(project, module);
    case 1:
      return module.linesOfCode <= 0 || RunUscValue("SLOC", "DSI ", core::FormatInt(module.linesOfCode, 11));
    case 2:
      return RunAdaptedCodeCommands(module);
    default:
      return true;
  }
}

bool RunModuleCommands(size_t index, const UscProject& project) {
  const UscModule& module = project.modules[index - 1];
  Running().module = index;
  Running().moduleName = module.name;
  return RunModuleNameCommands(index, project.modules.size(), module) && RunCostCommands(module) &&
         RunUscValue("REVL", "BRAK ", core::FormatReal(5, 0, module.requirementsVolatility)) &&
         RunRatingCommands(index, project, module) && RunSizeCommands(project, module);
}

bool RunScaleFactorCommands(const UscProject& project) {
  static constexpr std::string_view kFactors[] = {"PREC ", "FLEX ", "RESL ", "TEAM ", "PMAT "};
  static constexpr std::string_view kWords[] = {"VL", "L", "N", "H", "VH", "XH"};
  Running() = {};
  for (size_t k = 0; k < 5; ++k) {
    const char rating = static_cast<char>(project.scaleFactors[k] + 1);
    Running().field = core::Concat({kFactors[k].substr(0, 4), " rating"});
    Running().value = kWords[static_cast<size_t>(project.scaleFactors[k] - '0')];
    if (!RunUscCommand(std::string(kFactors[k]) + rating)) return false;
  }
  return true;
}

// ImportingUSCFile is on while the project's commands run, also when one of
// them throws.
class ImportingScope {
 public:
  ImportingScope() { ImportingUSCFile = true; }
  ~ImportingScope() { ImportingUSCFile = false; }
  ImportingScope(const ImportingScope&) = delete;
  ImportingScope& operator=(const ImportingScope&) = delete;
};

bool RunProjectParts(const UscProject& project, core::EstimateRecord* previous, core::EstimateRecord*& created) {
  const ImportingScope importing;
  const bool projectDone = RunProjectCommands(project);
  created = core::curest != previous ? core::curest : nullptr;
  if (!projectDone) return false;
  for (size_t i = 1; i <= project.modules.size(); ++i) {
    if (!RunModuleCommands(i, project)) return false;
  }
  return RunScaleFactorCommands(project);
}

bool InEstimateList(const core::EstimateRecord* estimate) {
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    if (e == estimate) return true;
  }
  return false;
}

// What became of a project whose command refused a value: the estimate the
// import made and removed again, or the estimate that keeps what the import
// set before the refusal.
struct Refusal {
  UscValue refused;
  std::string removed;
  std::string kept;
};

// Runs the project's commands; 0 on success, else the refusing command's
// error, after the estimate the import created has been removed again.
int ReplayUscProject(const UscProject& project, Refusal& refusal) {
  core::EnsureEstimate();
  core::EstimateRecord* const previous = core::curest;
  core::EstimateRecord* created = nullptr;
  if (RunProjectParts(project, previous, created)) return 0;
  const int error = core::LastErrorCode() == -1 ? kErrorFormat : core::LastErrorCode();
  refusal.refused = Running();
  if (created != nullptr && InEstimateList(created)) {
    refusal.removed = created->name.str();
    core::DeleteEstimate(created);
    if (InEstimateList(previous)) core::curest = previous;
  } else if (core::curest != nullptr) {
    refusal.kept = core::curest->name.str();
  }
  return error;
}

// Where the refused value stands: "the labor rate 1000000 of module 2
// "Beta"", or "the PMAT rating XH of the project".
std::string RefusedValueText(const UscValue& v) {
  if (v.module == 0) return core::Concat({"the ", v.field, " ", v.value, " of the project"});
  std::string text = core::Concat({"the ", v.field, " ", v.value, " of module ", std::to_string(v.module)});
  if (!v.moduleName.empty()) text += " " + Quoted(v.moduleName);
  return text;
}

// The box of an import that a command stopped: the file was read whole, so it
// is not called malformed; the user is told which value was refused and what
// became of the estimate.
void ShowRefusal(const std::string& fileName, const Refusal& refusal) {
  std::string text = "The import of " + fileName + " stopped at a value of the file that was refused";
  text += refusal.refused.field.empty() ? std::string(".") : ": " + RefusedValueText(refusal.refused) + ".";
  if (!refusal.removed.empty()) {
    text += "\rThe estimate " + Quoted(refusal.removed) + " that the import made has been removed.";
  } else if (!refusal.kept.empty()) {
    text += "\rWhat the import set before it stays in the estimate " + Quoted(refusal.kept) + ".";
  }
  core::MsgDlg(text, platform::DialogType::Error, platform::mbOK);
}

void ShowBadHeader(const std::string& fileName, const std::string& line) {
  core::DebugLog("ImportUSCFile() -- file format error: " + fileName + ", bad header \"" + line + "\"");
  const std::string indent = "\r     ";
  std::string text = "The USC file doesn't have one of the headers " + core::ProductName() + " expects:";
  for (std::string_view header : kUscHeaders) text += indent + std::string(header);
  text += "\r\rThis is the header on the file:" + indent + line + "\r\r";
  text += "The file you're reading may be in a newer format.  ";
  text += "If so, call or visit our website for information about reading the newer format:";
  text += indent + "+1 555 0142 7730" + indent + "https://www.marvolin.example/halvermont" + indent +
          "support@marvolin.example";
  core::MsgDlg(text, platform::DialogType::Error, platform::mbOK);
}

// The failure of a read: 25 when the stream reported an error, else 32.
int ReadFailure() { return core::LastErrorCode() == kErrorReading ? kErrorReading : kErrorFormat; }

// Reads the whole file; 0 when it is complete and well formed.
int ReadUscFile(std::istream& file, const std::string& fileName, UscProject& project) {
  core::ClearLastErrorCode();
  std::string header;
  int count = 0;
  if (!core::ReadTextLine(file, header, count)) return kErrorReading;
  if (!IsUscHeader(header)) {
    ShowBadHeader(fileName, header);
    return kErrorFormat;
  }
  project.version = UscVersionOf(header);
  if (!ReadUscLanguageTable(file, project)) return ReadFailure();
  file.clear();
  file.seekg(0);
  if (!core::ReadTextLine(file, header, count)) return kErrorReading;
  core::DebugLog("ImportUSCFile(): reading file " + fileName);
  return ReadUscProject(file, project) ? 0 : ReadFailure();
}

bool ReportOutcome(const std::string& fileName, int failure, const Refusal* refusal) {
  if (failure == 0) {
    core::DebugLog("ImportUSCFile(): complete");
    Inform("Import Successful.  Verify the " + core::ProductName() + " results against " +
           "the USC COCOMO Tool results.");
    return true;
  }
  core::DebugLog("ImportUSCFile(): Failed");
  if (refusal != nullptr) {
    ShowRefusal(fileName, *refusal);
  } else {
    core::MsgDlg("File format error reading: " + fileName, platform::DialogType::Error, platform::mbOK);
  }
  core::SetLastErrorCode(failure);
  return false;
}

}  // namespace

void SetUscCommandRunner(UscCommandRunner runner) { Runner() = std::move(runner); }

bool ImportUSCFile(const std::string& fileName) {
  UscProject project;
  int readFailure = 0;
  try {
    // Let go once read (and with it the writers' lock): the replay needs nothing more of it.
    core::UserFileStream file(fileName);
    if (!file.is_open()) {
      core::CantOpenFileError(fileName, file.CantOpenCause());
      return false;
    }
    readFailure = ReadUscFile(file, fileName, project);
  } catch (const std::bad_alloc&) {
    core::OutOfMemoryError(fileName);
    return false;
  }
  Refusal refusal;
  const int failure = readFailure == 0 ? ReplayUscProject(project, refusal) : readFailure;
  RunUscCommand("GOTO .t");
  core::hooks().FillInEstimate();
  return ReportOutcome(fileName, failure, readFailure == 0 ? &refusal : nullptr);
}

}  // namespace commands
