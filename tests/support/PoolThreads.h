#pragma once
// Qt's global thread pool (image conversion and scaling use it) keeps its
// threads until they expire. Left running at exit, a thread can still be
// ending while LeakSanitizer stops the process for its leak check, and that
// makes its tracer crash and fail a suite whose every test passed. A window
// suite's main calls this before it returns.
#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

namespace test_support {

inline void EndPoolThreads() {
  // Waits for the pool's threads to finish and removes them; each system
  // thread ends a moment later, so wait until this one is the only one left.
  QThreadPool::globalInstance()->waitForDone();
  const auto threads = [] {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? 1 : std::distance(tasks, std::filesystem::directory_iterator());
  };
  for (int i = 0; i < 500 && threads() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace test_support
