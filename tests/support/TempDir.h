#pragma once
// A folder of its own under the system's temporary folder, named by a prefix
// and a random number, removed with everything in it when the object goes.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace test_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    static std::mt19937 generator(std::random_device{}());
    path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(generator()));
    std::filesystem::create_directories(path_);
  }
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
