#include "platform/qt/QtRegistry.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "platform/MessageBoxes.h"
#include "platform/qt/Cp1252.h"

namespace platform {

const char* const kPreferencesNotSaved = "The preferences could not be saved.";

namespace {

// The marker of a key's existence: no encoded value name starts with "%k".
const QString kKeyMarker = QStringLiteral("%key");

QString GroupPath(const std::string& key) {
  return FromCp1252(NormalKey(key)).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString ValuePath(const std::string& key, const std::string& name) {
  QString group = GroupPath(key);
  return group.isEmpty() ? EncodeValueName(name) : group + QLatin1Char('/') + EncodeValueName(name);
}

}  // namespace

QString EncodeValueName(const std::string& name) {
  QString text = FromCp1252(name);
  text.replace(QLatin1Char('%'), QStringLiteral("%25"));
  text.replace(QLatin1Char('/'), QStringLiteral("%2F"));
  text.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
  return text;
}

std::string DecodeValueName(const QString& stored) {
  QString text = stored;
  text.replace(QStringLiteral("%2F"), QStringLiteral("/"), Qt::CaseInsensitive);
  text.replace(QStringLiteral("%5C"), QStringLiteral("\\"), Qt::CaseInsensitive);
  text.replace(QStringLiteral("%25"), QStringLiteral("%"));
  return ToCp1252(text);
}

QtRegistry::QtRegistry(const std::string& maker, const std::string& product)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString::fromStdString(maker), QString::fromStdString(product))) {}

QtRegistry::QtRegistry(const std::string& maker)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString::fromStdString(maker))) {}

QtRegistry::~QtRegistry() = default;

std::optional<std::string> QtRegistry::Read(const std::string& key, const std::string& name) const {
  QString path = ValuePath(key, name);
  if (!settings_->contains(path)) return std::nullopt;
  return ToCp1252(settings_->value(path).toString());
}

void QtRegistry::MarkKeyAndParents(const QString& group) {
  QStringList parts = group.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path;
  for (const QString& part : parts) {
    path += part + QLatin1Char('/');
    if (!settings_->contains(path + kKeyMarker)) settings_->setValue(path + kKeyMarker, QString());
  }
}

void QtRegistry::Write(const std::string& key, const std::string& name, const std::string& value) {
  MarkKeyAndParents(GroupPath(key));
  settings_->setValue(ValuePath(key, name), FromCp1252(value));
  Save();
}

void QtRegistry::Save() {
  settings_->sync();
  if (settings_->status() == QSettings::NoError || toldNotSaved_) return;
  toldNotSaved_ = true;
  MessageRequest request;
  request.text = kPreferencesNotSaved;
  request.type = DialogType::Error;
  request.buttons = mbOK;
  Messages().Show(request);
}

std::vector<std::string> QtRegistry::ValueNames(const std::string& key) const {
  settings_->beginGroup(GroupPath(key));
  QStringList keys = settings_->childKeys();
  settings_->endGroup();
  std::vector<std::string> names;
  for (const QString& k : keys) {
    if (k != kKeyMarker) names.push_back(DecodeValueName(k));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void QtRegistry::Delete(const std::string& key, const std::string& name) {
  settings_->remove(name.empty() ? GroupPath(key) : ValuePath(key, name));
  Save();
}

bool QtRegistry::KeyExists(const std::string& key) const {
  QString group = GroupPath(key);
  if (group.isEmpty()) return true;
  return settings_->contains(group + QLatin1Char('/') + kKeyMarker);
}

}  // namespace platform
