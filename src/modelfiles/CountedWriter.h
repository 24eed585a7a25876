#pragma once
// The counted line writer that estimate files and model files are written
// through, and the file-mode switch that chooses between a file with header
// and trailer and a bare command file.
//
// Every line passes through WriteCountedLine or WriteCountedPart, which keep
// four running counters over the bytes written (line count, character count,
// exclusive-or and byte sum); the trailer reports them and readers check them.
// The output is a file opened with OpenCountedOutput: the lines go to a new
// file beside the target, which replaces the target only when every write
// succeeded (CloseCountedOutput), so a failed write never destroys the file
// that was there before (core::OpenReplacingOutput: links are followed, and a
// target that is no regular file is written itself).
#include <cstdint>
#include <string>
#include <string_view>

namespace modelfiles {

// On: files are written and read with header and trailer.
bool IsEstimateFileMode();
void SetEstimateFileMode();
void ClearEstimateFileMode();

struct LineCounters {
  int32_t lines = 0;
  int32_t characters = 0;
  uint16_t exclusiveOr = 0;  // 0..255
  uint16_t byteSum = 0;      // 0..255
};

// Adds one line's bytes to the counters (the line end is not counted).
void CountLine(LineCounters& counters, std::string_view text, bool newLine);

// Opens the output: a new temporary file in the target's directory. True on
// success; the write-ok flag is then set and the counters are zero.
bool OpenCountedOutput(const std::string& path);
// Closes the output. When every write succeeded, the temporary file takes the
// target's name and the result is true; otherwise the temporary file is
// removed, the target is left as it was and the result is false.
bool CloseCountedOutput();
bool IsCountedOutputOpen();

// Write-ok: set while the output is open and no write has failed.
bool CountedWriteOk();
// Clears the write-ok flag, as a failed write does.
void StopCountedWriting();

void ResetLineCounters();
LineCounters CurrentLineCounters();

// A whole line: text and line end (CR LF), then counted.
void WriteCountedLine(const std::string& text);
// The start of a line that the next call continues: no line end, and the line
// count does not advance.
void WriteCountedPart(const std::string& text);
// A line that is written but not counted.
void WritePlainLine(const std::string& text);

}  // namespace modelfiles
