// File > Open Estimate and a dropped file, while another process holds a
// write lease on the file (a file server's, for a client that has it open):
// the window waits once for the holder, under the hourglass, and opens the
// estimate once the lease is given back; a holder that keeps it past the
// wait is named. The window never hangs in the kernel for the whole time the
// system lets a holder take.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/Estimate.h"
#include "modelfiles/CountedWriter.h"
#include "support/HoldingProcess.h"

namespace {

using menus_test::MenusTest;

TEST_F(MenusTest, OpenAndDropWaitOnceForALeaseHolderAndNameOneThatKeepsIt) {
  Start();
  const std::string saved = dir_.File("saved.pmt");
  Given("ESTNAME \"Leased\"");
  modelfiles::SetEstimateFileMode();
  Given("WRITE \"" + saved + "\"");
  Given("ESTCREATE Other");
  const struct {
    const char* what;
    std::function<void(const std::string& path)> open;
  } cases[] = {
      {"File > Open Estimate",
       [this](const std::string& path) {
         dialogs_.Answer(path);
         Run("OpenEstimate");
       }},
      {"a dropped file",
       [this](const std::string& path) {
         QMimeData data;
         data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
         QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         static_cast<QObject&>(form()).event(&event);
         Settle();
       }},
  };
  for (const auto& c : cases) {
    for (const bool givesBack : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (givesBack ? ", the lease given back" : ", the lease kept"));
      if (core::FindEstimate("Leased") != nullptr) Given("ESTDELETE \"Leased\"");
      const std::string path = dir_.File(givesBack ? "given.pmt" : "kept.pmt");
      std::filesystem::copy_file(saved, path, std::filesystem::copy_options::overwrite_existing);
      boxes_.Clear();
      const test_support::LeasedOpen leased = test_support::OpenUnderWriteLease(path, givesBack, [&] { c.open(path); });
      EXPECT_EQ(leased.holderSaw, "told to give it back");
      std::vector<std::string> told;
      for (const platform::MessageRequest& box : boxes_.Shown()) told.push_back(box.text);
      if (givesBack) {
        EXPECT_NE(core::FindEstimate("Leased"), nullptr);
        EXPECT_EQ(told, std::vector<std::string>{});
        EXPECT_LE(leased.waits, 1);
      } else {
        EXPECT_EQ(core::FindEstimate("Leased"), nullptr);
        EXPECT_EQ(told, std::vector<std::string>{"Can't open file.  The file is held open by another process that "
                                                 "did not let it go:\r" +
                                                 path});
        EXPECT_EQ(leased.waits, 1);
      }
      EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stays";
    }
  }
}

}  // namespace
