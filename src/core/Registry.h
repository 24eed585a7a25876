#pragma once
// One text value at a time in the user's settings store (platform/Registry.h),
// under a key path and a subkey, with the debug texts of every access. A key
// path may start with "\" or not: both name the same key.
#include <string>
#include <vector>

namespace core {

// The value of name under keyPath + "\" + subkey; the default when the key or
// the value is missing, or the value is empty.
std::string ReadRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                         const std::string& defaultValue);
// Writes the value, creating the key; a failure is only logged (with
// debugging on). False when it failed.
bool WriteRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                   const std::string& value);
// Whether the key exists; a failure counts as false.
bool RegistryExists(const std::string& keyPath);
// The value names under keyPath + "\" + subkey, in the store's order; none
// when the key is missing or cannot be read.
std::vector<std::string> RegistryValueNames(const std::string& keyPath, const std::string& subkey);
// Deletes every value under keyPath + "\" + subkey (the key and its subkeys
// stay), or the one value; failures are only logged.
void DeleteValues(const std::string& keyPath, const std::string& subkey);
void DeleteValue(const std::string& keyPath, const std::string& subkey, const std::string& name);

}  // namespace core
