/*
 * Runs every registered test under one QApplication, then ends the pool threads while that object
 * still lives.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "support/PoolThreads.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  test_support::EndPoolThreads();
  return result;
}
