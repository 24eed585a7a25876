#include "commands/ReportFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "core/ReplacingOutput.h"
#include "core/Utf8.h"

namespace commands {

namespace {

// One output through the replacing writer: the file takes the target's
// place only when it is closed after writes that all succeeded.
struct Output {
  core::ReplacingOutput output;
  bool open = false;
  bool failed = false;  // a write since it was opened failed
  std::string openCause;  // why the last open failed, when the writer did not say
};

Output report;
Output csv;

// Remembers a failed write to the report file.
bool Noted(bool ok) {
  if (!ok) report.failed = true;
  return ok;
}

bool Close(Output& out) {
  if (!out.open) return false;
  out.open = false;
  const bool ok = core::CloseReplacingOutput(out.output, !out.failed);
  out.failed = false;
  return ok;
}

// A device (a printer port, a terminal) is written itself; nothing is read
// from it.
bool WritesADevice(const core::ReplacingOutput& output) {
  return output.temporary.empty() && output.scratch.empty();
}

// Copies what the file holds now to the start of its new content; false
// (errno set) when it cannot be read whole. A missing file holds nothing.
bool CopyOldContent(const std::string& target, std::FILE* into) {
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok && errno == 0) errno = EINVAL;
  std::array<char, 1 << 16> buffer;
  while (ok) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    ok = std::fwrite(buffer.data(), 1, static_cast<size_t>(n), into) == static_cast<size_t>(n);
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

bool Open(Output& out, const std::string& name, bool append) {
  if (out.open) Close(out);
  out.failed = false;
  out.openCause.clear();
  if (!core::OpenReplacingOutput(name, out.output)) return false;
  out.open = true;
  if (append && !WritesADevice(out.output)) {
    errno = 0;
    if (!CopyOldContent(out.output.target, out.output.file)) {
      const int error = errno != 0 ? errno : EIO;
      out.failed = true;
      Close(out);
      out.openCause = std::generic_category().message(error);
      return false;
    }
  }
  return true;
}

bool WriteBytes(const Output& out, const std::string& text) {
  if (!out.open) return false;
  return std::fwrite(text.data(), 1, text.size(), out.output.file) == text.size();
}

}  // namespace

bool RewriteReportFile(const std::string& name) { return Open(report, name, false); }

bool AppendReportFile(const std::string& name) { return Open(report, name, true); }

const std::string& ReportFileOpenCause() { return report.openCause; }

bool WriteReportLine(const std::string& text) {
  return Noted(WriteBytes(report, core::TextToUtf8(text) + "\r\n") && std::ferror(report.output.file) == 0);
}

bool WriteReportPart(const std::string& text) {
  return Noted(WriteBytes(report, text) && std::fflush(report.output.file) == 0);
}

bool CloseReportFile() {
  const bool wasOpen = report.open;
  const bool ok = Close(report);
  return !wasOpen || ok;
}

bool ReportWriteFailed() { return report.failed; }

bool OpenCsvStream(const std::string& fileName) { return Open(csv, fileName, false); }

bool WriteCsvLine(const std::string& text) {
  const bool ok = WriteBytes(csv, text + "\r\n") && std::ferror(csv.output.file) == 0;
  if (!ok && csv.open) csv.failed = true;
  return ok;
}

void CloseCsvStream() { Close(csv); }

}  // namespace commands
