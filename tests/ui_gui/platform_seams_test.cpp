// The seams of the platform layer that the windows use: posted messages as
// queued calls, and the registry kept in the user's settings file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/qt/PostedCalls.h"
#include "platform/qt/QtRegistry.h"
#include "support/ConfigHome.h"

namespace {

// Checks that a posted call waits for the event loop, that a newer one with the same window and
// number replaces it, and that it can be removed or dies with its window. The registry test writes
// through one object and reads through another, so the values must have passed through the
// settings file.
TEST(PostedCallsTest, ANewerMessageReplacesAWaitingOneAndAGoneWindowGetsNone) {
  QWidget window;
  std::vector<int> ran;
  platform::PostMessageCall(&window, 1125, [&] { ran.push_back(1); });
  platform::PostMessageCall(&window, 1125, [&] { ran.push_back(2); });
  platform::PostMessageCall(&window, 1130, [&] { ran.push_back(3); });
  EXPECT_TRUE(platform::MessagePending(&window, 1125));
  EXPECT_TRUE(platform::RemovePendingMessage(&window, 1130));
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_FALSE(platform::MessagePending(&window, 1125));

  // Deleted while its call still waits; running the event loop afterwards must leave the record
  // unchanged.
  auto* gone = new QWidget;
  platform::PostMessageCall(gone, 1125, [&] { ran.push_back(4); });
  delete gone;
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(QtRegistryTest, ValuesSurviveInTheSettingsFileAndKeysAreDeletedWithTheirSubkeys) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Must stand before the first registry object, so that the settings file lands in the temporary
  // folder.
  const test_support::ScopedConfigHome home(folder.path().toStdString());
  const std::string key = "Software\\Maker\\Product\\3.0";
  {
    platform::QtRegistry registry("Maker", "Product");
    registry.Write(key + "\\Preferences", "LoadEstimate", "/home/u/caf\xE9.pmt");
    registry.Write(key + "\\ModelsToLoad", "Model1", "COSYSMO 2.0");
    // Written after Model1 yet expected before it, so the names come back sorted, not in writing
    // order.
    registry.Write(key + "\\ModelsToLoad", "Model0", "COCOMO_87");
  }
  platform::QtRegistry registry("Maker", "Product");
  EXPECT_EQ(registry.Read(key + "\\Preferences", "LoadEstimate"), "/home/u/caf\xE9.pmt");
  EXPECT_EQ(registry.Read(key + "\\Preferences", "Missing"), std::nullopt);
  EXPECT_EQ(registry.ValueNames(key + "\\ModelsToLoad"), (std::vector<std::string>{"Model0", "Model1"}));
  registry.Delete(key + "\\ModelsToLoad", "Model0");
  EXPECT_EQ(registry.ValueNames(key + "\\ModelsToLoad"), std::vector<std::string>{"Model1"});
  // Preferences is never deleted by name; it must go along with its parent key.
  registry.Delete(key, "");
  EXPECT_EQ(registry.Read(key + "\\Preferences", "LoadEstimate"), std::nullopt);
}

}  // namespace
