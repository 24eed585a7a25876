#pragma once
// Shared fixture of the model file tests: a temporary folder, recorded message
// boxes, a fixed clock, and every piece of shared state back at its start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/History.h"
#include "core/Clock.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "models/BuiltinCocomo85.h"
#include "models/BuiltinModels.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "modelfiles/CountedWriter.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/ModelFileReader.h"
#include "modelfiles/ModelFileWriter.h"
#include "platform/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/FileBytes.h"

namespace modelfile_test {

namespace fs = std::filesystem;
using models::ModelRecord;

using test_support::ReadBytes;
using test_support::WriteBytes;
// The lines of a file written with CR LF.
inline std::vector<std::string> SplitLines(const std::string& bytes) { return test_support::CrLfLines(bytes); }

// A folder of the suite's own, removed with its files.
class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("modelfiles-test-") {}
};

template <std::size_t N>
std::string Trimmed(const std::array<char, N>& field) {
  return core::TrimTrailing(core::FieldText(field));
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The trailer of a model file as its format defines it, computed here from
// the lines: L lines from the type line up to "916", C characters, X the
// exclusive-or and K the sum modulo 256 of their bytes (first 255 of a line).
inline void RecomputeTrailer(std::vector<std::string>& lines) {
  long count = 0, chars = 0, x = 0, k = 0;
  std::size_t end = 0;
  for (; end < lines.size() && lines[end] != "916"; ++end) {
    std::string counted = lines[end].substr(0, modelfiles::kMaxModelLine);
    ++count;
    chars += static_cast<long>(counted.size());
    for (unsigned char b : counted) {
      x ^= b;
      k = (k + b) % 256;
    }
  }
  auto field = [](const std::string& label, long v) {
    std::string digits = std::to_string(v);
    return label + std::string(23 - label.size(), ' ') + std::string(12 - digits.size(), ' ') + digits;
  };
  lines.resize(end);
  lines.push_back("916");
  lines.push_back(field("910 Lines:", count + 6));
  lines.push_back(field("911 Characters:", chars));
  lines.push_back(field("912 File Size:", 2 * count + chars + 190));
  lines.push_back(field("913 Checksum 1:", x));
  lines.push_back(field("914 Checksum 2:", k));
}

// Image bytes in which two records differ, listed briefly; with skipReuse the
// reuse tables (count, titles, class names, weights) are left out, which a
// model file carries only while the model's reuse weights are on.
inline std::string Differences(const models::ModelImage& expected, const models::ModelImage& actual,
                               bool skipReuse) {
  struct Range {
    std::size_t from, to;
  };
  const Range reuseTables[] = {{41154, 41216}, {41731, 41839}, {42320, 43280}};
  std::ostringstream out;
  int shown = 0;
  for (std::size_t at = 0; at < expected.size(); ++at) {
    bool skipped = false;
    for (Range r : reuseTables) skipped = skipped || (skipReuse && at >= r.from && at < r.to);
    if (expected[at] == actual[at] || skipped) continue;
    if (++shown <= 12) out << " @" << at << ": " << int(expected[at]) << " -> " << int(actual[at]) << "\n";
  }
  if (shown > 12) out << " ... " << shown << " bytes in all\n";
  return out.str();
}

inline std::unique_ptr<ModelRecord> FreshCocomo85() {
  auto model = std::make_unique<ModelRecord>();
  models::BuildCOCOMO85Model(*model);
  modelfiles::SetNoHelpTexts(*model);
  return model;
}

class ModelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetMessages();
    core::ResetHooks();
    models::ResetModelCatalogue();
    calibration::ResetHistories();
    modelfiles::ResetModelCommandProcessor();
    modelfiles::SetCurrentModel(nullptr);
    modelfiles::SetEffortInPersonHours(false);
    modelfiles::ClearEstimateFileMode();
    core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
  }
  void TearDown() override {
    modelfiles::SetCurrentModel(nullptr);
    models::ResetModelCatalogue();
    calibration::ResetHistories();
    core::SetClock({});
  }

  // Writes the model as a model file (or a command file) to `path`.
  bool Write(ModelRecord& model, const std::string& path, bool withTrailer = true) {
    modelfiles::SetCurrentModel(&model);
    if (withTrailer) modelfiles::SetEstimateFileMode();
    else modelfiles::ClearEstimateFileMode();
    if (!modelfiles::OpenCountedOutput(path)) return false;
    modelfiles::WriteModelFile();
    bool ok = modelfiles::CloseCountedOutput();
    modelfiles::SetCurrentModel(nullptr);
    return ok;
  }

  // Executes a line on the model; the last error code (-1 when accepted).
  int Run(ModelRecord& model, const std::string& line) {
    modelfiles::SetCurrentModel(&model);
    modelfiles::TormetCommand(line);
    int code = core::LastErrorCode();
    modelfiles::SetCurrentModel(nullptr);
    return code;
  }

  int CatalogueSize() const {
    int n = 0;
    for (ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) ++n;
    return n;
  }

  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scoped_{boxes_};
  TempDir dir_;
};

}  // namespace modelfile_test
