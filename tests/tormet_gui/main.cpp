/*
 * Runs the whole suite inside one application object, then ends the pool threads before handing
 * back the result.
 */
#include <gtest/gtest.h>

#include "platform/qt/FontSubstitutes.h"
#include "ui/main/PelmarApplication.h"
#include "support/PoolThreads.h"

int main(int argc, char** argv) {
  ui::TPelmarApplication app(argc, argv);
  platform::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  test_support::EndPoolThreads();
  return result;
}
