// The named actions of the rule tables: what a row does to the citation in force and which
// anchors it has the link writer put. Every anchor wraps the input's own bytes: a verse anchor
// its verse text, a book anchor the book (when only whitespace stands between it and its
// chapter) or else the chapter text, up to the verse. A chapter or verse that no common
// versification gives the book is no citation and ends the one it stands in.
#pragma once

#include <algorithm>
#include <string_view>

#include "citation/core/lookaround.hpp"
#include "citation/core/token_tests.hpp"

namespace citation {

using Next = CitationState::Next;
using Last = CitationState::Last;
using Style = CitationState::Style;
using Previous = CitationState::Previous;

// The citation is over: nothing is in force until the next book.
inline void EndCitation(Odkaz& s)
{
    s.ret.clear();
    s.kapitola = 0;
    CitationState& c = s.citation;
    c.next = Next::Verse;
    c.open = Pending::None;
    c.style = Style::Comma;
    c.last = Last::Other;
}

// Whether the book in force has the chapter, and the chapter the verse (0: the chapter alone), in
// some common versification.
inline bool CanonHolds(const Odkaz& s, int chapter, int verse = 0)
{
    return s.book == kNoBook || Books()[s.book].Holds(chapter, verse);
}

// Obadiah, Philemon, 2 and 3 John and Jude have one chapter, and pages cite them by verse alone:
// "Fm 10", "Ju 3", "Abd 1-4". Forms that are everyday words keep needing the chapter.
inline bool VersesAloneCite(const Odkaz& s)
{
    return !s.ret.empty() && s.book != kNoBook && s.citation.form != BookForm::BeyondEveryday && Books()[s.book].chapters() == 1;
}

// Puts the one chapter in force for the verses that follow, the first anchor from `from`.
inline void PutOnlyChapterInForce(Odkaz& s, Pozice from)
{
    s.kapitola = 1;
    s.vers = 0;
    s.anchorStart = from;
    s.citation.next = Next::First;
    s.citation.last = Last::Other;
    s.citation.style = Style::Comma;
}

// The anchor of a chapter alone over the input from `from` to `to` (1-based): "Mt 5", either end
// of "Mt 5-7". False, ending the citation, when the book has no such chapter, or its form is an
// everyday word beyond the table, which links only a chapter with a verse.
inline bool ChapterAnchor(Odkaz& s, LinkOutput& out, int chapter, Pozice from, Pozice to)
{
    if (s.ret.empty()) return false;
    if (s.citation.form == BookForm::BeyondEveryday || !CanonHolds(s, chapter)) {
        EndCitation(s);
        return false;
    }
    s.kapitola = static_cast<std::int16_t>(chapter);
    s.vers = 0;
    s.anchorStart = from;
    s.index = from - 1;
    Zapis2(s, out, s.index, AnchorKind::kBookAnchor, to);
    s.citation.last = Last::ChapterAlone;
    s.citation.next = Next::Verse;
    return true;
}

// The anchor of a verse of the chapter in force, whose text runs from `from` to `to`: the
// citation's first anchor begins at anchorStart. A verse the chapter does not have ends the
// citation; a verse without a chapter ("Jakubova (22.-26. neděle)") is none.
template <TokenTests T>
void VerseAnchor(Odkaz& s, LinkOutput& out, std::string_view text, Pozice from, Pozice to)
{
    s.vers = VerseValue<T>(text);
    if (s.vers > 0 && !s.ret.empty() && s.kapitola > 0) {
        if (!CanonHolds(s, s.kapitola, s.vers)) {
            EndCitation(s);
            return;
        }
        const bool first = s.citation.next == Next::First;
        s.index = (first ? s.anchorStart : from) - 1;
        Zapis2(s, out, s.index, first ? AnchorKind::kBookAnchor : AnchorKind::kVerseAnchor, to);
        s.citation.last = Last::Verse;
    }
    s.citation.next = Next::Verse;
}

// A number item that is a chapter alone ("Mt 5"), or a verse of a book of one chapter ("Fm 10"),
// from the book when adjacent. A chapter before whitespace and a comma or a colon waits for its
// verse ("Iz 40 ,1-5", "Fm 1 ,10", "Jan 12 : 1").
template <TokenTests T>
void ChapterAlone(Odkaz& s, LinkOutput& out, std::string_view text, bool adjacent, bool commaMayFollow)
{
    if (s.ret.empty()) return;
    const int chapter = Tests<T>::Value(text);
    const Pozice from = adjacent ? s.bookStart : s.uk1;
    const Pending waiting = !commaMayFollow                             ? Pending::None
        : ChapterSeparatorAndVerseFollow(s)                             ? Pending::ChapterBeforeComma
        : s.uk2 < s.pocet && OtherPsalmNumberAndVerseFollow(s, chapter) ? Pending::PsalmBeforeComma
                                                                        : Pending::None;
    if (waiting != Pending::None) {
        if (!CanonHolds(s, chapter)) {
            EndCitation(s);
            return;
        }
        s.kapitola = static_cast<std::int16_t>(chapter);
        s.vers = 0;
        s.anchorStart = from;
        s.citation.last = Last::Other;
        s.citation.open = waiting;
        return;
    }
    const Pozice to = s.uk1 + static_cast<Pozice>(text.size()) - 1;
    if (VersesAloneCite(s)) {
        PutOnlyChapterInForce(s, from);
        VerseAnchor<T>(s, out, text, s.uk1, to);
        if (s.vers == 0) EndCitation(s);
        return;
    }
    ChapterAnchor(s, out, chapter, from, to);
}

// The length of a book abbreviation written right against a chapter and its verse ("1J5,1"),
// or 0.
template <TokenTests T>
std::size_t GluedBookLength(const Odkaz& s, std::string_view pom)
{
    if constexpr (T == TokenTests::Fast) {
        // With the table alone the book's first two bytes pass the table's start pairs: the
        // item's first two, or its first alone for a book of one letter. Most numbers do not.
        if (!s.forms) {
            const BookStartPairs& pairs = StartPairs(s.encoding);
            const auto first = static_cast<std::uint8_t>(pom[0]);
            if (pom.size() < 3 || !(pairs.Allows(first, static_cast<std::uint8_t>(pom[1])) || pairs.Allows(first, 0))) return 0;
        }
    }
    const std::size_t k = GluedBookCandidateLength(pom);
    return k > 0 && NamesBook<T>(s, pom.substr(0, k)) ? k : 0;
}

// The book written from start to end (1-based) in force, its form from form: a chapter belongs
// to its book, so none is in force yet.
inline void SetBookInForce(Odkaz& s, Pozice start, Pozice end, BookId book, BookForm form)
{
    s.ret.assign(std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (start - 1),
                                  static_cast<std::size_t>(std::min<Pozice>(end - start + 1, 255))));
    s.bookStart = start;
    s.book = book;
    s.citation.form = form;
    // The table's forms name their pages themselves.
    s.page = form == BookForm::Table || form == BookForm::TableEverydayWord || book == kNoBook ? std::string_view()
                                                                                               : Books()[book].page;
    s.kapitola = 0;
    s.citation.style = Style::Comma;
    s.citation.last = Last::Other;
}

