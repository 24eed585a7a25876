#pragma once
// One text value at a time in the user's settings store (platform/Registry.h),
// under a key path and a subkey, with the debug texts of every access.
#include <string>

namespace core {

// The value of name under keyPath + "\" + subkey; the default when the key or
// the value is missing, or the value is empty.
std::string ReadRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                         const std::string& defaultValue);
// Writes the value, creating the key; a failure is only logged (with
// debugging on). False when it failed.
bool WriteRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                   const std::string& value);

}  // namespace core
