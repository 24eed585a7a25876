#include "commands/ReportFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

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
// with the cause when it cannot be read whole. A missing file holds nothing.
// A file written in place is read from the copy of its old content that the
// write keeps (and holds); another is opened as every user's file is, in the
// folder the writer checked. What it held when opened is copied, and no
// more: bytes that another process adds meanwhile (a log that grows) are
// not followed. The copy goes piece by piece, so that a file of any size
// is added to.
bool CopyOldContent(const core::ReplacingOutput& output, std::string& cause) {
  int error = 0;
  const int fd = core::OpenUserFile(output.kept.empty() ? core::PinnedTarget(output) : output.kept, error, cause,
                                    core::OpenFor::kInParts);
  if (fd < 0 && error == ENOENT) cause.clear();
  if (fd < 0) return error == ENOENT;
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  error = !known ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
  bool ok = error == 0;
  std::array<char, 1 << 16> buffer;
  for (off_t left = known ? info.st_size : 0; ok && left > 0;) {
    const ssize_t n = ::read(fd, buffer.data(), static_cast<size_t>(std::min(left, static_cast<off_t>(buffer.size()))));
    if (n == 0) break;
    if (n > 0) left -= n;
    if (n < 0) {
      error = errno;
      ok = error == EINTR;
      continue;
    }
    errno = 0;
    ok = std::fwrite(buffer.data(), 1, static_cast<size_t>(n), output.file) == static_cast<size_t>(n);
    if (!ok) error = errno != 0 ? errno : EIO;
  }
  ::close(fd);
  if (!ok) cause = std::generic_category().message(error);
  return ok;
}

bool Open(Output& out, const std::string& name, bool append) {
  if (out.open) Close(out);
  out.failed = false;
  out.openCause.clear();
  if (!core::OpenReplacingOutput(name, out.output)) return false;
  out.open = true;
  if (append && !WritesADevice(out.output) && !CopyOldContent(out.output, out.openCause)) {
    out.failed = true;
    Close(out);
    return false;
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
