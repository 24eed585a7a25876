#pragma once
// The encoding of a part of a workbook package, told as XML tells it: by
// its byte-order mark, else by the first characters of its declaration
// ("<?" in UTF-16 of either byte order), else by the encoding its
// declaration names (UTF-8 where it names none). The part is read into
// UTF-8 for the edits, and the edited text written back in the part's own
// form: its mark as it was stored, its encoding.
#include <optional>
#include <string>
#include <string_view>

#include "export/workbook/reader/ReadCost.h"

namespace exports {

class ZipReader;

enum class PartEncoding {
  Utf8,         // UTF-8, under any name XML parsers take for it, or none
  Latin1,       // ISO-8859-1: a byte a character, the first 256 code points
  Windows1252,  // windows-1252: a byte a character, by its own table
  Utf16Little,  // UTF-16, little-endian
  Utf16Big,     // UTF-16, big-endian
  AsciiOfOther  // another encoding named: held while the part is ASCII
};

struct PartForm {
  PartEncoding encoding = PartEncoding::Utf8;
  std::string mark;      // the byte-order mark as stored; empty when there is none
  std::string declared;  // the other encoding named (lower case), for AsciiOfOther
};

// Takes the bytes of a part as stored (`text`) to UTF-8, without their
// mark, and tells their form. False where they cannot be taken: with why in
// `fault` where it is the part's, "is in a form the export cannot edit
// (...)" for a sound part the edits cannot follow (UTF-32, another encoding
// past ASCII), other words for a damaged one ("is UTF-16 of an odd number
// of bytes"); `fault` left empty where the read's budget was passed. What
// the new text takes is charged to the zip's read.
bool TakeToUtf8(const ZipReader& zip, ReadText& text, PartForm& form, std::string& fault);

// The UTF-8 text (well-formed, as the edits make it) in the part's form:
// in ISO-8859-1 or windows-1252, a character it cannot hold as a character reference (the
// edits write characters only into attributes' values and elements' text);
// none where the form cannot hold it (another encoding, past ASCII).
std::optional<std::string> InForm(const PartForm& form, std::string_view utf8);

}  // namespace exports
