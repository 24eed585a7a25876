#pragma once
// The user's configuration folder ($XDG_CONFIG_HOME, where the programs keep
// their settings files) named for as long as this object lives; the earlier
// value comes back after it.
#include <string>

#include "support/ScopedVariable.h"

namespace test_support {

class ScopedConfigHome : public ScopedVariable {
 public:
  explicit ScopedConfigHome(const std::string& folder) : ScopedVariable("XDG_CONFIG_HOME", folder) {}
};

}  // namespace test_support
