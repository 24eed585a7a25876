// Open History and Import Commands of a link to a device: refused at once as
// no file to read, naming it, and the device is never opened; /dev/zero
// would be read without end (the window frozen, the memory growing), and
// /dev/null would be taken for an empty file. Should the fault be back, the
// watch ends the read of /dev/zero, so that the test fails rather than hangs.
#include <filesystem>
#include <string>
#include <vector>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "core/ReplacingOutput.h"
#include "support/DeviceWatch.h"

namespace tormetgui {
namespace {

using DeviceFiles = TormetFileDialogsTest;

TEST_F(DeviceFiles, OpenHistoryAndImportCommandsRefuseALinkToADeviceAtOnce) {
  ASSERT_EQ(Start(), -1);
  const std::string link = folder_.File("device.hst");
  for (const char* item : {"OpenHistory1", "ImportCommands1"}) {
    for (const char* device : {"/dev/zero", "/dev/null"}) {
      SCOPED_TRACE(std::string(item) + ", a link to " + device);
      std::filesystem::remove(link);
      std::filesystem::create_symlink(device, link);
      const size_t histories = calibration::Histories().size();
      boxes.Clear();
      {
        test_support::DeviceOpenWatch watch(0, "/dev/zero", test_support::DeviceOpenWatch::EndTheRead);
        dialogs.Answer(link);
        ChooseMenuItem(item);
        EXPECT_FALSE(watch.Opened()) << "/dev/zero was opened";
      }
      EXPECT_EQ(BoxTexts(),
                std::vector<std::string>{"Can't open file.  " + std::string(core::kNotARegularFile) + ":\r" + link});
      EXPECT_EQ(calibration::Histories().size(), histories);
    }
  }
}

}  // namespace
}  // namespace tormetgui
