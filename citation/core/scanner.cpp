// Item scanning. Delimiters: HTML whitespace (space, tab, line feed, form feed, carriage return)
// and the non-breaking space in its byte, UTF-8 and entity forms; "(", ")", ";", ">", "[", "]",
// "*", "^", "~", "#"; a "+" or "%" that begins an item right before a word; and "<", which starts
// markup when a letter, "/", "!" or "?" follows it.
#include "citation/core/scanner.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"

namespace citation {

namespace {

enum ByteClass : std::uint8_t {
    kItem,
    kWhitespace,
    kOther,
    kLess,  // "<": markup or a plain delimiter
    kAmpersand,  // "&": an entity for the non-breaking space, or an item byte
    kMark,  // "+", "%": apparatus marks, delimiters only at the start of an item, before a word
    kNbsp1250Byte,  // 0xA0: the non-breaking space in Windows-1250, an item byte in UTF-8
    kUtf8Nbsp,  // 0xC2: starts the UTF-8 non-breaking space C2 A0
};

constexpr std::array<ByteClass, 256> MakeClasses()
{
    std::array<ByteClass, 256> t{};
    for (unsigned char c : kWhitespaceBytes) t[c] = kWhitespace;
    for (unsigned char c : kOtherDelimiterBytes) t[c] = kOther;
    t[kLessThan] = kLess;
    t[kAmpersandByte] = kAmpersand;
    for (unsigned char c : kMarkBytes) t[c] = kMark;
    t[kNbsp1250] = kNbsp1250Byte;
    t[kUtf8NbspLead] = kUtf8Nbsp;
    return t;
}
constexpr std::array<ByteClass, 256> kClasses = MakeClasses();

constexpr bool IsAsciiLetter(std::uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// A letter as the apparatus "+" rule sees it: ASCII, or any byte above 0x7F but the dashes and
// the non-breaking space (letters with diacritics in both encodings).
bool IsLetterByte(std::uint8_t c) { return IsAsciiLetter(c) || (c >= 0x80 && c != 0x96 && c != 0x97 && c != 0xA0); }

// A letter, or a book's number 1 to 3 and a letter ("+Iz", "+1Kr"), but no number ("+5").
bool BeginsWord(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at < b.size() && b[at] >= '1' && b[at] <= '3') ++at;
    return at < b.size() && IsLetterByte(b[at]);
}

bool StartsWithNoCase(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view word)
{
    if (bytes.size() - at < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        std::uint8_t c = bytes[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c | 0x20);
        if (c != static_cast<std::uint8_t>(word[k])) return false;
    }
    return true;
}

// Length of a non-breaking-space entity at 0-based offset at ("&nbsp;", "&#160;", "&#xA0;"), or 0.
std::size_t NbspEntityLength(std::span<const std::uint8_t> b, std::size_t at)
{
    // Most entities are others ("&amp;", "&quot;"): the byte after "&" rules them out.
    if (at + 1 >= b.size() || ((b[at + 1] | 0x20) != 'n' && b[at + 1] != '#')) return 0;
    for (std::string_view e : {std::string_view("&nbsp;"), std::string_view("&#160;"), std::string_view("&#xa0;")})
        if (StartsWithNoCase(b, at, e)) return e.size();
    return 0;
}

std::size_t Find(std::span<const std::uint8_t> b, std::size_t from, std::uint8_t c)
{
    if (from >= b.size()) return b.size();
    const void* p = std::memchr(b.data() + from, c, b.size() - from);
    return p ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - b.data()) : b.size();
}

// The 0-based offset just past "-->" from `from`, or the end of the buffer.
std::size_t SkipComment(std::span<const std::uint8_t> b, std::size_t from)
{
    for (std::size_t p = from;; ++p) {
        p = Find(b, p, '>');
        if (p >= b.size()) return b.size();
        if (p >= from + 2 && b[p - 1] == '-' && b[p - 2] == '-') return p + 1;
    }
}

// Elements whose content is copied as it stands: links, scripts, styles, titles, text areas.
constexpr std::array<std::string_view, 5> kOpaqueElements = {"a", "script", "style", "title", "textarea"};

bool EndsTagName(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at >= b.size()) return true;
    std::uint8_t c = b[at];
    return c == '>' || c == '/' || kClasses[c] == kWhitespace;
}

