/*
 * Passes file requests to the installed dialogs; the scripted ones answer from a queue, first in,
 * first out.
 */
#include "platform/FileDialogs.h"

namespace platform {

namespace {
FileDialogs* installed = nullptr;
}  // namespace

std::string ScriptedFileDialogs::Choose(const FileDialogRequest& request) {
  shown_.push_back(request);
  // A request beyond the queued answers is still recorded and counts as cancelled.
  if (answers_.empty()) return {};
  std::string path = answers_.front();
  answers_.pop_front();
  return path;
}

FileDialogs* InstalledFileDialogs() { return installed; }

void InstallFileDialogs(FileDialogs* dialogs) { installed = dialogs; }

std::string ChooseFile(const FileDialogRequest& request) {
  return installed ? installed->Choose(request) : std::string();
}

}  // namespace platform
