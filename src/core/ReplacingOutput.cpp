#include "core/ReplacingOutput.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <system_error>

#include "core/Utf8.h"

namespace core {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkDepth = 40;

// Creates a file that did not exist before, beside the target. Its name is
// the target's, cut where needed so that it fits the folder's name limit.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& name) {
  static unsigned serial = 0;
  auto stamp = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = target.substr(folder.size());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + FitFileName(base, ".tmp" + std::to_string(stamp) + "-" + std::to_string(++serial));
    if (std::FILE* f = std::fopen(name.c_str(), "wbx")) return f;
  }
  name.clear();
  return nullptr;
}

// An existing file must be one we may write; the new file only replaces it
// at the end.
bool MayWrite(const std::string& path) {
  std::FILE* probe = std::fopen(path.c_str(), "ab");
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

bool FlushAndClose(std::FILE* file) {
  bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

std::string ResolvedLinkTarget(const std::string& path) {
  fs::path p(path);
  std::error_code ec;
  for (int depth = 0; depth < kMaxLinkDepth && fs::is_symlink(p, ec); ++depth) {
    fs::path link = fs::read_symlink(p, ec);
    if (ec) break;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p.string();
}

bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output) {
  output = ReplacingOutput{};
  if (path.empty()) return false;
  output.target = ResolvedLinkTarget(path);
  std::error_code ec;
  fs::file_status status = fs::status(output.target, ec);
  // A name that cannot even be looked up (too long, a folder on the way that
  // may not be searched) cannot be opened.
  if (status.type() == fs::file_type::none) return false;
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    output.file = std::fopen(output.target.c_str(), "wb");
    return output.file != nullptr;
  }
  bool replacing = fs::exists(status);
  if (replacing && !MayWrite(output.target)) return false;
  output.file = CreateTemporaryBeside(output.target, output.temporary);
  if (output.file == nullptr) return false;
  if (replacing) fs::permissions(output.temporary, status.permissions() & fs::perms::all, ec);
  return true;
}

bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk) {
  if (output.file == nullptr) return false;
  bool ok = FlushAndClose(output.file) && writesOk;
  output.file = nullptr;
  if (output.temporary.empty()) return ok;
  std::error_code ec;
  if (ok) fs::rename(output.temporary, output.target, ec);
  if (!ok || ec) {
    fs::remove(output.temporary, ec);
    return false;
  }
  return true;
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace core
