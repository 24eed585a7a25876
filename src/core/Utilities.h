#pragma once
// Small services of the file, report and start-up code: date and time texts,
// file signatures, the search-path lookups and the bounded line reader.
#include <cstdint>
#include <istream>
#include <string>

namespace core {

// " " + today in the short date format, which first becomes "dd/mm/yy" when it
// began with a day and "mm/dd/yy" otherwise (the change stays in force).
std::string TodayText();
// Now as "mmmm d, yyyy" ("March 5, 2024").
std::string LongDateText();
// Sets the long time format to "hh:mm:ss" (for the rest of the run), then now in it.
std::string TimeText();
// 14 characters: today's day number (1 January of year 1 = 1) in 6, then the
// milliseconds since midnight in 8.
std::string TimeStampText();

// Steps over the byte-order mark that a file may start with, when the stream
// stands at its start; anywhere else, and for a stream that cannot tell its
// position, nothing is skipped.
void SkipByteOrderMark(std::istream& file);

// The first 12 characters of the file after a byte-order mark; where the file
// is missing, unreadable or shorter, the characters of "BAD VERSION!" stay in
// the positions not read.
// The file is opened as the programs open a user's file (OpenUserFile), waiting
// for a lease holder alone.
std::string ReadFileSignature(const std::string& fileName);
// The same; `held` says what held the file when another process kept it past
// the wait (empty otherwise), so that what reads or replaces the file stops.
std::string ReadFileSignature(const std::string& fileName, std::string& held);
// Up to count characters from the stream, fewer at its end or on a read error;
// at the start of the stream a byte-order mark is skipped first.
std::string ReadFileChars(std::istream& file, int count);

// The environment lookup of the file search: always empty, whatever the name,
// so no search-path directory is ever tried.
std::string GetEnvironmentValue(const std::string& name);
// The next of eleven (always empty) search-path entries; empty once past the
// last. RestartSearchPath starts again from the first.
std::string NextSearchPathEntry();
void RestartSearchPath();

// The longest line ReadTextLine returns; the rest of a longer line is skipped.
// It lies above the longest line the program writes: a comment of 255
// characters of four bytes each, quoted after its command word (1,033 bytes).
inline constexpr int kMaxTextLine = 1100;

// Reads one line from a text stream. CR LF, LF and a lone CR all end a line and
// are never part of it; a byte-order mark before the first line is skipped. count is the line's length, -1 at the end of the
// stream. A read error shows error 25 and answers false.
bool ReadTextLine(std::istream& file, std::string& line, int& count);

// The system version: 2000 (this system has no Windows version to ask; the
// answer is that of every current system).
int GetWindowsVersion();

// Back to the state at program start (search-path position).
void ResetUtilities();

}  // namespace core
