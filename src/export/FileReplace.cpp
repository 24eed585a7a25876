/*
 * Turns the steps of a replacing write into one FileWrite outcome; WriteFileBytes goes through
 * WriteFileWith, and that through WriteReplacingWith, which alone opens and closes the output.
 */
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

FileWrite WriteReplacingWith(const std::string& path, const std::function<bool(const core::ReplacingOutput&)>& write,
                             std::string* cause) {
  core::ReplacingOutput output;
  FileWrite outcome = FileWrite::NotOpened;
  if (core::OpenReplacingOutput(path, output)) {
    const bool written = write(output);
    // The close runs even when the writer gave up, and is told so through `written`.
    outcome = core::CloseReplacingOutput(output, written) ? FileWrite::Written : FileWrite::NotWritten;
  }
  // Copied after the close, so that a cause recorded there is included.
  if (cause != nullptr) *cause = output.failure;
  return outcome;
}

FileWrite WriteFileWith(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  return WriteReplacingWith(path, [&](const core::ReplacingOutput& output) { return write(output.file); });
}

FileWrite WriteFileBytes(const std::string& path, const std::string& bytes) {
  return WriteFileWith(path, [&](std::FILE* out) {
    // Empty content counts as written, since 0 equals 0.
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  });
}

}  // namespace exports
