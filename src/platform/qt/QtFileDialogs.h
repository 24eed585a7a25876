#pragma once
// The open and save dialogs of the platform, with the filter written as
// "Description|*.ext;*.ext2|Description|*.*".
#include <QString>

#include "platform/FileDialogs.h"

class QFileSystemModel;
class QWidget;

namespace platform {

// "Estimate files (*.pmt)|*.pmt|All files (*.*)|*.*" as the dialog's name
// filters, "Estimate files (*.pmt);;All files (*)": "*.*" is every file, also
// one whose name has no dot.
QString QtNameFilters(const std::string& filter);

// The save dialog of the windows that name their file themselves (a folder and
// a proposed name in `path`, Qt's filter form "Text (*.txt);;All files (*)"):
// a name too long for the file system is taken like any other, so that the
// writer says what is wrong with it. The dialog asks before a file that is
// there is chosen, unless the caller asks itself (`callerAsksToReplace`).
// Empty when cancelled.
QString ChooseSaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filters,
                           bool callerAsksToReplace = false);

// Gives a model of the files in a folder (a completer's, a list's) the
// dialogs' own icons and types, told by each file's name alone: the model's
// own provider opens and reads each file to type it.
void TypeFilesByName(QFileSystemModel& model);

class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  std::string Choose(const FileDialogRequest& request) override;

 private:
  QWidget* Owner() const;
  QWidget* parent_;
};

}  // namespace platform
