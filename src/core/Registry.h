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

// The keys of the estimation program's earlier releases, newest first: the
// first that exists is migrated into the program's own key.
const std::vector<std::string>& OlderSettingsKeys();
// Whether either program keeps the value `name` under `keyPath` (with or
// without its leading "\"): a value of the table of its Extensions,
// Directories or Preferences subkey, or any model file under ModelsToLoad,
// in the key of either program or of an earlier release. An empty name asks
// whether the key is such a key, one of its subkeys or a key above them.
// What else a damaged settings file holds is not carried into the file
// written anew.
bool IsKnownSetting(const std::string& keyPath, const std::string& name);

}  // namespace core
