/*
 * Provides the settings store in use through an atomic pointer, with a memory store as the
 * fallback. The memory store guards its values and its failure switch with one mutex.
 */
#include "platform/Settings.h"

#include <atomic>

namespace platform {

namespace {

MemorySettingsStore& MemoryStore() {
  // Made on first use, so it is ready whenever Settings is first called.
  static MemorySettingsStore store;
  return store;
}

std::atomic<SettingsStore*> installed{nullptr};

}  // namespace

bool MemorySettingsStore::Read(const std::string& keyPath, const std::string& name, std::string& value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find({keyPath, name});
  if (it == values_.end()) return false;
  // Assigned only on a hit; a miss leaves the caller's value as it was.
  value = it->second;
  return true;
}

bool MemorySettingsStore::Write(const std::string& keyPath, const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  if (failWrites_) return false;
  // The key path is taken as given, so "\A" and "A" are different keys here.
  values_[{keyPath, name}] = value;
  return true;
}

std::map<std::pair<std::string, std::string>, std::string> MemorySettingsStore::Values() const {
  std::lock_guard lock(mutex_);
  return values_;
}

void MemorySettingsStore::SetFailWrites(bool fail) {
  std::lock_guard lock(mutex_);
  failWrites_ = fail;
}

void MemorySettingsStore::Clear() {
  std::lock_guard lock(mutex_);
  values_.clear();
  failWrites_ = false;
}

SettingsStore& Settings() {
  SettingsStore* store = installed.load();
  return store != nullptr ? *store : MemoryStore();
}

void InstallSettingsStore(SettingsStore* store) { installed.store(store); }

}  // namespace platform
