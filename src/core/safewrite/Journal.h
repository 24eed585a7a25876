#pragma once
// The journal of the copy over a target written in place.
//
// The copy of the new content over the target is the one step that leaves
// the target neither old nor new when it is cut short (a kill, a crash, a
// power cut). Before it starts, a journal beside the kept copy records the
// target's identity (its device, inode and, where the file system keeps it,
// its birth time, so that another file that later takes the inode is not
// taken for it) and full name, the size and a checksum of the old
// content (the kept copy) and of the new one (the scratch file, which stays
// until the copy is done), and the scratch file's name. The kept copy, the
// new content and the journal are on the disk before the target is touched;
// the journal goes only once the target is. The next read or write of the
// target that finds a kept copy and its journal, and no writer at work,
// tells from the target's bytes whether that copy had finished.
#include <cstdint>
#include <string>

namespace core {
struct ReplacingOutput;
}

namespace core::safewrite {

inline constexpr uint64_t kHashStart = 14695981039346656037ull;

struct Fingerprint {
  unsigned long long size = 0;
  uint64_t checksum = kHashStart;
  bool operator==(const Fingerprint&) const = default;
};

// The fingerprint of the open file's content; false when it cannot be read.
bool FingerprintOf(int fd, Fingerprint& print);

struct Journal {
  unsigned long long device = 0, inode = 0;
  std::string born;     // the target's birth time; empty where unknown
  bool bornLine = true;  // false in the journals of earlier versions, which had no birth time
  unsigned mode = 0;     // the target's mode bits before the write
  bool modeLine = true;  // false in the journals of earlier versions, which had no mode
  Fingerprint old, fresh;
  std::string scratch;  // the new content's name in the private folder
  std::string target;   // the target's full name, as it was written
};

// The open file's birth time ("seconds.nanoseconds"); empty where the file
// system does not keep it.
std::string BirthTime(int fd);

// The journal when it is whole and a regular file of the user's own.
bool ReadJournal(const std::string& path, Journal& journal);

// Writes the journal of the output's kept copy and puts it, the kept copy
// and the new content on the disk.
bool WriteJournal(const ReplacingOutput& output, int& error);

}  // namespace core::safewrite
