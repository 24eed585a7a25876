#pragma once
// The one report text file that the legacy text reports write and print to,
// and the one byte stream that the CSV export writes. Both go through the
// replacing output (core/ReplacingOutput.h): the new content takes the old
// file's place only when it is closed after every write succeeded, so a
// print that fails or is killed leaves the old file or the new one. A device
// is written itself. Failures are reported only through the ok results;
// nothing here shows a message.
#include <string>

namespace commands {

// Open the report text file, to be created or to replace the named file.
bool RewriteReportFile(const std::string& name);
// Open the report text file for appending: the named file's content (none
// when it is missing) comes first in the new file. False, with the cause in
// ReportFileOpenCause, when that content cannot be read whole.
bool AppendReportFile(const std::string& name);
// Why the last open of the report file failed where the replacing output
// gave no cause (the old content could not be read); else empty.
const std::string& ReportFileOpenCause();
// Write the text (Windows-1252) in UTF-8 and a CR LF line end: each
// character stays one character, so every column keeps its place.
bool WriteReportLine(const std::string& text);
// Write the text's bytes as they are, without a line end, and flush them
// (printer control sequences).
bool WriteReportPart(const std::string& text);
// Closes the report text file; false when a write since it was opened, or
// the close itself, failed (the data did not all reach the file, and the
// named file keeps what it held).
bool CloseReportFile();
// True once a write to the open report file failed.
bool ReportWriteFailed();

// Open the CSV stream, to be created or to replace the named file.
bool OpenCsvStream(const std::string& fileName);
// Write the text's bytes, then CR and LF.
bool WriteCsvLine(const std::string& text);
// Release the CSV stream: the new file takes the old one's place when every
// write succeeded; a failure is ignored.
void CloseCsvStream();

}  // namespace commands
