#include "platform/qt/QtRegistry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <string_view>
#include <system_error>

#include "core/Clock.h"
#include "core/FileBytes.h"
#include "core/Messages.h"
#include "core/ReadBound.h"
#include "core/Registry.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/Utilities.h"
#include "platform/MessageBoxes.h"
#include "platform/qt/Cp1252.h"

namespace platform {

const char* const kPreferencesNotRead = "The preferences could not be read; the defaults are used.";
const char* const kPreferencesNotSaved = "The preferences could not be saved.";
const char* const kPreferencesWrittenAnew = "The preferences file was damaged and has been written anew.";
const char* const kDamagedFileKept = "The damaged file is kept as:";
const char* const kPreferencesDamaged = "The preferences file is damaged; what could be read of it is used.";

namespace {

// The marker of a key's existence: no encoded value name starts with "%k".
const QString kKeyMarker = QStringLiteral("%key");
constexpr const char* kDamagedCause = "Format error in file";
// The set-aside copies of damaged files kept beside the file; older ones go.
constexpr size_t kKeptDamagedCopies = 3;

QString GroupPath(const std::string& key) {
  return FromCp1252(NormalKey(key)).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString ValuePath(const std::string& key, const std::string& name) {
  QString group = GroupPath(key);
  return group.isEmpty() ? EncodeValueName(name) : group + QLatin1Char('/') + EncodeValueName(name);
}

std::string Cause(int error) { return std::generic_category().message(error); }

QtRegistry::FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true,
          static_cast<unsigned>(st.st_mode),
          static_cast<unsigned long long>(st.st_dev),
          static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
          static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}

// What stands at the path in place of a regular file, as the cause of a
// message: "Is a named pipe", or for a link "Is a link to /dev/null, a
// character device".
std::string WhatItIs(const std::string& path, unsigned mode) {
  const char* kind = S_ISDIR(mode)    ? "a directory"
                     : S_ISFIFO(mode) ? "a named pipe"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "no regular file";
  char target[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
  if (length <= 0) return std::string("Is ") + kind;
  return "Is a link to " + std::string(target, static_cast<size_t>(length)) + ", " + kind;
}

// The whole file, which its stamp says is a regular file; false with the
// cause when it cannot be read. It is read as every user's file is
// (core::ReadBesideWriters): what was looked at is what is opened, nothing
// else, opening never waits, and a line longer than a line may be is
// refused (no value the programs keep is as long). A file larger than the
// preferences may be is refused before it is read, and so is one that grew
// past that meanwhile. Where memory runs out for it, the cause says so.
bool ReadWhole(const std::string& path, const QtRegistry::FileStamp& stamp, core::FileBytes& bytes,
               std::string& cause) {
  bytes.clear();
  if (!S_ISREG(stamp.mode)) {
    cause = WhatItIs(path, stamp.mode);
    return false;
  }
  core::FileRead read;
  try {
    if (static_cast<long long>(stamp.size) <= core::kPreferencesBytes &&
        !core::ReadBesideWriters(path, read, {}, core::kLineBytes)) {
      cause = read.failure;
      return false;
    }
  } catch (const std::bad_alloc&) {
    cause = core::kNotEnoughMemory;
    return false;
  }
  const long long size = std::max(static_cast<long long>(stamp.size), static_cast<long long>(read.bytes.size()));
  if (size > core::kPreferencesBytes) {
    cause = core::TooLargeForPreferences(size);
    return false;
  }
  bytes = std::move(read.bytes);
  return true;
}

// Replaces the file whole; false with the cause when it could not.
bool WriteWhole(const std::string& path, const QByteArray& bytes, std::string& cause) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  core::ReplacingOutput output;
  if (!core::OpenReplacingOutput(path, output)) {
    cause = output.failure;
    return false;
  }
  if (core::WriteWholeAndClose(output, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
    return true;
  }
  cause = output.failure.empty() ? Cause(EIO) : output.failure;
  return false;
}

// The values of an INI text, as QSettings reads it (in a file of a private
// folder that lives only while it is read); false when some of the text
// could not be understood (what could is kept).
bool ParseSettings(std::string_view bytes, QtRegistry::Values& values) {
  values.clear();
  if (bytes.empty()) return true;
  QTemporaryDir folder;
  const QString name = folder.filePath(QStringLiteral("settings.ini"));
  {
    QFile file(name);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
      return false;
    }
  }
  QSettings settings(name, QSettings::IniFormat);
  for (const QString& key : settings.allKeys()) values[key] = settings.value(key);  // parses every section
  return settings.status() == QSettings::NoError;
}

// The INI text of the values, as QSettings writes it; false when it could
// not be made.
bool SettingsText(const QtRegistry::Values& values, QByteArray& bytes) {
  bytes.clear();
  if (values.empty()) return true;
  QTemporaryDir folder;
  if (!folder.isValid()) return false;
  const QString name = folder.filePath(QStringLiteral("settings.ini"));
  {
    QSettings settings(name, QSettings::IniFormat);
    for (const auto& [key, value] : values) settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError) return false;
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  return true;
}

// A value set, or removed with every value below it.
void Apply(QtRegistry::Values& values, const QString& path, const std::optional<QString>& value) {
  if (value) {
    values[path] = *value;
    return;
  }
  values.erase(path);
  const QString below = path + QLatin1Char('/');
  for (auto it = values.lower_bound(below); it != values.end() && it->first.startsWith(below);) it = values.erase(it);
}

// The file QSettings keeps the native store of the maker (and product) in on
// this system, named without making a QSettings: one opens the file (and
// the maker's own file beside a product's) as it is made, and an open of a
// named pipe waits for a writer.
std::string StoreFileName(const std::string& maker, const std::string& product) {
  QString name = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                 QString::fromStdString(maker);
  if (!product.empty()) name += QLatin1Char('/') + QString::fromStdString(product);
  return QFileInfo(name + QStringLiteral(".conf")).absoluteFilePath().toStdString();
}

// Whether either program keeps the value at the path ("group/.../name", or
// a key's marker).
bool IsKnownPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const QString leaf = path.mid(slash + 1);
  if (slash <= 0 || leaf.isEmpty()) return false;
  std::string key = ToCp1252(path.left(slash));
  std::replace(key.begin(), key.end(), '/', '\\');
  return core::IsKnownSetting(key, leaf == kKeyMarker ? std::string() : DecodeValueName(leaf));
}

void KeepOnlyKnownValues(QtRegistry::Values& values) {
  for (auto it = values.begin(); it != values.end();) it = IsKnownPath(it->first) ? std::next(it) : values.erase(it);
}

// The set-aside copies of the file that the program named
// ("<file>.damaged-<date>-<time>", with "-2" and so on after it), newest
// first; other names (the user's own) are none of them.
std::vector<std::string> DamagedCopies(const std::string& file) {
  const QFileInfo info(QString::fromStdString(file));
  const QString start = info.fileName() + QStringLiteral(".damaged-");
  static const QRegularExpression kStamp(QStringLiteral("^(\\d{8}-\\d{6})(-([1-9]\\d{0,8}))?$"));
  std::vector<std::pair<std::pair<QString, int>, std::string>> copies;
  const QDir folder(info.absolutePath());
  for (const QFileInfo& entry : folder.entryInfoList({start + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch stamp = kStamp.match(entry.fileName().mid(start.size()));
    if (!stamp.hasMatch()) continue;
    const int n = stamp.captured(3).isEmpty() ? 1 : stamp.captured(3).toInt();
    copies.push_back({{stamp.captured(1), n}, entry.absoluteFilePath().toStdString()});
  }
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> names;
  for (const auto& copy : copies) names.push_back(copy.second);
  return names;
}

// A name beside the file that nothing has: "<file>.damaged-20240305-140709",
// else with "-2", "-3" and so on after it; empty when none is free.
std::string FreeSetAsideName(const std::string& file) {
  const core::LocalTime t = core::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  const std::string base = file + ".damaged-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
  }
  return {};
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
    : QtRegistry(InFile{StoreFileName(maker, product)}) {}

QtRegistry::QtRegistry(const std::string& maker) : QtRegistry(InFile{StoreFileName(maker, {})}) {}

QtRegistry::QtRegistry(InFile file) : file_(std::move(file.path)) {
  Refresh();
  if (!unreadable_.empty()) {
    Tell(core::Concat({kPreferencesNotRead, "\n", unreadable_, ":\n", file_}), DialogType::Warning);
  } else if (damaged_) {
    Tell(core::Concat({kPreferencesDamaged, "\n", kDamagedCause, ":\n", file_}), DialogType::Warning);
  }
}

QtRegistry::~QtRegistry() = default;

// The working copy becomes the file's content with the changes not saved yet
// made again over it. Of a damaged file only what either program keeps is
// taken, and its bytes are kept until they are set aside.
void QtRegistry::TakeFileContent(std::string_view bytes) const {
  Values taken;
  damaged_ = !ParseSettings(bytes, taken);
  if (damaged_) KeepOnlyKnownValues(taken);
  if (!damaged_ || bytes != damagedBytes_) setAside_.clear();
  damagedBytes_ = damaged_ ? std::string(bytes) : std::string();
  for (const auto& [path, value] : unsaved_) Apply(taken, path, value);
  values_ = std::move(taken);
}

// Takes in what another writer changed in the file since it was last read.
void QtRegistry::Refresh() const {
  const FileStamp now = StampOf(file_);
  if (now == stamp_) return;
  core::FileBytes bytes;
  std::string cause;
  if (now.exists && !ReadWhole(file_, now, bytes, cause)) {
    unreadable_ = cause;
    stamp_ = now;
    return;
  }
  try {
    TakeFileContent(bytes);
    unreadable_.clear();
  } catch (const std::bad_alloc&) {
    unreadable_ = core::kNotEnoughMemory;
  }
  stamp_ = now;
}

std::optional<std::string> QtRegistry::Read(const std::string& key, const std::string& name) const {
  Refresh();
  auto found = values_.find(ValuePath(key, name));
  if (found == values_.end()) return std::nullopt;
  return ToCp1252(found->second.toString());
}

void QtRegistry::Change(const QString& path, std::optional<QString> value) {
  Apply(values_, path, value);
  unsaved_.emplace_back(path, std::move(value));
}

void QtRegistry::MarkKeyAndParents(const QString& group) {
  QStringList parts = group.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path;
  for (const QString& part : parts) {
    path += part + QLatin1Char('/');
    if (!values_.contains(path + kKeyMarker)) Change(path + kKeyMarker, QString());
  }
}

void QtRegistry::Write(const std::string& key, const std::string& name, const std::string& value) {
  Refresh();
  MarkKeyAndParents(GroupPath(key));
  Change(ValuePath(key, name), FromCp1252(value));
  Save();
}

void QtRegistry::BeginBatch() { ++batch_; }

void QtRegistry::EndBatch() {
  if (batch_ > 0 && --batch_ == 0 && !unsaved_.empty()) Save();
}

// The working copy, with another writer's changes taken in, replaces the
// file whole; a file that cannot be read is left alone, and a damaged one is
// first set aside.
void QtRegistry::Save() {
  if (batch_ > 0) return;
  Refresh();
  std::string cause = unreadable_;
  const bool settingAside = cause.empty() && damaged_ && setAside_.empty();
  if (settingAside) SetAsideDamaged(cause);
  QByteArray bytes;
  if (cause.empty() && !SettingsText(values_, bytes)) {
    cause = "Input/output error in the temporary folder " + QDir::tempPath().toStdString();
  }
  if (cause.empty() && WriteWhole(file_, bytes, cause)) {
    Saved();
    return;
  }
  // The damaged file stays as it was: a copy set aside for this save holds
  // nothing more, and would be one more at every start.
  if (settingAside && !setAside_.empty()) {
    ::unlink(setAside_.c_str());
    setAside_.clear();
  }
  if (toldNotSaved_) return;
  toldNotSaved_ = true;
  Tell(core::Concat({kPreferencesNotSaved, "\n", cause, ":\n", file_}), DialogType::Error);
}

// The damaged file's bytes, whole, in a new file beside it (once for the
// same bytes); the cause when they could not be.
void QtRegistry::SetAsideDamaged(std::string& cause) {
  if (!setAside_.empty()) return;
  const std::string name = FreeSetAsideName(file_);
  std::string failure = name.empty() ? Cause(EEXIST) : std::string();
  if (failure.empty() && WriteWhole(name, QByteArray::fromStdString(damagedBytes_), failure)) {
    setAside_ = name;
    return;
  }
  cause = "The damaged file could not be kept as " + (name.empty() ? file_ + ".damaged-..." : name) + " (" +
          failure + ")";
}

void QtRegistry::Saved() {
  unsaved_.clear();
  stamp_ = StampOf(file_);
  toldNotSaved_ = false;
  if (!damaged_) return;
  damaged_ = false;
  // The copy just set aside, and the newest of the earlier ones, stay.
  std::vector<std::string> earlier = DamagedCopies(file_);
  std::erase(earlier, setAside_);
  for (size_t i = kKeptDamagedCopies - 1; i < earlier.size(); ++i) ::unlink(earlier[i].c_str());
  Tell(core::Concat(
           {kPreferencesWrittenAnew, "\n", kDamagedCause, ":\n", file_, "\n", kDamagedFileKept, "\n", setAside_}),
       DialogType::Warning);
  damagedBytes_.clear();
  setAside_.clear();
}

void QtRegistry::Tell(const std::string& text, DialogType type) {
  MessageRequest request;
  request.text = text;
  request.type = type;
  request.buttons = mbOK;
  Messages().Show(request);
}

std::vector<std::string> QtRegistry::ValueNames(const std::string& key) const {
  Refresh();
  const QString group = GroupPath(key);
  const QString prefix = group.isEmpty() ? QString() : group + QLatin1Char('/');
  std::vector<std::string> names;
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.startsWith(prefix); ++it) {
    const QString name = it->first.mid(prefix.size());
    if (!name.contains(QLatin1Char('/')) && name != kKeyMarker) names.push_back(DecodeValueName(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void QtRegistry::Delete(const std::string& key, const std::string& name) {
  Refresh();
  Change(name.empty() ? GroupPath(key) : ValuePath(key, name), std::nullopt);
  Save();
}

bool QtRegistry::KeyExists(const std::string& key) const {
  Refresh();
  QString group = GroupPath(key);
  if (group.isEmpty()) return true;
  return values_.contains(group + QLatin1Char('/') + kKeyMarker);
}

}  // namespace platform
