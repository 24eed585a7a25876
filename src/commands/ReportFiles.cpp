#include "commands/ReportFiles.h"

#include <cstdio>

#include "core/ReplacingOutput.h"
#include "core/Utf8.h"

namespace commands {

namespace {

std::FILE* reportFile = nullptr;
std::FILE* csvStream = nullptr;
bool reportWriteFailed = false;

// Remembers a failed write to the report file.
bool Noted(bool ok) {
  if (!ok) reportWriteFailed = true;
  return ok;
}

bool OpenAs(std::FILE*& file, const std::string& name, const char* mode) {
  if (file != nullptr) std::fclose(file);
  file = core::OpenFileInPlace(name, mode[0] == 'a');
  return file != nullptr;
}

bool WriteBytes(std::FILE* file, const std::string& text) {
  if (file == nullptr) return false;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

void Close(std::FILE*& file) {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

}  // namespace

bool RewriteReportFile(const std::string& name) {
  reportWriteFailed = false;
  return OpenAs(reportFile, name, "wb");
}

bool AppendReportFile(const std::string& name) {
  reportWriteFailed = false;
  return OpenAs(reportFile, name, "ab");
}

bool WriteReportLine(const std::string& text) {
  return Noted(WriteBytes(reportFile, core::TextToUtf8(text) + "\r\n") && std::ferror(reportFile) == 0);
}

bool WriteReportPart(const std::string& text) {
  return Noted(WriteBytes(reportFile, text) && std::fflush(reportFile) == 0);
}

bool CloseReportFile() {
  bool ok = !reportWriteFailed;
  if (reportFile != nullptr) ok = std::fclose(reportFile) == 0 && ok;
  reportFile = nullptr;
  reportWriteFailed = false;
  return ok;
}

bool ReportWriteFailed() { return reportWriteFailed; }

bool OpenCsvStream(const std::string& fileName) { return OpenAs(csvStream, fileName, "wb"); }

bool WriteCsvLine(const std::string& text) {
  return WriteBytes(csvStream, text + "\r\n") && std::ferror(csvStream) == 0;
}

void CloseCsvStream() { Close(csvStream); }

}  // namespace commands
