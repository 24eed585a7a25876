#include "export/FileReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/ReplacingOutput.h"

namespace exports {

std::string TemporaryFileBeside(const std::string& path) {
  std::string pattern = core::ResolvedLinkTarget(path) + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

namespace {

void SetPermissions(const std::string& temporary, const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::chmod(temporary.c_str(), old.st_mode & 0777);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temporary.c_str(), 0666 & ~mask);
}

}  // namespace

bool CommitTemporaryFile(const std::string& temporary, const std::string& path) {
  const std::string target = core::ResolvedLinkTarget(path);
  SetPermissions(temporary, target);
  if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  DiscardTemporaryFile(temporary);
  return false;
}

void DiscardTemporaryFile(const std::string& temporary) { std::remove(temporary.c_str()); }

}  // namespace exports
