#include "export/FileReplace.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/ReplacingOutput.h"

namespace exports {

int FileWriteError(FileWrite outcome) {
  switch (outcome) {
    case FileWrite::Written: return -1;
    case FileWrite::NotOpened: return 24;
    case FileWrite::NotWritten: return 29;
  }
  return 29;
}

FileWrite WriteFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  core::ReplacingOutput output;
  if (!core::OpenReplacingOutput(path, output)) return FileWrite::NotOpened;
  const bool written = write(output.file);
  return core::CloseReplacingOutput(output, written) ? FileWrite::Written : FileWrite::NotWritten;
}

FileWrite WriteFileBytes(const std::string& path, const std::string& bytes) {
  return WriteFileWith(path, [&](std::FILE* out) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  });
}

ScratchFile::ScratchFile() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : folder) / "export-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return;
  ::close(fd);
  name_ = pattern;
}

ScratchFile::~ScratchFile() {
  if (!name_.empty()) ::unlink(name_.c_str());
}

bool ScratchFile::CopyTo(std::FILE* out) const {
  std::FILE* in = name_.empty() ? nullptr : std::fopen(name_.c_str(), "rb");
  if (in == nullptr) return false;
  char buffer[1 << 16];
  bool ok = true;
  size_t n = 0;
  while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, n, out) == n;
  ok = ok && std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

}  // namespace exports
