/*
 * Runs the linked GoogleTest suites inside one QApplication, with font substitutes installed
 * before the first test.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/FontSubstitutes.h"
#include "support/PoolThreads.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  test_support::EndPoolThreads();
  return result;
}
