#include "citation/core/book_spans.hpp"

#include <algorithm>

#include "citation/core/byte_classes.hpp"
#include "citation/core/utf8.hpp"

namespace citation {

namespace {

std::string_view ItemText(const Odkaz& s, const ItemSpan& item)
{
    const Pozice length = std::min<Pozice>(item.last - item.first + 1, 255);
    if (length <= 0) return {};
    return {reinterpret_cast<const char*>(s.pole.data()) + (item.first - 1), static_cast<std::size_t>(length)};
}

// The next non-empty item from the position start, across empty items that whitespace ends;
// false when another delimiter comes first or no item is left.
bool NextAcrossWhitespace(const Odkaz& s, Pozice start, ItemSpan& item)
{
    for (;;) {
        if (start > s.pocet) return false;
        item = ItemAt(s, start);
        if (item.last >= item.first) return true;
        if (item.endedBy != Delimiter::Whitespace) return false;
        start = item.next;
    }
}

std::uint8_t At(const Odkaz& s, Pozice p) { return s.pole[static_cast<std::size_t>(p - 1)]; }

bool IsAsciiWhitespace(std::uint8_t c) { return kWhitespaceBytes.find(static_cast<char>(c)) != std::string_view::npos; }

// The first position of the whitespace delimiter that ends at p (a byte, a non-breaking space in
// the page's encoding, or its entity), or 0.
Pozice WhitespaceEndingAt(const Odkaz& s, Pozice p)
{
    if (p < 1) return 0;
    const std::uint8_t c = At(s, p);
    if (IsAsciiWhitespace(c)) return p;
    if (c == kNbsp1250Byte) {
        if (s.encoding == PageEncoding::Windows1250) return p;
        return p >= 2 && At(s, p - 1) == kUtf8NbspLead ? p - 1 : 0;
    }
    if (c == ';' && p >= 6) {
        std::string_view e(reinterpret_cast<const char*>(s.pole.data()) + (p - 6), 6);
        std::string lower(e);
        for (char& ch : lower) ch = static_cast<char>((ch >= 'A' && ch <= 'Z') ? ch | 0x20 : ch);
        if (lower == "&nbsp;" || lower == "&#160;" || lower == "&#xa0;") return p - 5;
    }
    return 0;
}

}  // namespace

int NumeralValue(std::string_view item)
{
    if (item.empty() || item.size() > 4) return 0;
    const bool digit = item[0] >= '1' && item[0] <= '5';
    if (item.size() == 1) return digit ? item[0] - '0' : 0;
    // Every numeral of two bytes or more ends with its period: most items here ("Iz", "1,") do not.
    if (item.back() != '.') return 0;
    if (item.size() == 2 && digit) return item[0] - '0';
    constexpr std::string_view kRoman[] = {"I.", "II.", "III.", "IV.", "V."};
    for (std::size_t n = 0; n < std::size(kRoman); ++n)
        if (item == kRoman[n]) return static_cast<int>(n + 1);
    return 0;
}

bool StartsNumberedBook(const Odkaz& s, std::string_view numeral, EntryLookup find)
{
    const int n = NumeralValue(numeral);
    if (n == 0 || s.endedBy != Delimiter::Whitespace || !FormsOf(s).HasNumberedForms()) return false;
    if (!s.forms && s.nextItem <= s.pocet) {
        // The table's numbered books are written with a capital ("2 Pt", "1 K"): after most
        // numerals here a lower-case word or a number follows, which begins none.
        const std::uint8_t c = At(s, s.nextItem);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return false;
    }
    ItemSpan next;
    if (!NextAcrossWhitespace(s, s.nextItem, next)) return false;
    const BookEntry* e = find(s, ItemText(s, next));
    return e && e->numbered[static_cast<std::size_t>(n - 1)] != kNoBook;
}

Pozice NumeralBefore(const Odkaz& s, Pozice stemStart, const BookEntry& stem, int& number)
{
    Pozice p = stemStart - 1;
    bool whitespace = false;
    while (const Pozice w = WhitespaceEndingAt(s, p)) {
        p = w - 1;
        whitespace = true;
    }
    // The page's text begins after a byte-order mark.
    const Pozice first = 1 + static_cast<Pozice>(ByteOrderMarkLength(s.pole.data(), s.pole.size()));
    if (!whitespace || p < first) return 0;
    // The numeral ends at p ("1", "1.", "I.", "II.", "III.") and is an item of its own.
    for (Pozice start = std::max<Pozice>(p - 3, first); start <= p; ++start) {
        if (start > first) {
            const std::uint8_t before = At(s, start - 1);
            const bool delimiter = IsAsciiWhitespace(before) ||
                kOtherDelimiterBytes.find(static_cast<char>(before)) != std::string_view::npos || before == kLessThan ||
                WhitespaceEndingAt(s, start - 1) != 0;
            if (!delimiter) continue;
        }
        const ItemSpan item = ItemAt(s, start);
        if (item.last != p || item.endedBy != Delimiter::Whitespace) continue;
        const int n = NumeralValue(ItemText(s, item));
        if (n == 0 || stem.numbered[static_cast<std::size_t>(n - 1)] == kNoBook) continue;
        ItemSpan next;
        if (!NextAcrossWhitespace(s, item.next, next) || next.first != stemStart) continue;
        if (start < s.od) return 0;  // already inside an anchor
        number = n;
        return start;
    }
    return 0;
}

const FormContinuation* ContinuationAfter(const Odkaz& s, const BookEntry& lead, ItemSpan& last)
{
    if (lead.continuations.empty() || s.endedBy != Delimiter::Whitespace) return nullptr;
    for (const FormContinuation& c : lead.continuations) {
        std::string_view words = c.words;
        Pozice start = s.nextItem;
        bool spelled = true;
        while (spelled && !words.empty()) {
            const std::size_t space = words.find(' ');
            const std::string_view word = words.substr(0, space);
            words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
            ItemSpan item;
            char plain[64];
            if (!NextAcrossWhitespace(s, start, item)) {
                spelled = false;
                break;
            }
            const std::size_t n = BaseLettersInto(ItemText(s, item), s.encoding, plain, sizeof plain);
            spelled = std::string_view(plain, std::min(n, sizeof plain)) == word && n <= sizeof plain &&
                (words.empty() || item.endedBy == Delimiter::Whitespace);
            start = item.next;
            last = item;
        }
        if (spelled) return &c;
    }
    return nullptr;
}

}  // namespace citation
