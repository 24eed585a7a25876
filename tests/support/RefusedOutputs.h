#pragma once
// Two names in a folder that every writer of the programs refuses: a named
// pipe, and (planted only by root) another user's link to a file of the
// user's own, in the folder made one others may write, with the sticky bit
// (as /tmp).
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

struct RefusedOutputs {
  std::string pipe, link;  // the link's name is empty where it could not be planted
  std::string linked;      // the user's file the link names: "the user's own\r\n"
  static constexpr const char* kLinkedBytes = "the user's own\r\n";
  static constexpr const char* kPipeRefused = "Not a regular file or a device";
  static constexpr const char* kLinkRefused =
      "Another user's symbolic link in a folder others may write is not followed";
};

// Plants both in `folder` under "pipe" and "link" with `extension`; false
// where the folder or the pipe could not be made.
inline bool PlantRefusedOutputs(const std::string& folder, const std::string& extension, RefusedOutputs& planted) {
  if (::chmod(folder.c_str(), 01777) != 0) return false;
  planted.linked = folder + "/thesis.txt";
  std::ofstream(planted.linked) << RefusedOutputs::kLinkedBytes;
  planted.pipe = folder + "/pipe" + extension;
  if (::mkfifo(planted.pipe.c_str(), 0600) != 0) return false;
  planted.link.clear();
  if (::geteuid() != 0) return true;  // planting another user's link needs root
  const std::string link = folder + "/link" + extension;
  std::filesystem::create_symlink(planted.linked, link);
  if (::lchown(link.c_str(), 4201, 4201) != 0) return false;
  planted.link = link;
  return true;
}

}  // namespace test_support
