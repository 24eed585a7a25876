#pragma once
// Runs a program of the build with arguments (no shell) and collects its
// exit status, standard output and standard error.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
  long peakKiB = 0;  // the most memory it held at once (its peak resident set)
};

inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Standard error goes through a file so that neither pipe can fill up while
// the other is read. `started`, when given, is told the program's process
// once it is started.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& errFile, const std::function<void(pid_t)>& started = {}) {
  int out[2];
  ProgramRun run;
  if (::pipe(out) != 0) return run;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::close(out[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (started && pid > 0) started(pid);
  run.out = ReadAll(out[0]);
  ::close(out[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.peakKiB = usage.ru_maxrss;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  int err = ::open(errFile.c_str(), O_RDONLY);
  if (err >= 0) {
    run.err = ReadAll(err);
    ::close(err);
  }
  ::unlink(errFile.c_str());
  return run;
}

}  // namespace test_support
