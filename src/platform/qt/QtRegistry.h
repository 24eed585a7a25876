#pragma once
// The registry kept in the user's settings file of the maker and product
// (QSettings, native format). A key path's "\" become the file's "/".
#include <memory>

#include "platform/Registry.h"

class QSettings;

namespace platform {

class QtRegistry final : public Registry {
 public:
  QtRegistry(const std::string& maker, const std::string& product);
  ~QtRegistry() override;

  std::optional<std::string> Read(const std::string& key, const std::string& name) const override;
  void Write(const std::string& key, const std::string& name, const std::string& value) override;
  std::vector<std::string> ValueNames(const std::string& key) const override;
  void Delete(const std::string& key, const std::string& name) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
