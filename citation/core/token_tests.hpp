// The token tests the rules apply to an item, in two implementations: Fast, the table lookups on
// views; and Reference, the String255 functions of the book table and Val as the rules write
// them. Both give the same answers; the tests compare them.
#pragma once

#include <optional>
#include <string_view>

#include "citation/core/bible_books.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/books.hpp"
#include "citation/core/parser.hpp"
#include "citation/core/tokens.hpp"
#include "plinto/text/czech_text.hpp"

namespace citation {

template <TokenTests T>
struct Tests;

template <>
struct Tests<TokenTests::Fast> {
    static const BookEntry* Entry(const Odkaz& s, std::string_view item) { return FormsOf(s).Find(item, s.encoding); }
    static bool Book(std::string_view item, PageEncoding e) { return IsBookAbbreviation(item, e); }
    static std::optional<BookId> TableBook(std::string_view item, PageEncoding e) { return BookOfAbbreviation(item, e); }
    static bool Number(std::string_view item) { return IsNumber(item); }
    static std::uint8_t Value(std::string_view text)
    {
        // Most chapters and verses are one to three digits: Val's answer without its parser.
        if (!text.empty() && text.size() <= 3) {
            unsigned v = 0;
            std::size_t i = 0;
            while (i < text.size() && IsDigit(static_cast<std::uint8_t>(text[i])))
                v = v * 10 + static_cast<unsigned>(text[i++] - '0');
            if (i == text.size()) return v <= 255 ? static_cast<std::uint8_t>(v) : 0;
        }
        std::uint32_t v = 0;
        return plinto::IntegerInRange(text, 255, v) ? static_cast<std::uint8_t>(v) : 0;
    }
};

template <>
struct Tests<TokenTests::Reference> {
    static const BookEntry* Entry(const Odkaz& s, std::string_view item) { return FormsOf(s).FindByScan(item, s.encoding); }
    static bool Book(std::string_view item, PageEncoding e)
    {
        if (e == PageEncoding::Windows1250) return JeToZkratka(String255(item));
        // In a UTF-8 page a byte above 0x7F left after the letters' conversion is no letter of
        // the table, though the Windows-1250 reading of it might be.
        const String255 plain = BaseLetters(item, e);
        for (std::size_t k = 0; k < plain.length(); ++k)
            if (plain[k] >= 0x80) return false;
        return JeToZkratka(plain);
    }
    static std::optional<BookId> TableBook(std::string_view item, PageEncoding e)
    {
        if (!Book(item, e)) return std::nullopt;
        return BookOfTableAbbreviation(BaseLetters(item, e).view());
    }
    static bool Number(std::string_view item) { return JeToCislo(String255(item)); }
    static std::uint8_t Value(std::string_view text) { return plinto::Val(String255(text)); }
};

// Whether an item names a book on its own: in the house table, or with forms beyond it in those.
template <TokenTests T>
bool NamesBook(const Odkaz& s, std::string_view item)
{
    if (!s.forms) return Tests<T>::Book(item, s.encoding);
    const BookEntry* e = Tests<T>::Entry(s, item);
    return e && e->book != kNoBook;
}

// A verse's number: its digits, also when a suffix follows them ("20b", "23n", "5nn", "3ab").
template <TokenTests T>
std::uint8_t VerseValue(std::string_view text)
{
    const VerseText v = ReadVerseText(text);
    if (T == TokenTests::Fast && v.digits > 0 && v.digits <= 3 && (v.suffix || v.digits == text.size()))
        return v.value <= 255 ? static_cast<std::uint8_t>(v.value) : 0;
    return Tests<T>::Value(v.suffix ? text.substr(0, v.digits) : text);
}

}  // namespace citation
