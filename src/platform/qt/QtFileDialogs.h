#pragma once
// The open and save dialogs of the platform, with the filter written as
// "Description|*.ext;*.ext2|Description|*.*".
#include <QString>

#include "platform/FileDialogs.h"

class QWidget;

namespace platform {

// "Estimate files (*.pmt)|*.pmt|All files (*.*)|*.*" as the dialog's name filters.
QString QtNameFilters(const std::string& filter);

class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  std::string Choose(const FileDialogRequest& request) override;

 private:
  QWidget* parent_;
};

}  // namespace platform
