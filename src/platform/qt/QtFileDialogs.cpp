#include "platform/qt/QtFileDialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeView>
#include <fcntl.h>
#include <unistd.h>

#include "core/ReplacingOutput.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/KeyChords.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/WindowActivation.h"

namespace platform {

namespace {

// The longest last part of a path the file systems take, in bytes.
constexpr int kLongestName = 255;

bool NameTooLong(const QString& path) { return QFileInfo(path).fileName().toUtf8().size() > kLongestName; }

// A name with a wildcard ("*.hst") is a pattern, not a file to write.
bool IsPattern(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// What the dialogs show of each file, told by its name and what the folder
// lists alone: Qt's own provider types a file whose extension it does not
// know (".pmt", ".mdl", ".hst") by opening and reading it, and an open waits,
// in the kernel, for whoever holds a lease on the file (a file server for its
// clients) for as long as the system lets the holder take. The dialog lists
// its folder in a thread of its own; the icons are made here, once, in the
// window thread, and only handed out there.
class NameOnlyIcons final : public QFileIconProvider {
 public:
  NameOnlyIcons()
      : file_(QFileIconProvider::icon(File)),
        folder_(QFileIconProvider::icon(Folder)),
        drive_(QFileIconProvider::icon(Drive)) {}
  QIcon icon(IconType type) const override {
    return type == Folder ? folder_ : type == Drive ? drive_ : type == File ? file_ : QFileIconProvider::icon(type);
  }
  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return drive_;
    return info.isDir() ? folder_ : file_;
  }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QStringLiteral("Folder");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
  }

 private:
  QIcon file_, folder_, drive_;
};

// The column of the dialogs' lists that gives each file's size.
constexpr int kSizeColumn = 1;

// The dialogs' lists give no size for what has none (a named pipe, a
// socket, a device), where Qt's own list says "-1 bytes": its size column
// is blank there, as a folder's is.
class SizesOfFilesOnly final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.column() == kSizeColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
      const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
      const QModelIndex listed = mapToSource(index);
      if (files != nullptr && !files->isDir(listed) && files->size(listed) < 0) return QString();
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// One provider for every dialog, kept for the whole run: a dialog's listing
// thread may still ask it while the dialog goes away.
QFileIconProvider& DialogIcons() {
  static NameOnlyIcons* const icons = new NameOnlyIcons;
  return *icons;
}

// Qt's own save dialog greys out Save, and refuses the name silently, when the
// name's last part is too long for the file system. Here such a name is
// taken like any other, as typed, so that the command that writes the file
// says what is wrong with it ("File name too long"). Its name box, like every
// field, types nothing for a key held with Alt, Ctrl or Meta.
class SaveDialog final : public QFileDialog {
 public:
  SaveDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filters)
      : QFileDialog(parent, caption, folder, filters) {
    setOption(DontUseNativeDialog);
    setIconProvider(&DialogIcons());
    setProxyModel(new SizesOfFilesOnly(this));
    // What is neither a file nor a folder (a named pipe) is listed too: the
    // listing types it by its name and opens nothing.
    setFilter(filter() | QDir::System);
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) TypeNoCommandChords(*name);
    // The sizes shown whole ("20.00 GiB", "737 bytes"), where Qt's own
    // width, made for "128.88 GB", cuts them.
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
      details->header()->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
    }
  }
  void KeepSaveOpenToLongNames() {
    name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (name_ == nullptr || buttons == nullptr) return;
    connect(name_, &QLineEdit::textChanged, this, [buttons](const QString& text) {
      QPushButton* save = buttons->button(QDialogButtonBox::Save);
      if (save != nullptr && NameTooLong(text)) save->setEnabled(true);
    });
  }
  // The chosen file; empty when cancelled.
  QString Run() {
    if (RunModal(*this) != QDialog::Accepted) return {};
    if (!chosen_.isEmpty()) return chosen_;
    return selectedFiles().isEmpty() ? QString() : selectedFiles().first();
  }

 protected:
  void accept() override {
    if (acceptMode() == AcceptSave && name_ != nullptr && IsPattern(name_->text())) {
      ListMatching(QFileInfo(name_->text()).fileName());
      return;
    }
    if (acceptMode() == AcceptSave && name_ != nullptr && NameTooLong(name_->text())) {
      const QString typed = name_->text();
      TakeAsIs(QFileInfo(typed).isAbsolute() ? typed : directory().absoluteFilePath(typed));
      return;
    }
    if (NothingToAskAbout()) {
      TakeAsIs(selectedFiles().first());
      return;
    }
    QFileDialog::accept();
  }

 private:
  // The name goes to the command that writes it, unasked.
  void TakeAsIs(const QString& path) {
    chosen_ = path;
    QDialog::accept();
  }
  // Whether the file chosen to be saved is there (not a folder, which Save
  // enters) and its writer would refuse it, or write it through one of the
  // program's own descriptors, replacing nothing: then nothing is asked
  // about replacing it, and the writer says why it is not written.
  bool NothingToAskAbout() {
    if (acceptMode() != AcceptSave || testOption(DontConfirmOverwrite)) return false;
    const QStringList files = selectedFiles();
    if (files.size() != 1) return false;
    const QFileInfo chosen(files.first());
    const std::string name = QFile::encodeName(files.first()).toStdString();
    return (chosen.exists() || chosen.isSymLink()) && !chosen.isDir() &&
           (!core::WriteRefusal(name).empty() || core::WritesThroughDescriptor(name));
  }

  // Save with a pattern in the name box lists the files it matches, as
  // a filter of its own, and the dialog stays open for a name.
  void ListMatching(const QString& pattern) {
    QStringList filters = nameFilters();
    if (!filters.contains(pattern)) filters.prepend(pattern);
    setNameFilters(filters);
    selectNameFilter(pattern);
  }

  QLineEdit* name_ = nullptr;
  QString chosen_;
};

