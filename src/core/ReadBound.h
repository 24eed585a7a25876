#pragma once
// What size of file a reader takes. Every read of a user's file for its
// content (estimate, command, model, history and imported files, the
// preferences, a file named at start) takes at most kFileBytes of it, a
// regular file's as a named pipe's: a regular file that holds more is
// refused at once, before anything of it is read, naming its size; one that
// grows past the bound while it is read is read up to the bound and then
// refused, so that a reader never holds more than that.
//
// The bound lies above the largest file the programs themselves write and
// read back. That is an estimate file (or its command file) of 10,000
// components, each with all 240 size-driver cells of a COSYSMO model of 8
// size drivers, 5 complexities and 6 reuse classes set to trapezoidal
// distributions: 960 lines of at most 42 bytes a component (a value up to
// 99,999 with up to 10 decimals), some 40 KB, and at most 5 KB of every
// other setting, about 455 MB in all (434 MiB). A
// model file takes some KB, a history file 6,632 bytes a history: the
// bound takes 80,000 histories, more than a calibration can count
// (32,767). A look at a file's first bytes reads kLookBytes at most,
// whatever the file's size. A workbook is read in parts within bounds of
// its own (its entries, charged as they are read).
//
// A reader holds a file's bytes once (core/FileBytes.h) and walks its lines
// where they lie (core/TextLines.h), never a copy of each line: so what a
// read holds stays near the file's size, whatever its lines. The readers
// of lines (command and estimate files, the preferences) refuse a line of
// more than kLineBytes as they read it, naming it: far above the longest
// line the programs write (a command line of 14 words of 255 characters
// each, quoted, in 4-byte UTF-8, some 14,400 bytes; the longest line of a
// model or a history file, 1,033 bytes), and small enough that the work
// on one line costs nothing.
//
// The preferences take at most kPreferencesBytes: what the programs write
// there is a few kilobytes (a remembered model is a path of at most 255
// bytes, a thousand of them some 300 KB), and the parse of a settings
// file takes some forty times the file's size where it holds nothing but
// short keys, so that a larger one is refused at once, naming its size,
// and the defaults are used.
#include <cstdint>
#include <functional>
#include <string>

namespace core {

inline constexpr long long kFileBytes = 512ll << 20;
inline constexpr long long kLookBytes = 4096;  // above the longest first line a look reads (ReadModelLine)
inline constexpr size_t kLineBytes = 64 << 10;
inline constexpr long long kPreferencesBytes = 1 << 20;

// Why a regular file of `size` bytes, past kFileBytes, is not read: the
// text a message gives after "Can't open file.  ".
std::string TooLargeToRead(long long size);
// Why a file that grew past kFileBytes while it was read is not read.
std::string GrewPastTheBound();
// Why preferences of `size` bytes, past kPreferencesBytes, are not read.
std::string TooLargeForPreferences(long long size);
// Why a file of lines whose line `number` (from 1) holds more than
// kLineBytes is not read.
std::string LineTooLong(int64_t number);

// Why the named file cannot be read for its content, found as every read
// finds it (OpenUserFile), but only a regular file taken and nothing waited
// for: what stands there (a folder, "Is a directory"; a named pipe, a device
// or a socket, kNotARegularFile), its size past the bound, or the system's
// cause (a link to nothing, a file the user may not read). Empty where it
// may be read (a lease's holder is left to the read to wait for), and where
// nothing is at the name (`error` then ENOENT or ENOTDIR).
std::string WhyNoFileToRead(const std::string& path, int& error);

// Tests: `step` runs between the look at what a name names and the open of
// it for reading (an empty one stops).
void BeforeOpenToReadForTests(std::function<void()> step);
// Tests: reads of a regular file's content take at most `bytes` (whole MiB;
// 0: kFileBytes again), and the messages say so.
void BoundReadsForTests(long long bytes);

}  // namespace core
