#pragma once
// Finding a file named in a command or a model file's name, and normalising
// its path. The command language and the model file reader both search this
// way.
#include <string>

namespace core {

struct FoundFile {
  std::string path;  // absolute, spelled as given or as found
  bool found = false;
};

// True when a file of exactly that name exists.
bool FileExistsByName(const std::string& name);

// The name itself (trailing blanks cut) when it exists; otherwise, for a
// relative name only, the first search directory that holds it. No directory
// is configured in this program, so in practice the name alone decides.
FoundFile SearchFileOnPath(const std::string& name);

// SearchFileOnPath(name), then SearchFileOnPath(name + defaultExtension) with
// the name's trailing blanks cut; the extension is appended even when the name
// already has one.
FoundFile FindFileOnSearchPath(const std::string& name, const std::string& defaultExtension);

// The name expanded to a full path against the current directory. The spelling
// is kept: the file system may tell names apart by case.
std::string NormalizeFileName(const std::string& name);

// The last n characters of the name with trailing blanks cut (all of it when shorter).
std::string FileNameTail(const std::string& name, int n);

// The system's text for an error number.
std::string CauseOf(int error);
// Whether the error says that nothing is at a name (rather than that the
// system may not look).
bool NothingThere(int error);

// A name that could not be read, and the system's cause.
struct Unreadable {
  std::string path;
  std::string cause;
};

// Why nothing can be read at the name or at the name with the extension,
// though something stands there or the system cannot tell (a folder that may
// not be entered). No cause when neither name is there: a file that is simply
// missing.
Unreadable WhyUnreadable(const std::string& name, const std::string& defaultExtension);

}  // namespace core
