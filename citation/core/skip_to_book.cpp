// The skip to the next book: with no book in force the parser changes nothing until an item puts
// one in force, so the items before it need not be parsed. Block by block, the byte classes'
// masks rule out the bytes where no such item can begin; the exact scanner is asked only at the
// few stops left (a byte that needs its neighbours, an item that may name a book).
#include "citation/core/skip_to_book.hpp"

#include <algorithm>
#include <bit>
#include <string_view>

#include "citation/core/book_lookup.hpp"
#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"
#include "citation/core/neighbours.hpp"
#include "citation/core/scanner_parts.hpp"

namespace citation {

namespace {

// The offset of the highest bit of a non-zero mask.
unsigned HighestBit(std::uint64_t mask) { return 63u - static_cast<unsigned>(std::countl_zero(mask)); }

// Where the last non-empty item that begins between the item start from and the item start to
// begins; to when there is none.
std::size_t LastItemBefore(std::span<const std::uint8_t> b, std::size_t from, std::size_t to, bool utf8)
{
    std::size_t last = to;
    for (std::size_t p = from; p < to;) {
        const ItemEnd end = FindItemEnd(b, p, utf8);
        if (end.at > p) last = p;
        p = end.at + end.length;
    }
    return last;
}

// Up to kBlock bytes of the input and their masks; bit i is byte base + i.
struct Block {
    std::size_t base;
    std::size_t count;
    std::uint64_t all;  // a bit for each of the count bytes
    BlockMasks m;
};

Block BlockAt(std::span<const std::uint8_t> b, std::size_t base, bool utf8)
{
    const std::size_t count = std::min(kBlock, b.size() - base);
    const BlockMasks m = count == kBlock ? ClassifyBlock(b.data() + base, utf8) : ClassifyBytes(b.data() + base, count, utf8);
    return {base, count, count == kBlock ? ~0ull : (1ull << count) - 1, m};
}

// The "<" of a block resolved without the exact scanner: simple tags ("<P>", "</B>",
// '<SPAN CLASS="x">') end at the next ">", a lone "<" is a delimiter of its own. A resolved tag
// hides its bytes, and the next item begins after its ">" as after any delimiter byte.
struct ResolvedTags {
    std::uint64_t hidden = 0;  // the bytes of the resolved tags
    std::uint64_t resolved = 0;  // the "<" resolved
};

// Only simple tags, each closing in the block: all at once. The bytes from each tag's "<"
// through the next ">" are runs of ones in `through` (ones everywhere but right after a ">", and
// at every start); adding the starts carries through each run from its first start, so the sum
// differs from `through` exactly on the run's bits from there and the bit just above. A "<" inside
// a tag that begins a tag of its own ends at the same ">", which changes nothing.
ResolvedTags ResolveAllAtOnce(const Block& k, std::uint64_t lessThan, std::uint64_t starts)
{
    const std::uint64_t through = ~(k.m.greaterThan << 1) | starts;
    return {(((through + starts) ^ through) | starts) & through, lessThan};
}

// In order, up to the first markup that needs the exact scanner: a comment, an opaque element,
// a tag that runs on.
ResolvedTags ResolveInOrder(std::span<const std::uint8_t> b, const Block& k, std::uint64_t lessThan)
{
    ResolvedTags t;
    for (std::uint64_t left = lessThan; left != 0;) {
        const unsigned i = static_cast<unsigned>(std::countr_zero(left));
        if (i + 1 >= k.count) break;  // what follows it lies in the next block
        const Opening opening = OpeningAt(b, k.base + i);
        if (opening == Opening::NoMarkup) {
            t.resolved |= 1ull << i;
            left &= left - 1;
            continue;
        }
        if (opening == Opening::CommentOrOpaque) break;
        const std::uint64_t closing = k.m.greaterThan & ~((2ull << i) - 1);
        if (closing == 0) break;
        // The bits from the "<" through the ">" (2 << 63 wraps to 0, so bit 63 works too).
        const std::uint64_t tag = ((2ull << std::countr_zero(closing)) - 1) & ~((1ull << i) - 1);
        t.hidden |= tag;
        t.resolved |= 1ull << i;
        left &= ~tag;
    }
    return t;
}

ResolvedTags ResolveSimpleTags(std::span<const std::uint8_t> b, const Block& k)
{
    const std::uint64_t lessThan = k.m.lessThan & k.all;
    if (lessThan == 0) return {};
    const std::uint64_t known = lessThan & (k.all >> 1);  // those followed by a byte of this block
    const std::uint64_t starts = known & (k.m.markupNext >> 1);
    bool simple = known == lessThan && (starts == 0 || (k.m.greaterThan & ~((2ull << HighestBit(starts)) - 1)) != 0);
    // A name that may be an opaque element's, or "!": a closer look tells ("<SPAN", "<TD").
    for (std::uint64_t closer = known & (k.m.lookCloser >> 1); simple && closer != 0; closer &= closer - 1)
        simple = OpeningAt(b, k.base + static_cast<unsigned>(std::countr_zero(closer))) == Opening::SimpleTag;
    return simple ? ResolveAllAtOnce(k, lessThan, starts) : ResolveInOrder(b, k, lessThan);
}

// The bytes of the block where an item that may name a book may begin.
std::uint64_t BookCandidates(std::span<const std::uint8_t> b, const Block& k, const ResolvedTags& tags,
                             const BookStartPairs& startPairs, bool numberedForms)
{
    const BlockMasks& m = k.m;
    // Items begin at the block's start, after a delimiter byte, and after a UTF-8 non-breaking
    // space (its second byte, A0, ends no item in UTF-8 on its own).
    const std::uint64_t mayStartItem = 1 | (m.mayDelimit << 1) | (m.context << 2);
    // A book begins with a capital, or with 1 to 5 and a capital (the byte after the block counts
    // as one until it is looked at); with numbered forms beyond the table also with 1 to 5 and
    // anything ("1.Kor"), which the start pairs then judge.
    const std::uint64_t capitalNext = (m.capital >> 1) | (1ull << (k.count - 1));
    const std::uint64_t numbers = numberedForms ? m.number : m.number & capitalNext;
    const std::uint64_t mayBeginBook = (m.capital | numbers) & ~m.mayDelimit & ~m.context & ~tags.hidden & mayStartItem & k.all;
    // Most of those are words and numbers that their first two bytes rule out: one pass over them
    // here keeps the stops for the few that may be books.
    std::uint64_t passed = 0;
    for (std::uint64_t left = mayBeginBook; left != 0; left &= left - 1) {
        const unsigned i = static_cast<unsigned>(std::countr_zero(left));
        const std::size_t at = k.base + i;
        // No branch on the answer: it goes either way too often to guess.
        passed |= static_cast<std::uint64_t>(startPairs.Allows(b[at], at + 1 < b.size() ? b[at + 1] : 0)) << i;
    }
    return passed;
}

// The walk over the input from the next item's start: p, and whether an item begins at p.
class Skip {
public:
    explicit Skip(Odkaz& s)
        : s_(s),
          b_(s.pole),
          utf8_(s.encoding == PageEncoding::Utf8),
          roles_(utf8_ ? kRolesUtf8 : kRoles1250),
          startPairs_(FormsOf(s).StartPairs(s.encoding)),
          numberedForms_(s.forms && s.forms->HasNumberedForms()),
          from_(static_cast<std::size_t>(s.nextItem - 1)),
          p_(from_)
    {
    }

