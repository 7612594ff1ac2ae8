// File services with result codes (0 for success, otherwise the errno of the failure).
// Reading takes the whole file. Writing goes to a new temporary file beside the target, which
// replaces the target only when everything, the final flush and close included, succeeded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace console {

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();
    // /dev/stdin, /dev/fd/N and /proc/self/fd/N read the program's descriptor itself.
    int Open(const std::string& path);
    // Reads everything from the current position to the end of the file.
    int ReadAll(std::vector<std::uint8_t>& into);
    void Close();

private:
    int fd_ = -1;
};

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // An output that was never committed is discarded: its temporary file is removed.
    ~OutputFile();
    // Prepares to replace path. A symbolic link is followed, so the file it points to is
    // replaced; a target that exists and is no regular file (a device, a pipe, a socket) is
    // written directly, and so is one of the program's descriptors named as /dev/stdout,
    // /dev/fd/N or /proc/self/fd/N.
    int Create(const std::string& path);
    int Write(const std::uint8_t* bytes, std::size_t count);
    // Flushes, closes and puts the new file in place of the target.
    int Commit();
    void Discard();

private:
    int Flush();
    int fd_ = -1;
    bool direct_ = false;
    std::string target_;
    std::string temporary_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace console
