// The byte classes' tables, checked at compile time against the bytes the scanner names. By
// nibbles: a byte is in a class when its low nibble and its high nibble both allow it, so one
// lookup in a table of 16 entries for each nibble classifies 16 or 32 bytes at once (the SSSE3 and
// AVX2 byte shuffles). Each bit of a table entry describes one "rectangle" of byte values, a set
// of high nibbles times a set of low nibbles; a class is the union of its bits' rectangles. By
// whole bytes: one entry of class bits for each byte value, made from the nibble tables, for
// kernels that look up a byte in 256 entries (the AVX-512 byte permutes) and for the scalar form.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "citation/core/byte_classes.hpp"

namespace citation::classes {

constexpr std::uint16_t Nibbles(std::initializer_list<int> values)
{
    std::uint16_t set = 0;
    for (int v : values) set = static_cast<std::uint16_t>(set | (1u << v));
    return set;
}
inline constexpr std::uint16_t kAnyNibble = 0xFFFF;

struct Rectangle {
    std::uint8_t bit;
    std::uint16_t high;  // the high nibbles, as a set
    std::uint16_t low;  // the low nibbles, as a set
};

struct NibbleLookup {
    std::array<std::uint8_t, 16> low{};
    std::array<std::uint8_t, 16> high{};

    constexpr std::uint8_t Bits(std::uint8_t c) const { return low[c & 0x0F] & high[c >> 4]; }
};

constexpr NibbleLookup MakeLookup(std::initializer_list<Rectangle> rectangles)
{
    NibbleLookup t;
    for (const Rectangle& r : rectangles)
        for (int n = 0; n < 16; ++n) {
            if (r.low & (1u << n)) t.low[n] = static_cast<std::uint8_t>(t.low[n] | r.bit);
            if (r.high & (1u << n)) t.high[n] = static_cast<std::uint8_t>(t.high[n] | r.bit);
        }
    return t;
}

constexpr std::uint8_t Bit(unsigned index) { return static_cast<std::uint8_t>(1u << index); }

// The text classes, one rectangle each, so that a class is one bit: numbers 0x31 to 0x35 (1 to
// 5); capitals 0x40 to 0x5F (A to Z, a few punctuation bytes too) and, in Windows-1250, 0x80 to
// 0x8F and 0xB0 to 0xDF (the capitals with diacritics lie there, "Ľ" at 0xBC, the small letters
// and the dashes mostly elsewhere), in UTF-8 the lead bytes 0xC3 to 0xC5 of the letters with
// diacritics; the marks "%" and "+"; in UTF-8 the non-breaking space's bytes 0xC2 and 0xA0; the
// digits 0 to 9 and "&", which may end an item's letters (with the quotes '"' and "'", which a
// tag's attribute values may hold).
inline constexpr unsigned kNumber = 0, kCapitalA = 1, kCapitalB = 2, kMark = 3, kNbspLead = 4, kNbspByte = 5, kDigit = 6,
                          kAmpersand = 7;

inline constexpr NibbleLookup kText1250 = MakeLookup({
    {Bit(kNumber), Nibbles({3}), Nibbles({1, 2, 3, 4, 5})},
    {Bit(kCapitalA), Nibbles({4, 5}), kAnyNibble},
    {Bit(kCapitalB), Nibbles({8, 0xB, 0xC, 0xD}), kAnyNibble},
    {Bit(kMark), Nibbles({2}), Nibbles({5, 0xB})},
    {Bit(kDigit), Nibbles({3}), Nibbles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
    {Bit(kAmpersand), Nibbles({2}), Nibbles({2, 6, 7})},
});
inline constexpr NibbleLookup kTextUtf8 = MakeLookup({
    {Bit(kNumber), Nibbles({3}), Nibbles({1, 2, 3, 4, 5})},
    {Bit(kCapitalA), Nibbles({4, 5}), kAnyNibble},
    {Bit(kCapitalB), Nibbles({0xC}), Nibbles({3, 4, 5})},
    {Bit(kMark), Nibbles({2}), Nibbles({5, 0xB})},
    {Bit(kNbspLead), Nibbles({0xC}), Nibbles({2})},
    {Bit(kNbspByte), Nibbles({0xA}), Nibbles({0})},
    {Bit(kDigit), Nibbles({3}), Nibbles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
    {Bit(kAmpersand), Nibbles({2}), Nibbles({2, 6, 7})},
});

// The delimiters, a row for each high nibble they have, so that the union is exact: tab, line
// feed, form feed, carriage return; space, "#", "(", ")", "*"; ";", ">"; "[", "]", "^"; "~"; and in
// Windows-1250 the non-breaking space 0xA0.
inline constexpr NibbleLookup kDelimiters1250 = MakeLookup({
    {1, Nibbles({0}), Nibbles({9, 0xA, 0xC, 0xD})},
    {2, Nibbles({2}), Nibbles({0, 3, 8, 9, 0xA})},
    {4, Nibbles({3}), Nibbles({0xB, 0xE})},
    {8, Nibbles({5}), Nibbles({0xB, 0xD, 0xE})},
    {16, Nibbles({7}), Nibbles({0xE})},
    {32, Nibbles({0xA}), Nibbles({0})},
});
inline constexpr NibbleLookup kDelimitersUtf8 = MakeLookup({
    {1, Nibbles({0}), Nibbles({9, 0xA, 0xC, 0xD})},
    {2, Nibbles({2}), Nibbles({0, 3, 8, 9, 0xA})},
    {4, Nibbles({3}), Nibbles({0xB, 0xE})},
    {8, Nibbles({5}), Nibbles({0xB, 0xD, 0xE})},
    {16, Nibbles({7}), Nibbles({0xE})},
});

// What may follow "<" in markup: a letter (0x41-0x4F and 0x61-0x6F; 0x50-0x5A and 0x70-0x7A),
// "!" or "/", "?". Among them what needs a closer look: "a", "A"; "s", "S", "t", "T"; "!"; "?".
inline constexpr NibbleLookup kMarkup = MakeLookup({
    {1, Nibbles({4, 6}), Nibbles({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF})},
    {2, Nibbles({5, 7}), Nibbles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA})},
    {4, Nibbles({2}), Nibbles({1, 0xF})},
    {8, Nibbles({3}), Nibbles({0xF})},
    {16, Nibbles({4, 6}), Nibbles({1})},
    {32, Nibbles({5, 7}), Nibbles({3, 4})},
    {64, Nibbles({2}), Nibbles({1})},
    {128, Nibbles({3}), Nibbles({0xF})},
});
inline constexpr std::uint8_t kMarkupNextBits = 1 | 2 | 4 | 8;
inline constexpr std::uint8_t kLookCloserBits = 16 | 32 | 64 | 128;

// The lookups of one encoding.
struct NibbleTables {
    NibbleLookup text;
    NibbleLookup delimiters;
};
inline constexpr NibbleTables kTables1250{kText1250, kDelimiters1250};
inline constexpr NibbleTables kTablesUtf8{kTextUtf8, kDelimitersUtf8};

// One byte of class bits for each byte value.
enum ByteClassBit : std::uint8_t {
    kCapitalClass = 1,
    kNumberClass = 2,
    kDelimiterClass = 4,
    kMarkClass = 8,
    kNbspLeadClass = 16,
    kNbspByteClass = 32,
    kMarkupNextClass = 64,
    kLookCloserClass = 128,
};

struct alignas(64) ByteTable {
    std::array<std::uint8_t, 256> bits{};
};

constexpr ByteTable MakeByteTable(const NibbleTables& t)
{
    ByteTable table;
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<std::uint8_t>(c);
        const std::uint8_t text = t.text.Bits(b);
        std::uint8_t bits = 0;
        if (text & (Bit(kCapitalA) | Bit(kCapitalB))) bits |= kCapitalClass;
        if (text & Bit(kNumber)) bits |= kNumberClass;
        if (t.delimiters.Bits(b)) bits |= kDelimiterClass;
        if (text & Bit(kMark)) bits |= kMarkClass;
        if (text & Bit(kNbspLead)) bits |= kNbspLeadClass;
        if (text & Bit(kNbspByte)) bits |= kNbspByteClass;
        if (kMarkup.Bits(b) & kMarkupNextBits) bits |= kMarkupNextClass;
        if (kMarkup.Bits(b) & kLookCloserBits) bits |= kLookCloserClass;
        table.bits[c] = bits;
    }
    return table;
}
inline constexpr ByteTable kBytes1250 = MakeByteTable(kTables1250);
inline constexpr ByteTable kBytesUtf8 = MakeByteTable(kTablesUtf8);

