#pragma once
// Texts inside the program are Windows-1252 bytes; Qt wants QString. These two
// convert at the boundary.
#include <QString>
#include <string>

namespace platform {

QString FromCp1252(const std::string& text);
// Characters that Windows-1252 cannot hold become "?".
std::string ToCp1252(const QString& text);

}  // namespace platform
