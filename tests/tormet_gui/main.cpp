#include <gtest/gtest.h>

#include "platform/qt/FontSubstitutes.h"
#include "ui/main/PelmarApplication.h"

int main(int argc, char** argv) {
  ui::TPelmarApplication app(argc, argv);
  platform::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
