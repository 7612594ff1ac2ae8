/*
 * Builds, for each page encoding, a hash table from the plain letters of a book's written form to
 * what that form names, and answers lookups of page items in it. The constructor of BookForms
 * lines the forms up in order of precedence, a Builder turns them into entries in which the first
 * form to claim a place keeps it, and Finish strips the books that may not link. Slots, start
 * pairs and lengths are then derived from the entries that remain, so they must come after Finish.
 * Nothing in a table changes after construction, and BookFormsFor shares the finished objects
 * between callers.
 */
#include "citation/core/book_lookup.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "citation/core/lexicon.hpp"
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
            // Stray continuation bytes, C0 and C1, and the leads of four-byte sequences end here;
            // the last write characters past U+FFFF, which the code page does not have.
            return std::nullopt;
        }
        // Tested before the loop below, which would otherwise read past the end of a text cut off
        // inside a character.
        if (i + length > utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto d = static_cast<std::uint8_t>(utf8[i + k]);
            if ((d & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then
            // 0x20AC.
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
        // AppendBaseLetters reads bytes in the page's own encoding, so a form is recoded first.
        // One that the code page cannot write is missing from that table only; the UTF-8 table
        // still gets it.
        const std::optional<std::string> bytes = ToWindows1250(utf8);
        if (!bytes) return std::nullopt;
        AppendBaseLetters(key, *bytes, encoding);
    }
    return key;
}

// Splits at spaces without giving empty words: " 1  Kor" yields "1" and "Kor". The words are views
// into form, whose text has to outlive them.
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

}  // namespace

