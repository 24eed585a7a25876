/*
 * Makes one command line from a word and a path, or nothing when the path cannot be quoted.
 */
#include "ui/main/FileCommandLine.h"

#include "core/Messages.h"
#include "core/TextHelpers.h"

namespace ui {

namespace {
constexpr int kInvalidFilename = 23;
}  // namespace

std::optional<std::string> FileCommandLine(const std::string& word, const std::string& path) {
  if (path.find('"') != std::string::npos) {
    // Reported here, since QuoteText is not reached.
    core::Error(kInvalidFilename);
    return std::nullopt;
  }
  std::string quoted;
  if (!core::QuoteText(path, quoted)) return std::nullopt;  // QuoteText reports error 23
  return word + " " + quoted;
}

}  // namespace ui
