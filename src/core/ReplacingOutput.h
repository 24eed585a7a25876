#pragma once
// Writing a file so that a failed write never destroys the file that was
// there before: the new content goes to a new file beside the target, which
// takes the target's place only when every write succeeded. Every writer of
// the program (estimate files, command files, model files, histories,
// reports, exports, pictures, preferences) writes this way. A save is on the
// disk before it says it is done: the new file is synced before it is
// renamed over the target, and the folder after.
//
// The target is the named file with its symbolic links resolved, so that
// writing through a link replaces the file it points to and keeps the link;
// but a link is followed only where the system would follow it: in a folder
// that others may write and that keeps each file's name to its owner (the
// sticky bit), only the user's own link or the folder owner's. That holds
// for every part of the name, a folder on the way as well as the file (a
// link to the user's home folder put in a shared folder is a folder on the
// way), and each link of a chain is judged in its own folder. Any other
// link there may have been put in the user's way (pointing at a file of the
// user's, at a name in the user's private folder, at a private folder): it is
// refused, and the failure names it; nothing is written or made through it.
// The name is walked part by part from folder descriptors, the system
// following no link (safewrite/PathWalk.h), and every step of the write is
// made relative to the folder so found and checked.
// A name that leads to one of the program's own descriptors (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N) is written through that descriptor, never by
// the text of the system's link (safewrite/OwnDescriptors.h).
// A character device is never replaced: it is opened and written itself, so
// its own errors show. Anything else that is no regular file (a directory, a
// pipe, a socket) is refused, and no open ever waits (a pipe without a reader
// would hold it forever). The new file gets the owner, group, mode and
// extended attributes (access control lists among them) of the file it
// replaces before anything is written to it; a file that cannot be given
// them all (a group the writer is not a member of, a file of another owner
// that only root could give back) or that has more than one link is written
// in place, as below. Before a new file replaces one that a file server holds
// a write lease on, the holder is told to give it back and waited for, as a
// write in place waits (below), so that no client of the server goes on
// writing into a file no longer in the folder.
//
// A folder that refuses the new file (a shared folder in which the user may
// change files but not add them), or that lets no file in it be renamed or
// removed (append-only, immutable), still lets an existing file be written
// in place; a new name in an append-only folder is made at its place, as
// nothing made beside it could take the name or go again. An append-only
// file, which takes no write but an append, is refused at once ("Operation
// not permitted"). A write in place opens the file for writing and, apart
// from that, for reading, to keep its old content: each open is one the
// system lets the user make (an access control list may grant the one by
// one entry and the other by another). A file of the user's own that the
// user may write but not read has its owner's read bit lent for the moment
// it is opened, and the file's mode back at once, wherever that gives the
// mode back exactly; one of another owner that the user may write but not
// read (a member of its group writing a team's file of mode 0220) is
// refused, saying so, before anything is asked (DecideWrite,
// kWriteOnlyNotKept). The mode bits that a write takes off (the
// set-user-ID and set-group-ID bits) go back, on the file written in place
// and on a new file beside it before it takes the target's place, as far
// as the user may set them. A copy of its old content is kept in the user's private folder
// (PrivateFolder: made with mode 0700 and checked, with the folders above it,
// else the write in place is refused, naming the folder and why), as the
// file stores it (a hole stays a hole, and takes no room); where the
// folder's disk has no room for what the file stores and a margin, the
// write is refused before anything is asked, naming the folder and the
// sizes. The new content is made whole in a scratch file there; only then
// is it copied over the target. While a long copy runs, the windows answer
// under the hourglass. Should that copy fail, the old content is put back, and
// should even that fail, the kept copy stays and the error message names it.
// A failure in the private folder (no room there) says so, naming it.
//
// One writer at a time writes a file in place, whoever it is: a lock on the
// target itself, which every process of every user shares, and a lock of
// the target's identity (device and inode) in the private folder, held from
// before the old content is kept until the copy is done. Another writer
// waits a few seconds under the hourglass cursor and is then refused, told
// only what the program knows of the holder: "The file is being written by
// another process" for a lock no reader can hold, "The file is locked by
// another process" for a flock() lock, which a mere reader may hold too. A
// file server's read lease on the target is never broken by a new file
// beside it; a write lease, and any lease on a file written in place, is
// waited for as another writer is, and the write is then refused ("The file is held open by another process that did not let
// it go"). The programs' own readers take the lock shared
// (ReadBesideWriters), so a save waits for them. Before the new content is
// copied over the target, a journal beside the kept copy records both
// contents and the file it is made for, and the target is marked as being
// copied over; so a later read or write can tell a copy that was cut short
// (by a kill or a power cut) and put the old content back. A save that
// succeeded removes what killed saves of the same target left, beside it and
// in the private folder; the copies a put-back sets aside go after some
// weeks (a kept copy that a message named as the only one is left to the
// user).
//
// The pieces live in core/safewrite/, one file each: the replacing writer,
// the new file beside the target, the in-place write, the private folder,
// the journal, the locks, the mark of a copy, the put-back and the sweep;
// and the read beside the writers.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileBytes.h"

