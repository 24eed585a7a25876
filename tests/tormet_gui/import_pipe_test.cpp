// Import Commands of a named pipe: the look at its first line and the read of
// its lines take the one stream of its writer; a pipe no one writes into is
// refused within the wait, naming it, and the window thread never sits in
// the kernel for a writer.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/TestPaths.h"
#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "core/safewrite/Locks.h"
#include "support/FileBytes.h"
#include "support/PipeWriter.h"

namespace tormetgui {
namespace {

using ImportPipe = TormetFileDialogsTest;

TEST_F(ImportPipe, APipesHistoryLinesAreImportedAndAPipeNoOneWritesIsRefused) {
  ASSERT_EQ(Start(), -1);
  SelectModel(QStringLiteral("COCOMO_85"));
  const std::string pipe = folder_.File("histories.hcmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string lines = test_support::ReadBytes(std::string(PELMAR_TEST_DATA) + "/calibration/reference.hcmd");
  {
    test_support::PipeWriter writer(pipe, lines);
    dialogs.Answer(pipe);
    ChooseMenuItem("ImportCommands1");
    EXPECT_TRUE(writer.Written());
  }
  // Its four histories, as from the file itself.
  const size_t imported = calibration::Histories().size();
  EXPECT_GE(imported, 4u);
  boxes.Clear();
  {
    test_support::BlockedReaderWatch watch(::gettid(), [&pipe] { test_support::WriteInto(pipe, "1033 Blocked\r\n"); });
    dialogs.Answer(pipe);
    ChooseMenuItem("ImportCommands1");
    EXPECT_FALSE(watch.Blocked());
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't open file.  " + std::string(core::safewrite::kNoPipeWriter) +
                                                 ":\r" + pipe});
  EXPECT_EQ(calibration::Histories().size(), imported);
}

}  // namespace
}  // namespace tormetgui
