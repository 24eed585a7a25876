// The file dialogs' filters as Qt's own open dialog applies them: each
// filter of a "description|patterns|..." text lists the files of its
// patterns, also when the description names several; "*.*" lists every file.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/qt/QtFileDialogs.h"
#include "support/TempDir.h"

namespace {

// The files an open dialog on the folder lists as choosable under the
// filter's first entry, once it lists `expected` of them (or gave up waiting).
QStringList Choosable(const std::filesystem::path& folder, const std::string& filter, int expected) {
  QFileDialog dialog(nullptr, "Open", QString::fromStdString(folder.string()), platform::QtNameFilters(filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* model = dialog.findChild<QFileSystemModel*>();
  auto* view = dialog.findChild<QListView*>("listView");
  if (model == nullptr || view == nullptr) return {"(no list)"};
  const QModelIndex root = model->index(QString::fromStdString(folder.string()));
  if (!QTest::qWaitFor([&] { return model->rowCount(root) == expected; }, 3000)) return {"(not listed in time)"};
  QStringList names;
  for (int row = 0; row < model->rowCount(root); ++row) {
    const QModelIndex item = model->index(row, 0, root);
    if (model->flags(item) & Qt::ItemIsEnabled) names << item.data().toString();
  }
  names.sort();
  return names;
}

TEST(FileDialogFilters, EachPatternOfTheChosenFilterListsItsFiles) {
  test_support::TempDir dir("file-dialog-filters-");
  for (const char* name : {"a.cmd", "b.hcmd", "c.mdl", "notes"}) std::ofstream(dir.File(name)) << "x";
  struct Case {
    const char* filter;
    const char* listed;
  } cases[] = {
      {"Command and history files (*.cmd;*.hcmd)|*.cmd;*.hcmd|All files (*.*)|*.*", "a.cmd b.hcmd"},
      {"Model files (*.mdl;*.mse)|*.mdl;*.mse|All files (*.*)|*.*", "c.mdl"},
      {"Command files (*.cmd)|*.cmd", "a.cmd"},
      {"Models|*.mdl;*.cmd", "a.cmd c.mdl"},
      // "*.*" is every file, a name without a dot too.
      {"All files (*.*)|*.*|Command files (*.cmd)|*.cmd", "a.cmd b.hcmd c.mdl notes"},
  };
  for (const Case& c : cases) {
    const int expected = static_cast<int>(QString(c.listed).count(' ')) + 1;
    EXPECT_EQ(Choosable(dir.Path(), c.filter, expected).join(' ').toStdString(), c.listed) << c.filter;
  }
}

}  // namespace
