/*
 * Runs work in a forked child under a memory limit and brings its string back through a pipe. The
 * child puts "=" before a returned string, which tells the parent a result from a failure message.
 * The parent reads to the end of the pipe before it waits, since a child with more to write than
 * the pipe holds could not end otherwise.
 */
#include "support/MemoryLimit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

namespace test_support {

namespace {

void WriteAll(int fd, const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

}  // namespace

std::string InChildWithMemoryLimit(unsigned long long bytes, const std::function<std::string()>& work) {
  int said[2];
  if (::pipe(said) != 0) return "no pipe to the child";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Nothing of the child goes back into the test: it ends here, whatever the work does.
    ::close(said[0]);
    std::string told = "the limit could not be set";
    try {
      if (LimitMemory(bytes)) told = std::string("=").append(work());
    } catch (const std::exception& e) {
      told = std::string("the work threw ") + e.what();
    } catch (...) {
      told = "the work threw";
    }
    WriteAll(said[1], told);
    std::_Exit(0);
  }
  ::close(said[1]);
  std::string text;
  char buffer[4096];
  // Read gives 0 once no write end is open, so the parent's own must be closed first; after a
  // failed fork that comes at once.
  for (ssize_t n = 0; (n = ::read(said[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) text.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  }
  ::close(said[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return "no child";
  // "=abc" gives "abc", and "=" alone an empty result.
  if (text.rfind('=', 0) == 0) return text.substr(1);
  if (WIFSIGNALED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status)) + text;
  // A throw lands here too, with status 0, as the child caught it and ended normally.
  return "the child ended with status " + std::to_string(WEXITSTATUS(status)) + ": " + text;
}

}  // namespace test_support
