#pragma once
// Writing the current model as a model file (header, body, trailer) or as a
// command file (the body alone): one model command per line, CR LF line ends,
// counted by the counted line writer.
#include <string>

#include "models/ModelRecord.h"

namespace modelfiles {

// Writes the current model to the counted line writer's output, which the
// caller has opened; with the file mode on as a model file, off as a command
// file. The current model's disabled drivers are blanked first.
void WriteModelFile();

// Saves the current model to `path` as a model file (withTrailer) or a command
// file. A model file clears Modified and stores the Checksum (logged with
// the label while debugging); a command file changes neither. The file is
// written beside the target and takes its place only when every write
// succeeded. Errors: 24 when the file cannot be created, 29 when a write
// failed; the previous file is then untouched and Modified stays set.
bool SaveModelFile(const std::string& path, bool withTrailer, const std::string& debugLabel = "SaveModel");

// The value a numeric field carries: v right-aligned in `width` characters
// with `decimals` decimals as long as that reads back as the same single;
// otherwise the shortest wider or more precise form that does.
std::string RealField(float value, int width, int decimals);
// v right-aligned in `width` characters, or in as many as its digits need.
std::string IntField(int64_t value, int width);
// The text with trailing blanks and control characters removed, cut to 255
// characters and between double quotes. A double quote inside (which would
// end the word) becomes an apostrophe; line ends become blanks.
std::string QuotedField(const std::string& text);

}  // namespace modelfiles