// With the table alone, whether a numeral stands before the item that, with it, names a numbered
// book of a family ("3 J"): then the item alone is no book either.
inline bool NumberedInAnotherFamily(const Odkaz& s, std::string_view pom)
{
    int number = 0;
    if (AnyNumeralBefore(s, s.uk1, number) == 0) return false;
    const BookEntry* e = EntryOfAnyFamily(s, pom);
    return e && NumeralBefore(s, s.uk1, *e, number) != 0;
}

// Puts the book the item names in force; false when it names none. A whole item may be a
// numbered book's rest with its number before it ("2 Pt", "1. K", "II. Kor": the book from the
// number on), and with forms beyond the table the first word of a form of several ("Píseň
// písní"). A book written against its chapter (whole false) is the item's letters alone.
template <TokenTests T>
bool PutBookInForce(Odkaz& s, std::string_view pom, bool whole)
{
    // With the table alone only a numbered book's rest after its number needs the forms.
    const bool numeralMayPrecede = !s.forms && whole && pom[0] >= 'A' && pom[0] <= 'Z' &&
        NumeralMayPrecede(s.pole, static_cast<std::size_t>(s.uk1 - 1), s.address);
    const bool lookUp = s.forms || numeralMayPrecede;
    const BookEntry* e = lookUp ? Tests<T>::Entry(s, pom) : nullptr;
    Pozice start = s.uk1;
    Pozice end = s.uk1 + static_cast<Pozice>(pom.size()) - 1;
    BookId book = kNoBook;
    bool everyday = false;
    bool fromTable = false;
    if (e && whole && (e->Numbered() || !e->numberedContinuations.empty())) {
        int number = 0;
        if (const Pozice numeral = NumeralBefore(s, s.uk1, *e, number)) {
            ItemSpan last{};
            if (e->numbered[static_cast<std::size_t>(number - 1)] != kNoBook) {
                start = numeral;
                book = e->numbered[static_cast<std::size_t>(number - 1)];
            } else if (const NumberedContinuation* c = NumberedContinuationAfter(s, *e, number, last)) {
                // "1. list Korintským": the title's words are items the scanner has now passed.
                start = numeral;
                book = c->numbered[static_cast<std::size_t>(number - 1)];
                end = last.last;
                s.uk2 = last.last;
                s.nextItem = last.next;
                s.endedBy = last.endedBy;
            }
        }
    }
    if (!s.forms) {
        // The table alone: its own tests name its books.
        if (book == kNoBook) {
            const std::optional<BookId> table = Tests<T>::TableBook(pom, s.encoding);
            if (!table) return false;
            fromTable = true;
            book = *table;
        }
    } else {
        if (!e) return false;
        ItemSpan last{};
        if (book == kNoBook && whole) {
            if (const FormContinuation* c = ContinuationAfter(s, *e, last)) {
                book = c->book;
                end = last.last;
                // The words of the form are items the scanner has now passed.
                s.uk2 = last.last;
                s.nextItem = last.next;
                s.endedBy = last.endedBy;
            }
        }
        if (book == kNoBook && e->book != kNoBook) {
            book = e->book;
            fromTable = e->fromTable;
            everyday = e->everyday == Everyday::Always ||
                (e->everyday == Everyday::WithoutDiacritics &&
                 std::all_of(pom.begin(), pom.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; }));
        }
        if (book == kNoBook) return false;
    }
    if (numeralMayPrecede && start == s.uk1 && NumberedInAnotherFamily(s, pom)) return false;
    SetBookInForce(s, start, end, book,
                   fromTable ? (IsTableEverydayWord(pom) ? BookForm::TableEverydayWord : BookForm::Table)
                             : (everyday ? BookForm::BeyondEveryday : BookForm::Beyond));
    return true;
}

