#pragma once
// A long piece of work in a program with windows (the read of a large file,
// the run of its many lines): while it lives the hourglass is shown, as for
// a wait (core::Hooks::ShowHourglass), so that the main window is put on the
// screen first where it is not yet (a file read as the program starts), and
// the windows are painted at its start and now and then as it goes on,
// taking no input meanwhile (core::Hooks::PaintWhileWaiting). Work that is
// not long shows nothing.
#include <chrono>

namespace core {

// A read of a file this large or larger, or the run of the lines of one, is
// a long piece of work: it takes a good part of a second and more.
inline constexpr long long kLongWorkBytes = 16ll << 20;

class LongWork {
 public:
  explicit LongWork(bool isLong);
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;
  // Paints the windows where a while has passed since they last were.
  void Step();

 private:
  bool shown_;
  std::chrono::steady_clock::time_point painted_;
};

}  // namespace core
