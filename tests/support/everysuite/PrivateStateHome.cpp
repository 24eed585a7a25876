// Linked into every test program: before any test runs, $XDG_STATE_HOME
// names a new folder of the program's own, so that what writes in place set
// aside (core::PrivateFolder) never lands in the user's ~/.local/state, and
// no two suites share it. The folder goes when the program ends.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

class PrivateStateHome {
 public:
  PrivateStateHome() : owner_(::getpid()) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "pelmar_state_XXXXXX").string();
    if (ec) pattern = "/tmp/pelmar_state_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) ::abort();
    folder_ = name.data();
    ::setenv("XDG_STATE_HOME", folder_.c_str(), 1);
  }
  ~PrivateStateHome() {
    if (::getpid() != owner_) return;  // a forked child that returned from main
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  pid_t owner_;
  std::string folder_;
};

const PrivateStateHome home;

}  // namespace
