#pragma once
// UTF-8 for what leaves the program for people and for the file system:
// texts inside the program are Windows-1252 bytes (core/Cp1252.h).
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Each byte as its Windows-1252 character in UTF-8; the five bytes that the
// character set leaves unassigned keep their C1 control code.
std::string Cp1252ToUtf8(std::string_view text);

// A stored text (from a command, estimate or model file, or typed) in UTF-8:
// the text itself when it is valid UTF-8, else its bytes read as
// Windows-1252, as older files have them. Drawing, printed reports, CSV files
// and workbooks all show texts through this one routine.
std::string TextToUtf8(std::string_view text);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The characters of a stored text: code points when it is valid UTF-8, else
// one a byte. TextPrefix is the first `count` of them, TextPadded the first
// `width` blank-padded to exactly `width`.
size_t TextLength(std::string_view text);
std::string_view TextPrefix(std::string_view text, size_t count);
std::string TextPadded(std::string_view text, size_t width);

// At most `limit` bytes of a stored text: cut on a whole character when the
// text is valid UTF-8, so that the part kept still reads as UTF-8.
std::string_view TextBytePrefix(std::string_view text, size_t limit);
// The first `count` characters of a stored text that fit in `limit` bytes,
// cut on a whole character: how a text bounded in characters is kept where
// a field or a file holds at most so many bytes.
std::string_view TextFit(std::string_view text, size_t count, size_t limit);
// The text blank-padded to at least `width` characters; a longer text stands
// whole.
std::string TextFilled(std::string_view text, size_t width);

// The number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view text);

// The byte-order mark that editors on other systems put before a UTF-8 text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The bytes of a file without the byte-order mark it may start with.
std::string_view WithoutByteOrderMark(std::string_view bytes);

// The longest name a folder entry may have, in bytes.
inline constexpr size_t kFileNameLimit = 255;

// The UTF-8 stem followed by the extension, the stem cut on a whole
// character so that the name takes at most `limit` bytes; the extension is
// always kept.
std::string FitFileName(std::string_view stem, std::string_view extension, size_t limit = kFileNameLimit);

// The same for a Windows-1252 stem and extension: the stem is cut so that the
// name, once in UTF-8, takes at most `limit` bytes; the result stays Windows-1252.
std::string FitCp1252FileName(std::string_view stem, std::string_view extension, size_t limit = kFileNameLimit);

}  // namespace core
