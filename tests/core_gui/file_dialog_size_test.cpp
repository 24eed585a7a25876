// The program's file dialogs show each file's size whole: in their detail
// view, the text the Size column would draw, cut to its cell as the view
// cuts it in the dialog's font, is the whole text, for a file of 20 GiB
// (sparse, so that it takes no room) and one of 737 bytes.
#include <QDialog>
#include <QFontMetrics>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/TempDir.h"

namespace {

// The text the view draws in the cell: the whole text, or what is left of
// it once cut to the cell, as the view's style cuts it.
QString DrawnText(QTreeView& view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.font = view.font();
  option.fontMetrics = QFontMetrics(option.font);
  option.rect = view.visualRect(index);
  option.text = index.data().toString();
  option.features = QStyleOptionViewItem::HasDisplay;
  option.textElideMode = view.textElideMode();
  QStyle* style = view.style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, &view).adjusted(margin, 0, -margin, 0);
  return option.fontMetrics.elidedText(option.text, option.textElideMode, text.width());
}

TEST(FileDialogSizes, TheSizeColumnShowsEverySizeWhole) {
  test_support::TempDir dir("file-dialog-sizes-");
  std::ofstream(dir.File("small.pmt")) << std::string(737, 's');
  std::ofstream(dir.File("large.pmt")).close();
  ASSERT_EQ(::truncate(dir.File("large.pmt").c_str(), 20LL << 30), 0);
  platform::FileDialogRequest request;
  request.title = "Open Estimate";
  request.filter = "Estimate files (*.pmt)|*.pmt";
  request.initialDirectory = dir.Path().string();
  // The dialog as Qt makes it anew, not with the widths it kept of the
  // last one (in the user's settings of Qt's own).
  QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog/treeViewHeader"));
  QStringList shown, drawn;
  platform::InstallModalObserver([&](QDialog& dialog) {
    if (auto* details = dialog.findChild<QToolButton*>(QStringLiteral("detailModeButton"))) {
      QTest::mouseClick(details, Qt::LeftButton);
    }
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    const auto sizes = [&] {
      shown.clear();
      drawn.clear();
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        const QModelIndex size = view->model()->index(row, 1, view->rootIndex());
        shown << size.data().toString();
        drawn << DrawnText(*view, size);
      }
      return shown.size() == 2 && !shown.contains(QString());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizes() && drawn == shown; }, 10000));
    dialog.reject();
  });
  platform::QtFileDialogs().Choose(request);
  platform::InstallModalObserver(nullptr);
  EXPECT_EQ(drawn.join(QStringLiteral(" | ")).toStdString(), shown.join(QStringLiteral(" | ")).toStdString());
  EXPECT_EQ(shown.size(), 2) << shown.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
