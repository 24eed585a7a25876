// Reading an older binary estimate file into a new estimate: the estimate
// record, the component records linked into a tree as they come, the end
// record's checksum, the model, and only then the estimate list. Until the
// whole file has been read and checked nothing outside the new estimate is
// touched, and a failure frees everything it made.
#include "commands/OldEstimateFiles.h"

#include <istream>
#include <memory>
#include <new>
#include <string>

#include "commands/EstimateFileReader.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"
#include "models/Catalogue.h"

namespace commands {

namespace {

constexpr int kErrorReading = 25;
constexpr int kErrorChecksum = 26;
constexpr int kErrorWriting = 29;
constexpr int kErrorFormat = 32;
constexpr int kErrorMemory = 37;
constexpr int kWarningDefaultModel = 66;
constexpr int kQuestionDeleteSameName = 5;
constexpr int kQuestionModelMissing = 8;

// The estimate being read: freed with its components unless it was handed to
// the estimate list.
class PendingEstimate {
 public:
  PendingEstimate() : estimate_(new (std::nothrow) core::EstimateRecord()) {}
  ~PendingEstimate() {
    if (estimate_ == nullptr) return;
    core::DeleteComponent(estimate_->topcomponent);
    delete estimate_;
  }
  PendingEstimate(const PendingEstimate&) = delete;
  PendingEstimate& operator=(const PendingEstimate&) = delete;

  core::EstimateRecord* get() const { return estimate_; }
  core::EstimateRecord* Release() {
    core::EstimateRecord* estimate = estimate_;
    estimate_ = nullptr;
    return estimate;
  }

