#pragma once
// The registry kept in a QSettings store (native format). A key path's parts
// become nested groups; a value name is stored with "%", "/" and "\" escaped,
// so that a file path can be a value name. Every group that a write creates
// or passes through carries a marker value, so that a key stays present when
// its values are deleted (QSettings drops empty groups). Every change is
// written out at once; when the store cannot be written (a full disk, a
// folder that may not be written), the user is told once, through the
// message boxes, that the preferences could not be saved.
#include <memory>

#include "platform/Registry.h"

class QSettings;
class QString;

namespace platform {

class QtRegistry final : public Registry {
 public:
  // The store of one maker and product.
  QtRegistry(const std::string& maker, const std::string& product);
  // The store of the whole maker: full key paths of all its products and
  // versions side by side, as in the registry.
  explicit QtRegistry(const std::string& maker);
  ~QtRegistry() override;

  std::optional<std::string> Read(const std::string& key, const std::string& name) const override;
  void Write(const std::string& key, const std::string& name, const std::string& value) override;
  std::vector<std::string> ValueNames(const std::string& key) const override;
  void Delete(const std::string& key, const std::string& name) override;
  bool KeyExists(const std::string& key) const override;

 private:
  void MarkKeyAndParents(const QString& group);
  void Save();

  std::unique_ptr<QSettings> settings_;
  bool toldNotSaved_ = false;
};

// What the user is told when the preferences could not be saved.
extern const char* const kPreferencesNotSaved;

// A value name as stored ("%" "/" "\" as "%25" "%2F" "%5C") and back.
QString EncodeValueName(const std::string& name);
std::string DecodeValueName(const QString& stored);

}  // namespace platform
