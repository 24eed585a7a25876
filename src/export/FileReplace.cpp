#include "export/FileReplace.h"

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

}  // namespace exports
