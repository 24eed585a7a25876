/*
 * Stores the folder's identity, a space and its name as one attribute value, which ReadCutMark
 * splits again. FinishInPlace sets it once the journal is written and removes it after the copy; a
 * failure of either is dropped.
 */
#include "core/safewrite/CutMark.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/safewrite/FileSteps.h"
#include "core/safewrite/PrivateFolder.h"

namespace core::safewrite {

namespace {

constexpr const char* kAttribute = "user.pelmar.copying";
static_assert(std::string_view(kAttribute).starts_with(kOwnMarks), "a new file never takes the mark");
constexpr size_t kMaxMark = 4096;

}  // namespace

void MarkCopying(int target, const std::string& name, const std::string& folder) {
  const std::string identity = FolderIdentity(folder);
  if (identity.empty()) return;
  const std::string value = identity + " " + folder;
  // Flags of 0 create the mark or replace one already there.
  if (::fsetxattr(target, kAttribute, value.data(), value.size(), 0) != 0) return;
  int error = 0;
  SyncFile(target, name, error);
}

void Unmark(int target, const std::string& name) {
  int error = 0;
  if (::fremovexattr(target, kAttribute) == 0) SyncFile(target, name, error);
}

// The value must be the folder's identity (three words) and its name, a
// name without control characters: anything else (another program's, or
// planted) is no mark.
bool ReadCutMark(const std::string& name, CutMark& mark) {
  char value[kMaxMark + 1];
  // A value longer than kMaxMark fails with ERANGE, so it counts as no mark.
  const ssize_t size = ::lgetxattr(name.c_str(), kAttribute, value, kMaxMark);
  if (size <= 0) return false;
  value[size] = '\0';
  int words = 0;
  // With "a b c /x", words becomes 6: identity "a b c", folder "/x". Fewer than three words leave
  // it 0.
  std::sscanf(value, "%*s %*s %*s %n", &words);
  if (words <= 0 || words > size) return false;
  mark.identity.assign(value, static_cast<size_t>(words - 1));
  mark.folder.assign(value + words, static_cast<size_t>(size - words));
  // The folder's length comes from size, so an embedded NUL is kept and refused here.
  const bool control = std::any_of(mark.folder.begin(), mark.folder.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  return mark.folder.starts_with('/') && !control;
}

}  // namespace core::safewrite