// The opaque element whose start tag begins at `at`, or an empty name. Most names begin with
// another letter than those of the five.
std::string_view OpaqueElementAt(std::span<const std::uint8_t> b, std::size_t at)
{
    const std::uint8_t first = at + 1 < b.size() ? static_cast<std::uint8_t>(b[at + 1] | 0x20) : 0;
    if (first != 'a' && first != 's' && first != 't') return {};
    for (std::string_view name : kOpaqueElements)
        if (static_cast<std::uint8_t>(name[0]) == first && StartsWithNoCase(b, at + 1, name) &&
            EndsTagName(b, at + 1 + name.size()))
            return name;
    return {};
}

bool IsComment(std::span<const std::uint8_t> b, std::size_t at)
{
    return at + 1 < b.size() && b[at + 1] == '!' && StartsWithNoCase(b, at, "<!--");
}

// What a "<" at `at` begins, judged by the bytes after it: no markup (it is a plain delimiter),
// a plain tag that ends at the next ">", or a comment or an opaque element (SkipMarkup follows
// those).
enum class Opening : std::uint8_t { NoMarkup, PlainTag, Other };

// By the byte after "<": no markup, a plain tag, or a closer look (the first letters of the
// opaque elements, and "!" of a comment).
enum AfterLessThan : std::uint8_t { kNoMarkup, kPlainTag, kLookCloser };
constexpr std::array<AfterLessThan, 256> MakeAfterLessThan()
{
    std::array<AfterLessThan, 256> t{};
    for (int c = 0; c < 256; ++c)
        if (IsAsciiLetter(static_cast<std::uint8_t>(c)) || c == '/' || c == '?' || c == '!') t[c] = kPlainTag;
    for (unsigned char c : std::string_view("aAsStT!")) t[c] = kLookCloser;
    return t;
}
constexpr std::array<AfterLessThan, 256> kAfterLessThan = MakeAfterLessThan();

Opening OpeningAt(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 1 >= b.size()) return Opening::NoMarkup;
    switch (kAfterLessThan[b[at + 1]]) {
    case kNoMarkup: return Opening::NoMarkup;
    case kPlainTag: return Opening::PlainTag;
    case kLookCloser: break;
    }
    return IsComment(b, at) || !OpaqueElementAt(b, at).empty() ? Opening::Other : Opening::PlainTag;
}

// The end (0-based, exclusive) of a tag whose ">" is searched from `from` on.
std::size_t TagEnd(std::span<const std::uint8_t> b, std::size_t from)
{
    const std::size_t close = Find(b, from, '>');
    return close < b.size() ? close + 1 : b.size();
}

// The end (0-based, exclusive) of the markup that starts with "<" at `at`.
std::size_t SkipMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (IsComment(b, at)) return SkipComment(b, at + 4);
    const std::size_t tagEnd = TagEnd(b, at + 1);
    const std::string_view name = OpaqueElementAt(b, at);
    if (name.empty()) return tagEnd;
    if (tagEnd >= 2 && b[tagEnd - 2] == '/') return tagEnd;  // written empty, "<a/>"
    // The content runs to the element's end tag, "</name" and its ">".
    for (std::size_t p = tagEnd;; ++p) {
        p = Find(b, p, '<');
        if (p >= b.size()) return b.size();
        if (p + 1 < b.size() && b[p + 1] == '/' && StartsWithNoCase(b, p + 2, name) && EndsTagName(b, p + 2 + name.size())) {
            std::size_t close = Find(b, p + 2 + name.size(), '>');
            return close < b.size() ? close + 1 : b.size();
        }
    }
}

bool StartsMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 1 >= b.size()) return false;
    std::uint8_t c = b[at + 1];
    return IsAsciiLetter(c) || c == '/' || c == '!' || c == '?';
}

