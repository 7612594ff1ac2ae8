// The conversion's output into an output file, written while the conversion goes on.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "citation/core/sink.hpp"
#include "console/files.hpp"

namespace citation {

// Writes to an output file. The conversion fills one of a few reused buffers of 1 MB; a writer
// thread of the sink's own writes the full ones, so writing overlaps the conversion and the
// output never stands whole in memory. Large blocks whose owner lets them be kept (the chunks'
// records) are written from where they are, in their place among the buffers, and let go once
// written. An output of less than one buffer is written by Close without a thread. The first
// failure is remembered; from then on nothing more is written (the driver's progress watch then
// stops the conversion).
class FileSink : public Sink {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;
    static constexpr std::size_t kBuffers = 4;
    // Smaller kept blocks are copied; a kept block waits while kKeptMost bytes of them wait or
    // are being written.
    static constexpr std::size_t kKeptFrom = 64 << 10;
    static constexpr std::size_t kKeptMost = 4 << 20;
    // For an output expected to be this large or larger, the writing begins as soon as the first
    // kFirstFill bytes are there, on a writer made at once: the writer is what a large output
    // waits for.
    static constexpr std::size_t kEarlyFrom = 4 * kBufferSize;
    static constexpr std::size_t kFirstFill = 64 << 10;

    // expected: about how many bytes the output will have, when known.
    explicit FileSink(console::OutputFile& file, std::size_t expected = 0);
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    // Waits for the writer; what was not closed is not all written.
    ~FileSink() override;

    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        if (count <= static_cast<std::size_t>(end_ - at_)) {
            std::memcpy(at_, bytes, count);
            at_ += count;
        } else {
            WriteOver(bytes, count);
        }
    }
    void WriteKept(std::shared_ptr<const void> keep, const std::uint8_t* bytes, std::size_t count) override;

    // Writes what is left and waits for the writer: the first failure, or 0. Nothing more may be
    // written after it.
    int Close();
    // The first failure so far, or 0.
    int error() const { return error_.load(std::memory_order_relaxed); }

private:
    using Buffer = std::unique_ptr<std::uint8_t[]>;
    // A buffer of the sink's own (buffer set), or a kept block (keep set).
    struct Full {
        std::uint8_t* buffer;
        const std::uint8_t* bytes;
        std::size_t count;
        std::shared_ptr<const void> keep;
    };

    void WriteOver(const std::uint8_t* bytes, std::size_t count);
    // Hands the current buffer to the writer and takes a free one.
    void Hand();
    void TakeFree();
    void StartWriter();
    void Writer();
    void Fail(int error);

    console::OutputFile& file_;
    std::uint8_t* start_ = nullptr;  // the buffer being filled
    std::uint8_t* at_ = nullptr;
    std::uint8_t* end_ = nullptr;
    bool closed_ = false;
    std::atomic<int> error_{0};

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Buffer> owned_;
    std::vector<std::uint8_t*> free_;
    std::vector<Full> full_;  // in order
    std::size_t kept_ = 0;  // the bytes of the kept blocks among them
    bool finishing_ = false;
    std::thread writer_;
};

}  // namespace citation
