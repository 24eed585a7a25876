#pragma once
// The central directory of a zip file, read as it is stored, to find what
// makes a file ambiguous before anything of it is read: entries that other
// readers take differently from ours (two of the same name, a name that holds
// a NUL byte, which a reader may cut or change) and entries whose bytes lie
// over another's (a few stored bytes unpacked over and over).
#include <string>
#include <vector>

namespace exports {

// Why the file's directory cannot be taken as it is: a description of the
// first fault, or empty when there is none. `names` are the entry names as
// libzip gives them unconverted (it shows a NUL byte as a blank), in the
// file's order: the directory read here must be the one libzip reads.
std::string ZipDirectoryFault(const std::string& path, const std::vector<std::string>& names);

}  // namespace exports