// The length of the delimiter at p, 0 when the byte at p is an item byte there; first is where
// the current item began.
std::size_t DelimiterAt(std::span<const std::uint8_t> b, std::size_t p, std::size_t first, bool utf8, Delimiter& kind)
{
    kind = Delimiter::Other;
    switch (kClasses[b[p]]) {
    case kItem: return 0;
    case kWhitespace: kind = Delimiter::Whitespace; return 1;
    case kOther:
        if (b[p] == '[') kind = Delimiter::OpenBracket;
        return 1;
    case kLess:
        if (!StartsMarkup(b, p)) return 1;
        kind = Delimiter::Markup;
        return SkipMarkup(b, p) - p;
    case kAmpersand: {
        const std::size_t length = NbspEntityLength(b, p);
        if (length > 0) kind = Delimiter::Whitespace;
        return length;
    }
    case kMark: {
        // "+Iz", "%Mt", "++2S": marks of a cross-reference apparatus belong to no item.
        if (p != first) return 0;
        std::size_t q = p + 1;
        while (q < b.size() && kClasses[b[q]] == kMark) ++q;
        return BeginsWord(b, q) ? 1 : 0;
    }
    case kNbsp1250Byte:
        if (utf8) return 0;
        kind = Delimiter::Whitespace;
        return 1;
    case kUtf8Nbsp:
        if (!utf8 || p + 1 >= b.size() || b[p + 1] != 0xA0) return 0;
        kind = Delimiter::Whitespace;
        return 2;
    }
    return 0;
}

struct ItemEnd {
    std::size_t at;  // where the delimiter begins (0-based); the buffer's size at its end
    std::size_t length;  // of the delimiter
    Delimiter kind;
};

// The end of the item that begins at the 0-based offset first.
ItemEnd FindItemEnd(std::span<const std::uint8_t> b, std::size_t first, bool utf8)
{
    for (std::size_t p = first;; ++p) {
        // Most bytes are item bytes: pass over them with one table lookup each.
        while (p < b.size() && kClasses[b[p]] == kItem) ++p;
        if (p >= b.size()) return {b.size(), 0, Delimiter::End};
        if (kClasses[b[p]] == kWhitespace) return {p, 1, Delimiter::Whitespace};  // the most common end
        Delimiter kind;
        if (const std::size_t length = DelimiterAt(b, p, first, utf8, kind)) return {p, length, kind};
    }
}

// The 0-based offset of the highest bit of a non-zero mask.
unsigned HighestBit(std::uint64_t mask) { return 63u - static_cast<unsigned>(std::countl_zero(mask)); }

// Per encoding: which bytes always end an item, and which need a look at their neighbours.
enum ByteRole : std::uint8_t { kEndsItem = 1, kNeedsContext = 2 };

constexpr std::array<std::uint8_t, 256> MakeRoles(bool utf8)
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const ByteClass k = kClasses[c];
        if (k == kWhitespace || k == kOther || (k == kNbsp1250Byte && !utf8)) t[c] = kEndsItem;
        if (k == kLess || k == kAmpersand || k == kMark || (k == kUtf8Nbsp && utf8)) t[c] = kNeedsContext;
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kRoles1250 = MakeRoles(false);
constexpr std::array<std::uint8_t, 256> kRolesUtf8 = MakeRoles(true);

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

}  // namespace

bool DalsiPolozku(Odkaz& s)
{
    if (s.uk2 >= s.pocet) return false;
    const Pozice start = s.nextItem;
    if (start > s.pocet) return false;
    const ItemEnd end = FindItemEnd(s.pole, static_cast<std::size_t>(start - 1), s.encoding == PageEncoding::Utf8);
    s.uk1 = start;
    s.uk2 = static_cast<Pozice>(end.at);  // the 1-based position before the delimiter
    s.nextItem = static_cast<Pozice>(end.at + end.length) + 1;
    s.endedBy = end.kind;
    return true;
}

