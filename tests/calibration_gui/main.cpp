/*
 * Runs the GoogleTest suite under one QApplication, installing font substitutes before any test.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/FontSubstitutes.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
