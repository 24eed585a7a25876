/*
 * Wraps the platform's settings store so that its exceptions end here: a read falls back to its
 * default, and the other calls return a plain result or log the failure. The access functions join
 * key path and subkey through KeyOf, except RegistryExists, which takes a whole key. Separately,
 * IsKnownSetting decides from fixed tables and the list of program keys, without touching the
 * store, whether a key or value is one the programs use.
 */
#include "core/Registry.h"

#include <algorithm>
#include <array>

#include "core/DebugLog.h"
#include "core/ProgramProfile.h"
#include "platform/Registry.h"

namespace core {

namespace {

void Log(const std::string& text) {
  if (DebugEnabled) DebugLog(text);
}

std::string Describe(const std::string& keyPath, const std::string& subkey, const std::string& name) {
  return keyPath + "," + subkey + "," + name;
}

// An empty subkey means the key path itself, without a trailing "\" being added.
std::string KeyOf(const std::string& keyPath, const std::string& subkey) {
  return subkey.empty() ? keyPath : keyPath + "\\" + subkey;
}

// The model editor's key (its profile is the editor's own).
constexpr const char* kEditorKey = "Software\\Marvolin\\Tormet for Halvermont\\3.0";

// The value names of each subkey with a fixed table, both programs' together.
struct KnownValues {
  const char* subkey;
  std::vector<std::string> names;
};

// The names IsKnownSetting accepts, compared exactly. A new setting of either program needs its
// entry here, or it counts as unknown.
const std::array<KnownValues, 3>& ValueTables() {
  static const std::array<KnownValues, 3> tables = {{
      {"Extensions", {"Report", "Command", "History"}},
      {"Directories", {"Models", "Estimates", "CSVs", "Commands", "USC_EST", "Reports", "BMPs", "Histories"}},
      {"Preferences",
       {"StandardHints", "DisplayEffortInPersonHours", "DisplayCostInPersonHours", "DisplayExtraEffortDigit",
        "DisplayProductivityIn", "ShowEstimateToolbar", "ShowComponentToolbar", "ShowReportToolbar",
        "ShowAutomaticEstimationResults", "ShowTitlesOnNotebook", "ShowHintBar", "ShowStatusBar", "DisplayOfReuse",
        "MCTrials", "ShortNameInReport", "ShortNameInWindow", "LoadEstimate", "StartWithDebugEnabled",
        "ModelsDisplayed", "ModelFavorites", "DefaultModel"}},
  }};
  return tables;
}
constexpr const char* kModelsToLoad = "ModelsToLoad";

// Every program key, without its leading "\".
std::vector<std::string> ProgramKeys() {
  // Taken from PelmarProfile() rather than the installed profile, so the list is the same in both
  // programs.
  const ProgramProfile pelmar = PelmarProfile();
  std::vector<std::string> keys = {"Software\\Marvolin\\" + pelmar.registryProductName + "\\" + pelmar.versionText,
                                   kEditorKey};
  for (const std::string& older : OlderSettingsKeys()) keys.push_back(platform::NormalKey(older));
  return keys;
}

// Whether candidate is key or one of its ancestors. The character after the prefix must be "\", so
// "Software\Marvolin" is above "Software\Marvolin\Pelmar\7.0" but "Software\Marvolin\Pel" is not.
// A candidate longer than key fails the comparison first, which keeps the index in range.
bool IsSameOrAbove(const std::string& candidate, const std::string& key) {
  return key.compare(0, candidate.size(), candidate) == 0 &&
         (candidate.size() == key.size() || key[candidate.size()] == '\\');
}

bool IsKnownValue(const std::string& subkey, const std::string& name) {
  // The value names here are model files, which no fixed table can list, so any name passes.
  if (subkey == kModelsToLoad) return true;
  for (const KnownValues& table : ValueTables()) {
    if (subkey == table.subkey) return std::find(table.names.begin(), table.names.end(), name) != table.names.end();
  }
  return false;
}

}  // namespace

const std::vector<std::string>& OlderSettingsKeys() {
  static const std::vector<std::string> keys = {
      "\\Software\\Marvolin\\Halvermont\\2.0", "\\Software\\Marvolin\\Halvermont\\1.0",
      "\\Software\\Marvolin\\Pelmar\\7.0", "\\Software\\Marvolin\\Pelmar\\6.0"};
  return keys;
}

bool IsKnownSetting(const std::string& keyPath, const std::string& name) {
  const std::string key = platform::NormalKey(keyPath);
  for (const std::string& program : ProgramKeys()) {
    if (name.empty()) {
      // Without a name the key is the candidate, so ancestors of a known subkey pass as well as
      // the subkey itself.
      if (IsSameOrAbove(key, program + "\\" + kModelsToLoad)) return true;
      for (const KnownValues& table : ValueTables()) {
        if (IsSameOrAbove(key, program + "\\" + table.subkey)) return true;
      }
    } else if (key.size() > program.size() && IsSameOrAbove(program, key)) {
      return IsKnownValue(key.substr(program.size() + 1), name);
    }
  }
  return false;
}

std::string ReadRegistry(const std::string& keyPath, const std::string& subkey, const std::string& name,
                         const std::string& defaultValue) {
  // The closing parenthesis is left off so that the same text can end in ")" or ") FAILED".
  const std::string call = "ReadRegistry(" + Describe(keyPath, subkey, name) + "," + defaultValue;
  Log(call + ")");
  std::string value;
  try {
    value = platform::UserRegistry().Read(KeyOf(keyPath, subkey), name).value_or(std::string());
  } catch (...) {
    Log(call + ") FAILED");
    value.clear();
  }
  // A missing value, a stored empty one and a failed read all meet here, so a caller cannot tell
  // them apart.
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
    // A failure part way ends the loop: values already deleted stay deleted and the rest remain.
    for (const std::string& name : registry.ValueNames(key)) registry.Delete(key, name);
  } catch (...) {
    Log("DeleteValues(" + subkey + ") failed");
  }
}

void DeleteValue(const std::string& keyPath, const std::string& subkey, const std::string& name) {
  try {
    // An empty name is ignored without touching the store.
    if (!name.empty()) platform::UserRegistry().Delete(KeyOf(keyPath, subkey), name);
  } catch (...) {
    Log("DeleteValue(" + subkey + "," + name + ") failed");
  }
}

}  // namespace core
