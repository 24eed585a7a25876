/*
 * Reports error 24 after a clear, so a stale code cannot pass.
 */
#include <gtest/gtest.h>

#include "core/Messages.h"

TEST(Messages, ErrorLeavesItsCodeAsLastError) {
  core::ClearLastErrorCode();
  core::Error(24);
  EXPECT_EQ(core::LastErrorCode(), 24);
}
