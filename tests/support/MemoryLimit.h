#pragma once
// Work that may run a process out of memory, run under a memory limit of
// its own: it may take at most a given number of bytes more than the
// process held when the limit was set (its address space) and write no file
// larger (a named pipe's bytes are kept in one). Work that would take more
// fails where it asks for it, and the test fails cleanly, rather than take
// the machine's memory. (A limit set before a program starts would leave a
// program built with the address checker no room to start at all.)
#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <string>

namespace test_support {

// The address space this process holds now, in bytes (0 when unknown).
inline unsigned long long AddressSpaceNow() {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    if (word != "VmSize:") continue;
    unsigned long long kib = 0;
    status >> kib;
    return kib << 10;
  }
  return 0;
}

// This process limited to `bytes` more than it holds now, and to files of
// no more than `bytes`; false when the limits could not be set.
inline bool LimitMemory(unsigned long long bytes) {
  const unsigned long long now = AddressSpaceNow();
  const rlimit space{now + bytes, now + bytes};
  const rlimit files{bytes, bytes};
  return now != 0 && ::setrlimit(RLIMIT_AS, &space) == 0 && ::setrlimit(RLIMIT_FSIZE, &files) == 0;
}

// Runs `work` in a child limited to `bytes` more: what it returns, or how
// the child ended where it did not return ("ended by signal 6", "the limit
// could not be set").
std::string InChildWithMemoryLimit(unsigned long long bytes, const std::function<std::string()>& work);

}  // namespace test_support