void SkipItemsBeforeBook(Odkaz& s)
{
    if (s.uk2 >= s.pocet || s.nextItem > s.pocet) return;
    const auto b = s.pole;
    const std::size_t n = b.size();
    const bool utf8 = s.encoding == PageEncoding::Utf8;
    const BookStartPairs& startPairs = StartPairs(s.encoding);
    const auto& roles = utf8 ? kRolesUtf8 : kRoles1250;
    const std::size_t from = static_cast<std::size_t>(s.nextItem - 1);
    std::size_t p = from;
    bool atItemStart = true;  // p is where an item begins, not a byte inside one
    while (p < n) {
        if (!KeepConverting(s, static_cast<Pozice>(p))) break;  // stopped: as if no book followed
        const std::size_t base = p;
        const std::size_t count = std::min(kBlock, n - base);
        const BlockMasks m = count == kBlock ? ClassifyBlock(b.data() + base, utf8) : ClassifyBytes(b.data() + base, count, utf8);
        const std::uint64_t all = count == kBlock ? ~0ull : (1ull << count) - 1;
        // Plain tags ("<P>", "</B>", '<SPAN CLASS="x">') end at the next ">"; a "<" before no
        // markup is a plain delimiter. Resolved here, a tag hides its bytes, and the next item
        // begins after its ">" as after any delimiter byte.
        std::uint64_t hidden = 0;  // the bytes of the resolved tags
        std::uint64_t resolved = 0;  // the "<" resolved
        if (const std::uint64_t lessThan = m.lessThan & all; lessThan != 0) {
            const std::uint64_t known = lessThan & (all >> 1);  // those followed by a byte of this block
            const std::uint64_t starts = known & (m.markupNext >> 1);
            bool simple = known == lessThan && (starts == 0 || (m.greaterThan & ~((2ull << HighestBit(starts)) - 1)) != 0);
            // A name that may be an opaque element's, or "!": a closer look tells ("<SPAN", "<TD").
            for (std::uint64_t closer = known & (m.lookCloser >> 1); simple && closer != 0; closer &= closer - 1)
                simple = OpeningAt(b, base + static_cast<unsigned>(std::countr_zero(closer))) == Opening::PlainTag;
            if (simple) {
                // Only plain tags, each closing in the block: all at once. The bytes from each
                // tag's "<" through the next ">" are runs of ones in `through` (ones everywhere
                // but right after a ">", and at every start); adding the starts carries through
                // each run from its first start, so the sum differs from `through` exactly on the
                // run's bits from there and the bit just above. A "<" inside a tag that begins a
                // tag of its own ends at the same ">", which changes nothing.
                const std::uint64_t through = ~(m.greaterThan << 1) | starts;
                hidden = (((through + starts) ^ through) | starts) & through;
                resolved = lessThan;
            } else {
                // In order, up to the first markup that needs the exact scanner: a comment, an
                // opaque element, a tag that runs on.
                for (std::uint64_t left = lessThan; left != 0;) {
                    const unsigned i = static_cast<unsigned>(std::countr_zero(left));
                    if (i + 1 >= count) break;  // what follows it lies in the next block
                    const Opening opening = OpeningAt(b, base + i);
                    if (opening == Opening::NoMarkup) {
                        resolved |= 1ull << i;
                        left &= left - 1;
                        continue;
                    }
                    if (opening == Opening::Other) break;
                    const std::uint64_t closing = m.greaterThan & ~((2ull << i) - 1);
                    if (closing == 0) break;
                    // The bits from the "<" through the ">" (2 << 63 wraps to 0, so bit 63 works too).
                    const std::uint64_t tag = ((2ull << std::countr_zero(closing)) - 1) & ~((1ull << i) - 1);
                    hidden |= tag;
                    resolved |= 1ull << i;
                    left &= ~tag;
                }
            }
        }
        // Items begin at the block's start, after a delimiter byte, and after a UTF-8
        // non-breaking space (its second byte, A0, ends no item in UTF-8 on its own).
        const std::uint64_t mayStartItem = 1 | (m.mayDelimit << 1) | (m.context << 2);
        // A book begins with a capital, or with 1 to 3 and a capital (the byte after the block counts
        // as one until it is looked at).
        const std::uint64_t capitalNext = (m.capital >> 1) | (1ull << (count - 1));
        std::uint64_t mayBeginBook =
            (m.capital | (m.number & capitalNext)) & ~m.mayDelimit & ~m.context & ~hidden & mayStartItem & all;
        // Most of those are words and numbers that their first two bytes rule out: one pass over
        // them here keeps the stops below for the few that may be books.
        std::uint64_t passed = 0;
        for (std::uint64_t left = mayBeginBook; left != 0; left &= left - 1) {
            const unsigned i = static_cast<unsigned>(std::countr_zero(left));
            const std::size_t at = base + i;
            // No branch on the answer: it goes either way too often to guess.
            passed |= static_cast<std::uint64_t>(startPairs.Allows(b[at], at + 1 < n ? b[at + 1] : 0)) << i;
        }
        mayBeginBook = passed;
        const std::uint64_t context = m.context & ~resolved & ~hidden;
        // Whether the byte at bit i of the block ends an item: a delimiter byte, or a "<" resolved
        // as a plain delimiter.
        auto endsItem = [&](unsigned i) { return roles[b[base + i]] == kEndsItem || ((resolved >> i) & 1) != 0; };
        while (p < base + count) {
            const unsigned r = static_cast<unsigned>(p - base);
            // Up to the first byte that needs a look nothing but a delimiter byte ends an item,
            // so items begin after the delimiter bytes (the mask holds them all, and a few more).
            const std::uint64_t itemStarts = ((m.mayDelimit << 1) & ~(1ull << r)) | (atItemStart ? 1ull << r : 0);
            const std::uint64_t stops = (context | (itemStarts & mayBeginBook)) & (all << r);
            if (stops == 0) {
                atItemStart = roles[b[base + count - 1]] == kEndsItem;
                p = base + count;
                break;
            }
            const unsigned k = static_cast<unsigned>(std::countr_zero(stops));
            const std::size_t q = base + k;
            const std::uint8_t c = b[q];
            if (c == kLessThan) {
                const Opening opening = OpeningAt(b, q);
                if (opening == Opening::NoMarkup) {
                    p = q + 1;  // a plain delimiter
                } else if (opening == Opening::PlainTag) {
                    // The tag ends at the next ">", most often in the same block.
                    const std::uint64_t closing = m.greaterThan & (all << r) & ~((2ull << k) - 1);
                    p = closing ? base + static_cast<unsigned>(std::countr_zero(closing)) + 1 : TagEnd(b, base + count);
                } else {
                    p = SkipMarkup(b, q);
                }
                atItemStart = true;
                continue;
            }
            if (roles[c] == kNeedsContext) {
                // An entity, a mark before a word, the UTF-8 non-breaking space; or an item byte.
                const bool itemBegins = q == p ? atItemStart : endsItem(k - 1);
                Delimiter kind;
                const std::size_t length = DelimiterAt(b, q, itemBegins ? q : n, utf8, kind);
                p = q + (length > 0 ? length : 1);
                atItemStart = length > 0;
                continue;
            }
            if (q == p ? atItemStart : endsItem(k - 1)) {
                // An item that may name a book begins at q: the exact scanner says where it ends
                // and the book table whether it names one.
                const ItemEnd end = FindItemEnd(b, q, utf8);
                const std::string_view item(reinterpret_cast<const char*>(b.data()) + q, std::min<std::size_t>(end.at - q, 255));
                if (IsBookAbbreviation(item, s.encoding)) {
                    // A book's item leaves the same state whatever came before it.
                    s.nextItem = static_cast<Pozice>(q) + 1;
                    return;
                }
                if (const std::size_t glued = GluedBookCandidateLength(item);
                    glued > 0 && IsBookAbbreviation(item.substr(0, glued), s.encoding)) {
                    // A book written against its chapter ("1J5,1") may also continue a citation
                    // that the items before it left open: the parser takes over at the last item
                    // before it, whose parse leaves what the skipped items would have left.
                    const std::size_t previous = LastItemBefore(b, from, q, utf8);
                    if (previous < q) s.nextItem = static_cast<Pozice>(previous) + 1;
                    return;
                }
                p = end.at + end.length;
                atItemStart = true;
                continue;
            }
            // A stop too many: no item begins here, or none that can name a book.
            p = q + 1;
            atItemStart = false;
        }
    }
    // No book ahead: the parser has nothing more to do, the tail copies the rest.
    s.nextItem = static_cast<Pozice>(n) + 1;
}

