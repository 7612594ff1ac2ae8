// The book forms of the chosen families as the parser and the fast skip look them up: one hash
// table of plain forms for each page encoding, and the start pairs of those forms.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "citation/core/bible_books.hpp"
#include "citation/core/book_forms.hpp"
#include "citation/core/books.hpp"
#include "citation/core/odkaz.hpp"

namespace citation {

inline constexpr BookId kNoBook = 0xFF;

// A form of several words after its first: the rest in plain letters, one space between words.
struct FormContinuation {
    std::string words;
    BookId book = kNoBook;
};

// The rest of numbered forms of several words after their second: "Korintskym" of "1. list
// Korintským" and "2 list Korintským", the books after 1 to 5.
struct NumberedContinuation {
    std::string words;
    std::array<BookId, 5> numbered{kNoBook, kNoBook, kNoBook, kNoBook, kNoBook};
};

// What one plain form names. A form may name a book on its own, be the rest of numbered books
// ("Kor" after "1 " or "2. "), begin forms of several words ("Píseň" of "Píseň písní"), and be
// the second word of numbered forms of several words ("list" of "1. list Korintským").
struct BookEntry {
    std::string key;
    BookId book = kNoBook;
    Everyday everyday = Everyday::No;
    bool fromTable = false;  // a house-table form: its page is its own name, as the table has it
    std::array<BookId, 5> numbered{kNoBook, kNoBook, kNoBook, kNoBook, kNoBook};  // after 1 to 5
    std::vector<FormContinuation> continuations;
    std::vector<NumberedContinuation> numberedContinuations;

    bool Numbered() const
    {
        for (BookId b : numbered)
            if (b != kNoBook) return true;
        return false;
    }
};

// For each first two bytes of an item, the most bytes an item that begins with them may take
// and still be a form (with an abbreviation's period, "Iz."), or hold a form's letters before a
// digit ("Gn1:2"); 0 where no form begins with them. A form of n letters takes at most n bytes in Windows-1250, 2n in UTF-8.
class BookStartLengths {
public:
    std::uint8_t Longest(std::uint8_t first, std::uint8_t second) const { return bytes_[first * 256u + second]; }
    // For each first byte, which of the next eight bytes may end the letters of a form that begins
    // with it: bit k for byte k + 1; 0xFF where a form may take eight bytes or more, which lets
    // every item through.
    const std::array<std::uint8_t, 256>& StopWindows() const { return windows_; }
    void Allow(std::uint8_t first, std::uint8_t second, std::uint8_t bytes)
    {
        std::uint8_t& b = bytes_[first * 256u + second];
        if (bytes > b) b = bytes;
        const unsigned window = bytes >= 8 ? 0xFF : (1u << bytes) - 1;
        windows_[first] = static_cast<std::uint8_t>(windows_[first] | window);
    }

private:
    alignas(64) std::array<std::uint8_t, 256> windows_{};
    std::array<std::uint8_t, 65536> bytes_{};
};
BookStartLengths StartLengthsOf(std::span<const std::string> plainForms, PageEncoding encoding);

class BookForms {
public:
    // The families in order (the earlier wins), the user's forms before them all. Without
    // pagelessBooks a form of a book that has no page on the site (Jude) names no book, though it
    // still keeps a later family from reading it as another.
    BookForms(std::span<const BookFamily* const> families, std::span<const UserBookForm> user, bool pagelessBooks);

    // The entry of an item, or nullptr: by hash, and (the reference path's) by a scan of all entries.
    const BookEntry* Find(std::string_view item, PageEncoding encoding) const;
    const BookEntry* FindByScan(std::string_view item, PageEncoding encoding) const;
    const BookStartPairs& StartPairs(PageEncoding encoding) const { return table(encoding).pairs; }
    // The same pairs with the lengths of the forms that begin with them; with the table, those of
    // its abbreviations too.
    const BookStartLengths& StartLengths(PageEncoding encoding) const { return *table(encoding).lengths; }
    // Whether some form is a numbered book's rest, so that "1 " or "II. " before an item may be
    // a book's number.
    bool HasNumberedForms() const { return numbered_; }
    // A number no other BookForms of the process has had, from 1 on: what a memo of answers from
    // these forms keys them by, as a later object may take this one's address.
    std::uint64_t Serial() const { return serial_; }

private:
    // A slot of the hash table: a plain key's bytes as KeyWords packs them, its length and its
    // entry's index + 1 (0 for an empty slot).
    struct Slot {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::uint32_t length = 0;
        std::uint32_t entry = 0;
    };
    struct Table {
        std::vector<BookEntry> entries;
        std::vector<Slot> slots;
        unsigned slotBits = 0;  // the slots are 2 to this power
        BookStartPairs pairs;
        std::unique_ptr<BookStartLengths> lengths;
        std::size_t longest = 0;
    };
    const Table& table(PageEncoding e) const { return tables_[e == PageEncoding::Utf8 ? 1 : 0]; }
    Table tables_[2];
    bool numbered_ = false;
    std::uint64_t serial_;
};

// A UTF-8 text in Windows-1250, or nullopt when it is no valid UTF-8 or holds a character that
// code page lacks.
std::optional<std::string> ToWindows1250(std::string_view utf8);

// A UTF-8 text with its small letters made capitals: a to z, and the letters with diacritics of
// Latin-1 and of Latin Extended-A ("Žalm" → "ŽALM", "Píseň písní" → "PÍSEŇ PÍSNÍ"). A family
// read in capitals registers its forms so too.
std::string Capitals(std::string_view utf8);

// The house table's forms alone. The conversion's own table lookups answer for its books; these
// answer what they do not: the numbered books written with the number apart ("2 Pt").
const BookForms& TableForms();
// The forms the conversion looks numbered and several-word books up in: its own, or the table's.
inline const BookForms& FormsOf(const Odkaz& s) { return s.forms ? *s.forms : TableForms(); }

// The book forms for a families list and a user's TSV text, shared and kept for reuse; throws
// BookFormsError. The table alone gives nullptr: the conversion's own table serves it.
std::shared_ptr<const BookForms> BookFormsFor(std::string_view families, std::string_view userTsv, bool pagelessBooks);

}  // namespace citation