 private:
  core::EstimateRecord* estimate_;
};

bool Fail(int code) {
  core::Error(code);
  return false;
}

// The file being read: its format, its name for the messages and the number
// of the component record last read (1 for the first after the estimate's).
struct OldFile {
  OldEstimateFormat format;
  const std::string& name;
  int component = 0;
};

// Error 32, told with what is wrong and the file's name.
bool FormatFault(const OldFile& file, const std::string& why) {
  const std::string format = core::ErrorMessageText(kErrorFormat);
  const std::string text = format.substr(0, format.find('\n')) + "  " + why + ":\r" + file.name;
  if (core::DebugEnabled) core::DebugLog("Error():" + text);
  core::MsgDlg(text, platform::DialogType::Error, platform::mbOK);
  core::SetLastErrorCode(kErrorFormat);
  return false;
}

std::string ComponentRecordText(const OldFile& file) { return "Component record " + std::to_string(file.component); }

bool HasFileTag(const BinaryRecord& record, OldEstimateFormat format) {
  const std::string_view tag = FileTag(format);
  return std::string_view(reinterpret_cast<const char*>(record.data()), tag.size()) == tag;
}

// A new component converted from the record; none after its error.
core::ComponentRecord* MakeComponent(const OldFile& file, const BinaryRecord& record, core::EstimateRecord& estimate) {
  core::ComponentRecord* c = core::NewComponent(&estimate);
  if (c == nullptr) {
    core::Error(kErrorMemory);
    return nullptr;
  }
  std::string fault;
  if (!ConvertBinaryComponentRecord(file.format, record, *c, fault)) {
    core::FreeComponent(c);
    FormatFault(file, "In component record " + std::to_string(file.component) + ", " + fault);
    return nullptr;
  }
  return c;
}

// The top component; a file has one, at level 1.
bool AttachTopComponent(const OldFile& file, const BinaryRecord& record, core::EstimateRecord& estimate) {
  if (estimate.topcomponent != nullptr) {
    return FormatFault(file, ComponentRecordText(file) + " is a second top component");
  }
  core::ComponentRecord* top = MakeComponent(file, record, estimate);
  if (top == nullptr) return false;
  if (top->level != 1) {
    const int level = top->level;
    core::FreeComponent(top);
    return FormatFault(file, ComponentRecordText(file) + ", the top component, is at level " + std::to_string(level) +
                                 "; it must be at level 1");
  }
  estimate.topcomponent = top;
  estimate.curcomponent = top;
  core::ComponentTreeChanged();
  return true;
}

// A child component: its parent, named in bytes 0..254, came before it, and it
// lies one level below that parent.
bool AttachChildComponent(const OldFile& file, const BinaryRecord& record, core::EstimateRecord& estimate) {
  std::string parentName(reinterpret_cast<const char*>(record.data()), 255);
  parentName = core::TrimTrailing(parentName);
  core::ComponentRecord* parent = core::FindComponentInEstimate(&estimate, parentName);
  if (parent == nullptr) {
    return FormatFault(file, ComponentRecordText(file) + " names the parent \"" + parentName +
                                 "\", which no component before it is");
  }
  core::ComponentRecord* child = MakeComponent(file, record, estimate);
  if (child == nullptr) return false;
  if (child->level != parent->level + 1) {
    const int level = child->level;
    core::FreeComponent(child);
    return FormatFault(file, ComponentRecordText(file) + " is at level " + std::to_string(level) +
                                 "; one below its parent's is level " + std::to_string(parent->level + 1));
  }
  core::LinkAsLastChild(parent, child);
  // The name look-up of the next record takes the child in without a walk.
  core::ComponentAppended(&estimate, child);
  return true;
}

bool AttachComponentRecord(const OldFile& file, const BinaryRecord& record, core::EstimateRecord& estimate) {
  if (record[0] == '+') return AttachTopComponent(file, record, estimate);
  if (estimate.topcomponent == nullptr) {
    return FormatFault(file, ComponentRecordText(file) + " comes before the top component");
  }
  return AttachChildComponent(file, record, estimate);
}

bool CheckEndRecord(const BinaryRecord& record, uint16_t sum) {
  const auto expected = static_cast<uint16_t>(record[kChecksumOffset] | (record[kChecksumOffset + 1] << 8));
  return expected == sum || Fail(kErrorChecksum);
}

// The component records up to and including the end record.
bool ReadComponentRecords(std::istream& in, OldFile& file, core::EstimateRecord& estimate, uint16_t sum) {
  BinaryRecord record(RecordSize(file.format));
  for (;;) {
    const RecordRead read = ReadBinaryRecord(in, record);
    if (read == RecordRead::Failed) return false;
    if (read == RecordRead::End) return FormatFault(file, "The file ends before its end record");
    if (record[0] == '.') return CheckEndRecord(record, sum);
    sum = RecordChecksum(sum, record);
    ++file.component;
    if (!AttachComponentRecord(file, record, estimate)) return false;
  }
}

// The loaded estimate of the same name, which the new one is to replace; a
// modified one only when the user agrees.
bool CheckEstimateNameFree(const core::EstimateRecord& estimate, core::EstimateRecord*& existing) {
  existing = core::FindEstimate(estimate.name.view());
  if (existing == nullptr || existing->modified == 0) return true;
  return core::GetPermission(kQuestionDeleteSameName);
}

// The model the file names, or with the user's agreement the default COCOMO model.
models::ModelRecord* ResolveEstimateModel(const core::EstimateRecord& estimate) {
  models::LoadResult found = models::FindOrLoadModelByFile(estimate.modelfilename.str());
  if (found.model != nullptr) return found.model;
  if (!core::GetPermission(kQuestionModelMissing)) return nullptr;
  return models::EnsureDefaultCOCOMODatabase();
}

void AppendEstimateToList(core::EstimateRecord* existing, core::EstimateRecord* estimate) {
  if (existing != nullptr) {
    ForgetDeletedEstimate(existing);
    core::DeleteEstimate(existing);
  }
  estimate->next = nullptr;
  if (core::EstimateList == nullptr) {
    core::EstimateList = estimate;
  } else {
    core::EstimateRecord* last = core::EstimateList;
    while (last->next != nullptr) last = last->next;
    last->next = estimate;
  }
  core::curest = estimate;
  estimate->modified = 0;
}

std::string_view FixedView(const auto& chars) { return std::string_view(chars.data(), chars.size()); }

// A model other than the one the file named: the estimate now names it.
void WarnAboutAssignedModel(core::EstimateRecord& estimate) {
  const std::string_view modelFile = FixedView(estimate.model->FileName);
  if (core::SameName(modelFile, estimate.modelfilename.view())) return;
  core::Error(kWarningDefaultModel);
  estimate.modelfilename = modelFile;
  estimate.modified = 1;
}

bool ReadEstimateRecord(std::istream& in, const OldFile& file, core::EstimateRecord& estimate, uint16_t& sum) {
  BinaryRecord record(RecordSize(file.format));
  const RecordRead read = ReadBinaryRecord(in, record);
  if (read == RecordRead::Failed) return false;
  if (read == RecordRead::End) return Fail(kErrorReading);
  sum = RecordChecksum(0, record);
  if (!HasFileTag(record, file.format)) {
    return FormatFault(file, "The file does not begin with \"" + std::string(FileTag(file.format)) + "\"");
  }
  std::string fault;
  if (!ConvertBinaryEstimateRecord(file.format, record, estimate, fault)) {
    return FormatFault(file, "In the estimate record, " + fault);
  }
  return true;
}

}  // namespace

RecordRead ReadBinaryRecord(std::istream& file, BinaryRecord& record) {
  file.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
  if (file.bad()) {
    core::Error(kErrorReading);
    return RecordRead::Failed;
  }
  if (static_cast<size_t>(file.gcount()) < record.size()) return RecordRead::End;
  return RecordRead::Read;
}

bool ReadOldEstimate(std::istream& in, OldEstimateFormat format, const std::string& fileName) {
  PendingEstimate pending;
  if (pending.get() == nullptr) {
    core::MemoryStatus = -1;
    return Fail(kErrorMemory);
  }
  core::EstimateRecord& estimate = *pending.get();
  OldFile file{format, fileName};
  uint16_t sum = 0;
  if (!ReadEstimateRecord(in, file, estimate, sum)) return false;
  core::EstimateRecord* existing = nullptr;
  if (!CheckEstimateNameFree(estimate, existing)) return false;
  if (!ReadComponentRecords(in, file, estimate, sum)) return false;
  models::ModelRecord* model = ResolveEstimateModel(estimate);
  if (model == nullptr) return false;
  estimate.model = model;
  estimate.needscalc = 1;
  AppendEstimateToList(existing, pending.Release());
  core::hooks().SetEstimateTitle(core::curest);
  core::hooks().FillInEstimate();
  core::hooks().FillInComponent();
  WarnAboutAssignedModel(*core::curest);
  return true;
}

bool ReadBinaryEstimate(std::istream& file, const std::string& fileName) {
  return ReadOldEstimate(file, OldEstimateFormat::Crud, fileName);
}

bool LoadVersion6Estimate(std::istream& file, const std::string& fileName) {
  return ReadOldEstimate(file, OldEstimateFormat::Version6, fileName);
}

namespace {

// The older estimate read from the file; false (told) when it was not,
// error 37 naming the file where memory ran out for it.
bool ReadOldEstimateFile(const std::string& path, bool version6) {
  try {
    core::UserFileStream file(path);
    if (!file.is_open()) {
      core::CantOpenFileError(path, file.CantOpenCause());
      return false;
    }
    core::hooks().ShowStatus(version6 ? "Loading Pelmar 6.00 estimate from file...    "
                                      : "Loading estimate from file...           ");
    return version6 ? LoadVersion6Estimate(file, path) : ReadBinaryEstimate(file, path);
  } catch (const std::bad_alloc&) {
    core::OutOfMemoryError(path);
    return false;
  }
}

}  // namespace

bool LoadOldEstimateFile(const std::string& path, std::string_view signature, const std::string& givenName) {
  const bool version6 = signature == kVersion6FileTag;
  if (!version6 && signature != kCrudFileTag) return false;
  if (!ReadOldEstimateFile(path, version6)) return false;
  core::curest->filename = givenName;
  if (!version6) {
    if (core::DebugEnabled) core::DebugLog("Loaded: " + path);
    return true;
  }
  if (core::DebugEnabled) core::DebugLog("Loaded 6.00 file: " + path);
  core::Message("Loaded a Pelmar 6.00 format file: \r" + path);
  return true;
}

bool MoveOldEstimateAside(const std::string& fileName) {
  if (core::ReadFileSignature(fileName) != kVersion6FileTag) return true;
  const auto& rename = core::hooks().RenameToOldExtension;
  if (rename && rename(fileName)) return true;
  core::DebugLog("Could not rename " + fileName + " to " + core::OldExtensionName(fileName) +
                 " -- the old estimate file is kept");
  return Fail(kErrorWriting);
}

}  // namespace commands
