#pragma once
// What the workbook tests share: a temporary folder, a clock that jumps for
// the reads of workbooks, and the workbook read back by openpyxl (run with
// /usr/bin/python3; the tests that need it skip when openpyxl is missing).
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestPaths.h"
#include "export/workbook/package/PackageCheck.h"
#include "export/workbook/reader/ReadCost.h"
#include "export/workbook/Workbook.h"
#include "export/workbook/xml/XmlParts.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace export_test {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    path_ = test_support::NewTestFolder("export-test-");
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Path() const { return path_.string(); }
  // The names of the files in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

inline std::string ScriptPath(const std::string& name) {
  return (fs::path(PELMAR_TEST_DATA) / ".." / "export" / name).string();
}

inline bool HaveOpenpyxl() {
  static const bool have =
      test_support::RunProgram("/usr/bin/python3", {"-c", "import openpyxl"}, test_support::TempDir("export-openpyxl-").File("check.err")).status == 0;
  return have;
}

#define REQUIRE_OPENPYXL() \
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed"

// What must hold of every workbook a test writes (PackageCheck.h, its
// cells' formats too): no fault, or none that `before` (the file it was
// written into) did not have already.
inline void ExpectSoundPackage(const std::string& workbook, const std::string& before = {}) {
  const std::vector<std::string> faults = exports::PackageFaults(workbook, true);
  const std::vector<std::string> old = before.empty() ? std::vector<std::string>{} : exports::PackageFaults(before, true);
  EXPECT_EQ(exports::NewFault(old, faults), "") << workbook;
}

// The facts readback.py prints, one a line.
inline std::vector<std::string> ReadBack(const std::string& workbook) {
  ExpectSoundPackage(workbook);
  test_support::ProgramRun run =
      test_support::RunProgram("/usr/bin/python3", {ScriptPath("readback.py"), workbook}, workbook + ".err");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < run.out.size()) {
    size_t end = run.out.find('\n', start);
    if (end == std::string::npos) end = run.out.size();
    lines.push_back(run.out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The text after "prefix" on the first line that starts with it.
inline std::string After(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
  }
  return "(none)";
}

// Each entry of a zip file by name: its packed bytes as stored (never
// unpacked) and what its directory says of them.
struct StoredPart {
  exports::ZipReader::Stored stored;
  std::string packed;
  bool operator==(const StoredPart& other) const {
    return packed == other.packed && stored.crc == other.stored.crc && stored.size == other.stored.size &&
           stored.method == other.stored.method;
  }
};
inline std::map<std::string, StoredPart> StoredParts(const std::string& path) {
  std::map<std::string, StoredPart> parts;
  const exports::ZipReader zip(path, 1ull << 32);
  for (const std::string& name : zip.EntryNames()) {
    StoredPart& part = parts[name];
    part.stored = zip.StoredAs(name).value_or(exports::ZipReader::Stored{});
    zip.CopyStored(name, [&](std::string_view piece) {
      part.packed.append(piece);
      return true;
    });
  }
  return parts;
}

// The entries of `before` that are not among `replaced` (names of parts, or
// folders that end in "/") are in `after`, byte for byte as stored.
inline void ExpectCarriedOver(const std::string& before, const std::string& after,
                              const std::vector<std::string>& replaced) {
  ExpectSoundPackage(after, before);
  const std::map<std::string, StoredPart> old = StoredParts(before), now = StoredParts(after);
  for (const auto& [name, part] : old) {
    const bool ours = std::any_of(replaced.begin(), replaced.end(), [&](const std::string& r) {
      return name == r || (!r.empty() && r.back() == '/' && name.compare(0, r.size(), r) == 0);
    });
    if (ours) continue;
    auto it = now.find(name);
    ASSERT_NE(it, now.end()) << name << " is gone";
    EXPECT_TRUE(it->second == part) << name << " changed";
  }
}

inline exports::Sheet NamedSheet(const std::string& name) {
  exports::Sheet sheet;
  sheet.name = name;
  return sheet;
}

inline exports::SheetCell TextCell(const std::string& text) {
  exports::SheetCell cell;
  cell.text = text;
  return cell;
}

// A number of two decimals, grouped, with a border: a size on the program's
// Detail sheet.
inline exports::SheetCell GroupedNumberCell() {
  exports::SheetCell number = TextCell("1,234.50");
  number.number = true;
  number.value = 1234.5;
  number.decimals = 2;
  number.grouped = true;
  number.border = true;
  return number;
}

// A PNG of one pixel.
inline std::vector<unsigned char> TinyPng() {
  return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
          0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
          0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05,
          0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
          0x60, 0x82};
}

inline void MakeForeignWorkbook(const std::string& path, const std::string& kind, const std::string& sheet = "Mine") {
  test_support::ProgramRun run =
      test_support::RunProgram("/usr/bin/python3", {ScriptPath("make_foreign.py"), path, kind, sheet}, path + ".err");
  ASSERT_EQ(run.status, 0) << run.err;
}

// What the cells of workbooks look like (resolve_styles.py), by workbook,
// then by "mode sheet!cell" (and "mode count table" for a table whose
// count is not its entries).
using Looks = std::vector<std::map<std::string, std::string>>;

