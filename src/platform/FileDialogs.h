#pragma once
// The standard open and save dialogs. The window code installs the real ones;
// tests install scripted paths. Without one installed every dialog is
// cancelled.
#include <deque>
#include <string>
#include <vector>

namespace platform {

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;            // "Estimate files (*.pmt)|*.pmt|All files (*.*)|*.*"; "*.*" is every file
  std::string defaultExtension;  // without the dot
  std::string initialDirectory;
  // Whether initialDirectory ends with a proposed file name (a save dialog's
  // name box), not with a folder.
  bool namesFile = false;
  // Whether the caller asks itself before it replaces a file that is there
  // (a save dialog then chooses it without asking too).
  bool callerAsksToReplace = false;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen path; empty when the user cancelled.
  virtual std::string Choose(const FileDialogRequest& request) = 0;
};

class ScriptedFileDialogs final : public FileDialogs {
 public:
  // Queues the path the next dialog answers (empty: cancelled).
  void Answer(const std::string& path) { answers_.push_back(path); }
  std::string Choose(const FileDialogRequest& request) override;
  const std::vector<FileDialogRequest>& Shown() const { return shown_; }

 private:
  std::deque<std::string> answers_;
  std::vector<FileDialogRequest> shown_;
};

FileDialogs* InstalledFileDialogs();
void InstallFileDialogs(FileDialogs* dialogs);
// The installed dialogs' answer; empty when none is installed.
std::string ChooseFile(const FileDialogRequest& request);

}  // namespace platform
