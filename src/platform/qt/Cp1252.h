#pragma once
// Texts inside the program are 8-bit strings; Qt wants QString. These convert
// at the boundary.
#include <QString>
#include <string>

namespace platform {

// A stored text (a record's name or comment, a command line, a path) as the
// user sees it: core::TextToUtf8, so UTF-8 when the bytes are valid UTF-8 and
// Windows-1252 otherwise. Every field, list and title shows stored text
// through this one routine.
QString TextToQString(const std::string& text);
// The text a user typed or pasted, to be stored: Windows-1252 bytes when every
// character has one and those bytes cannot be taken for UTF-8, else the whole
// text as UTF-8. Nothing is replaced: TextToQString gives the text back.
std::string QStringToText(const QString& text);

// Byte for byte through the Windows-1252 code page, for values that must come
// back as the very bytes they were (registry values).
QString FromCp1252(const std::string& text);
// Characters that Windows-1252 cannot hold become "?".
std::string ToCp1252(const QString& text);

}  // namespace platform