String255 ZjistiPolozku(const Odkaz& s)
{
    const Pozice length = std::min<Pozice>(s.uk2 - s.uk1 + 1, 255);
    if (length <= 0) return {};
    return String255(
        std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (s.uk1 - 1), static_cast<std::size_t>(length)));
}

namespace {

// The length of a tag at `at` of the form the link writer writes, '<A HREF="...GN.HTM#1:2">' or
// "</A>", or 0.
std::size_t AnchorTagLength(std::span<const std::uint8_t> b, std::size_t at)
{
    const std::string_view rest(reinterpret_cast<const char*>(b.data()) + at, b.size() - at);
    if (rest.starts_with("</A>")) return 4;
    constexpr std::string_view open = "<A HREF=\"";
    if (!rest.starts_with(open)) return 0;
    const std::size_t close = rest.find("\">", open.size());
    if (close == std::string_view::npos) return 0;
    const std::string_view address = rest.substr(open.size(), close - open.size());
    if (address.find_first_of("\"<>") != std::string_view::npos) return 0;
    const std::size_t htm = address.rfind(".HTM");
    if (htm == std::string_view::npos) return 0;
    // After the page's name: nothing, or "#" and the chapter, and ":" and the verse.
    std::string_view place = address.substr(htm + 4);
    auto digits = [&place] {
        std::size_t n = 0;
        while (n < place.size() && place[n] >= '0' && place[n] <= '9') ++n;
        place.remove_prefix(n);
        return n > 0;
    };
    if (!place.empty()) {
        if (place[0] != '#') return 0;
        place.remove_prefix(1);
        if (!digits()) return 0;
        if (!place.empty()) {
            if (place[0] != ':') return 0;
            place.remove_prefix(1);
            if (!digits() || !place.empty()) return 0;
        }
    }
    return close + 2;
}

}  // namespace