std::string Capitals(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(utf8[i]);
        if (c >= 'a' && c <= 'z') {
            out.push_back(static_cast<char>(c - 0x20));
            continue;
        }
        // Only the leads C2 to C5, which write U+0080 to U+017F, are decoded. Anything else is
        // copied byte by byte, so longer sequences pass through unchanged.
        if (c < 0xC2 || c > 0xC5 || i + 1 >= utf8.size()) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // In Latin Extended-A small and capital letters alternate, but which of them is odd
        // changes between the ranges, hence the two parity tests. For "ž", C5 BE gives 0x17E,
        // which is even in its range and becomes 0x17D, written C5 BD.
        char32_t cp = ((c & 0x1Fu) << 6) | (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3Fu);
        if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
            cp -= 0x20;  // á → Á
        else if (((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) && cp % 2 == 1)
            cp -= 1;  // č → Č, š → Š
        else if (((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) && cp % 2 == 0)
            cp -= 1;  // ň → Ň, ž → Ž
        // The capital also lies between U+0080 and U+017F, so two bytes are enough and the text
        // keeps its length.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        ++i;
    }
    return out;
}

namespace {

// A key of up to 16 bytes in two words, read within its bytes: its first and last eight, four,
// or its first, middle and last byte. Together with the length they tell every such key from
// every other; a longer key's are compared whole as well.
struct KeyWords {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
};

// The two reads may overlap but stay inside the key: of five bytes, head takes the first four and
// tail the last four. The byte order of the machine does not matter, since keys and items are
// packed by this same function.
inline KeyWords KeyWordsOf(const char* key, std::size_t n)
{
    KeyWords w;
    if (n >= 8) {
        std::memcpy(&w.head, key, 8);
        std::memcpy(&w.tail, key + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, key, 4);
        std::memcpy(&tail, key + n - 4, 4);
        w.head = head;
        w.tail = tail;
    } else if (n > 0) {
        // For one to three bytes the middle or last byte may repeat another: "Iz" packs as I, z,
        // z. "a" and "aa" therefore give the same words, and only the length tells them apart.
        w.head = static_cast<std::uint64_t>(static_cast<std::uint8_t>(key[0])) |
            (static_cast<std::uint64_t>(static_cast<std::uint8_t>(key[n / 2])) << 8) |
            (static_cast<std::uint64_t>(static_cast<std::uint8_t>(key[n - 1])) << 16);
    }
    return w;
}

// Whether every byte of a key of up to 16 bytes, as its words hold them, is ASCII.
inline bool AllAscii(KeyWords w) { return ((w.head | w.tail) & 0x8080808080808080ull) == 0; }

// Takes the top bits of the product as the slot. bits must be at least 1, as a shift by 64 is
// undefined; the constructor starts at 4.
inline std::size_t SlotOf(KeyWords w, std::size_t n, unsigned bits)
{
    const std::uint64_t h = (w.head * 0x9E3779B97F4A7C15ull) ^ (w.tail * 0xC2B2AE3D27D4EB4Full) ^ n;
    return static_cast<std::size_t>((h * 0xFF51AFD7ED558CCDull) >> (64 - bits));
}

// One form to register, in UTF-8 words.
struct Registration {
    // A view only: the text stays with the families, the user's list or the constructor's own
    // strings, which must live until the last Add.
    std::string_view form;
    BookId book;
    Everyday everyday;
    bool fromTable;
};

// Collects the entries of one encoding. Every place for a book is filled only while it is empty,
// so the order of the Add calls is the precedence of the forms. Finish comes once, after the last
// Add, because it moves the entries out.
class Builder {
public:
    explicit Builder(PageEncoding encoding) : encoding_(encoding) {}

    // A form takes one of three ways. "2 Kor" is filed under "Kor" as the book after 2, and under
    // its glued spellings; a single word names its book directly; "Píseň písní" is filed under its
    // first word, with the rest as a continuation.
    void Add(const Registration& r)
    {
        const std::vector<std::string_view> words = Words(r.form);
        if (words.empty()) return;
        const std::string_view first = words[0];
        if (words.size() >= 2 && first.size() == 1 && first[0] >= '1' && first[0] <= '5') {
            const int n = first[0] - '0';
            const std::string_view second = words[1];
            // Worked out before any entry is touched, so a form with a later word the encoding
            // cannot write registers nothing. An empty result means the form has just two words.
            const std::optional<std::string> after = ContinuationKey(words, 2);
            if (!after) return;
            if (BookEntry* stem = Entry(second)) {
                if (after->empty()) {
                    if (stem->numbered[n - 1] == kNoBook) stem->numbered[n - 1] = r.book;
                } else {
                    NumberedContinuation& c = NumberedAfter(*stem, *after);
                    if (c.numbered[n - 1] == kNoBook) c.numbered[n - 1] = r.book;
                }
                numbered_ = true;
            }
            // Written against the rest: "1Kor", "1.Kor", "I.Kor"; "1.list Korintským".
            for (const std::string& glued :
                 {std::string(first) + std::string(second), std::string(first) + "." + std::string(second),
                  std::string(kRomanNumerals[n - 1]) + "." + std::string(second)}) {
                // The glued spellings are entries of their own, registered as no everyday word
                // whatever the form itself is marked: with its number attached, "1Kor" is no
                // longer the bare word.
                if (after->empty())
                    SetBook(glued, {glued, r.book, Everyday::No, false});
                else if (BookEntry* lead = Entry(glued))
                    Continue(*lead, *after, r.book);
            }
            return;
        }
        if (words.size() == 1) {
            SetBook(first, r);
            // A numbered form of the table ("1K", "3Jan") is also written with its number apart:
            // "1 K", "1. K", "I. K".
            if (r.fromTable && first.size() >= 2 && first[0] >= '1' && first[0] <= '5') {
                // "3Jan" is filed under "Jan" as the book after 3, unless an earlier form has
                // taken that place.
                if (BookEntry* stem = Entry(first.substr(1))) {
                    BookId& b = stem->numbered[static_cast<std::size_t>(first[0] - '1')];
                    if (b == kNoBook) b = r.book;
                    numbered_ = true;
                }
            }
            return;
        }
        const std::optional<std::string> rest = ContinuationKey(words, 1);
        if (!rest) return;
        if (BookEntry* lead = Entry(first)) Continue(*lead, *rest, r.book);
    }

    // Books without a page name nothing; the entries that then name nothing go.
    void Finish(bool pagelessBooks, std::vector<BookEntry>& entries, bool& numbered)
    {
        // kNoBook has to be tested first: it marks an empty place and is no index into Books().
        auto linkable = [pagelessBooks](BookId b) { return b == kNoBook || pagelessBooks || !Books()[b].page.empty(); };
        for (BookEntry& e : entries_) {
            // Books without a page are cleared here and not refused in Add, because until now they
            // had to hold their places against later forms.
            if (!linkable(e.book)) e.book = kNoBook;
            for (BookId& b : e.numbered)
                if (!linkable(b)) b = kNoBook;
            std::erase_if(e.continuations, [&](const FormContinuation& c) { return !linkable(c.book); });
            for (NumberedContinuation& c : e.numberedContinuations)
                for (BookId& b : c.numbered)
                    if (!linkable(b)) b = kNoBook;
            std::erase_if(e.numberedContinuations, [](const NumberedContinuation& c) {
                return std::all_of(c.numbered.begin(), c.numbered.end(), [](BookId b) { return b == kNoBook; });
            });
            // An entry that names nothing would still widen the start pairs and lengths made from
            // these entries, and let more items through to a lookup. Moving the others out shifts
            // their positions, so index_ no longer fits them.
            if (e.book != kNoBook || e.Numbered() || !e.continuations.empty() || !e.numberedContinuations.empty())
                entries.push_back(std::move(e));
        }
        // Set while forms were added, before books were cleared, so true means only that a
        // numbered book is possible; the entry itself decides.
        numbered = numbered_;
    }

private:
    // The plain words of a form from its word `from` on, one space between them; nullopt where
    // the encoding cannot write one.
    std::optional<std::string> ContinuationKey(std::span<const std::string_view> words, std::size_t from) const
    {
        std::string rest;
        for (std::size_t w = from; w < words.size(); ++w) {
            const std::optional<std::string> key = KeyOf(words[w], encoding_);
            if (!key) return std::nullopt;
            if (w > from) rest += ' ';
            rest += *key;
        }
        return rest;
    }
    static void Continue(BookEntry& lead, const std::string& rest, BookId book)
    {
        // The same rest keeps its first book. The order of the list matters too: ContinuationAfter
        // returns the first continuation the page spells out, so where one begins another, the one
        // registered earlier wins.
        for (const FormContinuation& c : lead.continuations)
            if (c.words == rest) return;
        lead.continuations.push_back({rest, book});
    }
    static NumberedContinuation& NumberedAfter(BookEntry& stem, const std::string& rest)
    {
        for (NumberedContinuation& c : stem.numberedContinuations)
            if (c.words == rest) return c;
        return stem.numberedContinuations.emplace_back(NumberedContinuation{rest, {kNoBook, kNoBook, kNoBook, kNoBook, kNoBook}});
    }

    // Finds or makes the entry of a word; nullptr when the encoding cannot write it or no plain
    // letters are left. The pointer holds only until the next call, which may grow entries_ and
    // move them.
    BookEntry* Entry(std::string_view utf8)
    {
        const std::optional<std::string> key = KeyOf(utf8, encoding_);
        if (!key || key->empty()) return nullptr;
        // The index stored is the position the new entry is about to take, so the entry must be
        // appended at once when the key is new.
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
        // An entry may already exist without a book, as the stem of numbered forms or the start of
        // longer ones. The flags are set together with the book, so they describe the form that
        // won: a user's "Jan" stays Everyday::No even if a family marks it otherwise.
        if (!e || e->book != kNoBook) return;
        e->book = r.book;
        e->everyday = r.everyday;
        e->fromTable = r.fromTable;
    }

    PageEncoding encoding_;
    std::vector<BookEntry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    bool numbered_ = false;
};

}  // namespace

BookForms::BookForms(std::span<const BookFamily* const> families, std::span<const UserBookForm> user, bool pagelessBooks)
{
    static std::atomic<std::uint64_t> made{0};
    serial_ = ++made;
    // The forms in the order they register in, the same for both encodings.
    std::vector<Registration> forms;
    // A deque, because forms keeps views of these strings: appending to it leaves the earlier ones
    // where they are, while a growing vector would move them, and short strings hold their text
    // inside themselves.
    std::deque<std::string> capitals;
    // The user's forms go first and so win over those of every family.
    for (const UserBookForm& f : user)
        if (const std::optional<BookId> book = BookByOsis(f.osis)) forms.push_back({f.form, *book, Everyday::No, false});
    for (const BookFamily* family : families) {
        if (family->houseTable)
            for (const TableAbbreviation& a : TableAbbreviations()) forms.push_back({a.plain, a.book, Everyday::No, true});
        for (const BookFormRecord& r : family->forms) {
            // Dereferenced without a test, so each record of a family must carry a code that
            // BookByOsis knows.
            const BookId book = *BookByOsis(r.osis);
            forms.push_back({r.form, book, r.everyday, false});
            // A form that has no small letters gives the same key again, and the second
            // registration finds its place taken.
            if (family->capitals) forms.push_back({capitals.emplace_back(Capitals(r.form)), book, r.everyday, false});
        }
    }
    for (PageEncoding encoding : {PageEncoding::Windows1250, PageEncoding::Utf8}) {
        Builder builder(encoding);
        for (const Registration& r : forms) builder.Add(r);
        Table& t = tables_[encoding == PageEncoding::Utf8 ? 1 : 0];
        bool numbered = false;
        builder.Finish(pagelessBooks, t.entries, numbered);
        numbered_ = numbered_ || numbered;
        // At least 16 slots, and at least twice as many as entries: 100 entries get 256. Half the
        // slots or more stay empty, which is what ends the probing in Find.
        t.slotBits = 4;
        while ((std::size_t{1} << t.slotBits) < 2 * t.entries.size()) ++t.slotBits;
        const std::size_t size = std::size_t{1} << t.slotBits;
        t.slots.assign(size, Slot{});
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < t.entries.size(); ++i) {
            const std::string& key = t.entries[i].key;
            const KeyWords w = KeyWordsOf(key.data(), key.size());
            // The keys are distinct, since the Builder keeps one entry for each, so only a free
            // slot has to be found. The mask wraps the walk round the end, as the size is a power
            // of two.
            std::size_t slot = SlotOf(w, key.size(), t.slotBits);
            while (t.slots[slot].entry != 0) slot = (slot + 1) & (size - 1);
            t.slots[slot] = {w.head, w.tail, static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(i + 1)};
            t.longest = std::max(t.longest, key.size());
            keys.push_back(key);
        }
        // Taken before the abbreviations of the table are added to keys below: Find uses these
        // pairs to refuse items, and they need to cover only the entries it can return.
        t.pairs = StartPairsOf(keys, encoding);
        // The skip asks the lengths in place of IsBookAbbreviation too, which knows all 75.
        if (std::any_of(families.begin(), families.end(), [](const BookFamily* f) { return f->houseTable; }))
            for (const TableAbbreviation& a : TableAbbreviations()) keys.emplace_back(a.plain);
        t.lengths = std::make_unique<BookStartLengths>(StartLengthsOf(keys, encoding));
        // A numbered title whose first word is in lower case ("1 list Korintským") begins at its
        // number: a digit alone before whitespace.
        const bool titles =
            std::any_of(t.entries.begin(), t.entries.end(), [](const BookEntry& e) { return !e.numberedContinuations.empty(); });
        // The lengths are looked up by two bytes, so a longer delimiter counts by its first: the
        // lead byte of a UTF-8 non-breaking space, or the ampersand of an entity.
        const std::uint8_t nbsp = encoding == PageEncoding::Utf8 ? kUtf8NbspLead : kNbsp1250Byte;
        if (titles)
            for (char digit = '1'; digit < '1' + kHighestBookNumber; ++digit) {
                for (const char space : kWhitespaceBytes)
                    t.lengths->Allow(static_cast<std::uint8_t>(digit), static_cast<std::uint8_t>(space), 1);
                t.lengths->Allow(static_cast<std::uint8_t>(digit), nbsp, 1);
                t.lengths->Allow(static_cast<std::uint8_t>(digit), kAmpersandByte, 1);
            }
    }
}