// Puts in force the numbered title that begins with the current item's numeral and ends at last
// ("1. list Korintským"); its words are items the scanner has now passed.
inline void PutNumberedTitleInForce(Odkaz& s, BookId book, const ItemSpan& last)
{
    SetBookInForce(s, s.uk1, last.last, book, BookForm::Beyond);
    s.uk2 = last.last;
    s.nextItem = last.next;
    s.endedBy = last.endedBy;
    s.citation.next = Next::Verse;
    s.citation.open = Pending::None;
}

// The word's action; true when the item names a book. It is the only place that puts a book in
// force, on a book's item (whatever state came before it; a numbered book's numeral is found in
// the buffer) or on the book of "1J5,1": the skip (SkipToBook) relies on that to
// pass over the items before a book, and ConvertInChunks to take a worker's work from a book on
// (with the copy position, which a numeral's look reads, the same).
template <TokenTests T>
bool ReadWord(Odkaz& s, LinkOutput& out, std::string_view pom, bool adjacent, bool wholeItem)
{
    const bool book = PutBookInForce<T>(s, pom, wholeItem);
    s.citation.next = Next::Verse;
    s.citation.open = Pending::None;
    if (Tests<T>::Number(pom)) {
        s.vers = 0;
        ChapterAlone<T>(s, out, pom, adjacent, true);
    } else if (!book) {
        EndCitation(s);  // a word: the citation is over
    }
    return book;
}

}  // namespace citation
