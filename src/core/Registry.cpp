#include "core/Registry.h"

#include "core/DebugLog.h"
#include "platform/Registry.h"

namespace core {

namespace {

void Log(const std::string& text) {
  if (DebugEnabled) DebugLog(text);
}

std::string Describe(const std::string& keyPath, const std::string& subkey, const std::string& name) {
  return keyPath + "," + subkey + "," + name;
}

std::string KeyOf(const std::string& keyPath, const std::string& subkey) {
  return subkey.empty() ? keyPath : keyPath + "\\" + subkey;
}

}  // namespace

std::string ReadRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                         const std::string& defaultValue) {
  const std::string call = "ReadRegistry(" + Describe(keyPath, subkey, name) + "," + defaultValue;
  Log(call + ")");
  std::string value;
  try {
    value = platform::UserRegistry().Read(KeyOf(keyPath, subkey), name).value_or(std::string());
  } catch (...) {
    Log(call + ") FAILED");
    value.clear();
  }
  if (value.empty()) value = defaultValue;
  Log("ReadRegistry()='" + value + "'");
  return value;
}

bool WriteRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                   const std::string& value) {
  const std::string call = "WriteRegistry(" + Describe(keyPath, subkey, name) + "," + value;
  Log(call + ")");
  try {
    platform::UserRegistry().Write(KeyOf(keyPath, subkey), name, value);
  } catch (...) {
    Log(call + ") FAILED");
    return false;
  }
  return true;
}

bool RegistryExists(const std::string& keyPath) {
  Log("RegistryExists(" + keyPath + ")");
  bool exists = false;
  try {
    exists = platform::UserRegistry().KeyExists(keyPath);
  } catch (...) {
    exists = false;
  }
  Log(exists ? "RegistryExists()=true" : "RegistryExists()=false");
  return exists;
}

std::vector<std::string> RegistryValueNames(const std::string& keyPath, const std::string& subkey) {
  try {
    return platform::UserRegistry().ValueNames(KeyOf(keyPath, subkey));
  } catch (...) {
    return {};
  }
}

void DeleteValues(const std::string& keyPath, const std::string& subkey) {
  try {
    platform::Registry& registry = platform::UserRegistry();
    const std::string key = KeyOf(keyPath, subkey);
    if (!registry.KeyExists(key)) return;
    for (const std::string& name : registry.ValueNames(key)) registry.Delete(key, name);
  } catch (...) {
    Log("DeleteValues(" + subkey + ") failed");
  }
}

void DeleteValue(const std::string& keyPath, const std::string& subkey, const std::string& name) {
  try {
    if (!name.empty()) platform::UserRegistry().Delete(KeyOf(keyPath, subkey), name);
  } catch (...) {
    Log("DeleteValue(" + subkey + "," + name + ") failed");
  }
}

}  // namespace core
