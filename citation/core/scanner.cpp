// Item scanning. Delimiters: HTML whitespace (space, tab, line feed, form feed, carriage return)
// and the non-breaking space in its byte, UTF-8 and entity forms; "(", ")", ";", ">", "[", "]",
// "*", "^", "~", "#"; a "+" or "%" that begins an item right before a word; and "<", which starts
// markup when a letter, "/", "!" or "?" follows it. A tag ends where HTML ends it: a quoted
// attribute value is opaque, whatever it holds.
#include "citation/core/scanner.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "citation/core/scanner_parts.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace citation {

namespace {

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

// Length of a non-breaking-space entity at 0-based offset at ("&nbsp;", "&#160;", "&#xA0;"), or 0.
std::size_t NbspEntityLength(std::span<const std::uint8_t> b, std::size_t at)
{
    // Most entities are others ("&amp;", "&quot;"): the byte after "&" rules them out.
    if (at + 1 >= b.size() || ((b[at + 1] | 0x20) != 'n' && b[at + 1] != '#')) return 0;
    for (std::string_view e : kNbspEntities)
        if (StartsWithNoCase(b, at, e)) return e.size();
    return 0;
}

std::size_t Find(std::span<const std::uint8_t> b, std::size_t from, std::uint8_t c)
{
    if (from >= b.size()) return b.size();
#ifdef __SSE2__
    // Most tags end within a few bytes: the first 32 looked at here, without memchr's call.
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
    for (int k = 0; k < 2 && b.size() - from >= 16; ++k, from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + from));
        if (const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))))
            return from + static_cast<std::size_t>(std::countr_zero(m));
    }
    if (from >= b.size()) return b.size();
#endif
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

// A processing instruction ("<?php ... ?>", "<?xml ... ?>") from `from`, after its "<?": just past
// the next "?>"; without one, past the next ">", where a browser ends it.
std::size_t SkipProcessingInstruction(std::span<const std::uint8_t> b, std::size_t from)
{
    for (std::size_t p = from;; ++p) {
        p = Find(b, p, '>');
        if (p >= b.size()) return TagEnd(b, from);
        if (p > from && b[p - 1] == '?') return p + 1;
    }
}

constexpr bool IsQuote(std::uint8_t c) { return c == '"' || c == '\''; }
constexpr bool IsTagSpace(std::uint8_t c) { return kClasses[c] == kWhitespace; }

// The end (exclusive) of a start or end tag whose name begins at `from`, read as HTML reads it:
// a value in quotes, which only "=" and whitespace may open, holds any byte, ">" too.
std::size_t AttributesEnd(std::span<const std::uint8_t> b, std::size_t from)
{
    enum class State : std::uint8_t { Name, BeforeAttribute, Attribute, AfterAttribute, BeforeValue, Unquoted, Quoted };
    State state = State::Name;
    std::uint8_t quote = 0;
    for (std::size_t p = from; p < b.size(); ++p) {
        const std::uint8_t c = b[p];
        if (state == State::Quoted) {
            if (c == quote) state = State::BeforeAttribute;
            continue;
        }
        if (c == '>') return p + 1;
        switch (state) {
        case State::Name:
        case State::Unquoted:
            if (IsTagSpace(c) || (c == '/' && state == State::Name)) state = State::BeforeAttribute;
            break;
        case State::BeforeAttribute:
            if (!IsTagSpace(c) && c != '/') state = State::Attribute;  // "=" too begins a name here
            break;
        case State::Attribute:
            if (c == '=')
                state = State::BeforeValue;
            else if (IsTagSpace(c))
                state = State::AfterAttribute;
            else if (c == '/')
                state = State::BeforeAttribute;
            break;
        case State::AfterAttribute:
            if (c == '=')
                state = State::BeforeValue;
            else if (c == '/')
                state = State::BeforeAttribute;
            else if (!IsTagSpace(c))
                state = State::Attribute;
            break;
        case State::BeforeValue:
            if (IsQuote(c)) {
                quote = c;
                state = State::Quoted;
            } else if (!IsTagSpace(c)) {
                state = State::Unquoted;
            }
            break;
        case State::Quoted: break;
        }
    }
    return b.size();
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

// By the byte after "<": no markup, a simple tag, or a closer look (the first letters of the
// opaque elements, and "!" of a comment).
enum AfterLessThan : std::uint8_t { kNoMarkup, kSimpleTag, kLookCloser };
constexpr std::array<AfterLessThan, 256> MakeAfterLessThan()
{
    std::array<AfterLessThan, 256> t{};
    for (int c = 0; c < 256; ++c)
        if (IsAsciiLetter(static_cast<std::uint8_t>(c)) || c == '/' || c == '?' || c == '!') t[c] = kSimpleTag;
    for (unsigned char c : std::string_view("aAsStT!?")) t[c] = kLookCloser;
    return t;
}
constexpr std::array<AfterLessThan, 256> kAfterLessThan = MakeAfterLessThan();

bool StartsMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 1 >= b.size()) return false;
    std::uint8_t c = b[at + 1];
    return IsAsciiLetter(c) || c == '/' || c == '!' || c == '?';
}

}  // namespace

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

