/*
 * Keeps string values in a map from key path to a map of named values, and sends callers to the
 * installed registry or, without one, to a shared memory one. The MemoryRegistry methods normalise
 * the path before they touch the map, so every stored key is free of outer backslashes.
 */
#include "platform/Registry.h"

namespace platform {

namespace {
Registry* installed = nullptr;

bool IsSameOrBelow(const std::string& candidate, const std::string& key) {
  // The prefix must end at a path boundary: "A\B" lies below "A", but "AB" does not.
  if (candidate.compare(0, key.size(), key) != 0) return false;
  return candidate.size() == key.size() || candidate[key.size()] == '\\';
}
}  // namespace

std::string NormalKey(const std::string& key) {
  size_t first = key.find_first_not_of('\\');
  if (first == std::string::npos) return std::string();
  size_t last = key.find_last_not_of('\\');
  // For "\A\B\" first is 1 and last is 3, which gives "A\B".
  return key.substr(first, last - first + 1);
}

std::optional<std::string> MemoryRegistry::Read(const std::string& key, const std::string& name) const {
  auto k = keys_.find(NormalKey(key));
  if (k == keys_.end()) return std::nullopt;
  auto v = k->second.find(name);
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

void MemoryRegistry::Write(const std::string& key, const std::string& name, const std::string& value) {
  keys_[NormalKey(key)][name] = value;
}

std::vector<std::string> MemoryRegistry::ValueNames(const std::string& key) const {
  std::vector<std::string> names;
  auto k = keys_.find(NormalKey(key));
  if (k == keys_.end()) return names;
  for (const auto& [name, value] : k->second) names.push_back(name);
  return names;
}

void MemoryRegistry::Delete(const std::string& givenKey, const std::string& name) {
  const std::string key = NormalKey(givenKey);
  if (!name.empty()) {
    auto k = keys_.find(key);
    // Erasing the last value leaves an empty inner map behind, and that entry keeps the key
    // existing.
    if (k != keys_.end()) k->second.erase(name);
    return;
  }
  for (auto k = keys_.begin(); k != keys_.end();) {
    k = IsSameOrBelow(k->first, key) ? keys_.erase(k) : std::next(k);
  }
}

bool MemoryRegistry::KeyExists(const std::string& givenKey) const {
  const std::string key = NormalKey(givenKey);
  // Writing in "A\B" makes no entry for "A", so a parent is found only by looking for entries
  // below it.
  for (const auto& entry : keys_) {
    if (IsSameOrBelow(entry.first, key)) return true;
  }
  return false;
}

Registry& UserRegistry() {
  static MemoryRegistry memory;
  return installed ? *installed : memory;
}

void InstallRegistry(Registry* registry) { installed = registry; }

// The reference is bound once, so EndBatch reaches the registry that got BeginBatch even if
// another is installed in between.
RegistryBatch::RegistryBatch() : registry_(UserRegistry()) { registry_.BeginBatch(); }
RegistryBatch::~RegistryBatch() { registry_.EndBatch(); }

std::string ReadRegistryString(const std::string& key, const std::string& name, const std::string& defaultValue) {
  std::optional<std::string> value = UserRegistry().Read(key, name);
  return value && !value->empty() ? *value : defaultValue;
}

}  // namespace platform
