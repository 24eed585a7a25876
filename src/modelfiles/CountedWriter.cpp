#include "modelfiles/CountedWriter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace modelfiles {

namespace {

bool estimateFileMode = false;

struct Output {
  std::FILE* file = nullptr;
  std::string target;
  std::string temporary;
  bool writeOk = false;
  LineCounters counters;
};

Output output;

// Creates a file that did not exist before, beside the target.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& name) {
  static unsigned serial = 0;
  auto stamp = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".tmp" + std::to_string(stamp) + "-" + std::to_string(++serial);
    if (std::FILE* f = std::fopen(name.c_str(), "wbx")) return f;
  }
  name.clear();
  return nullptr;
}

void Put(const std::string& bytes) {
  if (!output.writeOk) return;
  if (output.file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), output.file) != bytes.size())
    output.writeOk = false;
}

}  // namespace

bool IsEstimateFileMode() { return estimateFileMode; }
void SetEstimateFileMode() { estimateFileMode = true; }
void ClearEstimateFileMode() { estimateFileMode = false; }

void CountLine(LineCounters& counters, const std::string& text, bool newLine) {
  if (newLine) ++counters.lines;
  counters.characters += static_cast<int32_t>(text.size());
  for (unsigned char b : text) {
    counters.exclusiveOr = static_cast<uint16_t>((counters.exclusiveOr ^ b) & 0xFF);
    counters.byteSum = static_cast<uint16_t>((counters.byteSum + b) & 0xFF);
  }
}

bool OpenCountedOutput(const std::string& path) {
  if (output.file != nullptr) CloseCountedOutput();
  output = Output{};
  output.file = CreateTemporaryBeside(path, output.temporary);
  if (output.file == nullptr) return false;
  output.target = path;
  output.writeOk = true;
  return true;
}

bool CloseCountedOutput() {
  if (output.file == nullptr) return false;
  bool ok = output.writeOk;
  if (std::fflush(output.file) != 0 || std::ferror(output.file) != 0) ok = false;
  if (std::fclose(output.file) != 0) ok = false;
  output.file = nullptr;
  output.writeOk = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(output.temporary, output.target, ec);
  if (!ok || ec) {
    std::filesystem::remove(output.temporary, ec);
    return false;
  }
  return true;
}

bool IsCountedOutputOpen() { return output.file != nullptr; }
bool CountedWriteOk() { return output.writeOk; }
void StopCountedWriting() { output.writeOk = false; }
void ResetLineCounters() { output.counters = LineCounters{}; }
LineCounters CurrentLineCounters() { return output.counters; }

void WriteCountedLine(const std::string& text) {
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
