// The file dialogs on a folder of files they must not open: where another
// process (a file server, for a client that has the file open) holds a write
// lease on a listed file, each dialog lists and types the file by its name,
// opens none of them, and so neither breaks the lease nor waits for the
// holder; a named pipe is listed among the files, and nobody opens it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTest>
#include <QTreeView>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/HoldingProcess.h"
#include "support/TempDir.h"

namespace {

using test_support::HoldingProcess;
using test_support::Lease;

struct Listed {
  bool shown = false;  // the dialog came up and listed every file, typed
  std::vector<std::string> types;
  std::vector<std::string> sizes;  // as the dialog's list shows them
};

// The size the dialog's list shows beside the file's name.
std::string ShownSize(QDialog& dialog, const std::string& name) {
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (list == nullptr || list->model() == nullptr) return "(no list)";
  const QAbstractItemModel& shown = *list->model();
  for (int row = 0; row < shown.rowCount(list->rootIndex()); ++row) {
    const QModelIndex item = shown.index(row, 0, list->rootIndex());
    if (item.data().toString().toStdString() == name) return item.siblingAtColumn(1).data().toString().toStdString();
  }
  return "(not listed)";
}

// Runs `open` (which shows one dialog on the folder) and, from the dialog's
// own loop, waits until it has listed and typed each of the files, then
// cancels it.
Listed WhatTheDialogLists(const std::filesystem::path& folder, const std::vector<std::string>& names,
                          const std::function<void()>& open) {
  Listed listed;
  platform::InstallModalObserver([&](QDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model != nullptr) {
      listed.shown = QTest::qWaitFor(
          [&] {
            listed.types.clear();
            for (const std::string& name : names) {
              const QModelIndex item = model->index(QString::fromStdString((folder / name).string()), 2);
              if (!item.isValid() || item.data().toString().isEmpty()) return false;
              listed.types.push_back(item.data().toString().toStdString());
            }
            return true;
          },
          5000);
      listed.sizes.clear();
      for (const std::string& name : names) listed.sizes.push_back(ShownSize(dialog, name));
    }
    dialog.reject();
  });
  open();
  platform::InstallModalObserver(nullptr);
  return listed;
}

// One dialog of each kind, each offering "All files", shown on the folder.
struct Dialog {
  const char* what;
  std::function<void()> open;
};

std::vector<Dialog> DialogsOn(const test_support::TempDir& dir) {
  const std::string filter = "All files (*.*)|*.*";
  const std::string folder = dir.Path().string();
  return {
      {"an open dialog",
       [=] {
         platform::FileDialogRequest request;
         request.title = "Open Estimate";
         request.filter = filter;
         request.initialDirectory = folder;
         platform::QtFileDialogs().Choose(request);
       }},
      {"a save dialog with a proposed name",
       [=, &dir] {
         platform::FileDialogRequest request;
         request.save = true;
         request.title = "Save Estimate As";
         request.filter = filter;
         request.defaultExtension = "pmt";
         request.initialDirectory = dir.File("new.pmt");
         request.namesFile = true;
         platform::QtFileDialogs().Choose(request);
       }},
      {"a window's own save dialog",
       [&dir] {
         platform::ChooseSaveFileName(nullptr, "Save Text Report", QString::fromStdString(dir.File("r.rep")),
                                      "All files (*)");
       }},
  };
}

TEST(FileDialogsUnderLeases, EachDialogListsLeasedFilesByNameWithoutOpeningThem) {
  test_support::TempDir dir("file-dialog-leases-");
  const std::vector<std::string> names = {"est.pmt", "model.mdl", "team.hst"};
  for (const Dialog& d : DialogsOn(dir)) {
    SCOPED_TRACE(d.what);
    std::vector<std::unique_ptr<HoldingProcess>> holders;
    for (const std::string& name : names) {
      std::ofstream(dir.File(name)) << "996 held by a file server for its client\r\n";
      holders.push_back(std::make_unique<HoldingProcess>(Lease::Take(dir.File(name), F_WRLCK, false), Lease::Seen));
      ASSERT_TRUE(holders.back()->Holds()) << "the lease on " << name;
    }
    QElapsedTimer clock;
    clock.start();
    const Listed listed = WhatTheDialogLists(dir.Path(), names, d.open);
    EXPECT_TRUE(listed.shown);
    EXPECT_EQ(listed.types, (std::vector<std::string>{"pmt File", "mdl File", "hst File"}));
    EXPECT_LT(clock.elapsed(), 10000) << "the dialog waited for a lease's holder";
    // The last holder first: each holder keeps the ends of the pipes made
    // before it, that tell the ones before it to let go.
    for (size_t k = holders.size(); k-- > 0;) EXPECT_EQ(holders[k]->LetGo(), "not told, still held") << names[k];
    for (const std::string& name : names) std::filesystem::remove(dir.File(name));
  }
}

// A named pipe among the files of the folder: each dialog lists it, typed by
// its name, under "All files", with no size (it has none); nobody opens it
// (a writer that waits for no reader finds none), so neither the listing nor
// anything else waits for a writer.
TEST(FileDialogsOnANamedPipe, EachDialogListsThePipeWithoutOpeningIt) {
  test_support::TempDir dir("file-dialog-pipe-");
  const std::string pipe = dir.File("pipe.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::ofstream(dir.File("plan.pmt")) << "998\r\n";
  for (const Dialog& d : DialogsOn(dir)) {
    SCOPED_TRACE(d.what);
    const Listed listed = WhatTheDialogLists(dir.Path(), {"pipe.cmd", "plan.pmt"}, d.open);
    EXPECT_TRUE(listed.shown);
    EXPECT_EQ(listed.types, (std::vector<std::string>{"cmd File", "pmt File"}));
    EXPECT_EQ(listed.sizes, (std::vector<std::string>{"", QLocale::system().formattedDataSize(5).toStdString()}));
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_EQ(writer, -1) << "the pipe is open for reading";
    EXPECT_EQ(errno, ENXIO);
    if (writer >= 0) ::close(writer);
  }
}

}  // namespace
