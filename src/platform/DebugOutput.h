#pragma once
// The system's debug output: one diagnostic line at a time. stderr unless
// another implementation is installed (tests install a recording one).
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class DebugOutput {
 public:
  virtual ~DebugOutput() = default;
  // Writes one line; may be called from any thread.
  virtual void Write(const std::string& line) = 0;
};

class StderrDebugOutput final : public DebugOutput {
 public:
  void Write(const std::string& line) override;
};

class RecordingDebugOutput final : public DebugOutput {
 public:
  void Write(const std::string& line) override;
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The output in use. InstallDebugOutput(nullptr) goes back to stderr. The
// installed object is not owned and must outlive its installation.
DebugOutput& SystemDebugOutput();
void InstallDebugOutput(DebugOutput* output);

}  // namespace platform