    // Moves the next item's start to where the parser takes over.
    void Run()
    {
        while (p_ < b_.size()) {
            if (!KeepConverting(s_, static_cast<Pozice>(p_))) break;  // stopped: as if no book followed
            const Block k = BlockAt(b_, p_, utf8_);
            const ResolvedTags tags = ResolveSimpleTags(b_, k);
            if (PassBlock(k, tags, BookCandidates(b_, k, tags, startPairs_, numberedForms_))) return;
        }
        // No book ahead: the parser has nothing more to do, the tail copies the rest.
        s_.nextItem = static_cast<Pozice>(b_.size()) + 1;
    }

private:
    // The stops of one block in order, p moving past each; true when the parser takes over.
    bool PassBlock(const Block& k, const ResolvedTags& tags, std::uint64_t candidates)
    {
        const std::uint64_t context = k.m.context & ~tags.resolved & ~tags.hidden;
        while (p_ < k.base + k.count) {
            const unsigned r = static_cast<unsigned>(p_ - k.base);
            // Up to the first byte that needs a look nothing but a delimiter byte ends an item,
            // so items begin after the delimiter bytes (the mask holds them all, and a few more).
            const std::uint64_t itemStarts = ((k.m.mayDelimit << 1) & ~(1ull << r)) | (atItemStart_ ? 1ull << r : 0);
            const std::uint64_t stops = (context | (itemStarts & candidates)) & (k.all << r);
            if (stops == 0) {
                atItemStart_ = roles_[b_[k.base + k.count - 1]] == kEndsItem;
                p_ = k.base + k.count;
                return false;
            }
            const unsigned i = static_cast<unsigned>(std::countr_zero(stops));
            const std::size_t q = k.base + i;
            // Whether an item begins at q: after the byte before it, when that ends an item.
            const bool itemBegins = q == p_ ? atItemStart_ : EndsItem(k, tags, i - 1);
            if (b_[q] == kLessThan) {
                PassMarkup(k, r, q);
            } else if (roles_[b_[q]] == kNeedsContext) {
                PassContextByte(q, itemBegins);
            } else if (itemBegins) {
                if (AtBookItem(q)) return true;
            } else {
                // A stop too many: no item begins here, or none that can name a book.
                p_ = q + 1;
                atItemStart_ = false;
            }
        }
        return false;
    }

