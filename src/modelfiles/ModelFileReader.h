#pragma once
// Reading model files. A text model file is read by executing each of its
// lines as a model command on a fresh copy of COCOMO_85; its trailer's counts
// and checksums must agree with the lines read. An old binary model file is
// converted. Only a model that was read completely enters the catalogue.
#include <cstdint>
#include <istream>
#include <string>

#include "models/Catalogue.h"
#include "modelfiles/CountedWriter.h"

namespace modelfiles {

// Default extension of model files.
inline constexpr const char* kModelFileExtension = ".mdl";

// What the reader does with a model whose distribution tables do not total
// 100 %: the estimation program refuses it (the user told which file and
// which table), the model editor keeps it so that the user can correct it.
enum class DistributionCheck { Refuse, Keep };

// The longest path of a model file, in bytes: a model keeps the whole path of
// its file (its FileName), where the estimates and the remembered models find
// it again.
inline constexpr std::size_t kModelPathLimit = 255;
// The error ("Invalid filename.") of a path longer than that, which DBLoad
// gives once the user has been told the rule.
inline constexpr int16_t kModelPathTooLong = 23;
// True when the path fits; otherwise the user is told the rule with the path
// (kModelPathTooLong, which is left as the last error). Both programs open no
// longer path, and the model editor saves a model under none.
bool ModelPathFits(const std::string& path);

// The error of a text model file that another process held past the wait
// of the read, whose bytes could not be read whole: DBLoad has told the user
// "Can't open file." and what holds it (24 is left as the last error).
inline constexpr int16_t kModelFileHeld = -24;

// Loads the named model file into the catalogue. On success the model is in
// the catalogue (renamed when its short name was taken), its FileName is the
// full path found, and the error is 0. Errors: 23 a full path longer than a
// model keeps, kModelFileHeld another process held the file (both told
// already), 24 file not found or not readable, 25 read error, 26 checksum
// error, 32 a bad line (after the bad-line message), a name the programs
// cannot use (the file, the line and the rule told in one box) or (refused)
// a distribution table that does not total (after a message naming the file
// and the table), 37 out of memory, 52 not a model file; the catalogue is
// then unchanged. `told` is set where the user has been told the whole story
// (23, kModelFileHeld, 32 for a name, a field or a distribution, and 37
// where memory ran out while the file was read, naming it), so that the
// caller adds no box of its own.
models::LoadResult DBLoad(const std::string& fileName, DistributionCheck check = DistributionCheck::Refuse);

// Error 24 of DBLoad, for the name it was given: "Can't open file." with
// the system's cause and the path where something that cannot be read stands
// (a folder, a file the user may not read, one in a folder that may not be
// entered), or "File not found" and the name.
void TellCantOpenModelFile(const std::string& fileName);

// The text branch of DBLoad: fills the record from the file; error stays 0 on
// success; `told` as DBLoad's.
void ReadModelTextFile(const std::string& path, models::ModelRecord& record, int16_t& error, bool& told);

// One line of at most kMaxModelLine bytes, more than any line either program
// writes; the rest of a longer line is skipped.
// CR LF, LF and a lone CR end a line; a byte-order mark before the first line
// is skipped. False at the end of the file. `cut`, where given, tells
// whether the line was longer.
bool ReadModelLine(std::istream& in, std::string& line, bool* cut = nullptr);
// Tells the user which line of a model file was bad (counted from 1).
void ShowBadLine(int32_t lineCount, const std::string& line);

// Adds one line to the reader's counters, unless the counted part has ended.
void CountModelLine(const std::string& line, LineCounters& counters);
// True when the trailer texts agree with the counters.
bool CheckModelChecksums(const LineCounters& counters);

// Makes DBLoad the catalogue's loader of model files.
void InstallModelFileLoader(DistributionCheck check = DistributionCheck::Refuse);

}  // namespace modelfiles
