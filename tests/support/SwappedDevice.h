#pragma once
// A device put at a file's name between a reader's look at the name and its
// open of what it found there (core::BeforeOpenToReadForTests): a link to a
// device node of the test's own (the zero device, which a read never ends)
// is renamed over the name. Whether anything opened the node is told by the
// system (inotify), not by a watch that may miss it. Making the node needs
// root (Made() says whether it was made).
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/ReadBound.h"

namespace test_support {

class SwappedDevice {
 public:
  // The node and the link are made in `folder`; the swap is armed for the
  // next open of a user's file for reading, once.
  SwappedDevice(const std::string& folder, const std::string& name)
      : node_(folder + "/zero.node"), link_(folder + "/zero.link"), name_(name) {
    ::unlink(node_.c_str());
    ::unlink(link_.c_str());
    if (::mknod(node_.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0 || ::symlink(node_.c_str(), link_.c_str()) != 0) {
      return;
    }
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && ::inotify_add_watch(watch_, node_.c_str(), IN_OPEN) < 0) {
      ::close(watch_);
      watch_ = -1;
    }
    if (watch_ < 0) return;
    core::BeforeOpenToReadForTests([this] {
      swapped_ = swapped_ || std::rename(link_.c_str(), name_.c_str()) == 0;
      core::BeforeOpenToReadForTests({});
    });
  }
  ~SwappedDevice() {
    core::BeforeOpenToReadForTests({});
    if (watch_ >= 0) ::close(watch_);
    ::unlink(node_.c_str());
    ::unlink(link_.c_str());
  }
  SwappedDevice(const SwappedDevice&) = delete;
  SwappedDevice& operator=(const SwappedDevice&) = delete;

  bool Made() const { return watch_ >= 0; }
  // Whether the link took the name (a reader looked at it and went on to open it).
  bool Swapped() const { return swapped_; }
  // Whether anything opened the device since the last ask.
  bool Opened() const {
    char events[4096];
    return ::read(watch_, events, sizeof events) > 0;
  }

 private:
  std::string node_, link_, name_;
  int watch_ = -1;
  bool swapped_ = false;
};

}  // namespace test_support
