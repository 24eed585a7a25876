#pragma once
// Writers of a named pipe beside a test's reader: another thread that writes
// once the reader has the pipe open, and another process that never ends its
// writing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace test_support {

// Writes the bytes into the pipe in two parts once a reader has it open
// (the writer's open waits for one): the first part, and the rest once the
// reader has taken the first all, so that the reader finds the pipe empty
// before its end; then closes it. The pipe is made one page large, so that
// it takes more bytes only once it is empty: the writer waits for that, or
// for the reader to go, in poll. The writer gives up when the test asks
// whether it wrote: a writer still waiting in its open finds a reader the
// test opens for that, so that a reader that ended without opening the
// pipe never leaves it waiting.
class PipeWriter {
 public:
  PipeWriter(const std::string& path, std::string bytes)
      : path_(path),
        stop_(::eventfd(0, EFD_CLOEXEC)),
        thread_([this, bytes = std::move(bytes)] { written_ = Write(bytes); }) {}
  ~PipeWriter() {
    Stop();
    if (stop_ >= 0) ::close(stop_);
  }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  // Whether every byte went into the pipe, once the writer has ended.
  bool Written() {
    Stop();
    return written_;
  }

 private:
  void Stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    const uint64_t one = 1;
    (void)!::write(stop_, &one, sizeof one);
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_.join();
    if (reader >= 0) ::close(reader);
  }
  // Waits until the pipe takes bytes (being one page large: until it is
  // empty) or its reader has gone; false once the test stops the writer.
  bool Await(int fd) const {
    pollfd events[2] = {{fd, POLLOUT, 0}, {stop_, POLLIN, 0}};
    while (::poll(events, 2, -1) < 0) {
      if (errno != EINTR) return false;
    }
    return events[1].revents == 0;
  }
  bool Put(int fd, const char* data, size_t size) const {
    while (size > 0) {
      if (!Await(fd)) return false;
      const ssize_t n = ::write(fd, data, size);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  bool Write(const std::string& bytes) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const size_t half = bytes.size() / 2;
    const bool written = !stopping_ && ::fcntl(fd, F_SETPIPE_SZ, 1) > 0 && ::fcntl(fd, F_SETFL, O_NONBLOCK) == 0 &&
                         Put(fd, bytes.data(), half) && Await(fd) &&
                         Put(fd, bytes.data() + half, bytes.size() - half);
    ::close(fd);
    return written;
  }

  std::string path_;
  int stop_;
  std::atomic<bool> stopping_ = false;
  bool written_ = false;
  std::thread thread_;
};

// Another process that opens the pipe for writing (its open waits for a
// reader) and writes the bytes: over and over until the reader closes the
// pipe (kOnAndOn; past 4 GiB, which no reader takes whole, as a file holds
// 512 MiB at most, it only holds the pipe open, so that a reader without a
// bound blocks rather than fill the memory), or once, and then holds the pipe open without closing it
// (kHoldsItOpen). It ends when the test lets it go (a signal), whatever it
// was doing.
class PipeFeeder {
 public:
  enum class Then { kOnAndOn, kHoldsItOpen };
  PipeFeeder(const std::string& path, const std::string& bytes, Then then) : pid_(::fork()) {
    if (pid_ != 0) return;
    ::signal(SIGPIPE, SIG_DFL);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) std::_Exit(1);
    size_t total = 0;
    do {
      for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) std::_Exit(0);
        at += static_cast<size_t>(n);
      }
      total += bytes.size();
    } while (then == Then::kOnAndOn && total < (size_t{4} << 30));
    for (;;) ::pause();
  }
  ~PipeFeeder() { LetGo(); }
  // Ends it, where it has not ended yet.
  void LetGo() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  PipeFeeder(const PipeFeeder&) = delete;
  PipeFeeder& operator=(const PipeFeeder&) = delete;

 private:
  pid_t pid_;
};

// Writes the bytes into a pipe that a reader has open, and closes it.
inline void WriteInto(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  (void)!::write(fd, bytes.data(), bytes.size());
  ::close(fd);
}

// Watches a thread of the test's own process (the window thread): should it
// ever sit in the kernel waiting for a named pipe's writer or for its bytes,
// `unblock` runs once (it writes into the pipe, or ends its writer), so that
// a reader that blocks ends and its test fails rather than hangs. The watch
// ends with the test's scope.
class BlockedReaderWatch {
 public:
  BlockedReaderWatch(pid_t thread, std::function<void()> unblock)
      : thread_([this, thread, unblock = std::move(unblock)] {
          const std::string wchan = "/proc/self/task/" + std::to_string(thread) + "/wchan";
          while (!stop_) {
            const std::string in = Read(wchan);
            if (in == "wait_for_partner" || in == "pipe_read" || in == "anon_pipe_read") {
              blocked_ = true;
              unblock();
              return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~BlockedReaderWatch() {
    stop_ = true;
    thread_.join();
  }
  BlockedReaderWatch(const BlockedReaderWatch&) = delete;
  BlockedReaderWatch& operator=(const BlockedReaderWatch&) = delete;
  // Whether the thread was seen blocked.
  bool Blocked() const { return blocked_; }

 private:
  static std::string Read(const std::string& path) {
    char text[64];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text) : -1;
    if (fd >= 0) ::close(fd);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
  }
  std::atomic<bool> stop_ = false;
  std::atomic<bool> blocked_ = false;
  std::thread thread_;
};

}  // namespace test_support
