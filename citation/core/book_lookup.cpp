#include "citation/core/book_lookup.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "plinto/text/code_pages.hpp"

namespace citation {

std::optional<std::string> ToWindows1250(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<std::uint8_t>(utf8[i]);
        char32_t cp;
        std::size_t length;
        if (c < 0x80) {
            cp = c;
            length = 1;
        } else if (c >= 0xC2 && c < 0xE0) {
            cp = c & 0x1Fu;
            length = 2;
        } else if (c >= 0xE0 && c < 0xF0) {
            cp = c & 0x0Fu;
            length = 3;
        } else {
            return std::nullopt;
        }
        if (i + length > utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto d = static_cast<std::uint8_t>(utf8[i + k]);
            if ((d & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        i += length;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        const std::optional<std::uint8_t> b = plinto::Windows1250ByteOf(cp);
        if (!b) return std::nullopt;
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

namespace {

// The plain key of a UTF-8 text in one encoding's table; nullopt where that encoding cannot
// write it.
std::optional<std::string> KeyOf(std::string_view utf8, PageEncoding encoding)
{
    std::string key;
    if (encoding == PageEncoding::Utf8) {
        AppendBaseLetters(key, utf8, encoding);
    } else {
        const std::optional<std::string> bytes = ToWindows1250(utf8);
        if (!bytes) return std::nullopt;
        AppendBaseLetters(key, *bytes, encoding);
    }
    return key;
}

std::vector<std::string_view> Words(std::string_view form)
{
    std::vector<std::string_view> words;
    while (!form.empty()) {
        const std::size_t space = form.find(' ');
        if (space != 0) words.push_back(form.substr(0, space));
        if (space == std::string_view::npos) break;
        form.remove_prefix(space + 1);
    }
    return words;
}

std::uint64_t Hash(std::string_view key)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : key) h = (h ^ c) * 0x100000001B3ull;
    return h ^ (h >> 29);
}

constexpr std::string_view kRoman[5] = {"I", "II", "III", "IV", "V"};

// One form to register, in UTF-8 words.
struct Registration {
    std::string_view form;
    BookId book;
    Everyday everyday;
    bool fromTable;
};

class Builder {
public:
    explicit Builder(PageEncoding encoding) : encoding_(encoding) {}

    void Add(const Registration& r)
    {
        const std::vector<std::string_view> words = Words(r.form);
        if (words.empty()) return;
        const std::string_view first = words[0];
        if (words.size() >= 2 && first.size() == 1 && first[0] >= '1' && first[0] <= '5') {
            const int n = first[0] - '0';
            std::string rest(words[1]);
            for (std::size_t w = 2; w < words.size(); ++w) (rest += ' ') += words[w];
            if (words.size() > 2) return;  // a numbered form of several words is not offered (the TSV refuses it)
            if (BookEntry* stem = Entry(rest)) {
                if (stem->numbered[n - 1] == kNoBook) stem->numbered[n - 1] = r.book;
                numbered_ = true;
            }
            // Written against the rest: "1Kor", "1.Kor", "I.Kor".
            for (const std::string& glued :
                 {std::string(first) + rest, std::string(first) + "." + rest, std::string(kRoman[n - 1]) + "." + rest})
                SetBook(glued, {glued, r.book, Everyday::No, false});
            return;
        }
        if (words.size() == 1) {
            SetBook(first, r);
            // A numbered form of the table ("1K", "3Jan") is also written with its number apart:
            // "1 K", "1. K", "I. K".
            if (r.fromTable && first.size() >= 2 && first[0] >= '1' && first[0] <= '5') {
                if (BookEntry* stem = Entry(first.substr(1))) {
                    BookId& b = stem->numbered[static_cast<std::size_t>(first[0] - '1')];
                    if (b == kNoBook) b = r.book;
                    numbered_ = true;
                }
            }
            return;
        }
        BookEntry* lead = Entry(first);
        if (!lead) return;
        std::string rest;
        for (std::size_t w = 1; w < words.size(); ++w) {
            const std::optional<std::string> key = KeyOf(words[w], encoding_);
            if (!key) return;
            if (w > 1) rest += ' ';
            rest += *key;
        }
        for (const FormContinuation& c : lead->continuations)
            if (c.words == rest) return;
        lead->continuations.push_back({rest, r.book});
    }

    // Books without a page name nothing; the entries that then name nothing go.
    void Finish(bool pagelessBooks, std::vector<BookEntry>& entries, bool& numbered)
    {
        auto linkable = [pagelessBooks](BookId b) { return b == kNoBook || pagelessBooks || !Books()[b].page.empty(); };
        for (BookEntry& e : entries_) {
            if (!linkable(e.book)) e.book = kNoBook;
            for (BookId& b : e.numbered)
                if (!linkable(b)) b = kNoBook;
            std::erase_if(e.continuations, [&](const FormContinuation& c) { return !linkable(c.book); });
            if (e.book != kNoBook || e.Numbered() || !e.continuations.empty()) entries.push_back(std::move(e));
        }
        numbered = numbered_;
    }

private:
    BookEntry* Entry(std::string_view utf8)
    {
        const std::optional<std::string> key = KeyOf(utf8, encoding_);
        if (!key || key->empty()) return nullptr;
        auto [it, added] = index_.try_emplace(*key, entries_.size());
        if (added) {
            entries_.emplace_back();
            entries_.back().key = *key;
        }
        return &entries_[it->second];
    }
    void SetBook(std::string_view utf8, const Registration& r)
    {
        BookEntry* e = Entry(utf8);
        if (!e || e->book != kNoBook) return;
        e->book = r.book;
        e->everyday = r.everyday;
        e->fromTable = r.fromTable;
    }

    PageEncoding encoding_;
    std::vector<BookEntry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
    bool numbered_ = false;
};

}  // namespace

BookForms::BookForms(std::span<const BookFamily> families, std::span<const UserBookForm> user, bool pagelessBooks)
{
    for (PageEncoding encoding : {PageEncoding::Windows1250, PageEncoding::Utf8}) {
        Builder builder(encoding);
        for (const UserBookForm& f : user)
            if (const std::optional<BookId> book = BookByOsis(f.osis)) builder.Add({f.form, *book, Everyday::No, false});
        for (BookFamily family : families) {
            if (family == BookFamily::Table) {
                for (const TableAbbreviation& a : TableAbbreviations()) builder.Add({a.plain, a.book, Everyday::No, true});
                continue;
            }
            for (const BookFormRecord& r : FamilyForms(family)) builder.Add({r.form, *BookByOsis(r.osis), r.everyday, false});
        }
        Table& t = tables_[encoding == PageEncoding::Utf8 ? 1 : 0];
        bool numbered = false;
        builder.Finish(pagelessBooks, t.entries, numbered);
        numbered_ = numbered_ || numbered;
        std::size_t size = 16;
        while (size < 4 * t.entries.size()) size *= 2;
        t.slots.assign(size, 0);
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < t.entries.size(); ++i) {
            const std::string& key = t.entries[i].key;
            std::size_t slot = Hash(key) & (size - 1);
            while (t.slots[slot] != 0) slot = (slot + 1) & (size - 1);
            t.slots[slot] = static_cast<std::uint32_t>(i + 1);
            t.longest = std::max(t.longest, key.size());
            keys.push_back(key);
        }
        t.pairs = StartPairsOf(keys, encoding);
        // The skip asks the lengths in place of IsBookAbbreviation too, which knows all 75.
        if (std::find(families.begin(), families.end(), BookFamily::Table) != families.end())
            for (const TableAbbreviation& a : TableAbbreviations()) keys.emplace_back(a.plain);
        t.lengths = std::make_unique<BookStartLengths>(StartLengthsOf(keys, encoding));
    }
}

BookStartLengths StartLengthsOf(std::span<const std::string> plainForms, PageEncoding encoding)
{
    std::map<std::size_t, std::vector<std::string>> byLength;
    for (const std::string& form : plainForms)
        if (!form.empty()) byLength[form.size()].push_back(form);
    BookStartLengths lengths;
    // The first bytes any form begins with, so that each length's pairs are looked for in those rows only.
    const BookStartPairs any = StartPairsOf(plainForms, encoding);
    std::vector<unsigned> rows;
    for (unsigned first = 0; first < 256; ++first)
        for (unsigned second = 0; second < 256; ++second)
            if (any.Allows(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second))) {
                rows.push_back(first);
                break;
            }
    const std::size_t perLetter = encoding == PageEncoding::Utf8 ? 2 : 1;
    for (const auto& [letters, forms] : byLength) {
        const BookStartPairs pairs = StartPairsOf(forms, encoding);
        const auto bytes = static_cast<std::uint8_t>(std::min<std::size_t>(letters * perLetter, 255));
        for (unsigned first : rows)
            for (unsigned second = 0; second < 256; ++second)
                if (pairs.Allows(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)))
                    lengths.Allow(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second), bytes);
    }
    return lengths;
}

