// The rules of the Czech citation as tables: the rows for an item, tried in their order, and the
// rows for the numbers of an item, tried at its start, at each of its separators and at its end.
// Each row is (state, token, look around) → action, with a text it serves; the README's "What it
// links" shows the same texts. The state is the citation in force (CitationState, with ret, book
// and kapitola); the tokens are tokens.hpp's, the looks lookaround.hpp's, the actions
// citation_actions.hpp's.
#pragma once

#include <tuple>

#include "citation/core/citation_actions.hpp"
#include "citation/core/rule_table.hpp"

namespace citation {

// --- The numbers of an item: "1,2-5.7", "5-7", "3:16", "10,", "-".

template <TokenTests T>
struct NumberContext {
    Odkaz& s;
    LinkOutput& out;
    std::string_view pom;
    Pozice uk1;  // where pom[0] stands
    bool adjacent;  // the item follows its book across whitespace alone
    Pending from;  // what the last item left open, for a continuation
    Piece piece{};
    Separator separator = Separator::None;  // the piece's, as the rules read it
    Separator lastSeparator = Separator::None;  // the one before the item's last piece
    bool rangeEnd = false;  // the text ends a range of chapters
    bool afterVerse = false;  // a verse and a verse separator stand before the text
    bool chaptersMayBegin = false;  // a range of chapters may begin here
    bool over = false;  // the item's numbers are read

