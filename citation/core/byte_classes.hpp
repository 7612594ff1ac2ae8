// The byte classes the item scanner works with, as bit masks over a block of 64 bytes, so that
// the scanner can pass over running text where no book can begin at nearly the speed of a memory
// scan. The capitals over-approximate where that is cheap (a look too many costs time, never a
// wrong answer); every other mask is exact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "citation/core/lexicon.hpp"

namespace citation {

// A book abbreviation begins with a capital letter, a book's number 1 to 5 (the books of Moses), or a letter with a
// diacritic (a byte above 0x7F in either encoding).
constexpr bool MayStartBook(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '1' && c <= '5') || c >= 0x80; }

// Bit i of each mask tells about byte i of the block.
struct BlockMasks {
    std::uint64_t capital = 0;  // every capital letter, and every byte that may begin one with a diacritic
    std::uint64_t number = 0;  // exactly 1 to 5, a book's number
    std::uint64_t delimiter = 0;  // exactly the bytes that always end an item (kWhitespaceBytes, ...)
    std::uint64_t lessThan = 0;  // exactly "<"
    std::uint64_t greaterThan = 0;  // exactly ">"
    std::uint64_t mark = 0;  // exactly "+" and "%"
    std::uint64_t nbspLead = 0;  // in UTF-8 exactly 0xC2; none in Windows-1250
    std::uint64_t nbspByte = 0;  // in UTF-8 exactly 0xA0 (in Windows-1250 a delimiter); none in Windows-1250
    std::uint64_t digit = 0;  // exactly 0 to 9
    std::uint64_t ampersandOrQuote = 0;  // exactly "&", '"' and "'"
    // Only where the block holds a "<" (else none): what may follow "<" in markup, exactly a
    // letter, "/", "!", "?"; and those of them that may begin a comment, a processing instruction
    // or an opaque element, "a", "s", "t" in either case, "!" and "?".
    std::uint64_t markupNext = 0;
    std::uint64_t lookCloser = 0;
};

// The bytes of attribute values, for the blocks with a quote (or "&") inside a tag.
struct QuoteMasks {
    std::uint64_t doubleQuote = 0;  // exactly '"'
    std::uint64_t singleQuote = 0;  // exactly "'"
    std::uint64_t equals = 0;  // exactly "="
};

inline constexpr std::size_t kBlock = 64;

// The masks of the kBlock bytes at p, by the fastest kernel the processor has.
BlockMasks ClassifyBlock(const std::uint8_t* p, bool utf8);
// The masks of the n bytes at p (n at most kBlock), one byte at a time: the same answers.
BlockMasks ClassifyBytes(const std::uint8_t* p, std::size_t n, bool utf8);

// The kernels, so that tests can run each one the processor has.
enum class ClassifyPath : std::uint8_t { Avx512, Avx2, Ssse3, Scalar };
std::string_view PathName(ClassifyPath path);
// The kernels this processor runs, the one ClassifyBlock uses first.
std::span<const ClassifyPath> AvailablePaths();
BlockMasks ClassifyBlockWith(ClassifyPath path, const std::uint8_t* p, bool utf8);
QuoteMasks ClassifyQuotesWith(ClassifyPath path, const std::uint8_t* p);
// The quote masks of the n bytes at p (n at most kBlock), one byte at a time.
QuoteMasks ClassifyQuoteBytes(const std::uint8_t* p, std::size_t n);

// The kernel the conversion uses: the first of AvailablePaths, or the one a test chose.
ClassifyPath ChosenPath();
// For tests: the conversion uses path from now on (one the processor runs).
void ChoosePathForTesting(ClassifyPath path);

// For tests: the conversion uses path while this lives, and the kernel chosen before it again
// after, however the test leaves the scope.
class ScopedPathForTesting {
public:
    explicit ScopedPathForTesting(ClassifyPath path) : before_(ChosenPath()) { ChoosePathForTesting(path); }
    ~ScopedPathForTesting() { ChoosePathForTesting(before_); }
    ScopedPathForTesting(const ScopedPathForTesting&) = delete;
    ScopedPathForTesting& operator=(const ScopedPathForTesting&) = delete;

private:
    ClassifyPath before_;
};

}  // namespace citation