const BookEntry* BookForms::Find(std::string_view item, PageEncoding encoding) const
{
    const Table& t = table(encoding);
    if (item.empty() || item.size() > 2 * t.longest) return nullptr;
    char plain[64];
    const std::size_t n = BaseLettersInto(item, encoding, plain, std::min(t.longest, sizeof plain));
    if (n > t.longest) return nullptr;
    const std::string_view key(plain, n);
    const std::size_t mask = t.slots.size() - 1;
    for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t i = t.slots[slot];
        if (i == 0) return nullptr;
        if (t.entries[i - 1].key == key) return &t.entries[i - 1];
    }
}

const BookEntry* BookForms::FindByScan(std::string_view item, PageEncoding encoding) const
{
    const String255 plain = BaseLetters(item, encoding);
    for (const BookEntry& e : table(encoding).entries)
        if (e.key == plain.view()) return &e;
    return nullptr;
}

const BookForms& TableForms()
{
    static const BookForms forms(std::array{BookFamily::Table}, {}, false);
    return forms;
}

std::shared_ptr<const BookForms> BookFormsFor(std::string_view families, std::string_view userTsv, bool pagelessBooks)
{
    const std::vector<BookFamily> list = ParseFamilies(families);
    const std::vector<UserBookForm> user = ParseBookFormsTsv(userTsv);
    if (user.empty() && list.size() == 1 && list[0] == BookFamily::Table) return nullptr;
    // Each run of the program asks for the same forms again and again: build them once.
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::string, bool>, std::shared_ptr<const BookForms>> cache;
    std::string families_key;
    for (BookFamily f : list) (families_key += FamilyName(f)) += ',';
    auto key = std::make_tuple(std::move(families_key), std::string(userTsv), pagelessBooks);
    const std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= 16) cache.clear();
        it = cache.emplace(std::move(key), std::make_shared<const BookForms>(list, user, pagelessBooks)).first;
    }
    return it->second;
}

}  // namespace citation
