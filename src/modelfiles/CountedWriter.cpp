/*
 * Sends file text through one module-wide output guarded by a write-ok flag. The first failed
 * write clears the flag, and from then on writes and their counting are skipped until the next
 * open. CloseCountedOutput passes the flag on to decide the target's fate, so callers need not
 * test each write.
 */
#include "modelfiles/CountedWriter.h"

#include <cstdio>

#include "core/ReplacingOutput.h"

namespace modelfiles {

namespace {

bool estimateFileMode = false;

struct Output {
  core::ReplacingOutput file;
  bool writeOk = false;
  LineCounters counters;
};

Output output;

void Put(const std::string& bytes) {
  if (!output.writeOk) return;
  std::FILE* file = output.file.file;
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    output.writeOk = false;
}

}  // namespace

bool IsEstimateFileMode() { return estimateFileMode; }
void SetEstimateFileMode() { estimateFileMode = true; }
void ClearEstimateFileMode() { estimateFileMode = false; }

void CountLine(LineCounters& counters, std::string_view text, bool newLine) {
  if (newLine) ++counters.lines;
  counters.characters += static_cast<int32_t>(text.size());
  for (unsigned char b : text) {
    counters.exclusiveOr = static_cast<uint16_t>((counters.exclusiveOr ^ b) & 0xFF);
    // Kept to one byte: 250 plus a byte of 10 leaves 4.
    counters.byteSum = static_cast<uint16_t>((counters.byteSum + b) & 0xFF);
  }
}

bool OpenCountedOutput(const std::string& path) {
  if (output.file.file != nullptr) CloseCountedOutput();
  output = Output{};
  output.writeOk = core::OpenReplacingOutput(path, output.file);
  return output.writeOk;
}

bool CloseCountedOutput() {
  bool ok = core::CloseReplacingOutput(output.file, output.writeOk);
  // The counters are left as they stand and can still be read after the close.
  output.writeOk = false;
  return ok;
}

bool IsCountedOutputOpen() { return output.file.file != nullptr; }
bool CountedWriteOk() { return output.writeOk; }
void StopCountedWriting() { output.writeOk = false; }
void ResetLineCounters() { output.counters = LineCounters{}; }
LineCounters CurrentLineCounters() { return output.counters; }

void WriteCountedLine(const std::string& text) {
  // Taken before Put, so the line whose own write fails is still counted; only the lines after it
  // are not.
  bool wasOk = output.writeOk;
  Put(text + "\r\n");
  if (wasOk) CountLine(output.counters, text, true);
}

void WriteCountedPart(const std::string& text) {
  bool wasOk = output.writeOk;
  Put(text);
  if (wasOk) CountLine(output.counters, text, false);
}

void WritePlainLine(const std::string& text) { Put(text + "\r\n"); }

}  // namespace modelfiles
