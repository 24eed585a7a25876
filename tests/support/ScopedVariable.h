#pragma once
// An environment variable given a value for as long as this object lives;
// its earlier value, or its absence, comes back after it.
#include <stdlib.h>

#include <optional>
#include <string>

namespace test_support {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) earlier_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (earlier_) ::setenv(name_.c_str(), earlier_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> earlier_;
};

}  // namespace test_support
