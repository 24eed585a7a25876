#pragma once
// A file that grows whenever it is read, as a log another program writes
// into: a thread of the test holds each read of the file (a fanotify
// permission event, which the kernel keeps the reader waiting on until it is
// answered) and, before it lets the read go, makes the file longer where it
// is needed: after n reads of at most `most` bytes each, it holds more than
// n times that (it grows by `step`, with a hole, which costs neither time
// nor room). So every read finds more to read, however the processes are
// scheduled: nothing here waits for a time. Each process's reads are held,
// the test's own and a child's alike. Needs the right to watch files
// (CAP_SYS_ADMIN, as root); Watching() says whether the watch was made.
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace test_support {

class GrowingFile {
 public:
  explicit GrowingFile(const std::string& path, long long most = 1 << 20, long long step = 64 << 20)
      : most_(most), step_(step) {
    file_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    watch_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
    if (file_ < 0 || watch_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0 ||
        ::fanotify_mark(watch_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, path.c_str()) != 0) {
      Close();
      return;
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~GrowingFile() {
    if (thread_.joinable()) {
      const char stop = 's';
      (void)!::write(stop_[1], &stop, 1);
      thread_.join();
    }
    Close();
  }
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  bool Watching() const { return thread_.joinable(); }
  // The reads of the file let go so far (each after the file grew).
  long long Reads() const { return reads_; }

 private:
  void Serve() {
    for (;;) {
      pollfd ready[2] = {{watch_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(ready, 2, -1) < 0) continue;
      if (ready[1].revents != 0) return;
      alignas(fanotify_event_metadata) char buffer[4096];
      ssize_t n = ::read(watch_, buffer, sizeof buffer);
      for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); n > 0 && FAN_EVENT_OK(event, n);
           event = FAN_EVENT_NEXT(event, n)) {
        ++reads_;
        struct stat st {};
        if (::fstat(file_, &st) == 0 && st.st_size < (reads_ + 1) * most_) {
          (void)!::ftruncate(file_, (reads_ + 1) * most_ + step_);
        }
        const fanotify_response allow{event->fd, FAN_ALLOW};
        (void)!::write(watch_, &allow, sizeof allow);
        if (event->fd >= 0) ::close(event->fd);
      }
    }
  }
  void Close() {
    for (int* fd : {&file_, &watch_, &stop_[0], &stop_[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

  long long most_, step_;
  int file_ = -1;
  int watch_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<long long> reads_ = 0;
  std::thread thread_;
};

}  // namespace test_support
