// File services with result codes (0 for success, otherwise an errno value, so that any caller
// can say what failed: EINTR when the work was interrupted, see interruption.hpp).
// Reading takes the whole file. Writing goes to a new temporary file beside the target, which
// replaces the target only when everything, the final flush and close included, succeeded.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/input_buffer.hpp"

namespace console {

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that no file the program
// opens later takes their place. Call first thing.
void EnsureStandardDescriptors();

// ReadAll's error for a regular file whose size or change time moved between its opening and the
// end of its reading, or that ended before the size it had, is kChangedWhileRead (input_buffer.hpp).
// What an error code says: strerror's text, or the program's own words for its own codes.
std::string ErrorText(int error);

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();
    // /dev/stdin, /dev/fd/N and /proc/self/fd/N read the program's descriptor itself.
    int Open(const std::string& path);
    // The file is a terminal, or the same file as the descriptor fd.
    bool IsTerminal() const;
    bool IsSameFileAs(int fd) const;
    // Reads everything from the current position to the end of the file; a pipe or FIFO to its
    // writer's end. ENOMEM when the input would not fit in the memory there is, EFBIG when it
    // holds more than most bytes, kChangedWhileRead when a regular file changed meanwhile. A
    // regular file of 2 MB or more, read from its start, is mapped (InputBuffer::MapFile: its
    // bytes are then read as they are used, so call into.Verify() after that); one that cannot be
    // is read by up to `threads` threads at once.
    int ReadAll(InputBuffer& into, std::size_t most = SIZE_MAX, unsigned threads = 1);
    // The file's modification time as it was when opened.
    timespec Modified() const { return opened_.st_mtim; }
    void Close();

private:
    int fd_ = -1;
    struct stat opened_ {};  // as it was when opened
    // Opened by its name here, so read from its start (else from where the descriptor stood).
    bool fromStart_ = false;
};

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // An output that was never committed is discarded: its temporary file is removed.
    ~OutputFile();
    // Prepares to replace path, finding before anything is written whether that will be
    // possible. Symbolic links are followed, except one that the kernel's protected-symlinks
    // rule forbids (in a sticky world-writable folder, owned neither by the user nor by the
    // folder's owner: EACCES); a loop gives ELOOP. An existing target must be writable for the
    // user; in a sticky folder it must also be the user's or the folder's (EPERM).
    // A target that is no regular file (a device, a pipe, a socket) is written directly, and so
    // is one of the program's descriptors named as /dev/stdout, /dev/fd/N or /proc/self/fd/N.
    int Create(const std::string& path);
    // Keeps the existing target beside itself, under its name and suffix, when Commit replaces it
    // (an older file of that name is replaced; a missing target has none): made before the new
    // contents take its place, so that whatever fails, the original is kept under one name or the
    // other. It is a second name of the original file where the file system allows one and the
    // target is replaced, else a copy with the original's bytes, mode, group (owner where that is
    // permitted) and times, synced. Call after Create; ENAMETOOLONG when the name cannot be.
    int KeepBackup(std::string_view suffix);
    int Write(const std::uint8_t* bytes, std::size_t count);
    // Flushes, syncs an existing target's replacement, and puts the new contents in place: the
    // temporary is renamed over the target, or, for a target with other hard links or whose
    // group the temporary cannot take, copied into it (then removed).
    int Commit();
    void Discard();

    bool direct() const { return direct_; }
    bool inPlace() const { return inPlace_; }
    // Whether the last Commit failed in making the backup; the target was then not changed.
    bool backupFailed() const { return backupFailed_; }

private:
    int Flush();
    int WriteOut(int fd, const std::uint8_t* bytes, std::size_t count);
    int CopyIntoTarget();
    int MakeBackup();
    int CopyToBackup(std::string& temporary);
    void Forget();

    int fd_ = -1;  // the temporary, or the target when direct
    int dirFd_ = -1;  // the folder of the target's real name
    int targetFd_ = -1;  // an existing regular target, open for writing
    bool direct_ = false;
    bool inPlace_ = false;
    bool existing_ = false;
    bool backupFailed_ = false;
    bool watching_ = false;  // WatchWriteErrors was called for device_
    dev_t device_ = 0;
    dev_t folderDevice_ = 0;  // the folder's, for the listing of its stale temporaries
    ino_t folderInode_ = 0;
    std::string name_;  // the target's real name in its folder
    std::string temporaryName_;
    std::string backupName_;  // the backup's name in the folder; empty for none
    int guard_ = -1;  // the slot of the temporary's guard against signals
    std::uint64_t written_ = 0;
    std::vector<std::uint8_t> buffer_;
};

// The name of the temporary for target (a name in a folder) and process pid: a hidden file
// ".TARGET.odkaz-PID-" and six random characters, the target's name shortened where the whole
// would be longer than a file name may be.
std::string TemporaryPrefix(const std::string& target, pid_t pid);

}  // namespace console
