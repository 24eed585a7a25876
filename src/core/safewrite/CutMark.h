#pragma once
// The mark a write in place puts on its target while it copies over it: an
// extended attribute of the file that names the private folder holding the
// write's journal (that folder's identity and name). Should the copy be
// cut short, and that folder later be missing, no longer the user's own, or
// not the private folder of the one who reads the file, the reader still
// learns that a write may have been cut short. Whoever may write the file
// may set the mark too, so it proves nothing until the reader's own private
// folder confirms it with a journal of the file. A file system that keeps no
// such attributes takes no mark, and the copy goes on without it.
#include <string>
#include <string_view>

namespace core::safewrite {

// The start of the names of the program's own marks of a file: they tell of
// a write of that file, and a new file that replaces it never takes them.
inline constexpr std::string_view kOwnMarks = "user.pelmar.";

struct CutMark {
  std::string identity;  // of the folder when the mark was made (FolderIdentity)
  std::string folder;
};

// Marks the open target (named `name`) as being copied over by a write whose
// journal is in `folder`, and puts the mark on the disk.
void MarkCopying(int target, const std::string& name, const std::string& folder);
// Takes the mark off the open target (named `name`) and puts that on the
// disk, so that a file written whole is not taken for one cut short after
// a power cut.
void Unmark(int target, const std::string& name);
// The mark of the named file (not followed when a link), when it has a
// sound one.
bool ReadCutMark(const std::string& name, CutMark& mark);

}  // namespace core::safewrite