// Forms are grouped by length so that the start pairs of each group can all be given that length;
// where groups share a pair, Allow keeps the larger. A form of two letters allows 3 bytes in
// Windows-1250 and 5 in UTF-8, the period included.
BookStartLengths StartLengthsOf(std::span<const std::string> plainForms, PageEncoding encoding)
{
    std::map<std::size_t, std::vector<std::string>> byLength;
    for (const std::string& form : plainForms)
        if (!form.empty()) byLength[form.size()].push_back(form);
    BookStartLengths lengths;
    const std::size_t perLetter = encoding == PageEncoding::Utf8 ? 2 : 1;
    for (const auto& [letters, forms] : byLength) {
        const BookStartPairs pairs = StartPairsOf(forms, encoding);
        // And the period of an abbreviation ("Iz.").
        const auto bytes = static_cast<std::uint8_t>(std::min<std::size_t>(letters * perLetter + 1, 255));
        for (unsigned first = 0; first < 256; ++first) {
            const std::bitset<256>& seconds = pairs.Seconds(static_cast<std::uint8_t>(first));
            if (seconds.none()) continue;
            for (unsigned second = 0; second < 256; ++second)
                if (seconds[second]) lengths.Allow(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second), bytes);
        }
    }
    return lengths;
}

// The entry returned belongs to this object and lives as long as it does.
const BookEntry* BookForms::Find(std::string_view item, PageEncoding encoding) const
{
    const Table& t = table(encoding);
    // A letter takes at most two bytes in either encoding, so a longer item cannot shrink to any
    // key. The test for an empty item also guards the read of item[0] below.
    if (item.empty() || item.size() > 2 * t.longest) return nullptr;
    // Most items are words no form begins like.
    if (!t.pairs.Allows(static_cast<std::uint8_t>(item[0]), item.size() > 1 ? static_cast<std::uint8_t>(item[1]) : 0))
        return nullptr;
    // An item of ASCII bytes alone is its own plain key.
    KeyWords w = KeyWordsOf(item.data(), item.size());
    std::string_view key = item;
    char plain[64];
    // The two words cover every byte only up to 16, so a longer item is reduced to plain letters
    // even if it is all ASCII.
    if (item.size() > 16 || !AllAscii(w)) {
        const std::size_t n = BaseLettersInto(item, encoding, plain, std::min(t.longest, sizeof plain));
        // A count above the room given means the letters did not fit; it is turned away before a
        // view of that length is made over plain.
        if (n > std::min(t.longest, sizeof plain)) return nullptr;
        key = std::string_view(plain, n);
        w = KeyWordsOf(plain, n);
    }
    const std::size_t mask = t.slots.size() - 1;
    // Follows the same walk by which the constructor placed the keys, so the first empty slot
    // proves that the key is absent.
    for (std::size_t slot = SlotOf(w, key.size(), t.slotBits);; slot = (slot + 1) & mask) {
        const Slot& s = t.slots[slot];
        if (s.entry == 0) return nullptr;
        if (s.head == w.head && s.tail == w.tail && s.length == key.size() &&
            (key.size() <= 16 || t.entries[s.entry - 1].key == key))
            return &t.entries[s.entry - 1];
    }
}

