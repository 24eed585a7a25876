#include "core/Registry.h"

#include "core/DebugLog.h"
#include "platform/Registry.h"

namespace core {

namespace {

std::string Describe(const std::string& keyPath, const std::string& subkey, const std::string& name) {
  return keyPath + "\\" + subkey + ", " + name;
}

}  // namespace

std::string ReadRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                         const std::string& defaultValue) {
  if (DebugEnabled) DebugLog("ReadRegistry(" + Describe(keyPath, subkey, name) + ")");
  std::string value;
  try {
    value = platform::UserRegistry().Read(keyPath + "\\" + subkey, name).value_or(std::string());
  } catch (...) {
    value.clear();
  }
  if (value.empty()) value = defaultValue;
  if (DebugEnabled) DebugLog("ReadRegistry()='" + value + "'");
  return value;
}

bool WriteRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                   const std::string& value) {
  bool written = true;
  try {
    platform::UserRegistry().Write(keyPath + "\\" + subkey, name, value);
  } catch (...) {
    written = false;
  }
  if (!written && DebugEnabled) {
    DebugLog("WriteRegistry(" + Describe(keyPath, subkey, name) + ", " + value + ") FAILED");
  }
  return written;
}

}  // namespace core
