#pragma once
// Texts inside the program are Windows-1252 bytes; workbooks and CSV files
// carry UTF-8.
#include <string>
#include <string_view>

namespace exports {

// Each byte as its Windows-1252 character in UTF-8; the five bytes that the
// character set leaves unassigned keep their C1 control code.
std::string Cp1252ToUtf8(std::string_view text);

// The number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view text);

}  // namespace exports
