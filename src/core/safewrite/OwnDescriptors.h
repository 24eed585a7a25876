#pragma once
// Names that lead to one of the program's own descriptors: /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/thread-self/fd/N,
// /proc/<the program's pid>/fd/N, and any link of the user's to one of them.
// The system follows an entry of a process's descriptor folder in /proc to
// the open file itself; its text is no path: "pipe:[N]" for a pipe, the
// file's name as it was when opened, with " (deleted)" after it once the
// name is gone. Walking that text would write a file that nothing named (a
// new log.txt renamed over the one the program's output goes to, or a file
// called "log.txt (deleted)"). So the walk stops at such an entry, found by
// what the folder is (a folder of /proc that is the "fd" folder of the
// folder above it), never by the text of the name:
//  - in the descriptor folder of this process or of one of its threads, the
//    entry leads to the program's own descriptor of that number, taken only
//    once it is confirmed to be the very file the entry leads to (the
//    identities compared), and written through: a regular file at the
//    descriptor's own offset, shared with the program's other writes to it,
//    never cut, renamed over or replaced; a pipe or a character device (a
//    terminal, /dev/null) as a device is written. What is neither (a folder,
//    a socket, a descriptor not open for writing) is refused;
//  - a number the program has not open, and anything named on past the
//    entry, are refused, and nothing is made in the folder;
//  - another process's descriptor folder is refused.
// A write through a descriptor first flushes the program's own buffered
// standard output and error, before each of its writes, so that the lines
// of a run that sends both to one file stay in the order they were written.
#include <string>

#include "core/safewrite/WriteWay.h"

namespace core {
struct ReplacingOutput;
}

namespace core::safewrite {

struct Place;

inline constexpr const char* kOwnDescriptorNoFile =
    "The name leads to one of the program's own descriptors, which is no file it may write";
inline constexpr const char* kOwnDescriptorNotOpen = "The name leads to a descriptor that the program does not have open";
inline constexpr const char* kAnotherProcesssDescriptor =
    "The name leads to a descriptor of another process, which the program does not write through";

// Where the walk stands in the open folder `folder` and comes to its entry
// `part` (with `last`, the last part of the name): false where the folder is
// no process's descriptor folder in /proc (or the part is "." or ".."), and
// the walk goes on as anywhere. True where it is: with `descriptor` the
// program's own descriptor the entry leads to (a duplicate, confirmed to be
// that very file), or with `refused` saying why there is none to write.
bool AtDescriptorEntry(int folder, const std::string& part, bool last, int& descriptor, std::string& refused);

// How the place that holds one of the program's own descriptors is written:
// through it (WriteWay::kDescriptor) where it is open for writing on a
// regular file, a pipe or a character device; else refused
// (kOwnDescriptorNoFile).
Decision DecideThroughDescriptor(const Place& place);

// Opens the output through the place's descriptor (decided kDescriptor). A
// regular file is written under the writers' lock, taken shared on an open
// of its own, so that no write in place by another writer copies over the
// file meanwhile; a holder that does not let go within the one wait is told
// of (error -1, `where` names it). A file that cannot be opened for the lock
// (one the user may write through the descriptor but not read) is written
// without it.
bool OpenThroughDescriptor(ReplacingOutput& output, int& error, std::string& where);

}  // namespace core::safewrite
