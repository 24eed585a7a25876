#pragma once
// Texts inside the program are Windows-1252 bytes; workbooks and CSV files
// carry UTF-8.
#include "core/Utf8.h"

namespace exports {

using core::Cp1252ToUtf8;
using core::Utf8Length;

}  // namespace exports