inline Looks LooksOf(const std::vector<std::string>& paths, const std::string& errors) {
  std::vector<std::string> arguments = {ScriptPath("resolve_styles.py")};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const test_support::ProgramRun run = test_support::RunProgram("/usr/bin/python3", arguments, errors);
  EXPECT_EQ(run.status, 0) << run.err;
  Looks looks(paths.size());
  // (A workbook of many cells gives hundreds of thousands of lines: split
  // in place.)
  std::vector<std::string_view> fields;
  for (std::string_view rest = run.out; !rest.empty();) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    fields.clear();
    for (size_t start = 0; start < line.size();) {
      const std::string_view field = line.substr(start, line.find('\t', start) - start);
      fields.push_back(field);
      start += field.size() + 1;
    }
    if (fields.empty()) continue;
    const size_t n = std::stoul(std::string(fields[0]));
    if (fields.size() == 3) {
      looks.at(n)["unreadable"] = fields[2];
    } else if (fields.size() == 4 && fields[2] == "count") {
      looks.at(n)[std::string(fields[1]).append(" count ").append(fields[3])] = "";
    } else if (fields.size() == 4) {
      looks.at(n)[std::string(fields[1]).append(" ").append(fields[2])] = fields[3];
    }
  }
  return looks;
}

// Whether the key is of a cell of one of the program's sheets.
inline bool OfTheProgram(const std::string& key, const std::vector<std::string>& own) {
  return std::any_of(own.begin(), own.end(), [&](const std::string& sheet) {
    return key.find(" " + sheet + "!") != std::string::npos;
  });
}

inline std::vector<std::string> Fields(const std::string& look) {
  std::vector<std::string> fields;
  std::istringstream split(look);
  for (std::string field; std::getline(split, field, '|');) fields.push_back(field);
  return fields;
}

// (b) Every cell the program wrote looks as in a new workbook of the
// program's, in each reading; (c) every cell of the user's as before, but
// where it named what was none (a format past the table, the first of an
// empty one) or ambiguous (an entry past alternatives of
// different lengths: another in each reading); no table's count is wrong
// that was right in each reading.
// `own` names the program's sheets; with `sameCells`, the program wrote
// every cell the new workbook has, else the cells both have are compared.
inline void ExpectLooks(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after, const std::map<std::string, std::string>& fresh,
                        const std::vector<std::string>& own = {"Estimate1 Info", "Detail"}, bool sameCells = true) {
  EXPECT_EQ(before.count("unreadable") + after.count("unreadable"), 0u)
      << (before.count("unreadable") != 0 ? before.at("unreadable") : "") << (after.count("unreadable") != 0 ? after.at("unreadable") : "");
  size_t compared = 0;
  for (const auto& [key, look] : fresh) {
    if (!OfTheProgram(key, own)) continue;
    for (const std::string mode : {"choice", "fallback"}) {
      const std::string cell = mode + key.substr(key.find(' '));
      const auto it = after.find(cell);
      if (!sameCells && it == after.end()) continue;
      ASSERT_TRUE(it != after.end()) << cell;
      EXPECT_EQ(it->second, look) << cell;
      ++compared;
    }
  }
  EXPECT_GE(compared, 10u);
  for (const auto& [key, look] : after) {
    if (const size_t at = key.find(" count "); at != std::string::npos) {
      const std::string table = key.substr(at);
      EXPECT_GE(before.count("choice" + table) + before.count("fallback" + table), 1u)
          << key << " is wrong after the update, and was right in each reading before";
      continue;
    }
    if (OfTheProgram(key, own)) continue;
    const auto was = before.find(key);
    ASSERT_TRUE(was != before.end()) << key;
    if (was->second == "missing" || was->second == "none" || was->second == "ambiguous" || was->second == look) continue;
    const std::vector<std::string> then = Fields(was->second), now = Fields(look);
    ASSERT_EQ(now.size(), then.size()) << key << ": " << look << " was " << was->second;
    for (size_t i = 0; i < then.size(); ++i) {
      if (then[i] == "missing" || then[i] == "ambiguous") continue;
      EXPECT_EQ(now[i], then[i]) << key << ": " << look << " was " << was->second;
    }
  }
}

// A clock of the test's own in place of the system's while it lives: each
// thread's processor time as the system tells it, and from the reading
// after the `jumpAfter`-th on an hour more, as if the work between those
// two readings (one call into a library, say) had taken an hour. Negative:
// no jump. It counts its readings.
class JumpingClock {
 public:
  explicit JumpingClock(long long jumpAfter, int ticksBetweenSamples = 2048) : saved_(exports::ReadClockSource()) {
    readings_ = 0;
    jumpAfter_ = jumpAfter;
    exports::ReadClockSource() = exports::ClockSource{&Now, ticksBetweenSamples};
  }
  ~JumpingClock() { exports::ReadClockSource() = saved_; }
  JumpingClock(const JumpingClock&) = delete;
  JumpingClock& operator=(const JumpingClock&) = delete;
  static long long Readings() { return readings_; }

 private:
  static long long Now() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    const long long reading = ++readings_;
    const long long jump = jumpAfter_ >= 0 && reading > jumpAfter_ ? 3'600'000'000'000LL : 0;
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec + jump;
  }
  static inline std::atomic<long long> readings_{0}, jumpAfter_{-1};
  exports::ClockSource saved_;
};

}  // namespace export_test
