// An ISO-8859-2 page as the conversion reads it, in Windows-1250 through a byte permutation, and
// what the conversion writes for it in the page's own bytes again: the permutation undone on the
// output and on the book that the anchors' listener is told of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "citation/core/link_writer.hpp"
#include "citation/core/sink.hpp"

namespace citation {

// Writes count bytes of from, each through table, to `to` (which may be from); table moves only
// bytes 0x80 to 0xBF, as the two permutations do. With AVX2 32 bytes a step, else one by one.
void MapBytes(const std::uint8_t* from, std::size_t count, std::uint8_t* to, const std::array<std::uint8_t, 256>& table);
// The same one byte at a time, for tests.
void MapBytesOneByOne(const std::uint8_t* from, std::size_t count, std::uint8_t* to, const std::array<std::uint8_t, 256>& table);
void ReadIso88592AsWindows1250(const std::uint8_t* from, std::size_t count, std::uint8_t* to);

// An output like out whose sink and listener get the bytes of an ISO-8859-2 page back; the
// anchors written through it are added to out's count when it goes.
class Iso88592Output {
public:
    explicit Iso88592Output(LinkOutput& out);
    Iso88592Output(const Iso88592Output&) = delete;
    Iso88592Output& operator=(const Iso88592Output&) = delete;
    ~Iso88592Output() { out_.anchors += mapped_.anchors; }
    LinkOutput& out() { return mapped_; }

private:
    class Back : public Sink, public AnchorListener {
    public:
        Back(Sink& sink, AnchorListener* listener) : sink_(sink), listener_(listener) {}
        void Write(const std::uint8_t* bytes, std::size_t count) override;
        void Anchor(const AnchorRecord& anchor) override;

    private:
        Sink& sink_;
        AnchorListener* listener_;
        std::vector<std::uint8_t> room_;
        std::string book_;
    };

    LinkOutput& out_;
    Back back_;
    LinkOutput mapped_;
};

}  // namespace citation