// A folder the user may list and enter, as the program runs (its effective
// user): one under a parent the user may not enter cannot even be found.
bool ListableFolder(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  const QByteArray native = QFile::encodeName(folder);
  return ::faccessat(AT_FDCWD, native.constData(), R_OK | X_OK, AT_EACCESS) == 0;
}

// The nearest folder of the path that exists and may be listed: a folder
// deleted since it was remembered, or one the user may no longer read or
// reach, gives way to its parent (or the parent's parent), so that the
// dialog never opens a missing folder's parent with the folder's name typed
// into its name box, nor a folder it cannot show. Empty when none qualifies
// (the dialog's own default).
QString NearestExistingFolder(const QString& path) {
  if (path.isEmpty()) return path;
  QString folder = QFileInfo(path).absoluteFilePath();
  while (!ListableFolder(folder)) {
    const QString up = QFileInfo(folder).path();
    if (up == folder) return {};
    folder = up;
  }
  return folder;
}

// Where the dialog opens and what its name box holds: the proposed file name
// of a request that names one, never the name of a folder.
struct DialogStart {
  QString folder;
  QString name;
};

DialogStart StartOf(const FileDialogRequest& request) {
  const QString path = TextToQString(request.initialDirectory);
  if (!request.namesFile) return {NearestExistingFolder(path), QString()};
  const QFileInfo proposed(path);
  return {NearestExistingFolder(proposed.path()), proposed.fileName()};
}

// The patterns of one filter, ';' or blank separated, as the dialog takes
// them (blank separated): "*.*", every file, is "*", which takes names
// without a dot too.
QString QtPatterns(QString patterns) {
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  QStringList list = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (QString& pattern : list) {
    if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
  }
  return list.join(QLatin1Char(' '));
}

}  // namespace

QString QtNameFilters(const std::string& filter) {
  QStringList parts = TextToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QtPatterns(parts[i + 1]);
    QString description = parts[i];
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    const qsizetype close = description.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) {
      description += QStringLiteral(" (") + patterns + QLatin1Char(')');
    } else {
      // Qt takes the patterns in the description's brackets: those shown.
      description = description.left(open + 1) + QtPatterns(description.mid(open + 1, close - open - 1)) +
                    description.mid(close);
    }
    filters << description;
  }
  return filters.join(QStringLiteral(";;"));
}

QString ChooseSaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filters,
                           bool callerAsksToReplace) {
  const QFileInfo proposed(path);
  SaveDialog dialog(parent, caption, NearestExistingFolder(proposed.path()), filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, callerAsksToReplace);
  dialog.selectFile(proposed.fileName());
  dialog.KeepSaveOpenToLongNames();
  return dialog.Run();
}

void TypeFilesByName(QFileSystemModel& model) { model.setIconProvider(&DialogIcons()); }

// The window the user asked from owns the dialog (F1 in it describes that
// window), else the program's main window.
QWidget* QtFileDialogs::Owner() const {
  QWidget* asking = TouchedWindow();
  return asking != nullptr ? asking : parent_;
}

std::string QtFileDialogs::Choose(const FileDialogRequest& request) {
  const DialogStart start = StartOf(request);
  SaveDialog dialog(Owner(), TextToQString(request.title), start.folder, QtNameFilters(request.filter));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, request.save && request.callerAsksToReplace);
  if (!start.name.isEmpty()) dialog.selectFile(start.name);
  if (request.save) dialog.KeepSaveOpenToLongNames();
  return dialog.Run().toStdString();
}

}  // namespace platform
