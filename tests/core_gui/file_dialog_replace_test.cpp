// A save dialog on a file that is there: it asks whether to replace it,
// unless its caller asks itself (then once is enough, and the caller's words
// are the program's).
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/QtOwnDialogs.h"
#include "support/SaveDialogGesture.h"
#include "support/TempDir.h"

namespace {

TEST(FileDialogReplace, TheDialogAsksBeforeReplacingUnlessItsCallerAsks) {
  test_support::TempDir dir("file-dialog-replace-");
  const std::string path = dir.File("plan.mdl");
  std::ofstream(path) << "there\r\n";
  for (const bool callerAsks : {false, true}) {
    SCOPED_TRACE(callerAsks ? "the caller asks" : "the caller does not ask");
    platform::FileDialogRequest request;
    request.save = true;
    request.title = "Save Model As";
    request.filter = "Model files (*.mdl)|*.mdl|All files (*.*)|*.*";
    request.defaultExtension = "mdl";
    request.initialDirectory = dir.File("new.mdl");
    request.namesFile = true;
    request.callerAsksToReplace = callerAsks;
    test_support::QtOwnDialogs qtOwn(QMessageBox::Yes);
    platform::InstallModalObserver([](QDialog& dialog) { test_support::TypeNameAndSave(dialog, "plan.mdl"); });
    const std::string chosen = platform::QtFileDialogs().Choose(request);
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(chosen, path);
    EXPECT_EQ(qtOwn.Shown().size(), callerAsks ? 0 : 1) << qtOwn.Shown().join(" | ").toStdString();
  }
}

}  // namespace
