#pragma once
// The registry kept in the user's settings file (QSettings' native format). A
// key path's parts become nested groups; a value name is stored with "%", "/"
// and "\" escaped, so that a file path can be a value name. Every group that
// a write creates or passes through carries a marker value, so that a key
// stays present when its values are deleted (QSettings drops empty groups).
//
// The values are worked on in memory (QSettings reads and writes their text,
// in a private folder of its own for the moment it takes); the file itself is
// only ever replaced whole, through the program's replacing output, after
// each change or once at the end of a batch of changes, so that a save that
// fails leaves the file as it was. A change another program made to the file
// since it was last read is merged in before a read and before a save.
//
// The file's name follows the rule QSettings has for its native format
// (the user's configuration folder, the maker, the product and ".conf"), but
// it is found without a QSettings, which would open the file at once. Only a
// regular file (or a link to one) is ever opened, and no open waits: anything
// else in its place (a folder, a named pipe, a device, a link to one) is
// neither read nor written. The user is told so at start, with the file's
// name and what stands there, and the defaults are used. When the file
// cannot be written, the user is told once until a save succeeds again, with
// the file's name and the cause. A file whose text could not be understood is
// used as far as it can be read, and the user is told so at start; at the
// next save it is first set aside whole beside itself
// ("<file>.damaged-<date>-<time>", never over an earlier one) and written
// anew with only the values either program keeps (core::IsKnownSetting),
// which tells the user both names. Only the newest few set-aside copies stay;
// a save that fails (a file the user may not write) leaves none of its own,
// so that starts on a damaged file that cannot be written do not pile them up.
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/Registry.h"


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
  void BeginBatch() override;
  void EndBatch() override;

  // The settings file.
  const std::string& FileName() const { return file_; }

  // The values by their QSettings key ("group/group/name").
  using Values = std::map<QString, QVariant>;

  // The file as last read or written (to see another writer's change).
  struct FileStamp {
    bool exists = false;
    unsigned mode = 0;  // the type and permission bits
    unsigned long long device = 0, inode = 0, size = 0;
    long long modified = 0, changed = 0;
    bool operator==(const FileStamp&) const = default;
  };

 private:
  struct InFile {
    std::string path;
  };
  explicit QtRegistry(InFile file);
  void Refresh() const;
  void TakeFileContent(std::string_view bytes) const;
  void SetAsideDamaged(std::string& cause);
  void Saved();
  // Changes the working copy and notes the change until it is saved.
  void Change(const QString& path, std::optional<QString> value);
  void MarkKeyAndParents(const QString& group);
  void Save();
  void Tell(const std::string& text, DialogType type);

  std::string file_;
  mutable Values values_;  // the working copy
  std::vector<std::pair<QString, std::optional<QString>>> unsaved_;  // value set, or removed
  mutable FileStamp stamp_;
  mutable std::string unreadable_;  // why the file could not be read, while it cannot
  mutable bool damaged_ = false;    // its text was not understood; not written anew yet
  mutable std::string damagedBytes_;  // the damaged file, as last read
  mutable std::string setAside_;      // where those bytes were set aside
  int batch_ = 0;
  bool changed_ = false;
  bool toldNotSaved_ = false;
};

// What the user is told at start of a file whose text could not be
// understood (the cause and the file's name follow).
extern const char* const kPreferencesDamaged;
// What the user is told when the preferences could not be read at start and
// when they could not be saved (the first line; the cause and the file's name
// follow), and when a file whose text could not be understood was written
// anew (the cause and the file's name follow, then kDamagedFileKept and the
// name of the damaged file set aside).
extern const char* const kPreferencesNotRead;
extern const char* const kPreferencesNotSaved;
extern const char* const kPreferencesWrittenAnew;
extern const char* const kDamagedFileKept;

// A value name as stored ("%" "/" "\" as "%25" "%2F" "%5C") and back.
QString EncodeValueName(const std::string& name);
std::string DecodeValueName(const QString& stored);

}  // namespace platform