PageEncoding DetectPageEncoding(std::span<const std::uint8_t> input)
{
    if (input.size() >= 3 && input[0] == 0xEF && input[1] == 0xBB && input[2] == 0xBF) return PageEncoding::Utf8;
    // The first 2,048 bytes, not counting the tags of anchors in the link writer's form: over the
    // program's own output the declaration is then found exactly when it was in the input, and a
    // second run reads the page as the first did.
    std::vector<std::uint8_t> window;
    window.reserve(2048);
    for (std::size_t p = 0; p < input.size() && window.size() < 2048;) {
        if (input[p] == '<') {
            if (const std::size_t tag = AnchorTagLength(input, p)) {
                p += tag;
                continue;
            }
        }
        window.push_back(input[p++]);
    }
    const std::span<const std::uint8_t> head(window);
    const std::size_t top = head.size();
    for (std::size_t p = 0; p + 7 <= top; ++p) {
        if (!StartsWithNoCase(head, p, "charset")) continue;
        std::size_t q = p + 7;
        while (q < top && (head[q] == ' ' || head[q] == '\t')) ++q;
        if (q >= top || head[q] != '=') continue;
        ++q;
        while (q < top && (head[q] == ' ' || head[q] == '\t')) ++q;
        if (q < top && (head[q] == '"' || head[q] == '\'')) ++q;
        if (StartsWithNoCase(head, q, "utf-8")) return PageEncoding::Utf8;
    }
    return PageEncoding::Windows1250;
}

}  // namespace citation
