#pragma once
// The user's registry: string values by key path (the parts of a path are
// separated by "\", as "Software\Maker\Product\3.0\Preferences") and value
// name. A leading "\" does not count: "\Software\Maker" and "Software\Maker"
// name the same key. A key exists once a value was written in it or below it,
// and deleting its values keeps it. The window code installs one kept in the
// user's settings file; until then, and in tests, the values live in memory.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Registry {
 public:
  virtual ~Registry() = default;
  // The value; none when the key or the value does not exist.
  virtual std::optional<std::string> Read(const std::string& key, const std::string& name) const = 0;
  virtual void Write(const std::string& key, const std::string& name, const std::string& value) = 0;
  // The value names of the key, in name order.
  virtual std::vector<std::string> ValueNames(const std::string& key) const = 0;
  // Removes one value, or the whole key with its subkeys when name is empty.
  virtual void Delete(const std::string& key, const std::string& name) = 0;
  // Whether the key exists (a value was written in it or in a key below it
  // and the key was not deleted since).
  virtual bool KeyExists(const std::string& key) const { return !ValueNames(key).empty(); }
  // The writes and deletes between the two are kept together: a store kept in
  // a file saves them all at once, at the end, or none of them. Pairs nest.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// Holds the installed registry's writes together while it lives.
class RegistryBatch {
 public:
  RegistryBatch();
  ~RegistryBatch();
  RegistryBatch(const RegistryBatch&) = delete;
  RegistryBatch& operator=(const RegistryBatch&) = delete;

 private:
  Registry& registry_;
};

class MemoryRegistry final : public Registry {
 public:
  std::optional<std::string> Read(const std::string& key, const std::string& name) const override;
  void Write(const std::string& key, const std::string& name, const std::string& value) override;
  std::vector<std::string> ValueNames(const std::string& key) const override;
  void Delete(const std::string& key, const std::string& name) override;
  bool KeyExists(const std::string& key) const override;

 private:
  std::map<std::string, std::map<std::string, std::string>> keys_;
};

// The key path without its leading "\" (and without a trailing one).
std::string NormalKey(const std::string& key);

// The registry in use. InstallRegistry(nullptr) goes back to a memory
// registry. The installed object is not owned and must outlive its installation.
Registry& UserRegistry();
void InstallRegistry(Registry* registry);

// The value, or the default when it is missing or empty.
std::string ReadRegistryString(const std::string& key, const std::string& name, const std::string& defaultValue);

}  // namespace platform
