#include "core/Registry.h"

#include "core/DebugLog.h"
#include "platform/Settings.h"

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
  bool found = false;
  try {
    found = platform::Settings().Read(keyPath + "\\" + subkey, name, value);
  } catch (...) {
    found = false;
  }
  if (!found || value.empty()) value = defaultValue;
  if (DebugEnabled) DebugLog("ReadRegistry()='" + value + "'");
  return value;
}

bool WriteRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                   const std::string& value) {
  bool written = false;
  try {
    written = platform::Settings().Write(keyPath + "\\" + subkey, name, value);
  } catch (...) {
    written = false;
  }
  if (!written && DebugEnabled) {
    DebugLog("WriteRegistry(" + Describe(keyPath, subkey, name) + ", " + value + ") FAILED");
  }
  return written;
}

}  // namespace core
