// The conversion's output into the driver's output file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "citation/core/sink.hpp"
#include "console/files.hpp"

namespace citation {

// Writes to an output file. The first failure is remembered; from then on nothing more is
// written (the driver's progress watch then stops the conversion).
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
