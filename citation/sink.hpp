// Where the conversion's output goes: the output file, or memory for tests, benchmarks and the
// fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/files.hpp"

namespace citation {

class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(const std::uint8_t* bytes, std::size_t count) = 0;
};

class MemorySink : public Sink {
public:
    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        bytes_.append(reinterpret_cast<const char*>(bytes), count);
    }
    const std::string& bytes() const { return bytes_; }
    void Reserve(std::size_t n) { bytes_.reserve(n); }
    void Clear() { bytes_.clear(); }

private:
    std::string bytes_;
};

// Writes to an output file. The first failure is remembered; from then on nothing more is
// written, and the conversion runs to its end.
class FileSink : public Sink {
public:
    explicit FileSink(console::OutputFile& file) : file_(file) {}
    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        if (error_ == 0) error_ = file_.Write(bytes, count);
    }
    int error() const { return error_; }

private:
    console::OutputFile& file_;
    int error_ = 0;
};

}  // namespace citation
