#include "export/FileReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace exports {

std::string TemporaryFileBeside(const std::string& path) {
  std::string pattern = path + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

namespace {

void SetPermissions(const std::string& temporary, const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::chmod(temporary.c_str(), old.st_mode & 07777);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temporary.c_str(), 0666 & ~mask);
}

}  // namespace

bool CommitTemporaryFile(const std::string& temporary, const std::string& path) {
  SetPermissions(temporary, path);
  if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  DiscardTemporaryFile(temporary);
  return false;
}

void DiscardTemporaryFile(const std::string& temporary) { std::remove(temporary.c_str()); }

}  // namespace exports
