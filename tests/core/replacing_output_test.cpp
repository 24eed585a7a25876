// The one way every writer replaces a file: beside and rename for a regular
// file, through links to the file they name, straight into anything else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/ReplacingOutput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ReplacingOutputTest : public ::testing::Test {
 public:  // the cases below prepare and check through the fixture
  ReplacingOutputTest() {
    dir_ = test_support::NewTestFolder("pelmar_replacing_");
  }
  ~ReplacingOutputTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Writes the text through the routine; the result of the close.
  static bool Write(const std::string& path, const std::string& text, bool& opened) {
    core::ReplacingOutput output;
    opened = core::OpenReplacingOutput(path, output);
    if (!opened) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), output.file) == text.size();
    return core::CloseReplacingOutput(output, ok);
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // The names in the directory: nothing may be left beside the target.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(ReplacingOutputTest, TargetsOfEveryKind) {
  struct Case {
    const char* what;
    std::function<void(ReplacingOutputTest&)> prepare;
    bool opens;
    bool written;
    std::function<void(ReplacingOutputTest&)> check;
  };
  const Case cases[] = {
      {"a new file", [](auto&) {}, true, true,
       [](auto& t) { EXPECT_EQ(Read(t.PathOf("out")), "new"); }},
      {"a private file keeps its permission bits",
       [](auto& t) {
         Put(t.PathOf("out"), "old");
         fs::permissions(t.PathOf("out"), fs::perms::owner_read | fs::perms::owner_write);
       },
       true, true,
       [](auto& t) {
         EXPECT_EQ(Read(t.PathOf("out")), "new");
         EXPECT_EQ(fs::status(t.PathOf("out")).permissions() & fs::perms::mask,
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a link: the file it names is replaced and the link stays",
       [](auto& t) {
         fs::create_directory(t.PathOf("real"));
         Put(t.PathOf("real/file"), "old");
         fs::create_symlink("real/file", t.PathOf("out"));
       },
       true, true,
       [](auto& t) {
         EXPECT_TRUE(fs::is_symlink(t.PathOf("out")));
         EXPECT_EQ(Read(t.PathOf("real/file")), "new");
       }},
      {"a link to a link to a file not there yet",
       [](auto& t) {
         fs::create_symlink("middle", t.PathOf("out"));
         fs::create_symlink("last", t.PathOf("middle"));
       },
       true, true,
       [](auto& t) {
         EXPECT_TRUE(fs::is_symlink(t.PathOf("out")));
         EXPECT_EQ(Read(t.PathOf("last")), "new");
       }},
      {"a directory is never replaced", [](auto& t) { fs::create_directory(t.PathOf("out")); }, false, false,
       [](auto& t) { EXPECT_TRUE(fs::is_directory(t.PathOf("out"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.prepare(*this);
    bool opened = false;
    EXPECT_EQ(Write(PathOf("out"), "new", opened), c.written);
    EXPECT_EQ(opened, c.opens);
    c.check(*this);
    for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

// A device takes the bytes itself, and its errors show; the node stays.
TEST_F(ReplacingOutputTest, ADeviceIsWrittenItselfAndItsErrorsShow) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  std::string full = PathOf("full");
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  bool opened = false;
  EXPECT_FALSE(Write(full, std::string(100000, 'x'), opened));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(fs::is_character_file(full));
  EXPECT_EQ(Names(), std::vector<std::string>{"full"});
}

}  // namespace
