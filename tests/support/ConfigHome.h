#pragma once
// The user's configuration folder ($XDG_CONFIG_HOME, where the programs keep
// their settings files) named for as long as this object lives; the earlier
// value comes back after it.
#include <stdlib.h>

#include <optional>
#include <string>

namespace test_support {

class ScopedConfigHome {
 public:
  explicit ScopedConfigHome(const std::string& folder) {
    if (const char* old = ::getenv("XDG_CONFIG_HOME")) earlier_ = old;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ScopedConfigHome() {
    if (earlier_) ::setenv("XDG_CONFIG_HOME", earlier_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  ScopedConfigHome(const ScopedConfigHome&) = delete;
  ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

 private:
  std::optional<std::string> earlier_;
};

}  // namespace test_support
