#pragma once
// The one report text file that the legacy text reports write and print to,
// and the one byte stream that the CSV export writes. Failures are reported
// only through the ok results; nothing here shows a message.
#include <string>

namespace commands {

// Open the report text file, creating or emptying it.
bool RewriteReportFile(const std::string& name);
// Open the report text file for appending (created when missing).
bool AppendReportFile(const std::string& name);
// Write the text (Windows-1252) in UTF-8 and a CR LF line end: each
// character stays one character, so every column keeps its place.
bool WriteReportLine(const std::string& text);
// Write the text's bytes as they are, without a line end, and flush them
// (printer control sequences).
bool WriteReportPart(const std::string& text);
// Closes the report text file; false when a write since it was opened, or
// the close itself, failed (the data did not all reach the file).
bool CloseReportFile();
// True once a write to the open report file failed.
bool ReportWriteFailed();

// Create the file (an existing one is emptied) as the CSV stream.
bool OpenCsvStream(const std::string& fileName);
// Write the text's bytes, then CR and LF.
bool WriteCsvLine(const std::string& text);
// Release the CSV stream; a failure is ignored.
void CloseCsvStream();

}  // namespace commands
