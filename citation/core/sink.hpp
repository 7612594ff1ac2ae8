// Where the conversion's output goes: memory here, for tests, benchmarks and the fuzzer, or
// nowhere; the output file (citation/file_sink.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace citation {

class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Bytes that keep stays the owner of: a sink that writes later may keep them instead of a
    // copy, as long as it holds keep. By default they are copied at once.
    virtual void WriteKept(std::shared_ptr<const void> keep, const std::uint8_t* bytes, std::size_t count)
    {
        static_cast<void>(keep);
        Write(bytes, count);
    }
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

// Keeps nothing: where what is asked for is what an anchor listener hears, or how many anchors.
class DiscardSink : public Sink {
public:
    void Write(const std::uint8_t*, std::size_t) override {}
};

}  // namespace citation
