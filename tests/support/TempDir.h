#pragma once
// Folders of a test's own under the system's temporary folder. Every suite
// takes its scratch files from here, so no two tests, and no two runs of the
// suites side by side, ever share a file name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// A new empty folder named by the prefix, the running test's name and a
// unique ending, made in one step (mkdtemp), so it can never be one that
// exists already. The caller removes it.
inline std::filesystem::path NewTestFolder(const std::string& prefix) {
  std::string test;
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    test = std::string(info->test_suite_name()) + "." + info->name() + "_";
  }
  for (char& c : test) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '_';
  }
  if (test.size() > 120) test.resize(120);
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + test + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
  return std::filesystem::path(name.data());
}

// The new files a killed save left in the folder: the names the replacing
// writer gives the file it makes beside its target (".tmp" in them).
inline std::vector<std::string> NewFilesLeftIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

// A folder of its own (NewTestFolder), removed with everything in it when the
// object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix) : path_(NewTestFolder(prefix)) {}
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