    Pozice At(std::size_t i) const { return uk1 + static_cast<Pozice>(i); }
    std::string_view Text() const { return piece.Text(pom); }
    bool FirstPiece() const { return piece.begin == 0; }
};

namespace number_rules {

// Token patterns: the separator after the piece, and the piece.
inline constexpr auto kComma = [](const auto& c) { return c.separator == Separator::Comma; };
inline constexpr auto kCommaOrColon = [](const auto& c) {
    return c.separator == Separator::Comma || c.separator == Separator::Colon;
};
inline constexpr auto kDash = [](const auto& c) { return c.separator == Separator::Dash; };
inline constexpr auto kDashOrPeriod = [](const auto& c) {
    return c.separator == Separator::Dash || c.separator == Separator::Period;
};
inline constexpr auto kCommaLastInItem = [](const auto& c) {
    return c.separator == Separator::Comma && c.piece.Next() == c.pom.size();
};
inline constexpr auto kNothingBeforeComma = [](const auto& c) {
    return c.Text().empty() && c.FirstPiece() && (c.separator == Separator::Comma || c.separator == Separator::Colon);
};
inline constexpr auto kEndsWithComma = [](const auto& c) {
    return c.piece.begin == c.pom.size() && c.lastSeparator == Separator::Comma;
};
inline constexpr auto kEndsWithSeparator = [](const auto& c) {
    return c.piece.begin == c.pom.size() && c.lastSeparator != Separator::None;
};
inline constexpr auto kPeriodBetweenDigits = [](const auto& c) {
    // Not before a chapter of its own ("2.3:16").
    return c.separator == Separator::Period && IsDigits(c.Text()) && c.piece.Next() < c.pom.size() &&
        IsDigit(static_cast<std::uint8_t>(c.pom[c.piece.Next()])) &&
        PieceAt(c.pom, c.piece.Next(), c.s.encoding).separator != Separator::Colon;
};
inline constexpr auto kBeginsWithColon = [](const auto& c) { return !c.pom.empty() && c.pom[0] == ':'; };
inline constexpr auto kNoChapterSeparatorFirst = [](const auto& c) {
    return c.piece.separator != Separator::Comma && c.piece.separator != Separator::Colon;
};

// State patterns.
inline constexpr auto kColonStyle = [](const auto& c) { return c.s.citation.style == Style::Colon; };
// A verse stands before the separator: after a verse separator, or after its chapter's comma.
inline constexpr auto kVerseBefore = [](const auto& c) {
    return c.afterVerse || (c.s.citation.next == Next::First && !c.FirstPiece() && IsDigits(c.Text()));
};
inline constexpr auto kChapterBeforeCommaOpen = [](const auto& c) { return c.from == Pending::ChapterBeforeComma; };
inline constexpr auto kRangeMayBegin = [](const auto& c) {
    return !c.rangeEnd && c.FirstPiece() && c.chaptersMayBegin && (!c.Text().empty() || c.s.citation.last == Last::ChapterAlone);
};
inline constexpr auto kRangeEnd = [](const auto& c) { return c.rangeEnd; };
inline constexpr auto kFirstNumberAfterBook = [](const auto& c) {
    return c.from == Pending::None && c.s.kapitola == 0 && c.FirstPiece() && !c.s.ret.empty() &&
        c.s.citation.form != BookForm::TableEverydayWord;
};
inline constexpr auto kOneChapterBookWithoutChapter = [](const auto& c) {
    return c.from == Pending::None && c.s.kapitola == 0 && VersesAloneCite(c.s);
};

// A chapter before the comma that would go back from the chapter in force after a verse range:
// "Iz 63,16b-17,19b" lists verses of 63.
template <TokenTests T>
bool BackwardChapter(const NumberContext<T>& c)
{
    const std::string_view text = c.Text();
    return c.separator == Separator::Comma && IsDigits(text) && Tests<T>::Value(text) < c.s.kapitola;
}
inline constexpr auto kVerseBeforeInCommaStyle = [](const auto& c) {
    return (c.afterVerse || (c.s.citation.next == Next::First && !c.FirstPiece())) && c.s.citation.style == Style::Comma;
};

// Looks around.
inline constexpr auto kTextFollows = [](const auto& c) { return TextFollowsAfterWhitespace(c.s); };

// Actions.
template <TokenTests T>
bool ChapterOfText(NumberContext<T>& c, std::string_view text, Pozice from, Pozice to)
{
    if (!Tests<T>::Number(text)) {
        EndCitation(c.s);
        return false;
    }
    return ChapterAnchor(c.s, c.out, Tests<T>::Value(text), from, to);
}

inline constexpr auto kReadAsVerseList = [](auto& c) { c.separator = Separator::Period; };
inline constexpr auto kReadAsChapterSeparator = [](auto& c) { c.separator = Separator::Colon; };

template <TokenTests T>
void LastVerseBeforePunctuation(NumberContext<T>& c)
{
    VerseAnchor<T>(c.s, c.out, c.Text(), c.At(c.piece.begin), c.At(c.piece.end) - 1);
    c.s.citation.open = Pending::None;
    c.over = true;
}

// The chapter and its anchor's start came before ("Iz 40 ,1-5"). Commas list its verses, so the
// first verse's anchor always takes the chapter along, and a second run finds the same comma and
// digit.
template <TokenTests T>
void CommaOfChapterBefore(NumberContext<T>& c)
{
    c.s.citation.style = Style::Colon;
    c.s.citation.next = Next::First;
    c.s.citation.last = Last::Other;
    c.rangeEnd = false;
    c.afterVerse = false;
}

template <TokenTests T>
void Chapter(NumberContext<T>& c)
{
    Odkaz& s = c.s;
    const std::string_view text = c.Text();
    // A word before the comma ("kniha, 5") is no chapter: the citation is over.
    if (!text.empty() && !Tests<T>::Number(text)) EndCitation(s);
    s.kapitola = Tests<T>::Value(text);
    if (!s.ret.empty() && !CanonHolds(s, s.kapitola)) EndCitation(s);
    // The chapter text first in its item, right after its book: the anchor takes the book.
    s.anchorStart = (c.FirstPiece() && c.adjacent) ? s.bookStart : c.At(c.piece.begin);
    s.citation.style = c.separator == Separator::Colon ? Style::Colon : Style::Comma;
    s.citation.next = Next::First;
    s.citation.last = Last::Other;
    c.rangeEnd = false;
    c.afterVerse = false;
}

template <TokenTests T>
void RangeOfChapters(NumberContext<T>& c)
{
    const std::string_view text = c.Text();
    if (!text.empty()) {
        // A range of chapters is linked only when the book has both ends.
        const std::string_view end = PieceAt(c.pom, c.piece.Next(), c.s.encoding).Text(c.pom);
        if (Tests<T>::Number(end) && !CanonHolds(c.s, Tests<T>::Value(end))) {
            EndCitation(c.s);
            return;
        }
        if (!ChapterOfText(c, text, c.adjacent ? c.s.bookStart : c.At(0), c.At(c.piece.end) - 1)) return;
    }
    c.rangeEnd = true;  // "Mt 5 - 7": the range's first chapter came before
}

template <TokenTests T>
void LastChapterOfRange(NumberContext<T>& c)
{
    ChapterOfText(c, c.Text(), c.At(c.piece.begin), c.At(c.piece.end) - 1);
    c.rangeEnd = false;
    c.afterVerse = true;
}

template <TokenTests T>
void Verse(NumberContext<T>& c)
{
    VerseAnchor<T>(c.s, c.out, c.Text(), c.At(c.piece.begin), c.At(c.piece.end) - 1);
    c.afterVerse = true;
}

// "Sk 1, 8": the verse may follow after whitespace; the first anchor stays to come.
template <TokenTests T>
void OpenChapterComma(NumberContext<T>& c)
{
    c.s.citation.open = Pending::ChapterComma;
    c.s.vers = 0;
}

template <TokenTests T>
void OpenAfterSeparator(NumberContext<T>& c)
{
    c.s.citation.open = c.rangeEnd ? Pending::ChapterRange : Pending::VerseSeparator;
}

// The item's last text. A colon after the last verse is punctuation ("Ř 13,1: Každý"), not part
// of the verse. Before markup it may be a chapter's colon whose verse is already linked ("10:"
// and an anchor).
template <TokenTests T>
std::size_t LastTextEnd(const NumberContext<T>& c)
{
    std::size_t end = c.pom.size();
    if (end > c.piece.begin + 1 && c.pom[end - 1] == ':' && IsDigit(static_cast<std::uint8_t>(c.pom[end - 2])) &&
        c.s.endedBy != Delimiter::Markup)
        --end;
    return end;
}

template <TokenTests T>
void LastChapter(NumberContext<T>& c)
{
    const std::size_t end = LastTextEnd(c);
    ChapterOfText(c, c.pom.substr(c.piece.begin, end - c.piece.begin), c.At(c.piece.begin), c.At(end) - 1);
    c.s.citation.open = Pending::None;
}

template <TokenTests T>
void LastVerse(NumberContext<T>& c)
{
    const std::size_t end = LastTextEnd(c);
    VerseAnchor<T>(c.s, c.out, c.pom.substr(c.piece.begin, end - c.piece.begin), c.At(c.piece.begin), c.At(end) - 1);
    c.s.citation.open = Pending::None;
}

// "Jan 12 : 1", "Jan 12 :1": the colon before the verse, with nothing before it, is the chapter's.
template <TokenTests T>
void ColonOfChapterBefore(NumberContext<T>& c)
{
    c.piece = {0, 0, Separator::Colon, 1};
}

// "Fm 1-16", "Ju 3.5": no chapter separator after the first number of a book of one chapter, so
// it is a verse.
template <TokenTests T>
void VersesOfTheOnlyChapter(NumberContext<T>& c)
{
    PutOnlyChapterInForce(c.s, c.adjacent ? c.s.bookStart : c.uk1);
}

}  // namespace number_rules

// At the start of an item's numbers.
template <TokenTests T>
inline constexpr auto kNumberStartRows = std::tuple{
    Row<number_rules::kChapterBeforeCommaOpen, number_rules::kBeginsWithColon, Any<NumberContext<T>>,
        number_rules::ColonOfChapterBefore<T>>{"the chapter's colon after whitespace", "Jan 12 : 1 – 50; Jakubův 1 :2"},
    Row<number_rules::kOneChapterBookWithoutChapter, number_rules::kNoChapterSeparatorFirst, Any<NumberContext<T>>,
        number_rules::VersesOfTheOnlyChapter<T>>{"verses of a book of one chapter", "Fm 1-16, Ju 3.5"},
};

// At each separator of an item, the separator as the piece before it ends.
template <TokenTests T>
inline constexpr auto kSeparatorRows = std::tuple{
    Row<number_rules::kFirstNumberAfterBook, number_rules::kPeriodBetweenDigits, Any<NumberContext<T>>,
        number_rules::kReadAsChapterSeparator, Then::GoOn>{"a period between chapter and verse, commas then list verses",
                                                           "Mk 14.1–2; Lk 22.7–14, 21–23"},
    Row<number_rules::kColonStyle, number_rules::kComma, Any<NumberContext<T>>, number_rules::kReadAsVerseList, Then::GoOn>{
        "in the colon style a comma lists verses", "J 3:16, 18; Iz 40:1-3,5-8"},
    Row<number_rules::kVerseBefore, number_rules::kCommaLastInItem, number_rules::kTextFollows,
        number_rules::LastVerseBeforePunctuation<T>>{"a comma after the last verse is punctuation",
                                                     "Kaz 3, 1-8, v úterý; Mt 13,4, Zj 21,4"},
    Row<number_rules::kVerseBeforeInCommaStyle, number_rules::BackwardChapter<T>, Any<NumberContext<T>>,
        number_rules::kReadAsVerseList, Then::GoOn>{"no chapter goes back: the comma lists verses",
                                                    "Iz 63,16b-17,19b; 64,2b-7; 1 K 13,4,5"},
    Row<number_rules::kChapterBeforeCommaOpen, number_rules::kNothingBeforeComma, Any<NumberContext<T>>,
        number_rules::CommaOfChapterBefore<T>>{"the chapter's comma after whitespace", "Iz 40 ,1-5"},
    Row<Any<NumberContext<T>>, number_rules::kCommaOrColon, Any<NumberContext<T>>, number_rules::Chapter<T>>{
        "a chapter before its verses", "Gn 1,2; Žd 10:32"},
    Row<number_rules::kRangeMayBegin, number_rules::kDash, Any<NumberContext<T>>, number_rules::RangeOfChapters<T>>{
        "a range of chapters", "Mt 5-7; Mt 5 - 7"},
    Row<number_rules::kRangeEnd, number_rules::kDashOrPeriod, Any<NumberContext<T>>, number_rules::LastChapterOfRange<T>>{
        "the range's last chapter", "Mt 5-7"},
    Row<Any<NumberContext<T>>, number_rules::kDashOrPeriod, Any<NumberContext<T>>, number_rules::Verse<T>>{
        "a verse before a range or a list", "Gn 1,2-5.7"},
};

// At the item's end.
template <TokenTests T>
inline constexpr auto kNumberEndRows = std::tuple{
    Row<Any<NumberContext<T>>, number_rules::kEndsWithComma, Any<NumberContext<T>>, number_rules::OpenChapterComma<T>>{
        "a chapter's comma, its verse after whitespace", "Sk 1, 8"},
    Row<Any<NumberContext<T>>, number_rules::kEndsWithSeparator, Any<NumberContext<T>>, number_rules::OpenAfterSeparator<T>>{
        "a separator, the number after whitespace", "Mt 6, 25 – 34; Mt 5 - 7"},
    Row<number_rules::kRangeEnd, Any<NumberContext<T>>, Any<NumberContext<T>>, number_rules::LastChapter<T>>{
        "the range's last chapter", "Mt 5-7"},
    Row<Any<NumberContext<T>>, Any<NumberContext<T>>, Any<NumberContext<T>>, number_rules::LastVerse<T>>{"the last verse",
                                                                                                         "Gn 1,2; Ř 13,1: Každý"},
};

// Reads the numbers of pom, which stands at s.uk1: a chapter before "," or ":", a verse after
// them; first in an item that finds no chapter in force, or only a chapter alone, the text
// before a dash begins a range of chapters ("Mt 5-7"). A continuation carries on the citation
// the last item left open (from).
template <TokenTests T>
[[gnu::flatten]] void ReadNumbers(Odkaz& s, LinkOutput& out, std::string_view pom, bool adjacent, Pending from)
{
    NumberContext<T> c{s, out, pom, s.uk1, adjacent, from};
    c.piece = PieceAt(pom, 0, s.encoding);
    ApplyFirst(kNumberStartRows<T>, c);
    c.rangeEnd = from == Pending::ChapterRange;
    c.afterVerse = from == Pending::VerseSeparator;
    c.chaptersMayBegin = from == Pending::None && (s.kapitola == 0 || s.citation.last == Last::ChapterAlone);
    while (c.piece.separator != Separator::None) {
        c.separator = c.piece.separator;
        ApplyFirst(kSeparatorRows<T>, c);
        if (c.over) return;
        c.lastSeparator = c.separator;
        c.piece = PieceAt(pom, c.piece.Next(), s.encoding);
    }
    ApplyFirst(kNumberEndRows<T>, c);
}

// --- An item: a book, a number, a word, a mark.

template <TokenTests T>
struct ItemContext {
    Odkaz& s;
    LinkOutput& out;
    ItemToken item;
    bool adjacent;  // the item follows its book across whitespace alone
    std::size_t glued = 0;  // the length of a book written against its chapter ("1J5,1"), once looked for
    BookId title = kNoBook;  // the book of a numbered title after the item's numeral, once looked for
    ItemSpan titleEnd{};
};

namespace item_rules {

// State patterns.
inline constexpr auto kTableAlone = [](const auto& c) { return !c.s.forms; };
inline constexpr auto kMarkupBefore = [](const auto& c) { return c.s.citation.gap == Gap::Markup; };
inline constexpr auto kAfterEverydayWord = [](const auto& c) {
    return c.s.citation.form == BookForm::TableEverydayWord && c.s.citation.previous == Previous::Book;
};
// The state is asked at every item: its parts are tested at once, in one branch.
inline constexpr auto kVerseJustLinked = [](const auto& c) {
    const CitationState& state = c.s.citation;
    const bool verse = state.last == Last::Verse, closed = state.open == Pending::None, spaced = state.gap == Gap::Whitespace;
    const bool inForce = !c.s.ret.empty(), chapter = c.s.kapitola > 0;
    return verse & closed & spaced & inForce & chapter;
};
inline constexpr auto kPsalmBeforeComma = [](const auto& c) { return c.s.citation.open == Pending::PsalmBeforeComma; };
inline constexpr auto kOpen = [](const auto& c) {
    return c.s.citation.open != Pending::None && c.s.citation.gap <= Gap::Bracket;
};

// Token patterns.
inline constexpr auto kEmpty = [](const auto& c) { return c.item.Empty(); };
inline constexpr auto kJoiningWord = [](const auto& c) { return IsVerseJoiningWord(c.item.text); };
inline constexpr auto kNumberInParentheses = [](const auto& c) {
    return c.item.BeginsDigit() && AfterParenthesis(c.s) && static_cast<std::size_t>(c.s.uk2) < c.s.pole.size() &&
        c.s.pole[static_cast<std::size_t>(c.s.uk2)] == ')';
};
inline constexpr auto kBeginsWithComma = [](const auto& c) { return c.item.first == ','; };
inline constexpr auto kMarks = [](const auto& c) { return !c.item.Empty() && IsMark(c.item.first) && IsMarks(c.item.text); };
inline constexpr auto kAfterParenthesis = [](const auto& c) { return !c.item.Empty() && AfterParenthesis(c.s); };
inline constexpr auto kNumeral = [](const auto& c) {
    // Only a short item ended by whitespace may be a numbered book's numeral ("2", "1.", "III.").
    // Its three parts tested at once, in one branch.
    const bool fits = c.item.text.size() <= kLongestNumeral, spaced = c.s.endedBy == Delimiter::Whitespace;
    const bool begins = MayBeginNumeral(c.item.first);
    return fits & spaced & begins;
};
// A numeral word that no form begins ("Druhý list Petrův" is a form of its own).
template <TokenTests T>
bool NumeralWord(const ItemContext<T>& c)
{
    return c.s.endedBy == Delimiter::Whitespace && MayBeginNumeralWord(c.item.first) && c.item.text.size() >= 4 &&
        NumeralOf(c.item.text, c.s.encoding) > 0 && !(c.s.forms && Tests<T>::Entry(c.s, c.item.text));
}
inline constexpr auto kDigitsAndPeriod = [](const auto& c) { return c.item.DigitsAndPeriod(); };
inline constexpr auto kBeginsDigit = [](const auto& c) { return c.item.BeginsDigit(); };
inline constexpr auto kBeginsLetter = [](const auto& c) {
    // Most items here are numbers, and a digit is no letter in either encoding.
    return !c.item.BeginsDigit() && LetterAt(c.s.pole, static_cast<std::size_t>(c.s.uk1 - 1), c.s.encoding);
};
inline constexpr auto kHasSeparator = [](const auto& c) { return HasSeparator(c.item.text, c.s.encoding); };

template <TokenTests T>
bool LowerCaseWord(const ItemContext<T>& c)
{
    if (T != TokenTests::Fast || c.item.Empty()) return false;
    return (c.item.first >= kFirstLowerCase && c.item.first <= kLastLowerCase) ||
        (c.item.first >= 0x80 && LowerCaseLetterAt(c.s.pole, static_cast<std::size_t>(c.s.uk1 - 1), c.s.encoding));
}

template <TokenTests T>
bool GoesOn(const ItemContext<T>& c)
{
    const CitationState& state = c.s.citation;
    return (state.open == Pending::ChapterBeforeComma ? c.item.first == ',' || c.item.first == ':' : c.item.BeginsNumber()) &&
        !NamesBook<T>(c.s, c.item.text) && GluedBookLength<T>(c.s, c.item.text) == 0;
}

template <TokenTests T>
bool WordItem(const ItemContext<T>& c)
{
    // An item without a byte that may separate ("Gn", most words) has no separator and no book
    // written against its chapter (that needs "," or ":"): one look at its bytes. With forms
    // beyond the table a book may hold a period too ("1.Kor", "I.Sam", "1.kniha Mojžíšova").
    const std::string_view pom = c.item.text;
    const bool maySeparate = T == TokenTests::Fast
        ? AnyMaySeparate(pom, c.s.pole.size() - static_cast<std::size_t>(c.s.uk1 - 1))
        : std::any_of(pom.begin(), pom.end(), [](char ch) { return kMaySeparate[static_cast<std::uint8_t>(ch)]; });
    if (!maySeparate) return true;
    if (!c.s.forms) return false;
    // Or the first word of a form of several words ("1.kniha Mojžíšova").
    const BookEntry* e = Tests<T>::Entry(c.s, pom);
    return e && (e->book != kNoBook || !e->continuations.empty());
}

// A book's form with the period of an abbreviation ("Iz.", "Král."): its length without the
// period, or 0.
template <TokenTests T>
std::size_t FormBeforePeriod(const Odkaz& s, std::string_view pom)
{
    if (pom.size() < 2 || IsDigit(static_cast<std::uint8_t>(pom[0]))) return 0;
    const std::size_t period = pom.find('.');
    if (period == 0 || period == std::string_view::npos) return 0;
    const std::string_view form = pom.substr(0, period);
    if (NamesBook<T>(s, form)) return period;
    const BookEntry* e = Tests<T>::Entry(s, form);
    return e && e->Numbered() ? period : 0;
}

template <TokenTests T>
bool AbbreviationWithPeriod(ItemContext<T>& c)
{
    const std::string_view pom = c.item.text;
    if (pom.back() != '.') return false;
    c.glued = FormBeforePeriod<T>(c.s, pom);
    return c.glued + 1 == pom.size();
}

// "[Řím.8:19]", "Mt.5,3": the book and its period against a chapter and its verse.
template <TokenTests T>
bool AbbreviationAgainstChapter(ItemContext<T>& c)
{
    const std::string_view pom = c.item.text;
    c.glued = FormBeforePeriod<T>(c.s, pom);
    if (c.glued == 0 || c.glued + 2 >= pom.size() || !IsDigit(static_cast<std::uint8_t>(pom[c.glued + 1]))) return false;
    const Piece chapter = PieceAt(pom, c.glued + 1, c.s.encoding);
    return chapter.separator == Separator::Comma || chapter.separator == Separator::Colon;
}

template <TokenTests T>
bool GluedBook(ItemContext<T>& c)
{
    c.glued = GluedBookLength<T>(c.s, c.item.text);
    return c.glued > 0;
}

// Looks around.
inline constexpr auto kOtherPsalmNumber = [](const auto& c) { return IsOtherPsalmNumber(c.s, c.item.text); };
inline constexpr auto kChapterAndVerseFollow = [](const auto& c) { return ChapterAndVerseFollow(c.s); };
inline constexpr auto kVerseAloneFollows = [](const auto& c) { return VerseAloneFollows(c.s); };
inline constexpr auto kLowerCaseWordFollows = [](const auto& c) { return LowerCaseWordFollows(c.s); };
inline constexpr auto kDateFollows = [](const auto& c) { return DateFollows(c.s); };
inline constexpr auto kNoAnchorFollows = [](const auto& c) { return !InsertedAnchorFollows(c.s); };
template <TokenTests T>
bool NumberedTitleFollows(ItemContext<T>& c)
{
    int number = 0;
    const NumberedContinuation* title = NumberedTitleAfter(c.s, c.item.text, number, c.titleEnd);
    if (title) c.title = title->numbered[static_cast<std::size_t>(number - 1)];
    return title != nullptr;
}

template <TokenTests T>
bool NumberedBookFollows(const ItemContext<T>& c)
{
    return StartsNumberedBook(c.s, c.item.text, Tests<T>::Entry, c.s.forms ? nullptr : EntryOfAnyFamily);
}

// Actions. An item that is no mark leaves the gap to the delimiters after it.
inline void ItemDone(Odkaz& s, bool named)
{
    s.citation.previous = named ? Previous::Book : Previous::Other;
    s.citation.gap = Gap::Whitespace;
}

template <TokenTests T>
void NumberedTitle(ItemContext<T>& c)
{
    PutNumberedTitleInForce(c.s, c.title, c.titleEnd);
    ItemDone(c.s, true);
}

template <TokenTests T>
void EndAtWord(ItemContext<T>& c)
{
    EndCitation(c.s);
    ItemDone(c.s, false);
}

// The joining word stands in the gap as a separator would: the verse after it is the chapter's.
template <TokenTests T>
void JoinVerses(ItemContext<T>& c)
{
    c.s.citation.open = Pending::VerseSeparator;
    ItemDone(c.s, false);
}

template <TokenTests T>
void MarkInGap(ItemContext<T>& c)
{
    c.s.citation.previous = Previous::Other;
    c.s.citation.gap = Wider(c.s.citation.gap, Gap::Other);
}

template <TokenTests T>
void Nothing(ItemContext<T>&)
{
}

template <TokenTests T>
void EndBeforeMarkup(ItemContext<T>& c)
{
    EndCitation(c.s);
    c.s.citation.previous = Previous::Other;
}

template <TokenTests T>
void GoOnWithNumbers(ItemContext<T>& c)
{
    ReadNumbers<T>(c.s, c.out, c.item.text, c.adjacent, c.s.citation.open);
    ItemDone(c.s, false);
}

template <TokenTests T>
void VersesOfPsalm(ItemContext<T>& c)
{
    ReadNumbers<T>(c.s, c.out, c.item.text, c.adjacent, Pending::ChapterBeforeComma);
    ItemDone(c.s, false);
}

template <TokenTests T>
void NewStart(ItemContext<T>& c)
{
    c.s.citation.open = Pending::None;
    c.s.citation.next = Next::Verse;
    c.s.citation.style = Style::Comma;
}

template <TokenTests T>
void Word(ItemContext<T>& c)
{
    ItemDone(c.s, ReadWord<T>(c.s, c.out, c.item.text, c.adjacent, true));
}

// The book in the item's first c.glued bytes, then the numbers from numbersFrom on, which
// follow it as right after it.
template <TokenTests T>
void BookThenNumbers(ItemContext<T>& c, std::size_t numbersFrom)
{
    ReadWord<T>(c.s, c.out, c.item.text.substr(0, c.glued), c.adjacent, false);
    const Pozice itemStart = c.s.uk1;
    c.s.uk1 += static_cast<Pozice>(numbersFrom);
    ReadNumbers<T>(c.s, c.out, c.item.text.substr(numbersFrom), true, Pending::None);
    c.s.uk1 = itemStart;
    ItemDone(c.s, false);
}

template <TokenTests T>
void BookAgainstChapter(ItemContext<T>& c)
{
    BookThenNumbers(c, c.glued);
}

template <TokenTests T>
void AbbreviatedBook(ItemContext<T>& c)
{
    ItemDone(c.s, ReadWord<T>(c.s, c.out, c.item.text.substr(0, c.glued), c.adjacent, true));
}

template <TokenTests T>
void AbbreviatedBookAgainstChapter(ItemContext<T>& c)
{
    BookThenNumbers(c, c.glued + 1);  // past the period
}

template <TokenTests T>
void ChapterBeforePeriod(ItemContext<T>& c)
{
    ChapterAlone<T>(c.s, c.out, c.item.text.substr(0, c.item.text.size() - 1), c.adjacent, false);
    EndCitation(c.s);
    ItemDone(c.s, false);
}

template <TokenTests T>
void Numbers(ItemContext<T>& c)
{
    ReadNumbers<T>(c.s, c.out, c.item.text, c.adjacent, Pending::None);
    ItemDone(c.s, false);
}

}  // namespace item_rules

// The rows for an item, in their order; the first that holds ends the item's turn.
template <TokenTests T>
inline constexpr auto kItemRows = std::tuple{
    Row<item_rules::kVerseJustLinked, item_rules::kJoiningWord, item_rules::kVerseAloneFollows, item_rules::JoinVerses<T>>{
        "a word that joins verses", "J 1,29 a 36; Mt 5,3 a 7"},
    // With the table alone an item that begins with a lower-case letter ("a" to "z", or one whose
    // base letter is one of them) is no mark, numeral, ordinal, date, number or book (the table's
    // forms begin with capitals and digits), whatever follows it: the rows below would all take
    // it for a word, which ends the citation. The fast tests read it so at once.
    Row<item_rules::kTableAlone, item_rules::LowerCaseWord<T>, Any<ItemContext<T>>, item_rules::EndAtWord<T>>{
        "the common word after a citation", "Mt 5,3 a dále"},
    Row<Any<ItemContext<T>>, item_rules::kMarks, Any<ItemContext<T>>, item_rules::MarkInGap<T>>{
        "an apparatus mark stands in the gap", "Ex 25,30; [+]29,33"},
    Row<Any<ItemContext<T>>, item_rules::kAfterParenthesis, item_rules::kOtherPsalmNumber, item_rules::MarkInGap<T>>{
        "a psalm's other number stands in the gap", "Ž 114 (113); 118"},
    Row<Any<ItemContext<T>>, item_rules::kEmpty, Any<ItemContext<T>>, item_rules::Nothing<T>>{"an empty item", "Gn 1;;2"},
    Row<item_rules::kMarkupBefore, Any<ItemContext<T>>, Any<ItemContext<T>>, item_rules::EndBeforeMarkup<T>, Then::GoOn>{
        "markup ends the citation", "Mt 5</p><p>7"},
    Row<Any<ItemContext<T>>, item_rules::kNumeral, item_rules::NumberedTitleFollows<T>, item_rules::NumberedTitle<T>>{
        "a numbered title after its number", "1. list Korintským 13,4; 2. kniha Mojžíšova 3,14"},
    Row<Any<ItemContext<T>>, item_rules::kNumeral, item_rules::NumberedBookFollows<T>, item_rules::EndAtWord<T>>{
        "a numbered book's numeral belongs to no citation before it", "Gn 1,1; 2 Pt 1,19; Gn 1,1; 2 Kor 5,20"},
    Row<Any<ItemContext<T>>, item_rules::NumeralWord<T>, item_rules::NumberedBookFollows<T>, item_rules::EndAtWord<T>>{
        "a numeral word before a numbered book", "Druhá Korintským 5,17; Druhá J 1"},
    Row<Any<ItemContext<T>>, item_rules::kDigitsAndPeriod, item_rules::kLowerCaseWordFollows, item_rules::EndAtWord<T>>{
        "an ordinal", "(Sk 1,8). 2. čtení"},
    Row<item_rules::kAfterEverydayWord, item_rules::kBeginsDigit, item_rules::kLowerCaseWordFollows, item_rules::EndAtWord<T>>{
        "an everyday word and a number before a lower-case word", "Za 5 let, Na 2 dny"},
    Row<item_rules::kAfterEverydayWord, item_rules::kDigitsAndPeriod, item_rules::kDateFollows, item_rules::EndAtWord<T>>{
        "a date after an everyday word", "Na 1. 12., Za 2. 3. 2020"},
    Row<item_rules::kPsalmBeforeComma, item_rules::kNumberInParentheses, Any<ItemContext<T>>, item_rules::Nothing<T>>{
        "the psalm's other number before its verses", "Žl 19(18),2–3"},
    Row<item_rules::kPsalmBeforeComma, item_rules::kBeginsWithComma, Any<ItemContext<T>>, item_rules::VersesOfPsalm<T>>{
        "the verses after the psalm's other number", "Žl 19(18),2–3; Žl 51 (50), 3-4"},
    Row<item_rules::kOpen, item_rules::GoesOn<T>, Any<ItemContext<T>>, item_rules::GoOnWithNumbers<T>>{
        "the number the last item left open", "Sk 1, 8; Mt 6, 25 – 34; Iz 40 ,1-5"},
    Row<Any<ItemContext<T>>, Any<ItemContext<T>>, Any<ItemContext<T>>, item_rules::NewStart<T>, Then::GoOn>{
        "anything else begins anew", ""},
    Row<Any<ItemContext<T>>, item_rules::WordItem<T>, Any<ItemContext<T>>, item_rules::Word<T>>{"a book, a chapter alone, a word",
                                                                                                "Gn; Mt 5; viz"},
    Row<Any<ItemContext<T>>, item_rules::GluedBook<T>, Any<ItemContext<T>>, item_rules::BookAgainstChapter<T>>{
        "a book written against its chapter", "1J5,1-6"},
    Row<Any<ItemContext<T>>, item_rules::AbbreviationWithPeriod<T>, item_rules::kChapterAndVerseFollow,
        item_rules::AbbreviatedBook<T>>{"an abbreviation's period", "Iz. 40,3; 1. Král. 19,4; Fil. 2,5"},
    Row<Any<ItemContext<T>>, item_rules::AbbreviationAgainstChapter<T>, Any<ItemContext<T>>,
        item_rules::AbbreviatedBookAgainstChapter<T>>{"an abbreviation's period against its chapter", "[Řím.8:19]"},
    Row<Any<ItemContext<T>>, item_rules::kBeginsLetter, Any<ItemContext<T>>, item_rules::Word<T>>{
        "a word, whatever periods it holds", "tzv., Praha."},
    // Before an anchor of the conversion's the period was a separator ("Mk 2.<A ...>3:16</A>").
    Row<Any<ItemContext<T>>, item_rules::kDigitsAndPeriod, item_rules::kNoAnchorFollows, item_rules::ChapterBeforePeriod<T>>{
        "a chapter alone before its sentence's period", "Ž 23., Viz Mt 5."},
    Row<Any<ItemContext<T>>, item_rules::kHasSeparator, Any<ItemContext<T>>, item_rules::Numbers<T>>{"chapters and verses",
                                                                                                     "Gn 1,2-5.7"},
    Row<Any<ItemContext<T>>, Any<ItemContext<T>>, Any<ItemContext<T>>, item_rules::Word<T>>{"any other item", "Gn 12"},
};

}  // namespace citation
