#pragma once
// The user's settings store (what the registry of the current user was): text
// values by key path and value name. The window code installs a store kept
// in the user's settings file at start-up; until then (tests, computing-only
// programs) values live in memory for the run.
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value under key path "\A\B\C" and name; false when the key or the
  // value is missing or cannot be read.
  virtual bool Read(const std::string& keyPath, const std::string& name, std::string& value) = 0;
  // Writes the value, creating the key; false when that failed.
  virtual bool Write(const std::string& keyPath, const std::string& name, const std::string& value) = 0;
};

// Values kept in memory; tests look at them and can make writes fail.
class MemorySettingsStore final : public SettingsStore {
 public:
  bool Read(const std::string& keyPath, const std::string& name, std::string& value) override;
  bool Write(const std::string& keyPath, const std::string& name, const std::string& value) override;

  // Every value, by (key path, name).
  std::map<std::pair<std::string, std::string>, std::string> Values() const;
  void SetFailWrites(bool fail);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> values_;
  bool failWrites_ = false;
};

// The store in use. InstallSettingsStore(nullptr) goes back to a store in
// memory. The installed object is not owned and must outlive its installation.
SettingsStore& Settings();
void InstallSettingsStore(SettingsStore* store);

}  // namespace platform
