#pragma once
// Another thread that writes into a named pipe once a reader has it open.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace test_support {

// Writes the bytes into the pipe in two parts, a pause between them, once a
// reader has it open; started after the reader, it first gives the reader
// time to find no writer. It gives up after a few seconds without a reader
// (an open that does not wait), so that a reader that ended at once never
// leaves it blocked.
class PipeWriter {
 public:
  PipeWriter(const std::string& path, std::string bytes)
      : thread_([path, bytes = std::move(bytes), this] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          int fd = -1;
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
          while (fd < 0 && std::chrono::steady_clock::now() < until) {
            fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          if (fd < 0) return;
          ::fcntl(fd, F_SETFL, 0);
          const size_t half = bytes.size() / 2;
          written_ = ::write(fd, bytes.data(), half) == static_cast<ssize_t>(half);
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          written_ = written_ && ::write(fd, bytes.data() + half, bytes.size() - half) ==
                                     static_cast<ssize_t>(bytes.size() - half);
          ::close(fd);
        }) {}
  ~PipeWriter() {
    if (thread_.joinable()) thread_.join();
  }
  // Whether every byte went into the pipe, once the writer has ended.
  bool Written() {
    thread_.join();
    return written_;
  }

 private:
  bool written_ = false;
  std::thread thread_;
};

}  // namespace test_support
