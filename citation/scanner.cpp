// Item scanning. Delimiters: HTML whitespace (space, tab, line feed, form feed, carriage return)
// and the non-breaking space in its byte, UTF-8 and entity forms; "(", ")", ";", ">", "[", "]",
// "*", "^", "~", "#"; a "+" or "%" that begins an item right before a word; and "<", which starts
// markup when a letter, "/", "!" or "?" follows it.
#include "citation/scanner.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace citation {

namespace {

enum ByteClass : std::uint8_t {
    kItem,
    kWhitespace,
    kOther,
    kLess,       // "<": markup or a plain delimiter
    kAmpersand,  // "&": an entity for the non-breaking space, or an item byte
    kMark,       // "+", "%": apparatus marks, delimiters only at the start of an item, before a word
    kNbsp1250,   // 0xA0: the non-breaking space in Windows-1250, an item byte in UTF-8
    kUtf8Nbsp,   // 0xC2: starts the UTF-8 non-breaking space C2 A0
};

constexpr std::array<ByteClass, 256> MakeClasses()
{
    std::array<ByteClass, 256> t{};
    for (unsigned char c : std::string_view(" \t\n\f\r")) t[c] = kWhitespace;
    for (unsigned char c : std::string_view("();>[]*^~#")) t[c] = kOther;
    t['<'] = kLess;
    t['&'] = kAmpersand;
    t['+'] = kMark;
    t['%'] = kMark;
    t[0xA0] = kNbsp1250;
    t[0xC2] = kUtf8Nbsp;
    return t;
}
constexpr std::array<ByteClass, 256> kClasses = MakeClasses();

bool IsAsciiLetter(std::uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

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

// The end (0-based, exclusive) of the markup that starts with "<" at `at`.
std::size_t SkipMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (StartsWithNoCase(b, at, "<!--")) return SkipComment(b, at + 4);
    std::size_t tagEnd = Find(b, at + 1, '>');
    tagEnd = tagEnd < b.size() ? tagEnd + 1 : b.size();
    for (std::string_view name : kOpaqueElements) {
        if (!StartsWithNoCase(b, at + 1, name) || !EndsTagName(b, at + 1 + name.size())) continue;
        if (tagEnd >= 2 && b[tagEnd - 2] == '/') return tagEnd;  // written empty, "<a/>"
        // The content runs to the element's end tag, "</name" and its ">".
        for (std::size_t p = tagEnd;; ++p) {
            p = Find(b, p, '<');
            if (p >= b.size()) return b.size();
            if (p + 1 < b.size() && b[p + 1] == '/' && StartsWithNoCase(b, p + 2, name) &&
                EndsTagName(b, p + 2 + name.size())) {
                std::size_t close = Find(b, p + 2 + name.size(), '>');
                return close < b.size() ? close + 1 : b.size();
            }
        }
    }
    return tagEnd;
}

bool StartsMarkup(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 1 >= b.size()) return false;
    std::uint8_t c = b[at + 1];
    return IsAsciiLetter(c) || c == '/' || c == '!' || c == '?';
}

}  // namespace

bool DalsiPolozku(Odkaz& s)
{
    if (s.uk2 >= s.pocet) return false;
    const Pozice start = s.nextItem;
    if (start > s.pocet) return false;
    const auto b = s.pole;
    const bool utf8 = s.encoding == PageEncoding::Utf8;
    const std::size_t first = static_cast<std::size_t>(start - 1);
    for (std::size_t p = first; p < b.size(); ++p) {
        std::size_t length = 1;  // of the delimiter found at p
        Delimiter kind = Delimiter::Other;
        switch (kClasses[b[p]]) {
        case kItem:
            continue;
        case kWhitespace:
            kind = Delimiter::Whitespace;
            break;
        case kOther:
            if (b[p] == '[') kind = Delimiter::OpenBracket;
            break;
        case kLess:
            if (StartsMarkup(b, p)) {
                kind = Delimiter::Markup;
                length = SkipMarkup(b, p) - p;
            }
            break;
        case kAmpersand:
            length = NbspEntityLength(b, p);
            if (length == 0) continue;
            kind = Delimiter::Whitespace;
            break;
        case kMark: {
            // "+Iz", "%Mt", "++2S": marks of a cross-reference apparatus belong to no item.
            if (p != first) continue;
            std::size_t q = p + 1;
            while (q < b.size() && kClasses[b[q]] == kMark) ++q;
            if (!BeginsWord(b, q)) continue;
            break;
        }
        case kNbsp1250:
            if (utf8) continue;
            kind = Delimiter::Whitespace;
            break;
        case kUtf8Nbsp:
            if (!utf8 || p + 1 >= b.size() || b[p + 1] != 0xA0) continue;
            kind = Delimiter::Whitespace;
            length = 2;
            break;
        }
        s.uk1 = start;
        s.uk2 = static_cast<Pozice>(p);  // the 1-based position before the delimiter
        s.nextItem = static_cast<Pozice>(p + length) + 1;
        s.endedBy = kind;
        return true;
    }
    s.uk1 = start;
    s.uk2 = s.pocet;
    s.nextItem = s.pocet + 1;
    s.endedBy = Delimiter::End;
    return true;
}

String255 ZjistiPolozku(const Odkaz& s)
{
    const Pozice length = std::min<Pozice>(s.uk2 - s.uk1 + 1, 255);
    if (length <= 0) return {};
    return String255(std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (s.uk1 - 1),
                                      static_cast<std::size_t>(length)));
}

PageEncoding DetectPageEncoding(std::span<const std::uint8_t> input)
{
    if (input.size() >= 3 && input[0] == 0xEF && input[1] == 0xBB && input[2] == 0xBF) return PageEncoding::Utf8;
    const std::size_t top = std::min<std::size_t>(input.size(), 2048);
    const auto head = input.first(top);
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
