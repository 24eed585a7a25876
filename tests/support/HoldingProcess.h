#pragma once
// Another process that takes hold of a file (a lock, a lease) while a test
// saves or reads it, and lets go when the test says so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

namespace test_support {

class HoldingProcess {
 public:
  // Forks the holder: it runs `take`, which says at once whether it holds
  // the file ('y'), and waits to be let go; `afterwards` then says what it
  // saw meanwhile.
  explicit HoldingProcess(const std::function<char()>& take,
                          const std::function<std::string()>& afterwards = [] { return std::string(); }) {
    if (::pipe(said_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(said_[0]);
      ::close(release_[1]);
      const char taken = take();
      (void)!::write(said_[1], &taken, 1);
      char go = 0;
      while (::read(release_[0], &go, 1) < 0 && errno == EINTR) {
      }
      const std::string seen = afterwards();
      (void)!::write(said_[1], seen.data(), seen.size());
      std::_Exit(0);
    }
    ::close(said_[1]);
    ::close(release_[0]);
    if (pid_ < 0 || ::read(said_[0], &taken_, 1) != 1) taken_ = 0;
  }
  HoldingProcess(const HoldingProcess&) = delete;
  HoldingProcess& operator=(const HoldingProcess&) = delete;
  ~HoldingProcess() {
    if (pid_ > 0) LetGo();
  }

  // Whether the holder holds what it took.
  bool Holds() const { return taken_ == 'y'; }

  // Lets the holder go; what it saw meanwhile, once it has ended.
  std::string LetGo() {
    ::close(release_[1]);
    std::string seen;
    char buffer[256];
    for (ssize_t n = 0; (n = ::read(said_[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<size_t>(n));
    ::close(said_[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holding process";
    pid_ = -1;
    return seen;
  }

 private:
  int said_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  char taken_ = 0;
};

}  // namespace test_support
