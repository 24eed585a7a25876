#include "Fixture.h"

#include <fstream>
#include <sstream>

#include "commands/CommandQueue.h"
#include "commands/FileState.h"
#include "commands/EstimateFileReader.h"
#include "commands/ReportCommands.h"
#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UiState.h"
#include "models/Catalogue.h"
#include "modelfiles/CountedWriter.h"

namespace estfiles_test {

namespace {

std::string Padded(const std::string& label, size_t width) {
  std::string text = label;
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string RightAligned(long long value, size_t width) {
  std::string digits = std::to_string(value);
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

}  // namespace

void ResetProgramState() {
  core::ResetEstimateModule();
  models::ResetModelCatalogue();
  core::ResetHooks();
  core::ResetUiState();
  core::ResetMessages();
  core::ResetDebugLog();
  core::ResetStartup();
  core::ResetClock();
  commands::ResetCommandQueue();
  commands::ResetReportState();
  commands::ResetEstimateFileReader();
  modelfiles::ClearEstimateFileMode();
  commands::ReadingEstimateFile = false;
  commands::ImportingUSCFile = false;
  commands::EstimateHeaderType = 0;
  core::EstSkipFlag = false;
  core::SkipRememberModels = false;
  core::Exiting = false;
}

void StartedProgram::SetUp() {
  ResetProgramState();
  platform::InstallDebugOutput(&debugOutput_);
  core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; });
  core::InitializeProgram();
  commands::RealDoCommand("");  // the start-up estimate
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  directory_ = std::filesystem::temp_directory_path() / ("pelmar_estfiles_" + name);
  std::filesystem::remove_all(directory_);
  std::filesystem::create_directories(directory_);
}

void StartedProgram::TearDown() {
  platform::InstallDebugOutput(nullptr);
  ResetProgramState();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

int StartedProgram::Run(const std::string& line) {
  commands::RealDoCommand(line);
  return core::LastError;
}

int StartedProgram::RunAll(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    int error = Run(line);
    if (error != -1) {
      ADD_FAILURE() << "line failed with error " << error << ": " << line;
      return error;
    }
  }
  return -1;
}

std::string StartedProgram::PathOf(const std::string& name) const { return (directory_ / name).string(); }

std::vector<std::string> StartedProgram::EstimateNames() {
  std::vector<std::string> names;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) names.push_back(e->name.str());
  return names;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> IndependentTrailer(const std::vector<std::string>& countedLines) {
  long long lines = 0;
  long long characters = 0;
  unsigned exclusiveOr = 0;
  unsigned sum = 0;
  for (const std::string& line : countedLines) {
    ++lines;
    characters += static_cast<long long>(line.size());
    for (unsigned char b : line) {
      exclusiveOr ^= b;
      sum = (sum + b) % 256;
    }
  }
  return {Padded("910 Lines:", 23) + RightAligned(lines + 6, 12),
          Padded("911 Characters:", 23) + RightAligned(characters, 12),
          Padded("912 File Size:", 23) + RightAligned(2 * lines + characters + 222, 12),
          Padded("913 Checksum 1:", 23) + RightAligned(exclusiveOr, 12),
          Padded("914 Checksum 2:", 23) + RightAligned(sum, 12),
          "915 Checksum 3: "};
}

std::string DataPath(const std::string& name) { return std::string(PELMAR_TEST_DATA) + "/estfiles/" + name; }

}  // namespace estfiles_test