constexpr bool In(std::string_view set, std::uint8_t c) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

// What the scanner relies on: every class exact but the capitals, which hold at least A to Z.
constexpr bool ClassesHold(const ByteTable& t, const NibbleTables& nibbles, bool utf8)
{
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<std::uint8_t>(c);
        const std::uint8_t bits = t.bits[c];
        const bool delimiter = In(kWhitespaceBytes, b) || In(kOtherDelimiterBytes, b) || (!utf8 && b == kNbsp1250Byte);
        const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (((bits & kDelimiterClass) != 0) != delimiter) return false;
        if (((nibbles.text.Bits(b) & Bit(kAmpersand)) != 0) != (b == kAmpersandByte || b == '"' || b == '\'')) return false;
        if (b >= 'A' && b <= 'Z' && !(bits & kCapitalClass)) return false;
        if (((bits & kNumberClass) != 0) != (b >= '1' && b <= '5')) return false;
        if (((bits & kMarkClass) != 0) != In(kMarkBytes, b)) return false;
        if (((bits & kNbspLeadClass) != 0) != (utf8 && b == kUtf8NbspLead)) return false;
        if (((bits & kNbspByteClass) != 0) != (utf8 && b == kNbsp1250Byte)) return false;
        if (((bits & kMarkupNextClass) != 0) != (letter || In("!/?", b))) return false;
        if (((bits & kLookCloserClass) != 0) != In("aAsStT!?", b)) return false;
    }
    return true;
}
static_assert(ClassesHold(kBytes1250, kTables1250, false) && ClassesHold(kBytesUtf8, kTablesUtf8, true));

}  // namespace citation::classes