Opening OpeningAt(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 1 >= b.size()) return Opening::NoMarkup;
    switch (kAfterLessThan[b[at + 1]]) {
    case kNoMarkup: return Opening::NoMarkup;
    case kSimpleTag: return Opening::SimpleTag;
    case kLookCloser: break;
    }
    return b[at + 1] == '?' || IsComment(b, at) || !OpaqueElementAt(b, at).empty() ? Opening::Elaborate : Opening::SimpleTag;
}

std::size_t TagEnd(std::span<const std::uint8_t> b, std::size_t from)
{
    const std::size_t close = Find(b, from, '>');
    return close < b.size() ? close + 1 : b.size();
}

std::size_t ElementTagEnd(std::span<const std::uint8_t> b, std::size_t from)
{
    // Most tags hold no quote before their first ">", which then ends them: the first of the
    // three looked for, sixteen bytes at once.
    std::size_t p = from;
#ifdef __SSE2__
    for (; b.size() - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + p));
        const __m128i any =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')),
                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\''))));
        if (const auto m = static_cast<unsigned>(_mm_movemask_epi8(any))) {
            p += static_cast<std::size_t>(std::countr_zero(m));
            return b[p] == '>' ? p + 1 : AttributesEnd(b, from);
        }
    }
#endif
    for (; p < b.size(); ++p) {
        if (b[p] == '>') return p + 1;
        if (IsQuote(b[p])) return AttributesEnd(b, from);
    }
    return b.size();
}

std::size_t SkipMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (IsComment(b, at)) return SkipComment(b, at + 4);
    const std::uint8_t next = b[at + 1];
    if (next == '?') return SkipProcessingInstruction(b, at + 2);
    // A doctype, "<!x>" and "</ x>" end at their first ">"; a start or end tag where HTML ends it.
    const bool element = IsAsciiLetter(next) || (next == '/' && at + 2 < b.size() && IsAsciiLetter(b[at + 2]));
    if (!element) return TagEnd(b, at + 1);
    const std::size_t tagEnd = ElementTagEnd(b, at + (next == '/' ? 2 : 1));
    const std::string_view name = OpaqueElementAt(b, at);
    if (name.empty()) return tagEnd;
    if (tagEnd >= 2 && b[tagEnd - 2] == '/') return tagEnd;  // written empty, "<a/>"
    // The content runs to the element's end tag, "</name" and its ">".
    for (std::size_t p = tagEnd;; ++p) {
        p = Find(b, p, '<');
        if (p >= b.size()) return b.size();
        if (p + 1 < b.size() && b[p + 1] == '/' && StartsWithNoCase(b, p + 2, name) && EndsTagName(b, p + 2 + name.size()))
            return ElementTagEnd(b, p + 2);
    }
}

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
        if (!StartsMarkup(b, p)) return 1;  // a lone "<"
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
    case kNbsp1250:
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

ItemEnd FindItemEndFrom(std::span<const std::uint8_t> b, std::size_t first, std::size_t p, bool utf8)
{
    for (;; ++p) {
        // Most bytes are item bytes: pass over them with one table lookup each.
        while (p < b.size() && kClasses[b[p]] == kItem) ++p;
        if (p >= b.size()) return {b.size(), 0, Delimiter::End};
        if (kClasses[b[p]] == kWhitespace) return {p, 1, Delimiter::Whitespace};  // the most common end
        Delimiter kind;
        if (const std::size_t length = DelimiterAt(b, p, first, utf8, kind)) return {p, length, kind};
    }
}

ItemSpan ItemAt(const Odkaz& s, Pozice start)
{
    if (start > s.pocet) return {start, start - 1, start, Delimiter::End};
    const ItemEnd end = FindItemEnd(s.pole, static_cast<std::size_t>(start - 1), s.encoding == PageEncoding::Utf8);
    return {start, static_cast<Pozice>(end.at), static_cast<Pozice>(end.at + end.length) + 1, end.kind};
}

String255 ZjistiPolozku(const Odkaz& s)
{
    const Pozice length = std::min<Pozice>(s.uk2 - s.uk1 + 1, 255);
    if (length <= 0) return {};
    return String255(
        std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (s.uk1 - 1), static_cast<std::size_t>(length)));
}

}  // namespace citation
