#pragma once
// Watches a process for descriptors open on a device (/dev/zero), so that
// a reader that should refuse what is no file, but opens it anyway, is
// seen; and, as a read of it would never end, is ended so that its test
// fails rather than hangs: a child process is killed, and in the test's own
// process each such descriptor is turned into one of /dev/null, whose next
// read ends the file.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/RunProgram.h"

namespace test_support {

class DeviceOpenWatch {
 public:
  // Watches the process (0: this one) until the watch ends; whenever one of
  // its descriptors is open on the device, `seen` runs with its number (and
  // is to close it or end the process, else it runs again).
  DeviceOpenWatch(pid_t process, std::string device, std::function<void(int fd)> seen)
      : thread_([this, folder = Folder(process), device = std::move(device), seen = std::move(seen)] {
          while (!stop_) {
            if (const int fd = OpenOn(folder, device); fd >= 0) {
              opened_ = true;
              seen(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~DeviceOpenWatch() {
    stop_ = true;
    thread_.join();
  }
  DeviceOpenWatch(const DeviceOpenWatch&) = delete;
  DeviceOpenWatch& operator=(const DeviceOpenWatch&) = delete;
  // Whether the device was seen open.
  bool Opened() const { return opened_; }

  // For a watch of this process: the descriptor is turned into one of
  // /dev/null, so that a read without end ends.
  static void EndTheRead(int fd) {
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0) return;
    ::dup2(null, fd);
    ::close(null);
  }

 private:
  static std::string Folder(pid_t process) {
    return process == 0 ? std::string("/proc/self/fd") : "/proc/" + std::to_string(process) + "/fd";
  }
  // Whether the descriptor (a name in the folder) only names a file
  // (O_PATH): a look at what a name names, which opens nothing.
  static bool OnlyNames(const std::string& folder, const char* fd) {
    const std::string info = folder + "info/" + fd;
    const int file = ::open(info.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    char text[256] = {};
    const ssize_t n = ::read(file, text, sizeof text - 1);
    ::close(file);
    const char* flags = n > 0 ? std::strstr(text, "flags:") : nullptr;
    return flags != nullptr && (std::strtoul(flags + 6, nullptr, 8) & O_PATH) != 0;
  }
  // A descriptor in the folder open on the device; -1 when none is.
  static int OpenOn(const std::string& folder, const std::string& device) {
    DIR* list = ::opendir(folder.c_str());
    if (list == nullptr) return -1;
    int found = -1;
    while (const dirent* entry = ::readdir(list)) {
      char target[PATH_MAX];
      const ssize_t n = ::readlinkat(::dirfd(list), entry->d_name, target, sizeof target);
      if (n > 0 && std::string(target, static_cast<size_t>(n)) == device && !OnlyNames(folder, entry->d_name)) {
        found = std::atoi(entry->d_name);
      }
    }
    ::closedir(list);
    return found;
  }

  std::atomic<bool> stop_ = false;
  std::atomic<bool> opened_ = false;
  std::thread thread_;
};

// Runs the program as RunProgram does, watched for an open of the device:
// should it open it, it is killed at once (its status is then -1) and
// `opened` says so.
inline ProgramRun RunProgramWatched(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& errFile, const std::string& device, bool& opened) {
  std::optional<DeviceOpenWatch> watch;
  const ProgramRun run = RunProgram(program, arguments, errFile, [&](pid_t pid) {
    watch.emplace(pid, device, [pid](int) { ::kill(pid, SIGKILL); });
  });
  opened = watch && watch->Opened();
  return run;
}

}  // namespace test_support
