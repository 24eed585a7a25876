#pragma once
// Another process that takes hold of a file (a lock, a lease) while a test
// saves or reads it, and lets go when the test says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/Hooks.h"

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

// A lease that the holding process takes on a file, as a file server takes
// one for its clients' oplocks and delegations: a read lease (F_RDLCK)
// keeps writers out, a write lease (F_WRLCK) every other open. The system
// tells the holder to give it back (SIGIO) when another opens the file; a
// holder that keeps it is let keep it for the whole lease-break-time.
struct Lease {
  // To give to HoldingProcess: takes the lease, given back when told to
  // where `givesBack`, else kept; and says afterwards whether the holder was
  // told to give it back ("told to give it back"), or else whether it still
  // holds it ("not told, still held", "not told, lost").
  static std::function<char()> Take(const std::string& path, int type, bool givesBack) {
    return [path, type, givesBack] {
      givesBack_ = givesBack;
      struct sigaction action {};
      action.sa_handler = OnBreak;
      ::sigaction(SIGIO, &action, nullptr);
      leased_ = ::open(path.c_str(), (type == F_WRLCK ? O_RDWR : O_RDONLY) | O_CLOEXEC);
      return leased_ >= 0 && ::fcntl(leased_, F_SETLEASE, type) == 0 ? 'y' : 'n';
    };
  }
  static std::string Seen() {
    // While a break is pending, the lease reads as what it is to become.
    if (breaks_ != 0) return "told to give it back";
    return ::fcntl(leased_, F_GETLEASE) == F_UNLCK ? "not told, lost" : "not told, still held";
  }

 private:
  static void OnBreak(int) {
    breaks_ = breaks_ + 1;
    if (givesBack_) ::fcntl(leased_, F_SETLEASE, F_UNLCK);
  }
  static inline int leased_ = -1;
  static inline bool givesBack_ = false;
  static inline volatile sig_atomic_t breaks_ = 0;
};

// What came of an open made while another process held a write lease on
// the file: the waits it made (each under the hourglass, which is shown as
// before), and what the holder saw.
struct LeasedOpen {
  int waits = 0;
  std::string holderSaw;
};

// Runs `open` while another process holds a write lease on the file, given
// back when the system tells it to where `givesBack`, else kept.
inline LeasedOpen OpenUnderWriteLease(const std::string& path, bool givesBack, const std::function<void()>& open) {
  LeasedOpen result;
  const std::function<void(bool)> shown = core::hooks().ShowHourglass;
  core::hooks().ShowHourglass = [&result, shown](bool show) {
    result.waits += show ? 1 : 0;
    if (shown) shown(show);
  };
  HoldingProcess holder(Lease::Take(path, F_WRLCK, givesBack), Lease::Seen);
  EXPECT_TRUE(holder.Holds()) << "the lease on " << path;
  if (holder.Holds()) open();
  result.holderSaw = holder.LetGo();
  core::hooks().ShowHourglass = shown;
  return result;
}

}  // namespace test_support