// Uses neither the start pairs nor the hash, so its answer can be held against that of Find. Keys
// are unique, so the first match is the only one.
const BookEntry* BookForms::FindByScan(std::string_view item, PageEncoding encoding) const
{
    const String255 plain = BaseLetters(item, encoding);
    for (const BookEntry& e : table(encoding).entries)
        if (e.key == plain.view()) return &e;
    return nullptr;
}

const BookForms& TableForms()
{
    // Built on the first call, and safely so if several threads make it at once. The temporary
    // array may go afterwards, as the object keeps no view of its arguments.
    static const BookForms forms(std::array{&TableFamily()}, {}, false);
    return forms;
}

std::shared_ptr<const BookForms> BookFormsFor(std::string_view families, std::string_view userTsv, bool pagelessBooks)
{
    // Both texts are parsed before the cache is touched, so a bad one throws on every call and
    // leaves nothing behind.
    const std::vector<const BookFamily*> list = ParseFamilies(families);
    const std::vector<UserBookForm> user = ParseBookFormsTsv(userTsv);
    if (user.empty() && list.size() == 1 && list[0]->houseTable) return nullptr;
    // Each run of the program asks for the same forms again and again: build them once.
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::string, bool>, std::shared_ptr<const BookForms>> cache;
    std::string families_key;
    // The key uses the parsed names, not the list as written, so with the same user text an empty
    // list and "table" share one object. The user's text is compared whole: a changed comment line
    // makes a new key.
    for (const BookFamily* f : list) (families_key += f->name) += ',';
    auto key = std::make_tuple(std::move(families_key), std::string(userTsv), pagelessBooks);
    // Held while the forms are built as well, so threads that ask for the same new forms wait for
    // one build instead of each making their own.
    const std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Emptying the cache drops only its own references; forms still in use live on with their
        // holders. A later request for them builds a new object with a new serial.
        if (cache.size() >= 16) cache.clear();
        it = cache.emplace(std::move(key), std::make_shared<const BookForms>(list, user, pagelessBooks)).first;
    }
    return it->second;
}

}  // namespace citation