    // Whether the byte at bit i of the block ends an item: a delimiter byte, or a "<" resolved as
    // a lone "<".
    bool EndsItem(const Block& k, const ResolvedTags& tags, unsigned i) const
    {
        return roles_[b_[k.base + i]] == kEndsItem || ((tags.resolved >> i) & 1) != 0;
    }

    // A "<" not resolved with the block: a lone "<", a simple tag, or markup for the exact scanner.
    void PassMarkup(const Block& k, unsigned r, std::size_t q)
    {
        const Opening opening = OpeningAt(b_, q);
        if (opening == Opening::NoMarkup) {
            p_ = q + 1;
        } else if (opening == Opening::SimpleTag) {
            // The tag ends at the next ">", most often in the same block.
            const unsigned i = static_cast<unsigned>(q - k.base);
            const std::uint64_t closing = k.m.greaterThan & (k.all << r) & ~((2ull << i) - 1);
            p_ = closing ? k.base + static_cast<unsigned>(std::countr_zero(closing)) + 1 : TagEnd(b_, k.base + k.count);
        } else {
            p_ = SkipMarkup(b_, q);
        }
        atItemStart_ = true;
    }

    // An entity, a mark before a word, the UTF-8 non-breaking space; or an item byte.
    void PassContextByte(std::size_t q, bool itemBegins)
    {
        Delimiter kind;
        const std::size_t length = DelimiterAt(b_, q, itemBegins ? q : b_.size(), utf8_, kind);
        p_ = q + (length > 0 ? length : 1);
        atItemStart_ = length > 0;
    }

    // An item that may name a book begins at q: the exact scanner says where it ends and the book
    // table whether it names one. True when the parser takes over.
    bool AtBookItem(std::size_t q)
    {
        const ItemEnd end = FindItemEnd(b_, q, utf8_);
        const std::string_view item(reinterpret_cast<const char*>(b_.data()) + q, std::min<std::size_t>(end.at - q, 255));
        const bool book = s_.forms ? s_.forms->Find(item, s_.encoding) != nullptr
                                   : IsBookAbbreviation(item, s_.encoding) ||
                (NumeralMayPrecede(b_, q) && TableForms().Find(item, s_.encoding) != nullptr);
        if (book) {
            // A book's item leaves the same state whatever came before it; a numbered book's rest
            // ("Pt" of "2 Pt") finds its number in the buffer, not in the state.
            s_.nextItem = static_cast<Pozice>(q) + 1;
            return true;
        }
        if (const std::size_t glued = GluedBookCandidateLength(item); glued > 0 && NamesBook(item.substr(0, glued))) {
            // A book written against its chapter ("1J5,1") may also continue a citation that the
            // items before it left open: the parser takes over at the last item before it, whose
            // parse leaves what the skipped items would have left.
            const std::size_t previous = LastItemBefore(b_, from_, q, utf8_);
            if (previous < q) s_.nextItem = static_cast<Pozice>(previous) + 1;
            return true;
        }
        p_ = end.at + end.length;
        atItemStart_ = true;
        return false;
    }

    // Whether the letters name a book on their own, as the parser asks of a book written against
    // its chapter.
    bool NamesBook(std::string_view letters) const
    {
        if (!s_.forms) return IsBookAbbreviation(letters, s_.encoding);
        const BookEntry* e = s_.forms->Find(letters, s_.encoding);
        return e && e->book != kNoBook;
    }

    Odkaz& s_;
    const std::span<const std::uint8_t> b_;
    const bool utf8_;
    const std::array<std::uint8_t, 256>& roles_;
    const BookStartPairs& startPairs_;
    const bool numberedForms_;
    const std::size_t from_;
    std::size_t p_;
    bool atItemStart_ = true;  // p is where an item begins, not a byte inside one
};

}  // namespace

void SkipItemsBeforeBook(Odkaz& s)
{
    if (s.uk2 >= s.pocet || s.nextItem > s.pocet) return;
    Skip(s).Run();
}

}  // namespace citation
