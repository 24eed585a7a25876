#pragma once
// A small disk of the test's own: a tmpfs of a few MiB mounted at a folder,
// where the calling thread alone sees it (a mount namespace of its own, and
// of the child processes it starts), so that nothing outside the test ever
// sees it and it goes with the test even when the test is killed. Mounting
// needs root: where the system does not allow it, WhyNot says why, for the
// test to skip.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace test_support {

class SmallDisk {
 public:
  SmallDisk(const std::string& folder, unsigned long long bytes) : folder_(folder) {
    if (::geteuid() != 0) {
      why_ = "mounting a small disk needs root";
      return;
    }
    before_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    working_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (before_ < 0 || working_ < 0) {
      why_ = std::string("the mount namespace cannot be kept: ") + std::strerror(errno);
    } else if (::unshare(CLONE_NEWNS) != 0) {
      why_ = std::string("no mount namespace of the test's own: ") + std::strerror(errno);
    } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
               ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = std::string("no tmpfs may be mounted: ") + std::strerror(errno);
      Leave();
    }
  }
  ~SmallDisk() {
    if (why_.empty()) {
      ::umount2(folder_.c_str(), MNT_DETACH);
      Leave();
    }
    if (before_ >= 0) ::close(before_);
    if (working_ >= 0) ::close(working_);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty where the disk is mounted.
  const std::string& WhyNot() const { return why_; }

 private:
  // Back in the mount namespace of before, in the working folder of before.
  void Leave() {
    if (::setns(before_, CLONE_NEWNS) == 0) (void)!::fchdir(working_);
  }

  std::string folder_, why_;
  int before_ = -1, working_ = -1;
};

}  // namespace test_support