namespace core {

struct OutputStream;  // the descriptor under `file` and its first write error
namespace safewrite {
struct Place;  // the target's folder, open, and its name there
}

struct ReplacingOutput {
  std::FILE* file = nullptr;
  std::string name;       // as the caller gave it
  std::string target;     // the file finally written
  std::string temporary;  // the new file beside it; empty when writing the target itself
  std::string scratch;    // written in place: the new content, in the private folder
  std::string kept;       // written in place: the copy of the target's old content
  std::string failure;    // why the output could not be opened or written, as the system says it
  std::shared_ptr<OutputStream> stream;
  std::shared_ptr<const safewrite::Place> place;  // where the target stands
  bool newFile = false;   // made by OpenNewOutput: it takes its name only while that is free
};

// Opens the output for the named file. False when it cannot be created, or
// when the named file exists and may not be written; output.failure then
// tells why.
bool OpenReplacingOutput(const std::string& path, ReplacingOutput& output);
// Opens the output for a new file under the first free name that
// `nameOf(n)` gives for n = 1, 2, ... `last`: a name that anything holds (a
// file, a folder, a link, dangling or not, the user's or another's) is not
// free, and the next is tried. The folder is walked as for any output. The
// file takes the name when it is closed, only while the name is still free.
// False where no name was free (EEXIST) or the folder refused the file;
// output.name is then the last name tried, and output.failure says why.
bool OpenNewOutput(const std::function<std::string(int n)>& nameOf, int last, ReplacingOutput& output);
// Closes the output. With writesOk and a clean flush and close, the new file
// takes the target's place and the result is true; otherwise the new file is
// removed, the target is left as it was and the result is false, with the
// system's cause (if any) in output.failure.
bool CloseReplacingOutput(ReplacingOutput& output, bool writesOk);
// Writes the bytes as the output's whole content and closes it, as
// CloseReplacingOutput does.
bool WriteWholeAndClose(ReplacingOutput& output, std::string_view bytes);

// The numbered error of a writer that could not open or write the named file
// (the name given to OpenReplacingOutput): the message's first line, the
// cause the system gave for that file's last failed open or write (else
// `otherCause`, when the writer itself gave up), and the file's name; where
// a file written in place could not get its old content back, also where
// that content is kept. 24 takes OutputFileError's shape.
void OutputError(int code, const std::string& fileName, const std::string& otherCause = {});
// The same for a named file: "Can't open file.  " and the cause, then the
// name on a line of its own (CantOpenFileError's message, with the cause in
// place of "File not found").
void OutputFileError(const std::string& fileName);
// The same with the cause an error number gives (a name the program itself
// cannot take, ENAMETOOLONG).
void OutputFileError(const std::string& fileName, int error);

// Before the named file is read or written: where a write of it in place
// was cut short (killed, a crash, a power cut) while its new content was
// copied over it, so that the file holds a mix of the new content and the
// old one (in any blocks, also after a put-back that was itself cut short),
// its present bytes are set aside in the private folder, the old content is
// copied back, and the new content is kept beside them; a message names the
// file and the copies and says how long they stay (or, when the old content
// cannot go back, where it stays for the user). A file that holds anything
// else (the user's own) is left as it is, and the message says where the
// kept copy stays; another file that took the inode since is left alone. A
// file marked as copied over whose private folder is missing, no longer
// private, or another's, is told about and left as it is. A kept copy that a
// running writer holds is left alone; one left by a copy that had finished,
// or had not begun, is removed. Opening an output does this itself; every
// reader of a file the program writes calls it first.
void RecoverInterruptedWrite(const std::string& path);

// What a reader of a file the programs write got: the file's bytes, or why
// not.
struct FileRead {
  FileBytes bytes;
  int error = 0;        // the system's error number; -1: another process held the file, or it is no file to read
  bool opened = false;  // whether it could be opened (then a read failed)
  std::string failure;  // the system's cause, what held the file, or kNotARegularFile
};

// What an open of a user's file for reading waits for: a lease holder and
// the writers (a read of the file's content), or a lease holder alone (a
// look at the file's first bytes to tell what kind of file it is, before
// the reader of that kind opens it again, which waits for the writers once,
// or before a save replaces it, which a reader's lock never stops). A read
// of the content takes a file within the bound (core/ReadBound.h); one in
// parts, within bounds of the reader's own (a workbook's entries, a report
// file copied on up to the size it had), waits as a read of the content
// does and takes a file of any size.
enum class OpenFor { kReading, kFirstBytes, kInParts };

// Opens a user's file for reading, as every reader of one in both programs
// does (estimate, command, model, history, workbook and imported files, and
// a look at a file's first bytes). The open never waits in the kernel for a
// file server's lease (a lease that keeps others out,
// a write lease, holds an ordinary open for the whole lease-break-time the
// system allows its holder). A lease holder that does not let go at once,
// and (kReading) a writer in place of the file, are waited for as a save
// waits for another writer: one wait of kOtherWriterWait, under the
// hourglass cursor from its first pause on. The descriptor returned (close
// it; it is open with O_NONBLOCK, which reads of a regular file do not heed)
// holds the writers' lock taken shared, so that no write in place
// overlaps the read and a save waits for it; where the lock came only after
// a pause, what a writer killed meanwhile was writing has been put back
// first (RecoverInterruptedWrite). A file in the user's private folder is
// the programs' own and is opened without the lock, which its own writer
// holds. A file system that keeps no locks leaves the file open without one.
//
// A named pipe, which no file server leases, is read as it comes: the open
// waits for a writer and reads until the last writer closes it, and the
// descriptor returned reads what came. Where the program has windows
// (Hooks::HasWindows), the writer is waited for, and its closing the pipe,
// within the one wait, under the hourglass; else for as long as it takes.
// A pipe gives a file's bytes, kFileBytes at most (safewrite::kPipeBytes). A
// look at its first bytes reads only those (a few KiB at most); while looks
// are kept (PipeLooksKept) the pipe stays open, and the read of its content
// that follows reads on from there.
//
// What is neither a regular file nor a named pipe (a character or block
// device, a socket, a file of the kernel's process tables in /proc), which
// no read would end or which gives no file's bytes, is refused at once: the
// name is looked up once without opening anything, what it names is looked
// at, and only that very file is then opened, through what was looked at
// (so a device put at the name meanwhile is never opened), and looked at
// again. A folder is refused at once too, with the system's word for it
// ("Is a directory"). For its content (kReading), a regular file past the
// bound of what a reader takes (kFileBytes, core/ReadBound.h) is refused at
// once as well, naming its size.
//
// -1 when the file could not be opened: `error` is then the system's error
// number, or -1 where another process held the file past the wait (a pipe's
// writer too, or one that gave too much) or where no file that a read ends
// in stands at the name, and `failure` what a message tells of it after
// "Can't open file.  ": the system's cause ("No such file or directory",
// "Permission denied"), kNotARegularFile, or what held the file: "The file
// is held open by another process that did not let it go" (a lease), "The
// file is being written by another process"
// (a writer in place), "The file is locked by another process" (an
// exclusive flock() lock, which a mere reader may hold too); for a pipe
// "Nothing writes into the named pipe", "The process that writes into the
// named pipe did not close it", or that it gives more than a file may hold;
// for a regular file past the bound, TooLargeToRead.
// A file that could not be opened is never to be called damaged.
int OpenUserFile(const std::string& path, int& error, std::string& failure, OpenFor use = OpenFor::kReading);
// What an open of a user's file tells of a device or a socket at the name.
inline constexpr const char* kNotARegularFile = "Not a regular file";

// While one lives (a command, a window's action that looks at a file and
// then reads it), a look at a named pipe's first bytes keeps the pipe open,
// and the next open of that pipe, a look or the read of its content, reads
// on from what the look read: the look and the read take the one stream of
// one writer. What a look kept goes when the innermost one alive at the
// look ends. Outside of one, a look lets the pipe go; no open ever reads
// what another writer sent before it.
class PipeLooksKept {
 public:
  PipeLooksKept();
  ~PipeLooksKept();
  PipeLooksKept(const PipeLooksKept&) = delete;
  PipeLooksKept& operator=(const PipeLooksKept&) = delete;
};

// Reads the named file whole, as the programs' readers of the files they
// write do (estimate, command, model and history files): opened by
// OpenUserFile, within its one wait, and read under the writers' lock, up to
// the bound (one that grows past it is refused, error -1). Where
// another process still holds the lock after the wait, the file is read
// anyway; bytes that `whole` finds whole (their checksums; without it, none
// are) are taken. Otherwise the read fails (error -1) naming what holds the
// file, never told as damage; only a writer held up (a lock that a mere
// reader cannot hold) is waited for once more, and the file read again once
// it lets go.
//
// The bytes are held once (FileBytes); where the system has no memory left
// for them, std::bad_alloc comes out of the read (the file let go), for its
// reader to say so, naming the file. A reader of lines gives the longest
// line it takes (kLineBytes): a file with a longer line is refused as it is
// read, nothing of it read past that line (error -1, LineTooLong).
bool ReadBesideWriters(const std::string& path, FileRead& read,
                       const std::function<bool(std::string_view bytes)>& whole = {}, size_t longestLine = 0);

// The folder of the user's own where writes in place set aside what they
// need: "pelmar" under $XDG_STATE_HOME, else under ~/.local/state.
std::string PrivateFolder();

// How a named file would be written: a new file under a name that nothing
// has, a new file beside the file there that takes its place, that file
// written in place, a device written itself, one of the program's own
// descriptors written through (nothing made or replaced), or not at all.
enum class WriteWay { kNewFile, kBeside, kInPlace, kDevice, kDescriptor, kRefused };

// What the user is told of a file that the user may write but not read and
// that only a write in place could write (its owner, which a new file
// cannot be given, is another user): the write would have to read it to
// keep it whole should it be cut short.
inline constexpr const char* kWriteOnlyNotKept =
    "This user may write the file but not read it, and a write must read it to keep it whole should the write be "
    "cut short";

// The one decision, made as the writer makes it, of how the named file
// would be written, and (refused) why not: what WriteRefusal tells.
struct WriteDecision {
  WriteWay way = WriteWay::kRefused;
  std::string refusal;
};
WriteDecision DecideWrite(const std::string& path);
// Whether the named file would be written through one of the program's own
// descriptors (WriteWay::kDescriptor): nothing is replaced, so nothing is
// asked about replacing it, and no old file is looked at, kept or moved.
bool WritesThroughDescriptor(const std::string& path);

// Why the named file would not be written, told before anything is asked
// of the user about it (whether to replace it): a link on its way that is
// not followed, a folder on the way missing or closed, a folder or another
// kind of file that is neither a regular file nor a device, a file the user
// may not write (or append-only), a new file in a folder the user may not
// write, a file the user may write but neither read nor have replaced
// (kWriteOnlyNotKept), a descriptor the name leads to that is none of the
// program's own it may write (safewrite/OwnDescriptors.h), a file written in
// place whose old content the private folder's disk has no room to keep.
// Where the file would be written in place, it is opened as the write opens
// it (for writing, and for reading, never waiting; an open for writing that
// cuts nothing changes nothing), so that the system's own answer is told.
// Empty where a write may go on (it may still fail as it is made): the
// writer follows the same decision (DecideWrite). The reason is noted as a
// failed open's is, for OutputError and OutputFileError to give.
std::string WriteRefusal(const std::string& path);

// The name under which the output's target is reached through the folder
// that was checked, never through the name given again: for a read of the
// target's old content.
std::string PinnedTarget(const ReplacingOutput& output);

// The name under which the new content written so far is read back (the
// new file beside the target, or the scratch file of a write in place): the
// output's own descriptor, never a name that another could change meanwhile;
// empty for a device, which is written itself.
std::string NewContentName(const ReplacingOutput& output);

// A write past the file-size limit then fails with an error instead of
// ending the program; called once at start.
void IgnoreFileSizeSignal();

// Tests: the new file beside a target is refused with this error number
// (0: as the file system answers), as a folder the user may not write does.
void RefuseFilesBesideForTests(int error);
// Tests: after `bytes` more bytes written through the replacing output (the
// new file, the kept copy, the copy over a target written in place or of its
// old content back over it; not the journal nor the bytes a put-back sets
// aside), the process ends as if killed
// (error 0), or the next `failures` writes fail with the error number (after
// which the limit is lifted). A negative count lifts the limit. Each step between writes (the rename, the copy over the
// target) also ends the process once a limit without error is reached.
void LimitWritesForTests(long long bytes, int error = 0, long long failures = 1);
// Tests: after `bytes` more bytes written, as above, the process stops
// (SIGSTOP); once continued, it writes on without a limit.
void StopWritesForTests(long long bytes);
// Tests: `step` runs once the file that a new one is to replace is checked
// and opened, before the new file beside it is made (and given its owner,
// mode and attributes) or the target is opened to be written in place (an
// empty one stops).
void BeforeAttributesAreGivenForTests(std::function<void()> step);
// Tests: `step` runs once the kind of what stands at the target's place is
// looked at, before anything there is opened (an empty one stops).
void AfterTheTargetIsLookedAtForTests(std::function<void()> step);
// Tests: every step that puts a write on the disk is added to `steps` in
// order ("sync NAME", "rename FROM TO", "sync folder NAME"); null stops.
void RecordFileStepsForTests(std::vector<std::string>* steps);

}  // namespace core
