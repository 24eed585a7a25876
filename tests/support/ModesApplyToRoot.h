#pragma once
// Root reads any file and enters any folder whatever their modes: while a
// ModesApplyToRoot lives, the thread that made it has the rights of the
// modes alone, as any other user has, so that a test of a file the user may
// not read runs the same as root and as anyone else.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test_support {

class ModesApplyToRoot {
 public:
  ModesApplyToRoot() { Set(false); }
  ~ModesApplyToRoot() { Set(true); }
  ModesApplyToRoot(const ModesApplyToRoot&) = delete;
  ModesApplyToRoot& operator=(const ModesApplyToRoot&) = delete;

 private:
  // The rights to pass over the modes, taken from or given back to the
  // thread's effective set (they stay in its permitted set).
  static void Set(bool on) {
    if (::geteuid() != 0) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
    const unsigned rights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective = on ? data[0].effective | (data[0].permitted & rights) : data[0].effective & ~rights;
    ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
  }
};

}  // namespace test_support
