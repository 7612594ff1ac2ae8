// Text that is printed later, in the files' order: a few MB of it in memory, the rest in an
// unlinked temporary file (in TMPDIR, else /tmp), so that the list of a large page, or the lists
// that wait for a slower file before them, cost no more memory than that.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace citation::command_line {

class SpilledText {
public:
    SpilledText() = default;
    SpilledText(SpilledText&& other) noexcept;
    SpilledText& operator=(SpilledText&& other) noexcept;
    SpilledText(const SpilledText&) = delete;
    SpilledText& operator=(const SpilledText&) = delete;
    ~SpilledText();

    // Where no temporary file can be had, or written, the text stays in memory.
    void Append(std::string_view text);
    bool empty() const { return spilled_ == 0 && held_.empty(); }
    // Everything, in order; false when it could not be written out, or read back from its file
    // (errno says why).
    bool WriteTo(std::FILE* out) const;
    // The whole text, read back (for tests).
    std::string Text() const;

    // More than this in memory goes to the file.
    static constexpr std::size_t kHeld = 4 << 20;

private:
    bool Spill(std::string_view text);

    std::string held_;  // what follows the spilled bytes
    int fd_ = -1;
    std::uint64_t spilled_ = 0;
};

}  // namespace citation::command_line
