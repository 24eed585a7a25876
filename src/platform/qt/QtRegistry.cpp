#include "platform/qt/QtRegistry.h"

#include <QSettings>
#include <QString>

#include "platform/qt/Cp1252.h"

namespace platform {

namespace {
QString SettingsPath(const std::string& key) { return QString::fromLatin1(key).replace(QLatin1Char('\\'), QLatin1Char('/')); }
}  // namespace

QtRegistry::QtRegistry(const std::string& maker, const std::string& product)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString::fromStdString(maker), QString::fromStdString(product))) {}

QtRegistry::~QtRegistry() = default;

std::optional<std::string> QtRegistry::Read(const std::string& key, const std::string& name) const {
  QString path = SettingsPath(key) + QLatin1Char('/') + QString::fromLatin1(name);
  if (!settings_->contains(path)) return std::nullopt;
  return ToCp1252(settings_->value(path).toString());
}

void QtRegistry::Write(const std::string& key, const std::string& name, const std::string& value) {
  settings_->setValue(SettingsPath(key) + QLatin1Char('/') + QString::fromLatin1(name), FromCp1252(value));
  settings_->sync();
}

std::vector<std::string> QtRegistry::ValueNames(const std::string& key) const {
  settings_->beginGroup(SettingsPath(key));
  QStringList keys = settings_->childKeys();
  settings_->endGroup();
  keys.sort();
  std::vector<std::string> names;
  for (const QString& k : keys) names.push_back(k.toStdString());
  return names;
}

void QtRegistry::Delete(const std::string& key, const std::string& name) {
  QString path = SettingsPath(key);
  if (!name.empty()) path += QLatin1Char('/') + QString::fromLatin1(name);
  settings_->remove(path);
  settings_->sync();
}

}  // namespace platform
