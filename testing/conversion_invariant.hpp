// Checks of what every conversion keeps: the output is the input with anchors inserted around
// its own bytes, and nothing else. Shared by the property tests and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "citation/core/anchor_form.hpp"
#include "citation/core/link_writer.hpp"
#include "citation/core/sink.hpp"

namespace citation::testing {

// Takes the conversion's writes apart: a write from inside the input is copied text, any other
// write an anchor, whose visible text is kept. What it rebuilds must be the input.
class InvariantSink : public Sink {
public:
    explicit InvariantSink(std::span<const std::uint8_t> input) : input_(input) {}

    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        output_.append(reinterpret_cast<const char*>(bytes), count);
        const std::string_view piece(reinterpret_cast<const char*>(bytes), count);
        if (count == 0 || (bytes >= input_.data() && bytes + count <= input_.data() + input_.size())) {
            rebuilt_.append(piece);
            return;
        }
        ++anchors_;
        const std::size_t middle = piece.find(kAnchorMiddle);
        if (!piece.starts_with(kAnchorOpening) || middle == std::string_view::npos ||
            piece.size() < middle + kAnchorMiddle.size() + kAnchorClosing.size() || !piece.ends_with(kAnchorClosing)) {
            malformed_ = true;
            return;
        }
        const std::size_t visibleStart = middle + kAnchorMiddle.size();
        const std::string_view visible = piece.substr(visibleStart, piece.size() - kAnchorClosing.size() - visibleStart);
        if (visible.empty()) malformed_ = true;
        rebuilt_.append(visible);
    }

    // True when the writes give the input back and every anchor has its form.
    bool Holds() const
    {
        return !malformed_ && rebuilt_ == std::string_view(reinterpret_cast<const char*>(input_.data()), input_.size());
    }
    const std::string& output() const { return output_; }
    std::size_t anchors() const { return anchors_; }

private:
    std::span<const std::uint8_t> input_;
    std::string output_;
    std::string rebuilt_;
    std::size_t anchors_ = 0;
    bool malformed_ = false;
};

class CountingDiagnostics : public DiagnosticReporter {
public:
    void Report(const Odkaz&, Pozice, Pozice) override { ++count; }
    int count = 0;
};

}  // namespace citation::testing
